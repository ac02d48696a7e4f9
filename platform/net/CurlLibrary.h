#pragma once
// The libcurl functions this library calls, loaded with the first transfer: most starts of
// the program send nothing, and libcurl with its TLS and authentication libraries is the
// largest part of what a start would otherwise load. Only this library's files include it.

#include "platform/core/LazyLibrary.h"

#include <curl/curl.h>

struct TCurlApi {
    TLazyLibrary lib{"libcurl", {"libcurl.so.4"}};
    PICTAVO_LAZY_FUNCTION(lib, global_init, curl_global_init);
    PICTAVO_LAZY_FUNCTION(lib, easy_init, curl_easy_init);
    PICTAVO_LAZY_FUNCTION(lib, easy_reset, curl_easy_reset);
    PICTAVO_LAZY_FUNCTION(lib, easy_cleanup, curl_easy_cleanup);
    PICTAVO_LAZY_FUNCTION(lib, easy_setopt, curl_easy_setopt);
    PICTAVO_LAZY_FUNCTION(lib, easy_getinfo, curl_easy_getinfo);
    PICTAVO_LAZY_FUNCTION(lib, easy_perform, curl_easy_perform);
    PICTAVO_LAZY_FUNCTION(lib, easy_strerror, curl_easy_strerror);
    PICTAVO_LAZY_FUNCTION(lib, slist_append, curl_slist_append);
    PICTAVO_LAZY_FUNCTION(lib, slist_free_all, curl_slist_free_all);
    PICTAVO_LAZY_FUNCTION(lib, share_init, curl_share_init);
    PICTAVO_LAZY_FUNCTION(lib, share_setopt, curl_share_setopt);
    PICTAVO_LAZY_FUNCTION(lib, share_cleanup, curl_share_cleanup);
    PICTAVO_LAZY_FUNCTION(lib, mime_init, curl_mime_init);
    PICTAVO_LAZY_FUNCTION(lib, mime_free, curl_mime_free);
    PICTAVO_LAZY_FUNCTION(lib, mime_addpart, curl_mime_addpart);
    PICTAVO_LAZY_FUNCTION(lib, mime_name, curl_mime_name);
    PICTAVO_LAZY_FUNCTION(lib, mime_data, curl_mime_data);
    PICTAVO_LAZY_FUNCTION(lib, mime_filename, curl_mime_filename);
    PICTAVO_LAZY_FUNCTION(lib, mime_filedata, curl_mime_filedata);
    PICTAVO_LAZY_FUNCTION(lib, mime_type, curl_mime_type);
    PICTAVO_LAZY_FUNCTION(lib, mime_encoder, curl_mime_encoder);
    PICTAVO_LAZY_FUNCTION(lib, mime_headers, curl_mime_headers);
};

// The table, libcurl loaded by the first call; throws ELibraryMissing when it cannot be, and
// the next call tries again. Only valid after NetGlobalInit succeeded, which loads it.
const TCurlApi& Curl();
