#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasTarget.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <string>
#include <vector>

namespace {

// A picture of the bitmap as rows of characters, for readable failures: '#' pen (black),
// 'o' brush (red), '.' white, '?' anything else.
std::string Picture(const TBitmap& b, int w, int h) {
    std::string s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const TColor c = b.GetPixel(x, y);
            s += c == clBlack ? '#' : c == clRed ? 'o' : c == clWhite ? '.' : '?';
        }
        s += '\n';
    }
    return s;
}

TBitmap* White(int w, int h, TPixelFormat f = pf24bit) {
    auto* b = new TBitmap(w, h, f);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

// A control's kept image, as the UI layer provides it.
class ImageTarget : public TCanvasTarget {
public:
    ImageTarget(int w, int h) : image(w, h, QImage::Format_ARGB32_Premultiplied) { image.fill(Qt::white); }
    QImage* BeginDraw() override {
        ++begins;
        return &image;
    }
    void EndDraw(const TRect& changed) override {
        ++ends;
        UnionRect(touched, touched, changed);
    }
    QImage image;
    TRect touched;
    int begins = 0, ends = 0;
};

}  // namespace

TEST(Canvas, ShapesCoverLeftToRightMinusOne) {
    std::unique_ptr<TBitmap> b(White(6, 6));
    TCanvas* c = b->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clRed);
    c->Rectangle(0, 0, 4, 4);
    EXPECT_EQ(Picture(*b, 6, 6),
              "####..\n"
              "#oo#..\n"
              "#oo#..\n"
              "####..\n"
              "......\n"
              "......\n");

    // Without a pen the fill loses its last column and row, as the platform draws it.
    b.reset(White(6, 6));
    b->Canvas()->Pen()->SetStyle(psClear);
    b->Canvas()->Brush()->SetColor(clRed);
    b->Canvas()->Rectangle(0, 0, 4, 4);
    EXPECT_EQ(Picture(*b, 6, 6),
              "ooo...\n"
              "ooo...\n"
              "ooo...\n"
              "......\n"
              "......\n"
              "......\n");

    // FillRect uses only the brush and excludes right and bottom.
    b.reset(White(6, 6));
    b->Canvas()->Brush()->SetColor(clRed);
    b->Canvas()->FillRect(Rect(1, 1, 4, 3));
    b->Canvas()->Brush()->SetColor(clBlack);
    b->Canvas()->FrameRect(Rect(0, 4, 6, 6));
    EXPECT_EQ(Picture(*b, 6, 6),
              "......\n"
              ".ooo..\n"
              ".ooo..\n"
              "......\n"
              "######\n"
              "######\n");
}

TEST(Canvas, EllipseStaysInsideItsBox) {
    std::unique_ptr<TBitmap> b(White(12, 12));
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clRed);
    c->Ellipse(1, 1, 11, 11);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(b->GetPixel(i, 0), clWhite);
        EXPECT_EQ(b->GetPixel(i, 11), clWhite);
        EXPECT_EQ(b->GetPixel(0, i), clWhite);
        EXPECT_EQ(b->GetPixel(11, i), clWhite);
    }
    EXPECT_EQ(b->GetPixel(5, 1), clBlack) << Picture(*b, 12, 12);
    EXPECT_EQ(b->GetPixel(10, 5), clBlack) << Picture(*b, 12, 12);
    EXPECT_EQ(b->GetPixel(5, 5), clRed);
    EXPECT_EQ(b->GetPixel(1, 1), clWhite);
}

TEST(Canvas, LinesLeaveOutTheirEndPoint) {
    std::unique_ptr<TBitmap> b(White(7, 7));
    TCanvas* c = b->Canvas();
    c->MoveTo(0, 0);
    c->LineTo(5, 0);
    c->LineTo(5, 4);
    c->MoveTo(0, 2);
    c->LineTo(3, 5);
    EXPECT_EQ(c->PenPos(), Point(3, 5));
    // The second line starts where the first left off, so (5, 0) is drawn by it.
    EXPECT_EQ(Picture(*b, 7, 7),
              "######.\n"
              ".....#.\n"
              "#....#.\n"
              ".#...#.\n"
              "..#....\n"
              ".......\n"
              ".......\n");
}

TEST(Canvas, PolygonsAndPolylines) {
    std::unique_ptr<TBitmap> b(White(8, 8));
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clRed);
    const TPoint square[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    c->Polygon(square);
    EXPECT_EQ(b->GetPixel(1, 1), clBlack);
    EXPECT_EQ(b->GetPixel(6, 6), clBlack);
    EXPECT_EQ(b->GetPixel(3, 3), clRed);
    EXPECT_EQ(b->GetPixel(7, 7), clWhite);

    std::unique_ptr<TBitmap> l(White(8, 3));
    const std::vector<TPoint> line = {{0, 1}, {4, 1}, {4, 0}};
    l->Canvas()->Polyline(line);
    EXPECT_EQ(Picture(*l, 8, 3),
              "........\n"
              "#####...\n"
              "........\n");
}

TEST(Canvas, ArcsRunCounterClockwiseFromStartToEndRay) {
    std::unique_ptr<TBitmap> b(White(21, 21));
    // From the right (20, 10) counter-clockwise to the left (0, 10): the upper half.
    b->Canvas()->Arc(0, 0, 21, 21, 20, 10, 0, 10);
    bool top = false, bottom = false;
    for (int x = 0; x < 21; ++x) {
        top |= b->GetPixel(x, 0) == clBlack;
        bottom |= b->GetPixel(x, 20) == clBlack;
    }
    EXPECT_TRUE(top);
    EXPECT_FALSE(bottom);

    std::unique_ptr<TBitmap> p(White(21, 21));
    p->Canvas()->Brush()->SetColor(clRed);
    p->Canvas()->Pie(0, 0, 21, 21, 20, 10, 10, 0);  // the upper-right quarter
    EXPECT_EQ(p->GetPixel(15, 6), clRed);
    EXPECT_EQ(p->GetPixel(5, 6), clWhite);
    EXPECT_EQ(p->GetPixel(15, 15), clWhite);
}

TEST(Canvas, XorAndNotDrawnTwiceRestoreThePixels) {
    for (TPixelFormat f : {pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(int(f));
        TBitmap b(9, 7, f);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) b.SetPixel(x, y, TColor(RGB(uint8_t(x * 28), uint8_t(y * 36), 200)));
        if (f == pf32bit) b.ScanLine(3)[4 * 4 + 3] = 0x5A;
        TBitmap before;
        before.Assign(&b);
        TCanvas* c = b.Canvas();
        for (TPenMode mode : {pmXor, pmNot, pmNotXor}) {
            c->Pen()->SetMode(mode);
            c->Pen()->SetColor(clRed);
            c->Brush()->SetColor(clAqua);
            c->Rectangle(1, 1, 8, 6);
            EXPECT_NE(std::memcmp(b.Bits(), before.Bits(), size_t(b.Stride()) * 7), 0);
            c->Rectangle(1, 1, 8, 6);
            // A frame alone touches each of its pixels once, corners included.
            c->Brush()->SetStyle(bsClear);
            c->Rectangle(1, 1, 8, 6);
            EXPECT_NE(b.GetPixel(7, 5), before.GetPixel(7, 5));
            EXPECT_NE(b.GetPixel(1, 1), before.GetPixel(1, 1));
            EXPECT_EQ(b.GetPixel(2, 2), before.GetPixel(2, 2));
            c->Rectangle(1, 1, 8, 6);
            c->MoveTo(0, 6);
            c->LineTo(8, 0);
            c->MoveTo(0, 6);
            c->LineTo(8, 0);
            EXPECT_EQ(std::memcmp(b.Bits(), before.Bits(), size_t(b.Stride()) * 7), 0) << int(mode);
        }
    }
}

TEST(Canvas, PenModesCombinePenAndPixel) {
    struct Case {
        TPenMode mode;
        TColor pen, pixel, expected;
    };
    const Case cases[] = {
        {pmXor, clRed, clLime, clYellow},   {pmNot, clRed, clLime, clFuchsia},
        {pmNotXor, clRed, clLime, clBlue},  {pmMerge, clRed, clLime, clYellow},
        {pmMask, clYellow, clLime, clLime}, {pmBlack, clRed, clLime, clBlack},
        {pmWhite, clRed, clLime, clWhite},  {pmNop, clRed, clLime, clLime},
        {pmNotCopy, clRed, clLime, clAqua}, {pmCopy, clRed, clLime, clRed},
    };
    for (const Case& k : cases) {
        TBitmap b(3, 1, pf24bit);
        b.Canvas()->Brush()->SetColor(k.pixel);
        b.Canvas()->FillRect(Rect(0, 0, 3, 1));
        b.Canvas()->Pen()->SetColor(k.pen);
        b.Canvas()->Pen()->SetMode(k.mode);
        b.Canvas()->MoveTo(0, 0);
        b.Canvas()->LineTo(2, 0);
        EXPECT_EQ(b.GetPixel(1, 0), k.expected) << int(k.mode);
        EXPECT_EQ(b.GetPixel(2, 0), k.pixel) << int(k.mode);
    }
}

TEST(Canvas, StyledLinesShowTheBrushInTheirGapsOnlyWhenItIsSolid) {
    for (TBrushStyle style : {bsSolid, bsClear}) {
        std::unique_ptr<TBitmap> b(White(12, 1));
        TCanvas* c = b->Canvas();
        c->Brush()->SetColor(clRed);
        c->Brush()->SetStyle(style);
        c->Pen()->SetStyle(psDot);
        c->MoveTo(0, 0);
        c->LineTo(12, 0);
        EXPECT_EQ(Picture(*b, 12, 1), style == bsSolid ? "###ooo###ooo\n" : "###...###...\n");
    }
    // Wider pens draw solid whatever their style.
    std::unique_ptr<TBitmap> w(White(12, 5));
    w->Canvas()->Pen()->SetStyle(psDash);
    w->Canvas()->Pen()->SetWidth(3);
    w->Canvas()->MoveTo(0, 2);
    w->Canvas()->LineTo(12, 2);
    for (int x = 2; x < 10; ++x) EXPECT_EQ(w->GetPixel(x, 2), clBlack) << x;
}

TEST(Canvas, ClipRegionLimitsEveryKindOfDrawing) {
    std::unique_ptr<TBitmap> b(White(10, 10));
    TCanvas* c = b->Canvas();
    HRGN rgn = CreateRectRgn(2, 2, 5, 5);
    ASSERT_TRUE(SelectClipRgn(c->Handle(), rgn));
    DeleteObject(rgn);  // the canvas keeps its own copy
    EXPECT_EQ(c->ClipRect(), Rect(2, 2, 5, 5));
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 10, 10));
    c->SetPixel(8, 8, clBlack);
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetMode(pmNot);
    c->Rectangle(0, 0, 10, 10);
    int red = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
            if (!inside) {
                EXPECT_EQ(b->GetPixel(x, y), clWhite) << x << "," << y;
            }
            red += b->GetPixel(x, y) == clRed;
        }
    EXPECT_EQ(red, 9);
    SelectClipRgn(c->Handle(), nullptr);
    EXPECT_EQ(c->ClipRect(), Rect(0, 0, 10, 10));
}

TEST(Canvas, CopyRectStretchesAndAppliesTheCopyMode) {
    TBitmap src(2, 2, pf32bit);
    src.SetPixel(0, 0, clRed);
    src.SetPixel(1, 0, clLime);
    src.SetPixel(0, 1, clBlue);
    src.SetPixel(1, 1, clWhite);
    std::unique_ptr<TBitmap> dst(White(5, 5, pf24bit));
    dst->Canvas()->CopyRect(Rect(1, 1, 5, 5), src.Canvas(), Rect(0, 0, 2, 2));
    EXPECT_EQ(dst->GetPixel(0, 0), clWhite);
    EXPECT_EQ(dst->GetPixel(1, 1), clRed);
    EXPECT_EQ(dst->GetPixel(2, 2), clRed);
    EXPECT_EQ(dst->GetPixel(3, 1), clLime);
    EXPECT_EQ(dst->GetPixel(4, 4), clWhite);
    EXPECT_EQ(dst->GetPixel(1, 4), clBlue);

    dst->Canvas()->SetCopyMode(cmSrcInvert);
    dst->Canvas()->CopyRect(Rect(1, 1, 3, 3), src.Canvas(), Rect(0, 0, 2, 2));
    EXPECT_EQ(dst->GetPixel(1, 1), clBlack);   // red ^ red
    EXPECT_EQ(dst->GetPixel(2, 1), clYellow);  // red ^ lime

    // Copies within one canvas read the source before writing.
    std::unique_ptr<TBitmap> self(White(4, 1));
    self->SetPixel(0, 0, clRed);
    self->SetPixel(1, 0, clBlack);
    self->Canvas()->CopyRect(Rect(1, 0, 3, 1), self->Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(Picture(*self, 4, 1), "oo#.\n");

    // 32-bit to 32-bit copies carry the fourth byte; a control's image gets opaque pixels.
    TBitmap a(3, 3, pf32bit), z(4, 4, pf32bit);
    a.SetPixel(2, 2, clBlue);
    a.ScanLine(2)[4 * 2 + 3] = 0x42;
    z.Canvas()->CopyRect(Rect(2, 2, 5, 5), a.Canvas(), Rect(0, 0, 3, 3));  // partly outside z
    EXPECT_EQ(z.GetPixel(3, 3), clBlack);
    EXPECT_EQ(z.ScanLine(3)[4 * 3 + 3], 0);
    z.Canvas()->CopyRect(Rect(0, 0, 3, 3), a.Canvas(), Rect(0, 0, 3, 3));
    EXPECT_EQ(z.GetPixel(2, 2), clBlue);
    EXPECT_EQ(z.ScanLine(2)[4 * 2 + 3], 0x42);
    ImageTarget window(3, 3);
    TCanvas wc(&window);
    wc.CopyRect(Rect(0, 0, 3, 3), a.Canvas(), Rect(0, 0, 3, 3));
    EXPECT_EQ(window.image.pixel(2, 2), qRgb(0, 0, 255));
    wc.CopyRect(Rect(0, 0, 3, 3), a.Canvas(), Rect(2, 2, 5, 5));  // beyond the source: black
    EXPECT_EQ(window.image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(window.image.pixel(1, 1), qRgb(0, 0, 0));

    // The destination-only operations need no source.
    ASSERT_TRUE(BitBlt(self->Canvas()->Handle(), 0, 0, 4, 1, nullptr, 0, 0, 0x00550009));  // DSTINVERT
    EXPECT_EQ(self->GetPixel(3, 0), clBlack);
    EXPECT_FALSE(BitBlt(self->Canvas()->Handle(), 0, 0, 4, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(Canvas, DrawHonoursTransparencyAndStretches) {
    TBitmap icon(3, 3, pf24bit);
    icon.Canvas()->Brush()->SetColor(clFuchsia);
    icon.Canvas()->FillRect(Rect(0, 0, 3, 3));
    icon.SetPixel(1, 1, clRed);
    icon.SetTransparent(true);  // bottom-left pixel: fuchsia
    std::unique_ptr<TBitmap> b(White(8, 8));
    b->Canvas()->Draw(2, 2, &icon);
    EXPECT_EQ(b->GetPixel(2, 2), clWhite);
    EXPECT_EQ(b->GetPixel(3, 3), clRed);
    b->Canvas()->StretchDraw(Rect(0, 5, 6, 8), &icon);
    EXPECT_EQ(b->GetPixel(2, 6), clRed);
    EXPECT_EQ(b->GetPixel(3, 6), clRed);
    EXPECT_EQ(b->GetPixel(0, 5), clWhite);

    // The fourth byte of a 32-bit picture never makes it see-through.
    TBitmap grab(1, 1, pf32bit);
    grab.SetPixel(0, 0, clBlue);
    grab.ScanLine(0)[3] = 0;
    b->Canvas()->Draw(7, 7, &grab);
    EXPECT_EQ(b->GetPixel(7, 7), clBlue);
}

TEST(Canvas, DrawOfA32BitPictureKeepsToAnUnevenClipAndToItsOwnPixels) {
    TBitmap grab(6, 6, pf32bit);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            grab.SetPixel(x, y, RGB(10 * x, 20 * y, 7));
            grab.ScanLine(y)[4 * x + 3] = uint8_t(x * y);
        }
    std::unique_ptr<TBitmap> b(White(8, 8, pf32bit));
    HRGN rgn = CreateRectRgn(1, 1, 4, 3);
    HRGN foot = CreateRectRgn(1, 3, 2, 7);
    CombineRgn(rgn, rgn, foot, RGN_OR);
    ASSERT_TRUE(SelectClipRgn(b->Canvas()->Handle(), rgn));
    DeleteObject(rgn);
    DeleteObject(foot);
    b->Canvas()->Draw(1, 1, &grab);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = (x >= 1 && x < 4 && y >= 1 && y < 3) || (x == 1 && y >= 3 && y < 7);
            EXPECT_EQ(b->GetPixel(x, y), inside ? TColor(RGB(10 * (x - 1), 20 * (y - 1), 7)) : clWhite) << x << "," << y;
        }

    // Drawn onto itself one step down and right, every pixel comes from the picture as it was.
    grab.Canvas()->Draw(1, 1, &grab);
    EXPECT_EQ(grab.GetPixel(5, 5), TColor(RGB(40, 80, 7)));
    EXPECT_EQ(grab.GetPixel(1, 1), TColor(RGB(0, 0, 7)));
}

TEST(Canvas, TextUsesTheSubstitutedFontAndItsMetrics) {
    std::unique_ptr<TBitmap> b(White(120, 30));
    TCanvas* c = b->Canvas();
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-13);
    c->Font()->SetColor(clBlack);
    QFont liberation(QStringLiteral("Liberation Sans"));
    liberation.setPixelSize(13);
    liberation.setKerning(false);
    const QFontMetrics m(liberation);
    const TSize extent = c->TextExtent("Hello, World");
    EXPECT_EQ(extent.cx, m.horizontalAdvance(QStringLiteral("Hello, World")));
    EXPECT_EQ(extent.cy, m.ascent() + m.descent());
    EXPECT_EQ(c->TextWidth(""), 0);

    c->Brush()->SetStyle(bsClear);
    c->TextOut(5, 4, "Hello, World");
    EXPECT_EQ(c->PenPos(), Point(5 + extent.cx, 4));
    int dark = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool ink = (ColorToRGB(b->GetPixel(x, y)) & 0xFF) < 128;
            const bool inCell = x >= 5 && x < 5 + extent.cx + 1 && y >= 4 && y < 4 + extent.cy;
            if (ink) {
                ++dark;
                EXPECT_TRUE(inCell) << x << "," << y;
            }
        }
    EXPECT_GT(dark, 20);

    // A solid brush fills the text cell first.
    std::unique_ptr<TBitmap> o(White(60, 30));
    o->Canvas()->Brush()->SetColor(clRed);
    o->Canvas()->TextOut(2, 2, "ii");
    const TSize cell = o->Canvas()->TextExtent("ii");
    EXPECT_EQ(o->GetPixel(2, 2 + cell.cy - 1), clRed);
    EXPECT_EQ(o->GetPixel(2 + cell.cx - 1, 2), clRed);
    EXPECT_EQ(o->GetPixel(2, 2 + cell.cy), clWhite);
    EXPECT_EQ(o->GetPixel(2 + cell.cx + 1, 2), clWhite);
}

TEST(Canvas, TextRectFillsAndClipsToItsRectangle) {
    std::unique_ptr<TBitmap> b(White(40, 20));
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clRed);
    c->TextRect(Rect(2, 2, 12, 12), 4, 0, "WWWWWWWW");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 2 && x < 12 && y >= 2 && y < 12;
            if (!inside) {
                EXPECT_EQ(b->GetPixel(x, y), clWhite) << x << "," << y;
            }
        }
    EXPECT_EQ(b->GetPixel(2, 11), clRed);

    TRect calc = Rect(0, 0, 0, 0);
    c->TextRect(calc, "Wide text", TTextFormat() << tfCalcRect << tfSingleLine);
    EXPECT_EQ(calc.Width(), c->TextWidth("Wide text"));
    EXPECT_EQ(calc.Height(), c->TextHeight("Wide text"));
}

TEST(Canvas, FocusRectangleTogglesAndPixelsReadBack) {
    std::unique_ptr<TBitmap> b(White(9, 7));
    TCanvas* c = b->Canvas();
    c->DrawFocusRect(Rect(1, 1, 8, 6));
    EXPECT_EQ(c->Pixels(1, 1), clBlack);
    EXPECT_EQ(c->Pixels(2, 1), clWhite);
    EXPECT_EQ(c->Pixels(4, 3), clWhite);
    c->DrawFocusRect(Rect(1, 1, 8, 6));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(c->Pixels(x, y), clWhite);
    EXPECT_EQ(c->Pixels(-1, 0), -1);
    EXPECT_EQ(c->Pixels(9, 0), -1);
    c->SetPixel(3, 3, clBtnFace);
    EXPECT_EQ(ColorToRGB(c->Pixels(3, 3)), ColorToRGB(clBtnFace));
}

TEST(Canvas, TargetsGetTheChangedAreaAndCanvasesWithoutOneDrawNothing) {
    ImageTarget target(20, 20);
    TCanvas c(&target);
    c.Brush()->SetColor(clRed);
    c.FillRect(Rect(3, 4, 8, 9));
    EXPECT_EQ(target.begins, target.ends);
    EXPECT_TRUE(target.touched.Left <= 3 && target.touched.Top <= 4 && target.touched.Right >= 8 &&
                target.touched.Bottom >= 9);
    EXPECT_EQ(target.image.pixel(3, 4), qRgb(255, 0, 0));
    c.Pen()->SetMode(pmXor);
    c.Pen()->SetColor(clWhite);
    c.MoveTo(0, 10);
    c.LineTo(20, 10);
    EXPECT_EQ(target.image.pixel(5, 10), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(target.image.pixel(5, 10)), 255);

    TCanvas none;
    none.FillRect(Rect(0, 0, 10, 10));
    none.TextOut(0, 0, "x");
    EXPECT_EQ(none.Pixels(0, 0), -1);
    EXPECT_EQ(none.ClipRect(), TRect());
    EXPECT_GT(none.TextWidth("x"), 0);
}

TEST(Canvas, ChangeEventsSurroundEachDrawing) {
    std::unique_ptr<TBitmap> b(White(4, 4));
    std::string log;
    b->Canvas()->OnChanging = TNotifyEvent::FromFunction([&](TObject*) { log += '<'; });
    b->Canvas()->OnChange = TNotifyEvent::FromFunction([&](TObject*) { log += '>'; });
    b->Canvas()->Rectangle(0, 0, 2, 2);
    b->Canvas()->FillRect(Rect(10, 10, 12, 12));  // outside: nothing drawn, nothing said
    b->Canvas()->SetPixel(1, 1, clRed);
    EXPECT_EQ(log, "<><>");
}

TEST(Canvas, LineDdaVisitsEveryPixelButTheLast) {
    std::vector<TPoint> pts;
    LineDDA(0, 0, 4, 2, [&](int x, int y) { pts.emplace_back(x, y); });
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts.front(), Point(0, 0));
    EXPECT_EQ(pts.back().x, 3);
    pts.clear();
    LineDDA(3, 3, 3, 0, [&](int x, int y) { pts.emplace_back(x, y); });
    EXPECT_EQ(pts, (std::vector<TPoint>{{3, 3}, {3, 2}, {3, 1}}));
    pts.clear();
    LineDDA(1, 1, 1, 1, [&](int x, int y) { pts.emplace_back(x, y); });
    EXPECT_TRUE(pts.empty());
}

TEST(Canvas, LockIsReentrant) {
    TCanvas c;
    c.Lock();
    c.Lock();
    EXPECT_EQ(c.LockCount(), 2);
    EXPECT_TRUE(c.TryLock());
    c.Unlock();
    c.Unlock();
    c.Unlock();
    EXPECT_EQ(c.LockCount(), 0);
}
