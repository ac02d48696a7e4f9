#pragma once
// libdeflate, loaded by the first PNG save or image snapshot rather than at start-up. Only
// the image layer's files include it.

#include "platform/core/LazyLibrary.h"

#include <libdeflate.h>

struct TDeflateApi {
    TLazyLibrary lib{"libdeflate", {"libdeflate.so.0"}};
    PICTAVO_LAZY_FUNCTION(lib, adler32, libdeflate_adler32);
    PICTAVO_LAZY_FUNCTION(lib, alloc_compressor, libdeflate_alloc_compressor);
    PICTAVO_LAZY_FUNCTION(lib, alloc_decompressor, libdeflate_alloc_decompressor);
    PICTAVO_LAZY_FUNCTION(lib, crc32, libdeflate_crc32);
    PICTAVO_LAZY_FUNCTION(lib, deflate_compress, libdeflate_deflate_compress);
    PICTAVO_LAZY_FUNCTION(lib, deflate_compress_bound, libdeflate_deflate_compress_bound);
    PICTAVO_LAZY_FUNCTION(lib, deflate_decompress, libdeflate_deflate_decompress);
    PICTAVO_LAZY_FUNCTION(lib, free_compressor, libdeflate_free_compressor);
    PICTAVO_LAZY_FUNCTION(lib, free_decompressor, libdeflate_free_decompressor);
    PICTAVO_LAZY_FUNCTION(lib, zlib_compress, libdeflate_zlib_compress);
    PICTAVO_LAZY_FUNCTION(lib, zlib_compress_bound, libdeflate_zlib_compress_bound);
};
