#include "util/Hxutils_mini.h"

#include "platform/core/DateUtils.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct PopCase {
    const char* text;
    const char* sep;
    bool trim;
    bool result;
    const char* token;
    const char* rest;
};

TEST(HxbTokens, PopFirstAndLast)
{
    const PopCase first[] = {
        {"Blur - soft", "-", true, true, "Blur", "soft"},
        {"Blur - soft", "-", false, true, "Blur ", " soft"},
        {"no dash", "-", true, true, "no dash", ""},
        {"a::b::c", "::", false, true, "a", "b::c"},
        {"-x", "-", false, true, "", "x"},
        {"x-", "-", false, true, "x", ""},
        {"", "-", true, false, "", ""},
    };
    for (const PopCase& c : first) {
        AnsiString text = c.text, token = "stale";
        EXPECT_EQ(Hxb_PopFirstToken(text, token, c.sep, c.trim), c.result) << c.text;
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
    const PopCase last[] = {
        {"archive.tar.gz", ".", false, true, "gz", "archive.tar"},
        {"name.", ".", false, true, "", "name"},
        {".rc", ".", false, true, "rc", ""},
        {"plain", ".", false, true, "plain", ""},
        {" a . b ", ".", true, true, "b", "a"},
        {"", ".", false, false, "", ""},
    };
    for (const PopCase& c : last) {
        AnsiString text = c.text, token = "stale";
        EXPECT_EQ(Hxb_PopLastToken(text, token, c.sep, c.trim), c.result) << c.text;
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
    const PopCase quoted[] = {
        {"tool \"a b\" c", " ", true, true, "c", "tool \"a b\""},
        {"tool \"a b\"", " ", true, true, "\"a b\"", "tool"},
        {"\"a b\"", " ", true, true, "\"a b\"", ""},
        {" x", " ", true, true, "x", ""},  // a separator in position 1 leaves no text
        {"x ", " ", true, true, "", "x"},
    };
    for (const PopCase& c : quoted) {
        AnsiString text = c.text, token = "stale";
        EXPECT_EQ(Hxb_PopLastTokenOutsideQuotes(text, token, c.sep, c.trim), c.result) << c.text;
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(HxbFileNames, TrimAndUnquote)
{
    EXPECT_EQ(Hxb_TrimAndUnquote("  \"/a b/c\" "), "/a b/c");
    EXPECT_EQ(Hxb_TrimAndUnquote("\"\""), "\"\"");
    EXPECT_EQ(Hxb_TrimAndUnquote("\"a\"b\""), "\"a\"b\"");
    EXPECT_EQ(Hxb_TrimAndUnquote("\"open"), "\"open");
}

TEST(HxbFileNames, CommandLinesSplitAfterTheExistingProgram)
{
    ScratchDir dir;
    mkdir(dir.File("My Tools").c_str(), 0755);
    const std::string tool = dir.File("My Tools/view.bin");
    ScratchDir::Write(tool, "");
    const std::string folder = dir.File("My Tools");
    const std::string base = dir.File("").substr(0, dir.File("").size() - 1);

    const struct {
        std::string text;
        bool pathOnly;
        std::string folder, name, ext, args;
    } cases[] = {
        {tool + " /s /x", false, folder, "view", "bin", "/s /x"},
        {"\"" + tool + "\" -a \"b c\"", false, folder, "view", "bin", "-a \"b c\""},
        {tool, false, folder, "view", "bin", ""},
        {tool + " -s", true, folder, "view", "bin -s", ""},                 // no argument detection
        {dir.File("missing.bin -x"), false, base, "missing", "bin -x", ""},
        {"relative.exe -x", false, "", "relative", "exe -x", ""},          // counts as existing
        {"/tool", false, "/", "tool", "", ""},
        {"/opt/.hidden", false, "/opt", "", "hidden", ""},
        {"", false, "", "", "", ""},
    };
    for (const auto& c : cases) {
        AnsiString f = "stale", n = "stale", e = "stale", a = "stale";
        HxExtractFilenamePieces(c.pathOnly, c.text, f, n, e, a);
        EXPECT_EQ(f, c.folder) << c.text;
        EXPECT_EQ(n, c.name) << c.text;
        EXPECT_EQ(e, c.ext) << c.text;
        EXPECT_EQ(a, c.args) << c.text;
    }
    EXPECT_EQ(HxExtractFileExt(tool + " -q"), "bin");
    EXPECT_EQ(HxExtractFileExtLower("/x/Photo.\xC3\x84PNG"), "\xC3\xA4png");
    EXPECT_EQ(HxExtractFileNameAndExt(dir.File("README")), "README.");

    AnsiString f, n, e;
    HxExtractFilenamePieces(true, " \"/s/shot.v1.png\" ", f, n, e);
    EXPECT_EQ(f, "/s");
    EXPECT_EQ(n, "shot.v1");
    EXPECT_EQ(e, "png");
}

TEST(HxbFileNames, GuessSplitsAMissingProgramAfterItsExtension)
{
    AnsiString f, n, e, a;
    HxExtractFilenamePiecesEx(false, "/no/App/app.bin -x y", f, n, e, a, true);
    EXPECT_EQ(f, "");
    EXPECT_EQ(n, "/no/App/app");
    EXPECT_EQ(e, "bin");
    EXPECT_EQ(a, "-x y");
    HxExtractFilenamePiecesEx(false, "/no/App/app.bin -x y", f, n, e, a, false);
    EXPECT_EQ(f, "/no/App");
    EXPECT_EQ(e, "bin -x y");
    EXPECT_EQ(a, "");
}

TEST(HxbFileNames, SlashesAndFolders)
{
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"/", "/"},     {"//", "//"},       {"/a/", "/a"},     {"//srv/x/", "//srv/x"},
        {"\\a\\", "a"}, {"\\\\srv\\", "\\\\srv"}, {"a/", "a"}, {"\\", ""},
        {"", ""},       {"a", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hxb_TrimSlashes(c.text), c.trimmed) << c.text;
    EXPECT_TRUE(Hxb_SameFolder("/a/b/", "/a/b"));
    EXPECT_FALSE(Hxb_SameFolder("/a/B", "/a/b"));
    EXPECT_EQ(Hxb_ExtractFileExtNoDot("/x.y/file.tar.gz"), "gz");
    EXPECT_EQ(Hxb_ExtractFileExtNoDot("/x.y/file"), "");
}

TEST(HxbText, ReplaceNumbersAndEnvironment)
{
    AnsiString s = "aaa";
    EXPECT_EQ(Hxb_ReplaceAll(s, "a", "aa"), 3);
    EXPECT_EQ(s, "aaaaaa");
    EXPECT_EQ(Hxb_StripAmpersands("&File && E&xit"), "File  Exit");
    EXPECT_EQ(Hxb_StrToIntDef("", 7), 7);
    EXPECT_EQ(Hxb_StrToIntDef("12x", 7), 7);
    EXPECT_EQ(Hxb_StrToIntDef(" $1F", 7), 31);
    EXPECT_DOUBLE_EQ(Hxb_StrToFloatAnySep("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(Hxb_StrToFloatAnySep("1.5"), 1.5);

    setenv("HXB_TEST_VAR", "v", 1);
    EXPECT_EQ(Hxb_ExpandEnvironmentStrings("a%HXB_TEST_VAR%b"), "avb");
    EXPECT_EQ(Hxb_ExpandEnvironmentStrings("50%"), "50%");
    EXPECT_EQ(Hxb_ExpandEnvironmentStrings(std::string(5000, 'x').append("%HXB_TEST_VAR%").c_str()).Length(), 5014);
    unsetenv("HXB_TEST_VAR");
}

TEST(HxbText, SizeTexts)
{
    const struct {
        const char* text;
        int refW, refH;
        bool ok;
        int w, h;
    } cases[] = {
        {"", 100, 100, false, 0, 0},
        {"640x480", 0, 0, true, 640, 480},
        {"Resize to 800 X 600", 0, 0, true, 800, 600},
        {"50%", 1024, 768, true, 512, 384},
        {"20% x 300", 1000, 1000, true, 200, 300},
        {"Scale: 25%", 400, 200, true, 100, 50},
    };
    for (const auto& c : cases) {
        int w = -1, h = -1;
        EXPECT_EQ(Hxb_ParseSizeText(c.text, w, h, c.refW, c.refH), c.ok) << c.text;
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(h, c.h) << c.text;
    }

    const struct {
        double size;
        bool parens;
        const char* text;
    } sizes[] = {
        {1023, false, "1023b"},  {1024, false, "1.00kb"},      {1536, false, "1.50kb"},
        {1048576, false, "1.00mb"}, {1073741824.0, false, "1.00gb"}, {-1, false, ">2gb"},
        {2048, true, " (2.00kb)"}, {0, false, "0b"},
    };
    for (const auto& c : sizes) EXPECT_EQ(Hxb_ByteSizeToText(c.size, c.parens), c.text) << c.size;
}

TEST(HxbText, UnixTimeAndHex)
{
    EXPECT_EQ(Hxb_DateTimeToUnix(25569.0), 0);
    EXPECT_EQ(Hxb_DateTimeToUnix(EncodeDate(2024, 1, 2) + EncodeTime(3, 4, 5, 600)), 1704164646);
    EXPECT_EQ(Hxb_DateTimeToUnix(25568.5), -43200);
    EXPECT_EQ(Hxb_StringToHex(AnsiString("A\x00\xFF", 3)), "4100FF");
    EXPECT_EQ(Hxb_HexToString("4100FF"), AnsiString("A\x00\xFF", 3));
    EXPECT_EQ(Hxb_HexToString(Hxb_StringToHex("\xC3\xA4 x")), "\xC3\xA4 x");
    EXPECT_EQ(Hxb_HexToString("41a"), "A");  // an odd last digit is dropped
}

}  // namespace
