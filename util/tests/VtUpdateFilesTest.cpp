#include "util/Hxutils_vtu.h"
#include "util/Hxutils_vtuwebcheck.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string Cat(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& p : parts) out.append(p);
    return out;
}

TEST(VtUpdateFiles, UpdateInfoTagsStandOnOneLine)
{
    const struct {
        std::string text;
        const char* webPage;
        const char* version;
        const char* remote;
    } cases[] = {
        {"<WebPage>https://example.org/app</WebPage>\r\n<Version>4.2.1</Version>\r\n"
         "x <VersionFileRemote>https://example.org/v.txt</VersionFileRemote> y\r\n",
         "https://example.org/app", "4.2.1", "https://example.org/v.txt"},
        {"<Version>1.0</Version>\n<Version>2.0</Version>", "", "2.0", ""},  // last line without line end wins
        {"<WebPage>https://example.org\n</WebPage>\n", "", "", ""},          // split over two lines
        {"</Version><Version>1.0</Version>\n", "", "", ""},                  // first closing tag comes first
        {"<Version> 3.1 </Version><WebPage></WebPage>\n", "", " 3.1 ", ""},  // taken as it is
        // Lines are read in pieces of 1023 bytes: a long line counts as several lines, and a
        // pair across a piece boundary is lost.
        {Cat({"<Version>1</Version>", std::string(1010, 'x'), "<Version>2</Version>\n"}), "", "2", ""},
        {Cat({std::string(1015, 'x'), "<Version>5</Version>", std::string(990, 'y'), "<WebPage>w</WebPage>\n"}), "w",
         "", ""},
        {std::string("<Version>7</Version>\0<Version>8</Version>\n", 42), "", "7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        std::string webPage = "stale", version = "stale", remote = "stale";
        EXPECT_EQ(HX_ParseVtUpdateText(c.text, webPage, version, remote), *c.webPage != 0);
        EXPECT_EQ(webPage, c.webPage);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(remote, c.remote);

        ScratchDir dir;
        ScratchDir::Write(dir.File("Pictavo.vtupdate"), c.text);
        webPage = version = remote = "stale";
        EXPECT_EQ(HX_ReadVtUpdateInfo(dir.File(""), webPage, version, remote), *c.webPage != 0);
        EXPECT_EQ(webPage, c.webPage);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(remote, c.remote);
    }
}

TEST(VtUpdateFiles, UpdateInfoFileIsTheFirstMatchingFile)
{
    ScratchDir dir;
    std::string webPage = "stale", version, remote;
    EXPECT_EQ(HX_FindVtUpdateFile(dir.File("")), "");
    EXPECT_FALSE(HX_ReadVtUpdateInfo(dir.File(""), webPage, version, remote));
    EXPECT_EQ(webPage, "");

    std::filesystem::create_directory(dir.File("a.vtupdate"));  // a folder does not count
    ScratchDir::Write(dir.File("c.vtupdate"), "<Version>3</Version>");
    ScratchDir::Write(dir.File("b.VTUPDATE"), "<Version>2</Version>");
    EXPECT_EQ(HX_FindVtUpdateFile(dir.File("")), dir.File("b.VTUPDATE"));
    HX_ReadVtUpdateInfo(dir.File("").substr(0, dir.File("").size() - 1), webPage, version, remote);
    EXPECT_EQ(version, "2");
}

TEST(VtUpdateFiles, VersionFileTagsTakeTheFirstValue)
{
    ScratchDir dir;
    const std::string text =
        "<Program_Version>4.3</Program_Version>\r\n"
        "<WhatsNewFile></WhatsNewFile>\r\n"
        "<Override_WebPage>https://example.org/new</Override_WebPage>\r\n"
        "<Program_Version>9.9</Program_Version>\r\n";
    ScratchDir::Write(dir.File("v.txt"), text);
    std::string value = "stale";
    EXPECT_TRUE(HX_ReadProgramVersionTag(dir.File("v.txt"), value));
    EXPECT_EQ(value, "4.3");
    EXPECT_TRUE(HX_ReadWhatsNewFileTag(dir.File("v.txt"), value));  // present but empty
    EXPECT_EQ(value, "");
    EXPECT_TRUE(HX_ReadOverrideWebPageTag(dir.File("v.txt"), value));
    EXPECT_EQ(value, "https://example.org/new");
    value = "stale";
    EXPECT_FALSE(HX_ReadOverrideVersionFileTag(dir.File("v.txt"), value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(HX_ReadTagFromFile(dir.File("missing.txt"), value, "Program_Version"));
    EXPECT_TRUE(HX_ReadTagFromText("<A>x</A><A>y</A>", value, "A"));
    EXPECT_EQ(value, "x");
}

TEST(VtUpdateFiles, VersionsCompareByNumbers)
{
    const struct {
        const char* local;
        const char* remote;
        int result;
        const char* message;
    } cases[] = {
        {"4.2", "4.2.0", 0, "unchanged"},
        {"4.2.1", "4.2.1", 0, "unchanged"},
        {"4.9", "4.10", 1, "A new version of Pictavo is available (v4.10)."},
        {"4.2", "4.2.1", 1, "A new version of Pictavo is available (v4.2.1)."},
        {"5.0", "4.9.9", 2, "You have a newer version of Pictavo (v5.0) than what's on the web (v4.9.9)."},
        {"4.beta", "4.0", 0, "unchanged"},  // a word counts as 0
        {"4.-1", "4.0", -1, "Version information for Pictavo in wrong format."},
        {"4.2", "", -1, "Remote version information for Pictavo not found."},
        {"", "4.2", -1, "Local version information for Pictavo not found."},
        {" 4 . 3 ", "4.3", 0, "unchanged"},
    };
    for (const auto& c : cases) {
        std::string message = "unchanged";
        EXPECT_EQ(HX_CompareVersions("Pictavo", c.local, c.remote, message), c.result) << c.local << " " << c.remote;
        EXPECT_EQ(message, c.message);
    }
}

TEST(VtUpdateFiles, WhatsNewSectionBetweenTheMarkers)
{
    const std::string newestFirst = "@4.3\r\nnew things\r\n@4.2\r\nold things\r\n";
    const std::string oldestFirst = "@v4.1\nolder\n@v4.2\nold\n@v4.2.5\nfix\n@v4.3\nnew\n";
    const struct {
        std::string text;
        const char* local;
        const char* remote;
        int result;
        std::string section;
    } cases[] = {
        {newestFirst, "4.2", "4.3", 1, "@4.3\r\nnew things\r\n"},
        {oldestFirst, "4.2", "4.3", 1, "@v4.2.5\nfix\n@v4.3\nnew\n"},
        {oldestFirst, "4.3", "4.3", 1, oldestFirst.substr(0, oldestFirst.find("@v4.3"))},  // same marker
        {newestFirst, "4.0", "4.3", 1, newestFirst},  // local marker missing: everything
        {"@4.2\nold\n@4.3 new", "4.2", "4.3", 1, "@4.3 new"},
        {"@4.2 only\r@4.3", "4.2", "4.3", 1, "@4.3"},  // a lone carriage return also ends a section
        {"@4.2 then @4.3 on one line", "4.2", "4.3", 1, "@4.2 then @4.3 on one line"},
        {"@4.3\n@4.2\n", "4.3", "4.2", 1, "@4.2\n"},  // local newer: what follows its marker
        {"@4.3\nnotes\n", "4.3", "4.3", -1, ""},
        {"", "4.2", "4.3", -1, ""},
    };
    for (const auto& c : cases) {
        std::string section = "stale";
        EXPECT_EQ(HX_ExtractWhatsNewSection(c.text, c.local, c.remote, section), c.result) << c.text;
        EXPECT_EQ(section, c.section) << c.text;
    }
}

}  // namespace
