#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Resets the process settings that Format reads.
class StringsTest : public ::testing::Test {
protected:
    void TearDown() override { FormatSettings = TFormatSettings(); }
};

TEST(AnsiStringTest, SubStringClampsLikeCopy)
{
    const AnsiString s = "abcdef";
    struct Case {
        int start, count;
        const char* expected;
    } cases[] = {
        {1, 3, "abc"}, {4, 100, "def"}, {6, 1, "f"}, {7, 1, ""}, {0, 2, "ab"}, {-5, 2, "ab"}, {2, 0, ""}, {2, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
        EXPECT_EQ(s.SubString(c.start, c.count), c.expected);
    }
}

TEST(AnsiStringTest, EditingAndSearchingAreOneBased)
{
    AnsiString s = "hello world";
    EXPECT_EQ(s.Pos("world"), 7);
    EXPECT_EQ(s.Pos("xyz"), 0);
    EXPECT_EQ(s.Pos(""), 0);
    EXPECT_EQ(s.LastDelimiter(" o"), 8);
    EXPECT_TRUE(s.IsDelimiter(" ", 6));
    EXPECT_FALSE(s.IsDelimiter(" ", 0));
    EXPECT_FALSE(s.IsDelimiter(" ", 12));

    s.Delete(6, 100);
    EXPECT_EQ(s, "hello");
    s.Delete(0, 2).Delete(9, 1);  // out of range: unchanged
    EXPECT_EQ(s, "hello");
    s.Insert("!", 99).Insert(">", 0);
    EXPECT_EQ(s, ">hello!");

    s.SetLength(3);
    EXPECT_EQ(s, ">he");
    s.SetLength(5);
    EXPECT_EQ(s.Length(), 5);
    EXPECT_EQ(s[5], '\0');
}

TEST(AnsiStringTest, IndexOutOfRangeRaises)
{
    AnsiString s = "ab";
    EXPECT_EQ(s[1], 'a');
    s[2] = 'c';
    EXPECT_EQ(s, "ac");
    EXPECT_THROW(s[0], ERangeError);
    EXPECT_THROW(s[3], ERangeError);
    EXPECT_THROW(AnsiString()[1], ERangeError);
}

TEST(AnsiStringTest, NumbersAndSprintf)
{
    EXPECT_EQ(AnsiString(-42), "-42");
    EXPECT_EQ(AnsiString(0.1 + 0.2), "0.3");
    EXPECT_EQ(AnsiString(" 17").ToInt(), 17);
    EXPECT_EQ(AnsiString("x").ToIntDef(-1), -1);
    EXPECT_THROW(AnsiString("x").ToInt(), EConvertError);
    EXPECT_DOUBLE_EQ(AnsiString("2.5").ToDouble(), 2.5);

    AnsiString s;
    s.sprintf("%03d-%s", 7, "x");
    EXPECT_EQ(s, "007-x");
    s.cat_sprintf("%s", std::string(1000, 'y').c_str());  // past any small buffer
    EXPECT_EQ(s.Length(), 1005);
    s.sprintf("%s!", s.SubString(1, 3).c_str());
    EXPECT_EQ(s, "007!");
}

TEST(StrUtilsTest, TrimDropsControlCharactersOnly)
{
    EXPECT_EQ(Trim(" \t\r\n\x01x y\x1f "), "x y");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("\xC3\xA4"), "\xC3\xA4");  // UTF-8 bytes are above ' '
    EXPECT_EQ(Trim("   "), "");
}

TEST(StrUtilsTest, CaseMapping)
{
    EXPECT_EQ(UpperCase("abc\xC3\xA4z"), "ABC\xC3\xA4Z");  // ASCII only
    EXPECT_EQ(LowerCase("ABC\xC3\x84"), "abc\xC3\x84");
    EXPECT_EQ(UpCase('q'), 'Q');
    EXPECT_EQ(UpCase('1'), '1');

    struct Case {
        const char *lower, *upper;
    } pairs[] = {
        {"stra\xC3\x9F" "e \xC3\xA4\xC3\xB6\xC3\xBC", "STRA\xC3\x9F" "E \xC3\x84\xC3\x96\xC3\x9C"},  // sharp s stays
        {"\xC5\x82\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\x93" "D\xC5\xB9"},                              // Polish
        {"\xCE\xB1\xCE\xB2\xCE\xB3", "\xCE\x91\xCE\x92\xCE\x93"},                                   // Greek
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"},
        {"\xC3\xBF", "\xC5\xB8"},  // y with diaeresis leaves Latin-1
        {"\xE2\x82\xAC 1", "\xE2\x82\xAC 1"},
    };
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.lower);
        EXPECT_EQ(AnsiUpperCase(c.lower), c.upper);
        EXPECT_EQ(AnsiLowerCase(c.upper), c.lower);
    }
    EXPECT_EQ(AnsiUpperCase("\xCF\x82"), "\xCE\xA3");  // final sigma
    EXPECT_EQ(AnsiUpperCase("a\xFF" "b\xC3"), "A\xFF" "B\xC3");  // broken UTF-8 passes through
}

TEST(StrUtilsTest, Comparisons)
{
    struct Case {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0}, {"a", "b", -1}, {"B", "a", 1}, {"ab", "abc", -1}, {"", "", 0},
        {"_", "z", 1},  // letters fold to upper case, which sorts before "_"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        int r = CompareText(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        EXPECT_EQ(SameText(c.a, c.b), c.sign == 0);
    }
    EXPECT_GT(CompareStr("a", "B"), 0);
    EXPECT_FALSE(SameText("\xC3\xA4", "\xC3\x84"));
    EXPECT_TRUE(AnsiSameText("\xC3\xA4" "bc", "\xC3\x84" "BC"));
    EXPECT_LT(AnsiCompareText("\xC3\xA4", "\xC3\x96"), 0);
    EXPECT_LT(AnsiCompareStr("A", "a"), 0);
    EXPECT_EQ(AnsiString("\xD0\xB0").AnsiCompareIC("\xD0\x90"), 0);

    EXPECT_EQ(StrLIComp("HELLO world", "hello WORLD!", 11), 0);
    EXPECT_LT(StrLIComp("abc", "abd", 3), 0);
    EXPECT_EQ(StrLIComp("abc", "abd", 2), 0);
    EXPECT_GT(StrLIComp("abc", "ab", 5), 0);
}

TEST(StrUtilsTest, StringReplace)
{
    struct Case {
        const char *s, *from, *to;
        TReplaceFlags flags;
        const char* expected;
    } cases[] = {
        {"a-b-c", "-", "+", TReplaceFlags(), "a+b-c"},
        {"a-b-c", "-", "+", rfReplaceAll, "a+b+c"},
        {"aaa", "a", "aa", rfReplaceAll, "aaaaaa"},  // replaced text is not searched again
        {"Ab ab AB", "ab", "x", rfReplaceAll | rfIgnoreCase, "x x x"},
        {"Ab ab AB", "ab", "x", rfReplaceAll, "Ab x AB"},
        {"Ab ab", "AB", "x", rfIgnoreCase, "x ab"},
        {"\xC3\x84rger \xC3\xA4rger", "\xC3\xA4rger", "Spa\xC3\x9F", rfReplaceAll | rfIgnoreCase,
         "Spa\xC3\x9F Spa\xC3\x9F"},
        {"abc", "", "x", rfReplaceAll, "abc"},
        {"", "a", "x", rfReplaceAll, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.expected);
    }
    EXPECT_EQ(StringReplace("a.b.c", ".", "/", TReplaceFlags() << rfReplaceAll), "a/b/c");
}

TEST(StrUtilsTest, QuotingRoundTrips)
{
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");

    const char* text = "'it''s' rest";
    const char* p = text;
    EXPECT_EQ(AnsiExtractQuotedStr(p, '\''), "it's");
    EXPECT_STREQ(p, " rest");
    p = text + 8;
    EXPECT_EQ(AnsiExtractQuotedStr(p, '\''), "");
    EXPECT_STREQ(p, "rest");

    EXPECT_EQ(AnsiDequotedStr("'a''b'", '\''), "a'b");
    EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
    EXPECT_EQ(AnsiDequotedStr("'a'b'", '\''), "'a'b'");  // not one quoted text
    EXPECT_EQ(AnsiDequotedStr("''", '\''), "");
}

TEST(StrUtilsTest, PositionsAndDelimiters)
{
    EXPECT_EQ(AnsiPos("b", "abcb"), 2);
    EXPECT_EQ(PosEx("b", "abcb", 3), 4);
    EXPECT_EQ(PosEx("b", "abcb", 5), 0);
    EXPECT_EQ(PosEx("b", "abcb", 0), 0);
    EXPECT_EQ(LastDelimiter("/.", "dir/file.tar.gz"), 13);
    EXPECT_EQ(LastDelimiter("/", "name"), 0);
    EXPECT_TRUE(IsDelimiter("/", "a/b", 2));
    EXPECT_FALSE(IsDelimiter("/", "a/b", 4));
}

TEST(StrUtilsTest, FileNameParts)
{
    struct Case {
        const char *path, *ext, *name, *filePath, *dir;
    } cases[] = {
        {"/home/u/shot.png", ".png", "shot.png", "/home/u/", "/home/u"},
        {"/home/u/arch.tar.gz", ".gz", "arch.tar.gz", "/home/u/", "/home/u"},
        {"/home/u.d/README", "", "README", "/home/u.d/", "/home/u.d"},
        {"/home/u/.config", ".config", ".config", "/home/u/", "/home/u"},
        {"/file", "", "file", "/", "/"},
        {"/", "", "", "/", "/"},
        {"rel/a.b", ".b", "a.b", "rel/", "rel"},
        {"name.", ".", "name.", "", ""},
        {"a//b", "", "b", "a//", "a//"},
        {"C:\\x\\y.txt", ".txt", "C:\\x\\y.txt", "", ""},  // a backslash is a name character here
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFileExt(c.path), c.ext);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFilePath(c.path), c.filePath);
        EXPECT_EQ(ExtractFileDir(c.path), c.dir);
    }
    EXPECT_EQ(ChangeFileExt("/a.b/c.png", ".jpg"), "/a.b/c.jpg");
    EXPECT_EQ(ChangeFileExt("/a.b/c", ".jpg"), "/a.b/c.jpg");
    EXPECT_EQ(ChangeFileExt("/a/c.tar.gz", ""), "/a/c.tar");

    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST_F(StringsTest, FormatSpecifiers)
{
    const Currency price(1234.5);
    const void* ptr = reinterpret_cast<const void*>(uintptr_t(0xABCDEF));
    struct Case {
        AnsiString got;
        const char* expected;
    } cases[] = {
        {Format("%d|%5d|%-5d|%.3d", 42, 42, 42, -5), "42|   42|42   |-005"},
        {Format("%d %d", int64_t(-9000000000), 3000000000u), "-9000000000 3000000000"},
        {Format("%u %x %X %.4x", -1, 255, -1, 10), "4294967295 FF FFFFFFFF 000A"},
        {Format("%x", int64_t(-1)), "FFFFFFFFFFFFFFFF"},
        {Format("%s|%6s|%-6s|%.2s", "abc", "abc", "abc", "abc"), "abc|   abc|abc   |ab"},
        {Format("%s %s %s", AnsiString("A"), std::string("B"), 'C'), "A B C"},
        {Format("%1:s %0:s %s", "a", "b"), "b a b"},
        {Format("%*d|%-*d|%.*f", 4, 7, 3, 8, 1, 2.25), "   7|8  |2.3"},
        {Format("%.2f %f %.0f %.0f", 0.125, 2.0, 2.5, -0.4), "0.13 2.00 3 0"},
        {Format("%e", 1234.5), "1.23450000000000E+003"},
        {Format("%.3e", -0.000123456), "-1.23E-004"},
        {Format("%g %g %g", 0.1 + 0.2, 1e20, 1.5e-7), "0.3 1E20 1.5E-7"},
        {Format("%.3g", 3.14159), "3.14"},
        {Format("%n %.0n", 1234567.891, -1234.5), "1,234,567.89 -1,235"},
        {Format("%m %.0m %m", price, 2.0, -3.5), "$1,234.50 $2 ($3.50)"},
        {Format("%f", price), "1234.50"},
        {Format("%p", ptr), "0000000000ABCDEF"},
        {Format("100%% %s", "sure"), "100% sure"},
        {Format("no args"), "no args"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(StringsTest, FormatUsesTheGivenSettings)
{
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    EXPECT_EQ(Format("%.1f|%n", fs, 2.25, 1234.5), "2,3|1.234,50");
    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(Format("%g", 0.5), "0,5");
}

TEST_F(StringsTest, FormatErrors)
{
    EXPECT_THROW(Format("%d", "text"), EConvertError);
    EXPECT_THROW(Format("%f", 1), EConvertError);  // integers are no floats here
    EXPECT_THROW(Format("%s", 1), EConvertError);
    EXPECT_THROW(Format("%d", true), EConvertError);
    EXPECT_THROW(Format("%*d", "x", 1), EConvertError);
    EXPECT_THROW(Format("50%"), EConvertError);
    try {
        Format("%y", 1);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Format '%y' invalid or incompatible with argument");
    }
    try {
        Format("%s %s", "one");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "No argument for format '%s %s'");
    }
}

}  // namespace

TEST(AnsiStringSprintf, UsesThePointWhateverTheProcessLocale) {
    // Qt sets the process locale from the environment; printf-style texts must not follow it.
    const char* prev = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = prev ? prev : "C";
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    AnsiString s;
    s.sprintf("%.2f", 1.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(s, "1.50");
    if (!switched) GTEST_SKIP() << "no comma locale installed; the point case still ran";
}
