#pragma once
// zlib (RFC 1950) compression and decompression streams over another TStream.
//
// The decompressor reads its source in chunks, but once the zlib stream has ended it seeks
// the source back over the input it did not use: the source is then positioned right after
// the block's Adler-32, so data stored behind a compressed block can be read next. It also
// inflates ahead of the reader, so the end is found as soon as the last byte has been read.

#include "platform/core/Streams.h"

#include <cstdint>
#include <memory>
#include <vector>

enum TCompressionLevel { clNone, clFastest, clDefault, clMax };

class TCompressionStream : public TStream {
public:
    TCompressionStream(TCompressionLevel level, TStream* dest);
    // Finishes the zlib stream when Flush was not called; errors then go unreported.
    ~TCompressionStream() override;

    // Compresses count bytes; the compressed bytes go to dest as the buffer fills.
    int32_t Write(const void* buffer, int32_t count) override;
    // Raises EZCompressionError: a compression stream is write-only.
    int32_t Read(void* buffer, int32_t count) override;
    // Only Seek(0, soCurrent) works: it gives the number of bytes written so far.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    // Ends the zlib stream and writes everything to dest; no Write may follow.
    void Flush();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

class TDecompressionStream : public TStream {
public:
    explicit TDecompressionStream(TStream* source);
    ~TDecompressionStream() override;

    // Gives up to count uncompressed bytes; fewer only at the end of the zlib stream or when
    // the source runs out. Damaged data raises EZDecompressionError.
    int32_t Read(void* buffer, int32_t count) override;
    // Raises EZDecompressionError: a decompression stream is read-only.
    int32_t Write(const void* buffer, int32_t count) override;
    // Seek(0, soBeginning) restarts at the source position of construction; forward seeks
    // (soCurrent with a positive offset, soBeginning past the position) read and discard;
    // anything else raises EZDecompressionError "Invalid stream operation".
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    // True once the zlib stream's end (with a valid checksum) has been reached.
    bool AtStreamEnd() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// One-shot forms. Decompression raises EZDecompressionError for damaged or incomplete data;
// bytes after the end of the zlib stream are ignored.
std::vector<uint8_t> ZCompressBuf(const void* data, size_t size, TCompressionLevel level = clDefault);
std::vector<uint8_t> ZDecompressBuf(const void* data, size_t size);
