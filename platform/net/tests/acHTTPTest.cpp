#include "platform/net/acHTTP.h"
#include "platform/net/tests/LocalHttpServer.h"

#include "platform/core/Streams.h"
#include "platform/core/Threads.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using nettest::HttpRequest;
using nettest::HttpResponse;
using nettest::LocalHttpServer;

namespace {

const char* const kTerminal[] = {"Done", "DoneInterrupted", "Aborted", "AnyError"};

// Records every event of a client as a name; fields are served from a table.
class Recorder {
public:
    explicit Recorder(TacHTTP& http) {
        auto add = [this](const char* name) {
            return TacTransferEvent::FromFunction([this, name](TObject*, uint64_t id) { Note(name, id); });
        };
        http.OnDoneInterrupted = add("DoneInterrupted");
        http.OnAborted = add("Aborted");
        http.OnAnyError = add("AnyError");
        http.OnHostUnreachable = add("HostUnreachable");
        http.OnPasswordRequest = add("PasswordRequest");
        http.OnProxyAuthenticationRequest = add("ProxyAuthenticationRequest");
        http.OnWaitTimeoutExpired = add("WaitTimeoutExpired");
        http.OnUploadCGITimeoutFailed = add("UploadCGITimeoutFailed");
        http.OnConnLost = add("ConnLost");
        http.OnCertificateError = add("CertificateError");
        http.OnReplyTooLarge = add("ReplyTooLarge");
        http.OnHTTPError = TacHTTPErrorEvent::FromFunction([this](TObject*, uint64_t id, int code, TStream* s) {
            Note("HTTPError " + std::to_string(code), id);
            body = ReadAll(s);
        });
        http.OnDone = TacDoneEvent::FromFunction(
            [this](TObject*, uint64_t id, const AnsiString& type, int64_t size, TStream* s) {
                Note("Done", id);
                contentType = type.str();
                body = ReadAll(s);
                EXPECT_EQ(size, int64_t(body.size()));
            });
        http.OnUploadProgress = TacProgressEvent::FromFunction(
            [this](TObject*, uint64_t, int64_t total, int64_t now, uint32_t, uint32_t, double percent, uint32_t) {
                uploadPercents.push_back(percent);
                EXPECT_LE(now, total);
            });
        http.OnUploadFieldRequest = TacUploadFieldRequestEvent::FromFunction(
            [this](TObject*, uint64_t, int n, TStream* stream, AnsiString& name, AnsiString& fileName) {
                const Field& f = fields.at(size_t(n));
                name = f.name;
                fileName = f.fileName;
                stream->WriteBuffer(f.value.data(), int32_t(f.value.size()));
            });
    }

    static std::string ReadAll(TStream* s) {
        std::string out(size_t(s->Size() - s->Position()), '\0');
        if (!out.empty()) s->ReadBuffer(out.data(), int32_t(out.size()));
        return out;
    }

    void Note(const std::string& name, uint64_t id) {
        events.push_back(name);
        ids.push_back(id);
        for (const char* t : kTerminal)
            if (name == t) ++terminals;
    }

    // Runs queued events until a terminal one came, and a little longer to catch strays.
    void Wait(int seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (terminals == 0 && std::chrono::steady_clock::now() < deadline) CheckSynchronize(20);
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        while (std::chrono::steady_clock::now() < settle) CheckSynchronize(10);
    }

    struct Field {
        std::string name, fileName, value;
    };
    std::vector<Field> fields;
    std::vector<std::string> events;
    std::vector<uint64_t> ids;
    std::vector<double> uploadPercents;
    int terminals = 0;
    std::string body, contentType;
};

std::string Header(const HttpRequest& req, const std::string& name) {
    const size_t at = req.Headers.find(name + ": ");
    if (at == std::string::npos) return "(none)";
    const size_t start = at + name.size() + 2;
    return req.Headers.substr(start, req.Headers.find("\r\n", start) - start);
}

TEST(acHTTP, PostsTheFieldsAsAMultipartFormInOrder) {
    HttpRequest seen;
    LocalHttpServer server([&](const HttpRequest& req) {
        seen = req;
        HttpResponse r = HttpResponse::Text("<image_link>http://x/1.png</image_link>");
        r.Headers.emplace_back("Content-Type", "text/xml");
        return r;
    });
    TacHTTP http(nullptr);
    Recorder rec(http);
    const std::string bytes("\x89PNG\r\n\0\xff", 8);
    rec.fields = {{"key", "", "k1"}, {"fileupload", "shot one.png", bytes}, {"public", "", "no"}};
    http.URL = server.Url("/upload_api.php").c_str();
    http.Agent = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)";
    http.RequestMethod = rmPOST;
    http.Upload(3);
    const uint64_t id = http.TransferId();
    rec.Wait();

    ASSERT_EQ(rec.events, std::vector<std::string>{"Done"});
    EXPECT_EQ(rec.ids, std::vector<uint64_t>{id});
    EXPECT_EQ(rec.body, "<image_link>http://x/1.png</image_link>");
    EXPECT_EQ(rec.contentType, "text/xml");
    EXPECT_EQ(seen.Method, "POST");
    EXPECT_EQ(seen.Path, "/upload_api.php");
    EXPECT_EQ(Header(seen, "User-Agent"), "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)");
    const std::string type = Header(seen, "Content-Type");
    ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
    const std::string boundary = "--" + type.substr(type.find('=') + 1);
    // Each part in order, the file part with its name and its bytes unchanged.
    const std::string& b = seen.Body;
    const size_t key = b.find("Content-Disposition: form-data; name=\"key\"\r\n\r\nk1\r\n" + boundary);
    const size_t file = b.find("Content-Disposition: form-data; name=\"fileupload\"; filename=\"shot one.png\"");
    const size_t data = b.find("\r\n\r\n" + bytes + "\r\n" + boundary, file);
    const size_t pub = b.find("Content-Disposition: form-data; name=\"public\"\r\n\r\nno\r\n" + boundary + "--");
    EXPECT_NE(key, std::string::npos) << b;
    EXPECT_NE(data, std::string::npos) << b;
    EXPECT_LT(key, file);
    EXPECT_LT(file, pub);
    EXPECT_NE(pub, std::string::npos) << b;
}

TEST(acHTTP, CookiesAreKeptOnlyWithoutNoCookies) {
    std::vector<std::string> cookies;
    LocalHttpServer server([&](const HttpRequest& req) {
        cookies.push_back(Header(req, "Cookie"));
        HttpResponse r = HttpResponse::Text("ok");
        r.Headers.emplace_back("Set-Cookie", "session=abc; Path=/");
        return r;
    });
    for (bool noCookies : {true, false}) {
        SCOPED_TRACE(noCookies);
        cookies.clear();
        TacHTTP http(nullptr);
        Recorder rec(http);
        http.URL = server.Url("/").c_str();
        http.RequestMethod = rmPOST;
        http.InternetOptions = noCookies ? TacInternetOptions{ioKeepConnection, ioNoCookies}
                                         : TacInternetOptions{ioKeepConnection};
        for (int i = 0; i < 2; ++i) {
            rec.terminals = 0;
            http.Upload(0);
            rec.Wait();
        }
        const std::string second = noCookies ? "(none)" : "session=abc";
        EXPECT_EQ(cookies, (std::vector<std::string>{"(none)", second}));
    }
}

TEST(acHTTP, ReportsUploadProgressAFewTimesAndReachesTheEnd) {
    LocalHttpServer server([](const HttpRequest& req) { return HttpResponse::Text(std::to_string(req.Body.size())); });
    TacHTTP http(nullptr);
    Recorder rec(http);
    rec.fields = {{"image", "big.bin", std::string(4 << 20, 'x')}};
    http.URL = server.Url("/store/").c_str();
    http.RequestMethod = rmPOST;
    http.Upload(1);
    rec.Wait();
    ASSERT_EQ(rec.events, std::vector<std::string>{"Done"});
    EXPECT_GT(std::stoul(rec.body), 4u << 20);
    ASSERT_FALSE(rec.uploadPercents.empty());
    EXPECT_DOUBLE_EQ(rec.uploadPercents.back(), 100.0);
    EXPECT_LT(rec.uploadPercents.size(), 40u);
}

TEST(acHTTP, AbortEndsARunningTransferWithAbortedOnly) {
    LocalHttpServer server([](const HttpRequest&) {
        HttpResponse r;
        r.Hang = true;
        return r;
    });
    TacHTTP http(nullptr);
    Recorder rec(http);
    http.URL = server.Url("/").c_str();
    http.RequestMethod = rmPOST;
    http.Upload(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(http.Busy());
    http.Abort();
    rec.Wait();
    EXPECT_EQ(rec.events, std::vector<std::string>{"Aborted"});
    EXPECT_FALSE(http.Busy());
}

// Each failure ends with exactly one terminal event, after the informational ones.
TEST(acHTTP, EveryFailureEndsWithOneTerminalEventLast) {
    LocalHttpServer server([](const HttpRequest& req) {
        const std::string& p = req.Path;
        HttpResponse r;
        if (p == "/401") return HttpResponse::Error(401, "Unauthorized");
        if (p == "/407") return HttpResponse::Error(407, "Proxy Authentication Required");
        if (p == "/500") return HttpResponse::Error(500, "Internal Server Error");
        if (p == "/504") return HttpResponse::Error(504, "Gateway Timeout");
        if (p == "/stall") r.Hang = true;
        if (p == "/cut") {
            r.Body = std::string(2000, 'y');
            r.Truncate = true;
        }
        return r;
    });
    int closedPort;
    {
        LocalHttpServer gone([](const HttpRequest&) { return HttpResponse::Text(""); });
        closedPort = gone.Port();
    }
    const struct Case {
        std::string url;
        std::vector<std::string> events;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", {"HostUnreachable", "AnyError"}},
        {"http://no-such-host.invalid/", {"HostUnreachable", "AnyError"}},
        {server.Url("/401"), {"PasswordRequest", "HTTPError 401", "AnyError"}},
        {server.Url("/407"), {"ProxyAuthenticationRequest", "HTTPError 407", "AnyError"}},
        {server.Url("/500"), {"HTTPError 500", "AnyError"}},
        {server.Url("/504"), {"UploadCGITimeoutFailed", "HTTPError 504", "AnyError"}},
        {server.Url("/stall"), {"WaitTimeoutExpired", "AnyError"}},
        {server.Url("/cut"), {"DoneInterrupted"}},
        {"ftp://127.0.0.1/x", {"AnyError"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        TacHTTP http(nullptr);
        Recorder rec(http);
        http.URL = c.url.c_str();
        http.RequestMethod = rmPOST;
        http.WaitTimeout = 1000;
        http.Upload(0);
        rec.Wait();
        EXPECT_EQ(rec.events, c.events);
        EXPECT_EQ(rec.terminals, 1);
        for (uint64_t id : rec.ids) EXPECT_EQ(id, http.TransferId());
        if (c.url == server.Url("/500")) {
            EXPECT_EQ(rec.body, "Internal Server Error");
        }
    }
}

// A redirect of a post is an error: the form (the file, the service's key and password) is
// sent neither again nor as a GET without the file, on the same host or another, and the
// answer at the new place never passes for the service's.
TEST(acHTTP, APostIsNeverRedirected) {
    int elsewhere = 0;
    LocalHttpServer other([&](const HttpRequest&) {
        ++elsewhere;
        return HttpResponse::Text("<image_link>http://other/1.png</image_link>");
    });
    LocalHttpServer server([&](const HttpRequest& req) {
        if (req.Path == "/moved") return HttpResponse::Text("<image_link>http://moved/1.png</image_link>");
        const int status = std::stoi(req.Path.substr(req.Path.find_last_of('/') + 1));
        const bool sameHost = req.Path.rfind("/here/", 0) == 0;
        HttpResponse r = HttpResponse::Redirect(sameHost ? "/moved" : other.Url("/upload_api.php"), status);
        r.Body = "<image_link>http://redirect/1.png</image_link>";
        return r;
    });
    for (const char* place : {"here", "there"})
        for (int status : {301, 302, 303, 307, 308}) {
            const std::string path = std::string("/") + place + "/" + std::to_string(status);
            SCOPED_TRACE(path);
            TacHTTP http(nullptr);
            Recorder rec(http);
            rec.fields = {{"key", "", "SECRETKEY"}, {"a_password", "", "hunter2"}, {"fileupload", "a.png", "PNG"}};
            http.URL = server.Url(path).c_str();
            http.RequestMethod = rmPOST;
            http.Upload(3);
            rec.Wait();
            EXPECT_EQ(rec.events, (std::vector<std::string>{"HTTPError " + std::to_string(status), "AnyError"}));
        }
    EXPECT_EQ(elsewhere, 0);
    const std::vector<std::string> asked = server.Requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/moved"), 0);
}

// A reply that announces its length and then trickles in a byte at a time ends after the
// wait time-out like one that sends nothing at all.
TEST(acHTTP, AReplyThatStopsMakingProgressEnds) {
    LocalHttpServer server([](const HttpRequest&) {
        HttpResponse r = HttpResponse::Text(std::string(100000, 'x'));
        r.TrickleMs = 100;
        return r;
    });
    TacHTTP http(nullptr);
    Recorder rec(http);
    http.URL = server.Url("/upload_api.php").c_str();
    http.RequestMethod = rmPOST;
    http.WaitTimeout = 1000;
    http.Upload(0);
    rec.Wait(60);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"WaitTimeoutExpired", "AnyError"}));
}

// A reply past the limit is dropped as it comes, whether its length is announced or not, for a
// success as for an error status; one at the limit is kept whole.
TEST(acHTTP, AReplyPastTheLimitIsDropped) {
    LocalHttpServer server([](const HttpRequest& req) {
        const size_t q = req.Path.find('?');
        HttpResponse r = HttpResponse::Text(std::string(std::stoul(req.Path.substr(q + 1)), 'z'));
        r.NoLength = req.Path.find("/open") != std::string::npos;
        if (req.Path.find("/500") != std::string::npos) r.Status = 500;
        return r;
    });
    const struct Case {
        std::string path;
        int64_t limit;
        std::vector<std::string> events;
    } cases[] = {
        {"/sized?1000", 1000, {"Done"}},
        {"/open?1000", 1000, {"Done"}},
        {"/sized?1001", 1000, {"ReplyTooLarge", "AnyError"}},
        {"/open?1001", 1000, {"ReplyTooLarge", "AnyError"}},
        {"/500/open?5000", 1000, {"ReplyTooLarge", "AnyError"}},
        // The default keeps a service's page and stops a reply of many megabytes.
        {"/sized?100000", -2, {"Done"}},
        {"/sized?50000000", -2, {"ReplyTooLarge", "AnyError"}},
        {"/open?50000000", -2, {"ReplyTooLarge", "AnyError"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TacHTTP http(nullptr);
        Recorder rec(http);
        if (c.limit != -2) http.MaxReplySize = c.limit;
        http.URL = server.Url(c.path).c_str();
        http.RequestMethod = rmPOST;
        http.Upload(0);
        rec.Wait();
        EXPECT_EQ(rec.events, c.events);
        if (c.events.front() == "Done") {
            EXPECT_EQ(rec.body.size(), std::stoul(c.path.substr(c.path.find('?') + 1)));
        }
    }
}

TEST(acHTTP, HttpsChecksTheCertificateAndNeverFallsBackToHttp) {
    ScratchDir dir;
    nettest::TlsTestServer tls(dir.File(""), PICTAVO_NET_TEST_DIR);
    if (tls.Port.empty()) GTEST_SKIP() << "openssl or python3 is missing";
    const struct Case {
        std::string path;
        bool trust;
        TacHTTPRequestMethod method;
        std::vector<std::string> events;
    } cases[] = {
        {"/store/", true, rmPOST, {"Done"}},
        {"/store/", false, rmPOST, {"CertificateError", "AnyError"}},
        {"/store/", false, rmGET, {"CertificateError", "AnyError"}},
        {"/to-http", true, rmPOST, {"HTTPError 302", "AnyError"}},  // a post is not redirected at all
        {"/to-http", true, rmGET, {"AnyError"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.trust ? " trusted " : " untrusted ") + (c.method == rmPOST ? "POST" : "GET"));
        TacHTTP http(nullptr);
        Recorder rec(http);
        rec.fields = {{"image", "a.png", "PNGDATA"}};
        http.URL = tls.Url(c.path).c_str();
        http.RequestMethod = c.method;
        if (c.trust) http.CAFile = tls.Cert.c_str();
        if (c.method == rmPOST) http.Upload(1);
        else http.Get();
        rec.Wait();
        EXPECT_EQ(rec.events, c.events);
        if (c.events.front() == "Done") {
            EXPECT_EQ(rec.body.rfind("posted ", 0), 0u);
        }
    }
}

}  // namespace
