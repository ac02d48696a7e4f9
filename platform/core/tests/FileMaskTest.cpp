#include "platform/core/FileMask.h"

#include <gtest/gtest.h>

namespace {

TEST(FileMask, WindowsMaskRules)
{
    const struct {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"shot.png", "*.*", true},      {"README", "*.*", true},       {".hidden", "*.*", true},
        {"shot.png", "*", true},        {"shot.PNG", "*.png", true},   {"shot.png.bak", "*.png", false},
        {"a.b.png", "*.png", true},     {"x.png", "x*", true},         {"xa", "x*", true},
        {"README", "*.", true},         {"shot.png", "*.", false},     {"abc", "abc.", true},
        {"ab.txt", "????.txt", true},   {"abcde.txt", "????.txt", false}, {"abc", "a?c", true},
        {"a.c", "a?c", false},          {"ab", "ab?", true},           {"ab", "a?", true},
        {"a.b.c", "*.b*", true},        {"file.jpeg", "*.jpg", false}, {"x", "", false},
        {"\xC3\x84rger.txt", "\xC3\xA4*", true},  // case folding beyond ASCII
        {"\xC3\xA4.txt", "?.txt", true},          // "?" is one character, not one byte
        {"[a].txt", "[a].*", true},
        {"\xFF.png", "?.png", true},              // a byte that is no UTF-8 is one character
        {"\xFF.png", "\xFE.png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
        EXPECT_EQ(TFileMask(c.mask).Matches(c.name), c.match) << c.name << " ~ " << c.mask;
    }
}

TEST(FileMask, ATranslatedMaskServesManyNames)
{
    const TFileMask mask("shot_??.jp*g");
    EXPECT_TRUE(mask.Matches("SHOT_01.JPG"));
    EXPECT_TRUE(mask.Matches("shot_1.jpeg"));  // "?" before "." may match nothing
    EXPECT_FALSE(mask.Matches("shot_123.jpg"));
    EXPECT_TRUE(mask.Matches("shot_12.jpg"));
}

TEST(FileMask, AListMatchesWhenOneOfItsMasksDoes)
{
    const TFileMaskList list(" *.png ;*.JPG;; shot_?.bmp ");
    EXPECT_FALSE(list.Empty());
    EXPECT_TRUE(list.Matches("a.PNG"));
    EXPECT_TRUE(list.Matches("b.jpg"));
    EXPECT_TRUE(list.Matches("shot_1.bmp"));
    EXPECT_FALSE(list.Matches("shot_12.bmp"));
    EXPECT_FALSE(list.Matches("a.png.objects"));
    EXPECT_TRUE(TFileMaskList(" ; ").Empty());
    EXPECT_FALSE(TFileMaskList("").Matches("a.png"));
    EXPECT_TRUE(TFileMaskList("*.png|*.gif", '|').Matches("x.gif"));
}

}  // namespace
