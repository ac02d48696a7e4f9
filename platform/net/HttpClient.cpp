#include "platform/net/HttpClient.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlWorker.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct CurlDeleter {
    void operator()(CURL* h) const { Curl().easy_cleanup(h); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { Curl().slist_free_all(l); }
};

// Where the body goes: a string or a file descriptor, with the size cap.
struct Sink {
    std::string* memory = nullptr;
    int fd = -1;
    int64_t maxBytes = -1;
    int64_t received = 0;
    bool tooLarge = false;
    int writeErrno = 0;
    std::string reason;  // reason phrase of the last status line
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) noexcept
{
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->maxBytes >= 0 && sink->received + int64_t(n) > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    if (sink->memory) {
        try {
            sink->memory->append(data, n);
        } catch (...) {
            sink->writeErrno = ENOMEM;
            return 0;
        }
    } else {
        size_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(sink->fd, data + done, n - done);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                sink->writeErrno = errno;
                return 0;
            }
            done += size_t(w);
        }
    }
    sink->received += int64_t(n);
    return n;
}

// Keeps the reason phrase of each status line ("HTTP/1.1 404 Not Found"); HTTP/2 has none.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) noexcept
{
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.substr(0, 5) == "HTTP/") {
        sink->reason.clear();
        const size_t code = line.find(' ');
        const size_t text = code == std::string_view::npos ? code : line.find(' ', code + 1);
        if (text != std::string_view::npos) {
            std::string_view r = line.substr(text + 1);
            while (!r.empty() && (r.back() == '\r' || r.back() == '\n' || r.back() == ' '))
                r.remove_suffix(1);
            try {
                sink->reason.assign(r);
            } catch (...) {
            }
        }
    }
    return n;
}

const char* StandardReason(long status)
{
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 410: return "Gone";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

std::mutex& TrustMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& TestTrust()
{
    static std::string caFile;
    return caFile;
}

bool IsHttps(const std::string& url)
{
    static const char kScheme[] = "https:";
    if (url.size() < sizeof kScheme - 1)
        return false;
    for (size_t i = 0; i + 1 < sizeof kScheme; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i])
            return false;
    return true;
}

THttpResult Get(const std::string& url, Sink& sink, const THttpOptions& options)
{
    THttpResult result;
    result.EffectiveUrl = url;
    if (!NetGlobalInit(&result.Error))
        return result;
    std::unique_ptr<CURL, CurlDeleter> curl(Curl().easy_init());
    if (!curl) {
        result.Error = "the network library could not create a transfer";
        return result;
    }
    CURL* h = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    if (options.NoCache) {
        headers.reset(Curl().slist_append(nullptr, "Cache-Control: no-cache"));
        if (headers)
            Curl().slist_append(headers.get(), "Pragma: no-cache");  // appends in place
    }

    CurlSafeSetup(h, "http,https", errorBuffer);
    // What starts protected stays protected: an https address is redirected to https only.
    const bool https = IsHttps(url);
    if (https)
        Curl().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    std::string trust;
    {
        std::lock_guard lock(TrustMutex());
        trust = TestTrust();
    }
    if (!trust.empty())
        Curl().easy_setopt(h, CURLOPT_CAINFO, trust.c_str());
    Curl().easy_setopt(h, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(h, CURLOPT_FOLLOWLOCATION, options.MaxRedirects > 0 ? 1L : 0L);
    Curl().easy_setopt(h, CURLOPT_MAXREDIRS, long(options.MaxRedirects > 0 ? options.MaxRedirects : 0));
    Curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.ConnectTimeoutMs);
    Curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, options.TotalTimeoutMs);
    Curl().easy_setopt(h, CURLOPT_USERAGENT, "Pictavo");
    Curl().easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    if (headers)
        Curl().easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    if (options.MaxBytes >= 0)
        Curl().easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.MaxBytes));
    Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    Curl().easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    Curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, ReadHeader);
    Curl().easy_setopt(h, CURLOPT_HEADERDATA, &sink);

    const CURLcode code = Curl().easy_perform(h);
    Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.Status);
    char* effective = nullptr;
    if (Curl().easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        result.EffectiveUrl = effective;
    result.Bytes = sink.received;

    if (code != CURLE_OK) {
        if (https && code == CURLE_UNSUPPORTED_PROTOCOL && result.EffectiveUrl != url)
            result.Error = "an https address may not redirect to " + result.EffectiveUrl;
        else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            result.Error = "the answer is larger than " + std::to_string(options.MaxBytes) + " bytes";
        else if (sink.writeErrno)
            result.Error = std::string("cannot store the download: ") + std::strerror(sink.writeErrno);
        else if (errorBuffer[0])
            result.Error = errorBuffer;
        else
            result.Error = Curl().easy_strerror(code);
        return result;
    }
    if (result.Status >= 400 || result.Status < 100) {
        std::string reason = sink.reason.empty() ? StandardReason(result.Status) : sink.reason;
        result.Error = "HTTP " + std::to_string(result.Status) + (reason.empty() ? "" : " " + reason);
        return result;
    }
    if (result.Status >= 300) {
        // A redirect without a Location, or with one too many when following is off.
        result.Error = "HTTP " + std::to_string(result.Status) + " redirect not followed";
        return result;
    }
    result.Ok = true;
    return result;
}

}  // namespace

const TCurlApi& Curl()
{
    return LazyTable<TCurlApi>();
}

bool NetGlobalInit(std::string* why)
{
    static std::mutex mutex;
    static bool ok = false;
    std::lock_guard lock(mutex);
    if (ok)
        return true;
    try {
        ok = Curl().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!ok && why)
            *why = "the network library could not be initialised";
    } catch (const ELibraryMissing& e) {
        if (why)
            *why = e.what();
    }
    return ok;
}

void HttpTrustOnlyForTests(const std::string& caFile)
{
    std::lock_guard lock(TrustMutex());
    TestTrust() = caFile;
}

THttpResult HttpGetToMemory(const std::string& url, std::string& body, const THttpOptions& options)
{
    body.clear();
    Sink sink;
    sink.memory = &body;
    sink.maxBytes = options.MaxBytes;
    THttpResult result = Get(url, sink, options);
    if (!result.Ok)
        body.clear();
    return result;
}

THttpResult HttpGetToFile(const std::string& url, const std::string& path, const THttpOptions& options)
{
    // A name of our own rather than mkstemp, so that the file gets the user's umask.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path + ".part" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        THttpResult result;
        result.EffectiveUrl = url;
        result.Error = "cannot create " + path + ": " + std::strerror(errno);
        return result;
    }
    Sink sink;
    sink.fd = fd;
    sink.maxBytes = options.MaxBytes;
    THttpResult result = Get(url, sink, options);
    if (::close(fd) != 0 && result.Ok) {
        result.Ok = false;
        result.Error = "cannot store the download: " + std::string(std::strerror(errno));
    }
    if (result.Ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        result.Ok = false;
        result.Error = "cannot create " + path + ": " + std::strerror(errno);
    }
    if (!result.Ok)
        ::unlink(temp.c_str());
    return result;
}
