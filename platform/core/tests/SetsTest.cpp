#include "platform/core/Sets.h"

#include <gtest/gtest.h>

namespace {

enum TTestFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
PICTAVO_ENUM_INFO(TTestFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
using TTestFontStyles = Set<TTestFontStyle, fsBold, fsStrikeOut>;

enum TTestLetter { lA, lB, lC, lD, lE };
PICTAVO_ENUM_INFO(TTestLetter, "lA", "lB", "lC", "lD", "lE")
using TTestMiddle = Set<TTestLetter, lB, lD>;  // a sub-range: bits stay at their ordinals

TEST(Sets, Operations) {
    TTestFontStyles s;
    EXPECT_TRUE(s.Empty());
    s << fsBold << fsUnderline << fsBold;
    EXPECT_TRUE(s.Contains(fsBold));
    EXPECT_FALSE(s.Contains(fsItalic));
    const TTestFontStyles t{fsUnderline, fsStrikeOut};
    EXPECT_EQ(s + t, TTestFontStyles({fsBold, fsUnderline, fsStrikeOut}));
    EXPECT_EQ(s * t, TTestFontStyles({fsUnderline}));
    EXPECT_EQ(s - t, TTestFontStyles({fsBold}));
    EXPECT_NE(s, t);
    s >> fsBold >> fsItalic;
    EXPECT_EQ(s, TTestFontStyles({fsUnderline}));
    EXPECT_TRUE(s.Clear().Empty());

    TTestMiddle m;
    m << lA << lB << lE;  // members outside the range are not kept
    EXPECT_EQ(m, TTestMiddle({lB}));
    EXPECT_FALSE(m.Contains(lA));
}

TEST(Sets, MaskAndTextRoundTrip) {
    const struct {
        uint64_t mask;
        const char* text;
    } cases[] = {{0, "[]"}, {0b0001, "[fsBold]"}, {0b0101, "[fsBold,fsUnderline]"}, {0b1111, "[fsBold,fsItalic,fsUnderline,fsStrikeOut]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TTestFontStyles s = TTestFontStyles::FromInt(c.mask);
        EXPECT_EQ(s.ToInt(), c.mask);
        EXPECT_EQ(s.ToString(), c.text);
        EXPECT_EQ(TTestFontStyles::FromString(c.text), s);
    }
    EXPECT_EQ(TTestFontStyles::FromInt(0xF0 | 0b10).ToInt(), 0b10u);  // bits past the range drop
    EXPECT_EQ(TTestMiddle({lB, lD}).ToInt(), 0b1010u);
    EXPECT_EQ(TTestMiddle::FromInt(0b11111).ToString(false), "lB,lC,lD");
    EXPECT_EQ(TTestFontStyles::FromString(" fsitalic , FSBOLD "), TTestFontStyles({fsBold, fsItalic}));
    EXPECT_THROW(TTestFontStyles::FromString("[fsBold,fsHeavy]"), EPropertyConvertError);
}

TEST(Sets, WideSetsOfCharacters) {
    using TChars = Set<char, 0, 255>;
    TChars s;
    s << char(0) << 'a' << char(200) << char(255);
    EXPECT_TRUE(s.Contains('a'));
    EXPECT_TRUE(s.Contains(char(200)));
    EXPECT_TRUE(s.Contains(char(255)));
    EXPECT_FALSE(s.Contains('b'));
    EXPECT_EQ(s.ToString(), "[0,97,200,255]");
    EXPECT_EQ(TChars::FromString("[97,200]"), TChars() << 'a' << char(200));
}

}  // namespace
