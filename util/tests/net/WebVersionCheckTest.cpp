#include "util/Hxutils_vtuwebcheck.h"

#include "platform/net/HttpClient.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/net/tests/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

using nettest::HttpRequest;
using nettest::HttpResponse;
using nettest::LocalHttpServer;

namespace {

// A web server holding version files: path -> body; anything else is 404.
class WebCheck : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(NetGlobalInit()); }

    void Put(const std::string& path, const std::string& body)
    {
        std::lock_guard lock(mutex_);
        files_[path] = body;
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }
    bool Requested(const std::string& path) const
    {
        const std::vector<std::string> r = server_.Requests();
        return std::find(r.begin(), r.end(), path) != r.end();
    }

    struct Check {
        int result;
        std::string webPage = "https://example.org/page", message, remote, all, section;
    };
    Check Run(const std::string& url, const std::string& local)
    {
        Check c;
        c.result = HX_WebVersionCheck("Pictavo", url, local, c.webPage, c.message, c.remote, c.all, c.section);
        return c;
    }

private:
    HttpResponse Serve(const HttpRequest& req)
    {
        std::lock_guard lock(mutex_);
        const auto it = files_.find(req.Path);
        return it == files_.end() ? HttpResponse::Error(404, "Not Found") : HttpResponse::Text(it->second);
    }

    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    LocalHttpServer server_{[this](const HttpRequest& r) { return Serve(r); }};
};

const char* const kNotes = "@4.3\r\nnew things\r\n@4.2\r\nold things\r\n";

TEST_F(WebCheck, SameNewerAndOlderVersions)
{
    Put("/app/version.txt", "<Program_Version>4.3</Program_Version>\r\n");
    Put("/app/whatsnew.txt", kNotes);

    Check same = Run(Url("/app/version.txt"), "4.3.0");
    EXPECT_EQ(same.result, 0);
    EXPECT_EQ(same.message, "");
    EXPECT_EQ(same.remote, "4.3");
    EXPECT_FALSE(Requested("/app/whatsnew.txt"));

    Check older = Run(Url("/app/version.txt"), "5.0");
    EXPECT_EQ(older.result, 2);
    EXPECT_EQ(older.message, "You have a newer version of Pictavo (v5.0) than what's on the web (v4.3).");
    EXPECT_EQ(older.section, "");

    Check newer = Run(Url("/app/version.txt"), "4.2");
    EXPECT_EQ(newer.result, 1);
    EXPECT_EQ(newer.message, "A new version of Pictavo is available (v4.3).");
    EXPECT_EQ(newer.all, kNotes);
    EXPECT_EQ(newer.section, "@4.3\r\nnew things\r\n");
    EXPECT_EQ(newer.webPage, "https://example.org/page");
}

TEST_F(WebCheck, FailuresBecomeOneSentence)
{
    Put("/app/empty.txt", "<WhatsNewFile>none</WhatsNewFile>\n");
    const struct {
        std::string url;
        std::string message;
    } cases[] = {
        {Url("/app/missing.txt"), "Could not download internet version file for Pictavo at " + Url("/app/missing.txt")},
        {Url("/app/empty.txt"), "Remote version information for Pictavo not found in " + Url("/app/empty.txt")},
        // Only web addresses are fetched.
        {"file:///etc/hostname", "Could not download internet version file for Pictavo at file:///etc/hostname"},
        {"ftp://127.0.0.1/v.txt", "Could not download internet version file for Pictavo at ftp://127.0.0.1/v.txt"},
    };
    for (const auto& c : cases) {
        const Check r = Run(c.url, "4.2");
        EXPECT_EQ(r.result, -1) << c.url;
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.all + r.section, "");
    }
}

TEST_F(WebCheck, VersionFilesRedirectAtMostTenTimes)
{
    // /r/N names /r/N+1 until /r/12, which holds the version.
    for (int i = 0; i < 12; ++i)
        Put("/r/" + std::to_string(i), "<Override_VersionFileRemote>" + Url("/r/" + std::to_string(i + 1)) +
                                           "</Override_VersionFileRemote>\n");
    Put("/r/12", "<Program_Version>4.3</Program_Version>\n<WhatsNewFile>none</WhatsNewFile>\n");
    Put("/self.txt", "<Override_VersionFileRemote>" + Url("/self.txt") +
                         "</Override_VersionFileRemote>\n<Program_Version>4.2</Program_Version>\n");
    Put("/hop.txt", "<Override_VersionFileRemote>" + Url("/r/12x") + "</Override_VersionFileRemote>\n");
    Put("/r/12x", "nothing here\n");

    Check tooMany = Run(Url("/r/1"), "4.2");
    EXPECT_EQ(tooMany.result, -1);
    EXPECT_EQ(tooMany.message, "Too many redirect Overrides for Pictavo found in " + Url("/r/12") + " (originally " +
                                   Url("/r/1") + " before redirect");
    EXPECT_FALSE(Requested("/r/12"));
    EXPECT_EQ(Run(Url("/r/2"), "4.2").result, 1);  // ten redirects

    EXPECT_EQ(Run(Url("/self.txt"), "4.2").result, 0);  // naming itself is no redirect

    Check lost = Run(Url("/hop.txt"), "4.2");
    EXPECT_EQ(lost.result, -1);
    EXPECT_EQ(lost.message, "Remote version information for Pictavo not found in " + Url("/r/12x") + " (originally " +
                                Url("/hop.txt") + " before redirect");

    std::string finalUrl, message, localFile;
    EXPECT_EQ(HX_DownloadVersionFile("Pictavo", Url("/hop.txt"), finalUrl, message, localFile), 1);
    EXPECT_EQ(finalUrl, Url("/r/12x"));
    EXPECT_TRUE(std::filesystem::exists(localFile));  // stays in the cache
}

// A check that starts on https stays there: a version file's redirect to plain http is not
// followed, and the message names the address as the file gave it.
TEST_F(WebCheck, AnHttpsVersionFileMayNotRedirectToPlainHttp)
{
    ScratchDir dir;
    nettest::TlsTestServer tls(dir.File(""), PICTAVO_NET_TEST_DIR);
    if (tls.Port.empty())
        GTEST_SKIP() << "openssl or python3 is missing";
    HttpTrustOnlyForTests(tls.Cert);
    Put("/plain.txt", "<Program_Version>4.3</Program_Version>\n<WhatsNewFile>none</WhatsNewFile>\n");
    const auto served = [&](const std::string& text) {
        std::string encoded;
        for (unsigned char c : text) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
        return tls.Url("/file?body=" + encoded);
    };
    const std::string toPlain =
        served("<Override_VersionFileRemote>" + Url("/plain.txt") + "</Override_VersionFileRemote>\n");
    const Check refused = Run(toPlain, "4.2");
    EXPECT_EQ(refused.result, -1);
    EXPECT_EQ(refused.message, "Could not download internet version file for Pictavo at " + Url("/plain.txt") +
                                   " (originally " + toPlain + " before redirect)");
    EXPECT_FALSE(Requested("/plain.txt"));

    const std::string direct = served("<Program_Version>4.3</Program_Version>\n<WhatsNewFile>none</WhatsNewFile>\n");
    const std::string toHttps = served("<Override_VersionFileRemote>" + direct + "</Override_VersionFileRemote>\n");
    EXPECT_EQ(Run(toHttps, "4.2").result, 1) << "https to https";
    HttpTrustOnlyForTests("");
}

TEST_F(WebCheck, WhatsNewFileAndWebPageOverride)
{
    Put("/app/notes.txt", kNotes);
    Put("/other/all-notes.txt", "@4.2\nold\n@4.3\nnew\n");
    const struct {
        std::string versionFile;
        std::string section;
        std::string webPage;
    } cases[] = {
        {"<WhatsNewFile>notes.txt</WhatsNewFile><Override_WebPage>https://example.org/new</Override_WebPage>",
         "@4.3\r\nnew things\r\n", "https://example.org/new"},
        {"<WhatsNewFile>" + Url("/other/all-notes.txt") + "</WhatsNewFile>", "@4.3\nnew\n", "https://example.org/page"},
        {"<WhatsNewFile>none</WhatsNewFile>", "", "https://example.org/page"},
        {"<WhatsNewFile>gone.txt</WhatsNewFile>", "", "https://example.org/page"},  // check result stands
        // The page is later opened by the shell: only web addresses replace it.
        {"<Override_WebPage>/usr/bin/xterm</Override_WebPage><WhatsNewFile>none</WhatsNewFile>", "",
         "https://example.org/page"},
        {"<Override_WebPage>file:///etc/passwd</Override_WebPage><WhatsNewFile>none</WhatsNewFile>", "",
         "https://example.org/page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versionFile);
        Put("/app/version.txt", "<Program_Version>4.3</Program_Version>\n" + c.versionFile + "\n");
        const Check r = Run(Url("/app/version.txt"), "4.2");
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.message, "A new version of Pictavo is available (v4.3).");
        EXPECT_EQ(r.section, c.section);
        EXPECT_EQ(r.webPage, c.webPage);
    }
    EXPECT_TRUE(Requested("/app/gone.txt"));
}

TEST_F(WebCheck, FileContentsAreCappedAndTheCopyCanBeRemoved)
{
    Put("/data.txt", std::string("0123456789\0tail", 15));
    std::string finalUrl, message, contents;
    EXPECT_EQ(HX_DownloadFileContents("Pictavo", Url("/data.txt"), finalUrl, message, contents, 4, false), 1);
    EXPECT_EQ(contents, "0123");
    EXPECT_EQ(HX_DownloadFileContents("Pictavo", Url("/data.txt"), finalUrl, message, contents, 999, false), 1);
    EXPECT_EQ(contents, "0123456789");  // up to the first NUL

    std::string localFile;
    ASSERT_EQ(HX_DownloadVersionFile("Pictavo", Url("/data.txt"), finalUrl, message, localFile), 1);
    ASSERT_TRUE(std::filesystem::exists(localFile));
    EXPECT_EQ(HX_DownloadFileContents("Pictavo", Url("/data.txt"), finalUrl, message, contents, 999, true), 1);
    EXPECT_FALSE(std::filesystem::exists(localFile));

    message.clear();
    EXPECT_EQ(HX_DownloadFileContents("Pictavo", Url("/none.txt"), finalUrl, message, contents, 999, true), -1);
    EXPECT_EQ(message, "Could not download internet version file for Pictavo at " + Url("/none.txt"));
    EXPECT_EQ(contents, "");
}

}  // namespace
