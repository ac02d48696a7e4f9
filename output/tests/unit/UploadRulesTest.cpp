#include "output/UploadRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

using upload::ParseServiceReply;
using upload::TReplyResult;

namespace {

struct ReplyCase {
    const char* name;
    const char* key;
    std::string reply;
    bool success;
    std::string url, error, size;
};

TEST(UploadReplies, ParsedByEachServicesRules) {
    const ReplyCase cases[] = {
        {"imageshack link", "imageshack", "<links>\n<image_link>http://a/1.png</image_link>\n</links>", true,
         "http://a/1.png", "", ""},
        // Greedy: from the first opening tag to the last closing tag of the line.
        {"two links on a line", "imageshack", "<image_link>A</image_link><image_link>B</image_link>", true,
         "A</image_link><image_link>B", "", ""},
        {"tags on two lines", "imageshack", "<image_link>A\n</image_link>", false, "",
         "rejected by imageshack; see log for error", ""},
        {"CR LF reply", "imageshack", "<image_link>A\r\n</image_link>\r\n", false, "",
         "rejected by imageshack; see log for error", ""},
        {"link before CR LF", "imageshack", "<image_link>A</image_link>\r\n", true, "A", "", ""},
        {"imageshack error", "imageshack", "<links><error id=\"wrong_file_type\">Wrong file type</error></links>", false,
         "", "Wrong file type", ""},
        {"imageshack nothing", "imageshack", "garbage", false, "", "rejected by imageshack; see log for error", ""},
        {"public host success", "publichost",
         "{\"success\":true,\r\n\"uri\":\"http://p/x.png\",\r\n\"size\":\"12 KB\"\r\n}", true, "http://p/x.png",
         "", "12 KB"},
        // Greedy again: on one line the address runs to the line's last quote.
        {"public host one line", "publichost", "{\"success\":true,\"uri\":\"u\",\"size\":\"1\"}", true,
         "u\",\"size\":\"1", "", "1"},
        {"success with no url", "publichost", "{\"success\":true,\"x\":1}", true, "", "", ""},
        {"public host failure", "publichost", "{\"success\":false,\"payload\":{\"error\":\"too big\"}\"", false, "",
         "\"error\":\"too big\"", ""},
        {"public host nothing", "publichost", "", false, "", "", ""},
        {"success not exactly true", "publichost", "{\"success\": true,\"uri\":\"u\"}", false, "", "", ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TReplyResult r = ParseServiceReply(c.key, c.reply);
        EXPECT_TRUE(r.Recorded);
        EXPECT_EQ(r.Success, c.success);
        EXPECT_EQ(r.Url, c.url);
        EXPECT_EQ(r.Error, c.error);
        EXPECT_EQ(r.Size, c.size);
    }
    EXPECT_FALSE(ParseServiceReply("other", "<image_link>A</image_link>").Recorded);
}

TEST(UploadReplies, PatternsAreGreedyWithoutGroupsKeepingTheDefault) {
    EXPECT_EQ(upload::ParseReply("abc", "b", "def"), "def");
    EXPECT_EQ(upload::ParseReply("xaaay", "x(a*?)", "def"), "");
    EXPECT_EQ(upload::ParseReply("AbC", "(b)", "def"), "b");
    EXPECT_EQ(upload::ParseReply("ABC", "(b)", "def"), "def");  // case-sensitive
    EXPECT_EQ(upload::ParseReply(std::string("a\0b\xff", 4), "a(.*)", "def"), std::string("\0b\xff", 3));
}

TEST(UploadServices, KeysAndDescriptions) {
    EXPECT_EQ(upload::ServiceKeyOf("imageshack - Anonymous and non-anonymous accounts"), "imageshack");
    EXPECT_EQ(upload::ServiceKeyOf("  publichost "), "publichost");
    EXPECT_EQ(upload::ServiceDescription("nothing"), "unknown service");
    EXPECT_NE(upload::ServiceDescription("imageshack").find("IsPublic"), std::string::npos);
}

// A fake folder tree: the set of files that exist.
class UploaderSearch : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("ProgramW6432");
        saved = old ? old : "";
        hadVar = old != nullptr;
        ::setenv("ProgramW6432", "/w64", 1);
    }
    void TearDown() override {
        if (hadVar)
            ::setenv("ProgramW6432", saved.c_str(), 1);
        else
            ::unsetenv("ProgramW6432");
    }
    upload::TUploaderTool Find() const {
        return upload::FindShareXUploaderIn("/app/", [this](const std::string& p) { return files.count(p) > 0; });
    }
    std::set<std::string> files;
    std::string saved;
    bool hadVar = false;
};

TEST_F(UploaderSearch, FirstRowThatExistsWins) {
    files = {"/app/Tools/ShareX/ShareX.exe", "/w64/ShareX/ShareX.exe"};
    EXPECT_EQ(Find().Path, "/app/Tools/ShareX/ShareX.exe");
    EXPECT_EQ(Find().Arguments, "-nohotkeys");

    files = {"/w64/ShareX/ShareXMod.exe", "/opt/ShareX/ShareX.exe"};
    EXPECT_EQ(Find().Path, "/opt/ShareX/ShareX.exe");

    files = {"/w64/ZUploader/ZUploader.exe"};
    EXPECT_EQ(Find().Path, "/w64/ZUploader/ZUploader.exe");
    EXPECT_EQ(Find().Arguments, "");

    files = {};
    EXPECT_EQ(Find().Path, "");
}

TEST_F(UploaderSearch, RowsWithoutAFolderAreSkipped) {
    // %ProgramFilesX86% has no folder here, and an unset variable none either.
    ::unsetenv("ProgramW6432");
    files = {"/ShareX/ShareX.exe", "ShareX/ShareX.exe", "/ZUploader/ZUploader.exe"};
    EXPECT_EQ(Find().Path, "");
}

TEST(UploaderSearchCustom, ShareXProgramsInAnyCaseGetNoHotkeys) {
    EXPECT_EQ(upload::CustomUploaderTool("/x/SHAREXMOD.EXE").Arguments, "-nohotkeys");
    EXPECT_EQ(upload::CustomUploaderTool("/x/sharex.exe").Arguments, "-nohotkeys");
    EXPECT_EQ(upload::CustomUploaderTool("/x/ZUploader.exe").Arguments, "");
    EXPECT_EQ(upload::CustomUploaderTool("/x/up.sh").Path, "/x/up.sh");
}

}  // namespace
