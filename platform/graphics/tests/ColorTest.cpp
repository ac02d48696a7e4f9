#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

TEST(Color, ValuesAndNamesFollowTheSettingsEncoding) {
    struct Case {
        TColor color;
        int32_t stored;
        const char* name;
    };
    const Case cases[] = {
        {clBlack, 0, "clBlack"},
        {clRed, 0x0000FF, "clRed"},
        {clBlue, 0xFF0000, "clBlue"},
        {clSilver, 0xC0C0C0, "clSilver"},  // clLtGray has the same value and no name of its own
        {clMoneyGreen, 0xC0DCC0, "clMoneyGreen"},
        {clMedGray, 0xA4A0A0, "clMedGray"},
        {clScrollBar, -16777216, "clScrollBar"},
        {clBtnFace, -16777201, "clBtnFace"},
        {clInfoBk, -16777192, "clInfoBk"},
        {clMenuBar, -16777186, "clMenuBar"},
        {clNone, 0x1FFFFFFF, "clNone"},
        {clDefault, 0x20000000, "clDefault"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color, c.stored);
        EXPECT_EQ(ColorToString(c.color), c.name);
        EXPECT_EQ(StringToColor(c.name), c.color);
    }
}

TEST(Color, TextFormsRoundTrip) {
    EXPECT_EQ(ColorToString(0x00123456), "$00123456");
    EXPECT_EQ(ColorToString(TColor(0xFF000019)), "$FF000019");  // system index without a name
    EXPECT_EQ(StringToColor("$00123456"), 0x123456);
    EXPECT_EQ(StringToColor("-16777201"), clBtnFace);
    EXPECT_EQ(StringToColor("255"), clRed);
    EXPECT_EQ(StringToColor("CLBTNFACE"), clBtnFace);
    EXPECT_THROW(StringToColor("clNotAColour"), EConvertError);
    EXPECT_THROW(StringToColor(""), EConvertError);

    AnsiString ident;
    EXPECT_FALSE(ColorToIdent(0x123456, ident));
    TColor c = 7;
    EXPECT_FALSE(IdentToColor("red", c));
    EXPECT_EQ(c, 7);
}

TEST(Color, RgbHelpersUseTheLowByteForRed) {
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(GetRValue(0x563412), 0x12);
    EXPECT_EQ(GetGValue(0x563412), 0x34);
    EXPECT_EQ(GetBValue(0x563412), 0x56);
}

TEST(Color, SystemColoursFollowTheApplicationPalette) {
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    EXPECT_EQ(ColorToRGB(clNone), 0xFFFFFFu);
    EXPECT_EQ(ColorToRGB(clDefault), 0u);
    EXPECT_EQ(SystemColorIndex(clBtnFace), 15);
    EXPECT_EQ(SystemColorIndex(clRed), -1);

    const QPalette saved = QGuiApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Active, QPalette::Button, QColor(0x11, 0x22, 0x33));
    p.setColor(QPalette::Active, QPalette::Base, QColor(0x44, 0x55, 0x66));
    QGuiApplication::setPalette(p);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(ColorToRGB(clWindow), RGB(0x44, 0x55, 0x66));
    QGuiApplication::setPalette(saved);
}

TEST(Geometry, RectanglesExcludeTheirRightAndBottomEdges) {
    const TRect r = Rect(10, 20, 30, 50);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 30);
    EXPECT_EQ(Bounds(10, 20, 20, 30), r);
    EXPECT_TRUE(PtInRect(r, Point(10, 20)));
    EXPECT_TRUE(PtInRect(r, Point(29, 49)));
    EXPECT_FALSE(PtInRect(r, Point(30, 49)));
    EXPECT_FALSE(PtInRect(r, Point(29, 50)));
    EXPECT_TRUE(IsRectEmpty(Rect(5, 5, 5, 9)));
    EXPECT_TRUE(IsRectEmpty(Rect(5, 5, 4, 9)));
}

TEST(Geometry, IntersectionUnionOffsetAndInflate) {
    TRect d;
    EXPECT_TRUE(IntersectRect(d, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
    EXPECT_EQ(d, Rect(5, 5, 10, 10));
    d = Rect(1, 2, 3, 4);
    EXPECT_FALSE(IntersectRect(d, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));  // touching edges
    EXPECT_EQ(d, TRect());

    EXPECT_TRUE(UnionRect(d, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
    EXPECT_EQ(d, Rect(0, 0, 20, 20));
    EXPECT_TRUE(UnionRect(d, Rect(0, 0, 0, 0), Rect(5, 5, 20, 20)));  // an empty rectangle adds nothing
    EXPECT_EQ(d, Rect(5, 5, 20, 20));
    EXPECT_FALSE(UnionRect(d, TRect(), TRect()));

    TRect r = Rect(0, 0, 10, 10);
    OffsetRect(r, -3, 4);
    EXPECT_EQ(r, Rect(-3, 4, 7, 14));
    InflateRect(r, 1, -2);
    EXPECT_EQ(r, Rect(-4, 6, 8, 12));
    EXPECT_EQ(NormalizeRect(Rect(10, 8, 2, 1)), Rect(2, 1, 10, 8));
}

TEST(Geometry, MulDivRoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {8, 96, 72, 11},  {8, 120, 72, 13}, {8, 144, 72, 16},   {-11, 72, 96, -8}, {3, 1, 2, 2},
        {-3, 1, 2, -2},   {5, 1, 0, -1},    {1 << 30, 8, 2, -1}, {16, 168, 96, 28}, {7, 1, -2, -4},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}
