#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include "platform/core/TypInfo.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

TEST(Font, HeightAndSizeConvertAtThePixelsPerInch) {
    TFont f;
    EXPECT_EQ(f.PixelsPerInch(), 96);
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.Height(), -11);

    struct Case {
        int ppi, size, height;
    };
    const Case cases[] = {{96, 8, -11}, {96, 10, -13}, {96, 12, -16}, {120, 8, -13}, {144, 9, -18}, {72, 11, -11}};
    for (const Case& c : cases) {
        TFont font;
        font.SetPixelsPerInch(c.ppi);
        font.SetSize(c.size);
        EXPECT_EQ(font.Height(), c.height) << c.ppi << " " << c.size;
        EXPECT_EQ(font.Size(), c.size) << c.ppi << " " << c.size;
    }
    f.SetHeight(20);  // a positive height is the cell: the size reads negative, as the class library has it
    EXPECT_EQ(f.Size(), -15);
}

TEST(Font, AssignKeepsThePointSizeAcrossResolutions) {
    TFont source;
    source.SetName("Courier New");
    source.SetSize(10);
    source.SetStyle(TFontStyles() << fsBold << fsUnderline);
    source.SetColor(clRed);
    TFont dest;
    dest.SetPixelsPerInch(144);
    int changes = 0;
    dest.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    dest.Assign(&source);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dest.Name(), "Courier New");
    EXPECT_EQ(dest.Size(), 10);
    EXPECT_EQ(dest.Height(), -20);
    EXPECT_EQ(dest.Style(), source.Style());
    EXPECT_EQ(dest.Color(), clRed);
}

TEST(Font, WindowsNamesMapToMetricCompatibleFamilies) {
    struct Case {
        const char* windowsName;
        const char* family;
    };
    const Case cases[] = {
        {"Tahoma", "Liberation Sans"},         {"MS Sans Serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"}, {"Segoe UI", "Liberation Sans"},
        {"Arial", "Liberation Sans"},          {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},    {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontFamilyFor(c.windowsName), c.family) << c.windowsName;
        TFont f;
        f.SetName(c.windowsName);
        EXPECT_EQ(QFontInfo(ToQFont(f)).family(), QString::fromUtf8(c.family)) << c.windowsName;
    }
}

TEST(Font, QtFontsUsePixelSizes) {
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-13);
    f.SetStyle(TFontStyles() << fsItalic << fsStrikeOut);
    QFont q = ToQFont(f);
    EXPECT_EQ(q.pixelSize(), 13);
    EXPECT_EQ(q.pointSize(), -1);
    EXPECT_TRUE(q.italic());
    EXPECT_TRUE(q.strikeOut());
    EXPECT_FALSE(q.bold());

    // A positive height is the whole cell (ascent + descent).
    f.SetHeight(30);
    q = ToQFont(f);
    const QFontMetrics m(q);
    EXPECT_NEAR(m.ascent() + m.descent(), 30, 1);
}

TEST(Font, PublishedPropertiesReachTheSettings) {
    TFont f;
    SetPropValue(&f, "Name", Variant(AnsiString("Verdana")));
    SetPropValue(&f, "Style", Variant(AnsiString("[fsBold,fsItalic]")));
    SetPropValue(&f, "Height", Variant(-15));
    SetPropValue(&f, "Color", Variant(int(clBtnFace)));
    EXPECT_EQ(f.Name(), "Verdana");
    EXPECT_TRUE(f.Style().Contains(fsBold) && f.Style().Contains(fsItalic));
    EXPECT_EQ(f.Height(), -15);
    EXPECT_EQ(GetPropValue(&f, "Size").AsInt64(), 11);
    EXPECT_EQ(GetPropValue(&f, "Color").AsInt64(), -16777201);
    EXPECT_FALSE(IsStoredProp(&f, "Size"));
    EXPECT_TRUE(IsStoredProp(&f, "Height"));
    for (const char* name : {"Charset", "Color", "Height", "Name", "Orientation", "Pitch", "Size", "Style"})
        EXPECT_TRUE(IsPublishedProp(&f, name)) << name;

    TPen pen;
    SetPropValue(&pen, "Mode", Variant(AnsiString("pmNotXor")));
    EXPECT_EQ(pen.Mode(), pmNotXor);
    TBrush brush;
    SetPropValue(&brush, "Style", Variant(AnsiString("bsDiagCross")));
    EXPECT_EQ(brush.Style(), bsDiagCross);
}

TEST(Font, PenAndBrushKeepTheClassLibraryRules) {
    TPen pen;
    pen.SetWidth(0);
    EXPECT_EQ(pen.Width(), 1);
    TBrush brush;
    brush.SetStyle(bsClear);
    brush.SetColor(clRed);  // giving a clear brush a colour makes it solid
    EXPECT_EQ(brush.Style(), bsSolid);
}
