#include "platform/net/HttpClient.h"
#include "platform/net/tests/LocalHttpServer.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using nettest::HttpRequest;
using nettest::HttpResponse;
using nettest::LocalHttpServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(NetGlobalInit()); }

    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.File("")))
            names.push_back(e.path().filename().string());
        return names;
    }
    fs::path Path(const std::string& name) const { return dir.File(name); }

    ScratchDir dir;
};

// /hop/N redirects to /hop/N-1 until /hop/0 answers.
HttpResponse Routes(const HttpRequest& req) {
    const std::string& p = req.Path;
    if (p == "/binary")
        return HttpResponse::Text(std::string("a\0b\xff\r\n", 6));
    if (p.rfind("/hop/", 0) == 0) {
        const int n = std::stoi(p.substr(5));
        return n == 0 ? HttpResponse::Text("arrived") : HttpResponse::Redirect("/hop/" + std::to_string(n - 1));
    }
    if (p == "/to-file")
        return HttpResponse::Redirect("file:///etc/passwd");
    if (p == "/to-ftp")
        return HttpResponse::Redirect("ftp://127.0.0.1/x");
    if (p == "/missing")
        return HttpResponse::Error(404, "Not Found");
    if (p == "/broken")
        return HttpResponse::Error(500, "Internal Server Error");
    if (p == "/hang") {
        HttpResponse r;
        r.Hang = true;
        return r;
    }
    if (p == "/big")
        return HttpResponse::Text(std::string(5000, 'x'));
    return HttpResponse::Error(404, "Not Found");
}

TEST_F(HttpClientTest, DownloadsBytesUnchangedToMemoryAndFile) {
    LocalHttpServer server(Routes);
    std::string body = "stale";
    THttpResult r = HttpGetToMemory(server.Url("/binary"), body);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(body, std::string("a\0b\xff\r\n", 6));
    EXPECT_EQ(r.Bytes, 6);

    const fs::path target = Path("out.bin");
    ScratchDir::Write(target, "older and longer content");
    r = HttpGetToFile(server.Url("/binary"), target.string());
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(ScratchDir::Read(target), std::string("a\0b\xff\r\n", 6));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"out.bin"});
}

TEST_F(HttpClientTest, ErrorStatusFailsWithItsTextAndKeepsTheOldFile) {
    LocalHttpServer server(Routes);
    struct Case {
        const char* path;
        long status;
        const char* error;
    } cases[] = {{"/missing", 404, "HTTP 404 Not Found"}, {"/broken", 500, "HTTP 500 Internal Server Error"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string body;
        THttpResult r = HttpGetToMemory(server.Url(c.path), body);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.Error, c.error);
        EXPECT_EQ(body, "");

        const fs::path target = Path("keep.txt");
        ScratchDir::Write(target, "previous");
        r = HttpGetToFile(server.Url(c.path), target.string());
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Error, c.error);
        EXPECT_EQ(ScratchDir::Read(target), "previous");
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"keep.txt"});  // no partial file left
    }
}

TEST_F(HttpClientTest, FollowsRedirectsUpToTheLimit) {
    LocalHttpServer server(Routes);
    std::string body;
    THttpResult r = HttpGetToMemory(server.Url("/hop/5"), body);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(body, "arrived");
    EXPECT_EQ(r.EffectiveUrl, server.Url("/hop/0"));

    r = HttpGetToMemory(server.Url("/hop/6"), body);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("redirect"), std::string::npos) << r.Error;
    EXPECT_EQ(body, "");

    THttpOptions noFollow;
    noFollow.MaxRedirects = 0;
    r = HttpGetToMemory(server.Url("/hop/1"), body, noFollow);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Status, 302);
}

TEST_F(HttpClientTest, SpeaksOnlyHttpAndHttps) {
    LocalHttpServer server(Routes);
    const fs::path local = Path("local.txt");
    ScratchDir::Write(local, "private");
    for (const std::string& url : {"file://" + local.string(), std::string("ftp://127.0.0.1/x"),
                                   server.Url("/to-file"), server.Url("/to-ftp")}) {
        SCOPED_TRACE(url);
        std::string body;
        THttpResult r = HttpGetToMemory(url, body);
        EXPECT_FALSE(r.Ok);
        EXPECT_FALSE(r.Error.empty());
        EXPECT_EQ(body, "");
    }
}

TEST_F(HttpClientTest, TimeOutSizeLimitAndRefusedConnectionFail) {
    LocalHttpServer server(Routes);
    std::string body;
    THttpOptions quick;
    quick.TotalTimeoutMs = 300;
    THttpResult r = HttpGetToMemory(server.Url("/hang"), body, quick);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("imed out"), std::string::npos) << r.Error;

    THttpOptions small;
    small.MaxBytes = 4999;
    r = HttpGetToMemory(server.Url("/big"), body, small);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(body, "");
    small.MaxBytes = 5000;
    r = HttpGetToMemory(server.Url("/big"), body, small);
    EXPECT_TRUE(r.Ok) << r.Error;

    int closedPort;
    {
        LocalHttpServer gone(Routes);
        closedPort = gone.Port();
    }
    r = HttpGetToMemory("http://127.0.0.1:" + std::to_string(closedPort) + "/", body);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Status, 0);
    EXPECT_FALSE(r.Error.empty());
}

TEST_F(HttpClientTest, FileInMissingFolderFailsWithReason) {
    LocalHttpServer server(Routes);
    const fs::path target = Path("no/such/out.bin");
    THttpResult r = HttpGetToFile(server.Url("/binary"), target.string());
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error.rfind("cannot create " + target.string(), 0), 0u) << r.Error;
    EXPECT_TRUE(server.Requests().empty());
}

// A server whose certificate no authority signed must be refused.
TEST_F(HttpClientTest, RefusesAnUntrustedCertificate) {
    nettest::TlsTestServer tls(dir.File(""), PICTAVO_NET_TEST_DIR);
    if (tls.Port.empty())
        GTEST_SKIP() << "openssl or python3 is missing";
    std::string body;
    THttpResult r = HttpGetToMemory(tls.Url("/"), body);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(body, "");
    EXPECT_NE(r.Error.find("certificate"), std::string::npos) << r.Error;
}

// An https address is redirected to https ones only: a redirect to plain http fails and
// names where it pointed, and the plain server is never asked.
TEST_F(HttpClientTest, AnHttpsAddressIsNeverRedirectedToPlainHttp) {
    nettest::TlsTestServer tls(dir.File(""), PICTAVO_NET_TEST_DIR);
    if (tls.Port.empty())
        GTEST_SKIP() << "openssl or python3 is missing";
    LocalHttpServer plain(Routes);
    HttpTrustOnlyForTests(tls.Cert);
    std::string body;
    THttpResult r = HttpGetToMemory(tls.Url("/"), body);
    EXPECT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(body, "secret");
    const std::string target = plain.Url("/binary");
    r = HttpGetToMemory(tls.Url("/redirect?to=" + target), body);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(body, "");
    EXPECT_EQ(r.Error, "an https address may not redirect to " + target);
    r = HttpGetToFile(tls.Url("/redirect?to=" + target), Path("out.bin").string());
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(fs::exists(Path("out.bin")));
    EXPECT_TRUE(plain.Requests().empty());
    r = HttpGetToMemory(tls.Url("/redirect?to=" + tls.Url("/")), body);
    EXPECT_TRUE(r.Ok) << "https to https: " << r.Error;
    HttpTrustOnlyForTests("");
}

}  // namespace
