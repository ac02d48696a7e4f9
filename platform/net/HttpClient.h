#pragma once
// HTTP downloads through libcurl. Only http and https are spoken (also after a redirect),
// an https address is redirected only to https ones, certificates and host names are
// verified, redirects are limited and every transfer has a connect and a total time-out.
// Calls block the calling thread; any thread may use them.

#include <cstdint>
#include <string>

// Loads libcurl and runs its process-wide set-up, once; every transfer calls it first, from any
// thread (the installed libcurl's set-up is thread-safe). False when the library is missing or
// could not be initialised, with the reason in why; a later call tries again.
bool NetGlobalInit(std::string* why = nullptr);

struct THttpOptions {
    int MaxRedirects = 5;
    long ConnectTimeoutMs = 15000;
    long TotalTimeoutMs = 60000;
    // A body larger than this fails the download; negative means no limit.
    int64_t MaxBytes = -1;
    // Ask caches on the way for a fresh copy.
    bool NoCache = true;
};

struct THttpResult {
    bool Ok = false;
    long Status = 0;             // the last HTTP status; 0 when no answer came
    std::string Error;           // why it failed: "HTTP 404 Not Found", or libcurl's reason
    std::string EffectiveUrl;    // the address after redirects
    int64_t Bytes = 0;           // body bytes received
};

// Makes every later download of the process trust the authorities in caFile instead of the
// system's (an empty name: the system's again). For tests, whose servers have certificates of
// their own.
void HttpTrustOnlyForTests(const std::string& caFile);

// GET url into body. On failure body is empty.
THttpResult HttpGetToMemory(const std::string& url, std::string& body,
                            const THttpOptions& options = {});

// GET url into the file at path. The body goes to a temporary file beside it that replaces
// path only when the whole download succeeded, so a failure leaves an older file intact.
THttpResult HttpGetToFile(const std::string& url, const std::string& path,
                          const THttpOptions& options = {});
