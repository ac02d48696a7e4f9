// The anti-aliased canvas over bitmaps and view canvases, soft shadows and the hint box.
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IECanvas.h"
#include "platform/imaging/IEHint.h"
#include "platform/imaging/IESoftShadow.h"
#include "platform/ui/testing/GuiTest.h"
#include "ViewTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {

void White(TBitmap& b, int w, int h, TPixelFormat f = pf24bit) {
    b.SetPixelFormat(f);
    b.SetSize(w, h);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, w, h));
}

int Channel(TColor c, int shift) { return (ColorToRGB(c) >> shift) & 0xFF; }

// A picture with a different colour at every pixel, and a copy of it.
void Gradient(TBitmap& b, int w, int h, TBitmap& copy) {
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, TColor(RGB(x * 2, y * 4, 90 + x % 7)));
    copy.Assign(&b);
}

::testing::AssertionResult SamePixels(const TBitmap& a, const TBitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return ::testing::AssertionFailure() << "differs at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// Shapes keep the class library's convention (right and bottom edges outside) on both the
// 24- and the 32-bit bitmaps drawing code uses.
TEST(IECanvas, ShapesCoverTheCanvasConventionsPixels) {
    for (TPixelFormat f : {pf24bit, pf32bit}) {
        TBitmap b;
        White(b, 14, 12, f);
        TIECanvas c(b.Canvas());
        c.Pen.Color = clBlack;
        c.Pen.LineJoin = ieljMiter;
        c.Brush.Color = clRed;
        c.Rectangle(2, 2, 10, 8);
        EXPECT_EQ(b.GetPixel(2, 2), clBlack);
        EXPECT_EQ(b.GetPixel(9, 7), clBlack) << "the last pixel inside carries the pen";
        EXPECT_EQ(b.GetPixel(10, 8), clWhite);
        EXPECT_EQ(b.GetPixel(5, 5), clRed);
        EXPECT_EQ(b.GetPixel(1, 5), clWhite);

        c.Pen.Width = 3;
        c.Brush.Style = bsClear;
        c.Rectangle(0, 0, 14, 12);
        EXPECT_EQ(b.GetPixel(2, 6), clBlack) << "a wide pen lies inside the shape";
        EXPECT_EQ(b.GetPixel(3, 6), clRed) << "three pixels wide, no more";
        EXPECT_EQ(b.GetPixel(5, 5), clRed);
    }
}

// A pen wider than the shape's box draws in the box and nowhere else, however wide it is (a
// width read from a damaged file must neither paint the whole canvas nor take seconds).
TEST(IECanvas, PenWiderThanTheBoxStaysInTheBox) {
    const std::function<void(TIECanvas&)> shapes[] = {
        [](TIECanvas& c) { c.Ellipse(5, 5, 15, 15); },
        [](TIECanvas& c) { c.Arc(5, 5, 15, 15, 15, 10, 5, 10); },
        [](TIECanvas& c) { c.Pie(5, 5, 15, 15, 15, 10, 5, 10); },
        [](TIECanvas& c) { c.RoundRect(5, 5, 15, 15, 4, 4); },
        [](TIECanvas& c) { c.Rectangle(5, 5, 15, 15); },
    };
    for (const TPenStyle style : {psSolid, psDash}) {
        for (size_t i = 0; i < std::size(shapes); ++i) {
            TBitmap b;
            White(b, 20, 20);
            TIECanvas c(b.Canvas());
            c.Pen.Color = clBlack;
            c.Pen.Style = style;
            c.Pen.Width = 100000;
            c.Brush.Style = bsClear;
            shapes[i](c);
            int inside = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x) {
                    const bool in = x >= 5 && x < 15 && y >= 5 && y < 15;
                    if (in) inside += b.GetPixel(x, y) != clWhite;
                    else EXPECT_EQ(b.GetPixel(x, y), clWhite) << "shape " << i << " at " << x << "," << y;
                }
            EXPECT_GT(inside, 20) << "shape " << i << " draws in its box";
        }
    }
}

TEST(IECanvas, TransparencyMixesPenAndBrushWithThePixels) {
    TBitmap b;
    White(b, 10, 10);
    TIECanvas c(b.Canvas());
    c.Pen.Color = clNone;
    c.Brush.Color = clBlue;
    c.Brush.Transparency = 128;
    c.Ellipse(0, 0, 10, 10);
    const TColor mid = b.GetPixel(5, 5);
    EXPECT_NEAR(Channel(mid, 16), 255, 1);
    EXPECT_NEAR(Channel(mid, 0), 127, 2);
    EXPECT_EQ(b.GetPixel(0, 0), clWhite) << "the ellipse leaves the corner alone";

    c.Brush.Transparency = 255;
    c.Pen.Color = clRed;
    c.Pen.Transparency = 0;
    c.Line(0, 9, 9, 9);
    EXPECT_EQ(b.GetPixel(0, 9), clWhite) << "an invisible pen draws nothing";
}

// 24-bit pictures are drawn on through a 32-bit copy of the part a shape may touch; drawn on
// directly, a 32-bit picture gets the same pixels. Frames of every pen, over a picture whose
// every pixel differs, so a pixel the copy missed shows.
TEST(IECanvas, FramesOn24BitPicturesMatchThoseOn32Bit) {
    TBitmap pictures[2], copy;
    Gradient(pictures[0], 64, 48, copy);
    pictures[1].Assign(&pictures[0]);
    pictures[1].SetPixelFormat(pf32bit);
    for (TBitmap& b : pictures) {
        TIECanvas c(b.Canvas());
        c.Pen.Color = clBlue;
        int x = 1, y = 1;
        for (const double width : {0.5, 1.0, 2.5, 3.0, 6.0})
            for (const TPenStyle style : {psSolid, psDash})
                for (const TIELineJoin join : {ieljMiter, ieljRound, ieljBevel})
                    for (const bool smooth : {true, false})
                        for (const TBrushStyle brush : {bsClear, bsSolid}) {
                            c.Pen.Width = width;
                            c.Pen.Style = style;
                            c.Pen.LineJoin = join;
                            c.Pen.LineCap = join == ieljBevel ? ielcSquare : join == ieljMiter ? ielcFlat : ielcRound;
                            c.Pen.Transparency = join == ieljBevel ? 150 : 255;
                            c.Antialias = smooth;
                            c.Brush.Style = brush;
                            c.Brush.Color = clYellow;
                            c.Rectangle(x, y, x + 17 + int(width), y + 11 + int(width) * 2);
                            x = (x + 13) % 40, y = (y + 7) % 30;
                        }
        // Boxes too small for the pen, drawn backwards too.
        c.Pen.Transparency = 255;
        c.Pen.Width = 4;
        for (const int side : {0, 1, 2, 3}) {
            c.Rectangle(4 + side * 6, 40, 4 + side * 7, 40 + side);
            c.Rectangle(30 + side * 7, 44 + side, 30 + side * 6, 44);
        }
        // Past the right and bottom edges, the inside beginning beyond the picture.
        c.Brush.Style = bsClear;
        c.Rectangle(58, 20, 120, 90);
        c.Rectangle(-50, 44, 30, 100);
    }
    TBitmap flat;
    flat.Assign(&pictures[1]);
    flat.SetPixelFormat(pf24bit);
    EXPECT_TRUE(SamePixels(pictures[0], flat));
}

// An opaque mitred frame of whole-pixel width covers exactly its band, and its brush exactly
// the inside, smoothed or not, drawn either way round, clipped by the picture's edges, on
// both pixel sizes; a half-pixel band (a pen wider than half a thin box) still stays inside.
TEST(IECanvas, OpaqueMitredFramesCoverExactlyTheirBand) {
    struct Box { int x1, y1, x2, y2; double width; bool brush; };
    const Box boxes[] = {{3, 4, 40, 30, 1, false}, {3, 4, 40, 30, 3, true},  {40, 30, 3, 4, 2, true},
                         {50, 2, 90, 20, 5, false}, {-10, -6, 20, 12, 4, true}, {70, 35, 120, 90, 2, true},
                         {10, 36, 15, 39, 3, true},  {20, 36, 30, 36, 2, false}};
    for (TPixelFormat f : {pf24bit, pf32bit})
        for (const bool smooth : {true, false})
            for (const Box& b : boxes) {
                TBitmap picture, before;
                Gradient(picture, 80, 44, before);
                picture.SetPixelFormat(f);
                TIECanvas c(picture.Canvas());
                c.Antialias = smooth;
                c.Pen.Color = clBlue;
                c.Pen.Width = b.width;
                c.Pen.LineJoin = ieljMiter;
                c.Brush.Style = b.brush ? bsSolid : bsClear;
                c.Brush.Color = clYellow;
                c.Rectangle(b.x1, b.y1, b.x2, b.y2);
                const TRect box = Rect(std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2), std::max(b.y1, b.y2));
                const double half = std::min({b.width, box.Width() / 2.0, box.Height() / 2.0});
                const int k = int(half);
                const bool whole = half == k;
                for (int y = 0; y < picture.Height(); ++y)
                    for (int x = 0; x < picture.Width(); ++x) {
                        const bool inBox = x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
                        const bool inside = x >= box.Left + k + 1 && x < box.Right - k - 1 && y >= box.Top + k + 1 &&
                                            y < box.Bottom - k - 1;
                        const bool band = inBox && !(x >= box.Left + k && x < box.Right - k && y >= box.Top + k &&
                                                     y < box.Bottom - k);
                        const TColor got = picture.GetPixel(x, y);
                        const auto where = ::testing::Message() << "box " << b.x1 << "," << b.y1 << " width " << b.width
                                                                << " smooth " << smooth << " at " << x << "," << y;
                        TColor want = got;  // the edge of a half-pixel band: any mix
                        if (!inBox) want = before.GetPixel(x, y);
                        else if (whole && band) want = clBlue;
                        else if (whole && b.brush) want = clYellow;
                        else if (inside) want = b.brush ? clYellow : before.GetPixel(x, y);
                        EXPECT_EQ(got, want) << where;
                        if (HasFailure()) return;
                    }
            }
}

TEST(IECanvas, NotModeDrawnTwiceRestoresEvenAntialiased) {
    TBitmap b, before;
    Gradient(b, 12, 12, before);
    TIECanvas c(b.Canvas());
    c.Pen.Mode = pmNot;
    c.Pen.Width = 2.5;
    c.Brush.Style = bsClear;
    c.Ellipse(1, 1, 11, 11);
    c.Line(0, 0, 11, 7);
    EXPECT_NE(b.GetPixel(0, 0), before.GetPixel(0, 0));
    c.Line(0, 0, 11, 7);
    c.Ellipse(1, 1, 11, 11);
    EXPECT_TRUE(SamePixels(b, before));
}

TEST(IECanvas, DrawsOnAViewOutsidePaint) {
    viewtest::ViewHost<> host(30, 20, true);
    host.view->IEBitmap()->Allocate(30, 20);
    host.view->IEBitmap()->Fill(clWhite);
    host.view->Update();
    uitest::ProcessEvents();
    TIECanvas c(host.view->Canvas());
    c.Pen.Color = clBlack;
    c.Pen.LineJoin = ieljMiter;
    c.Brush.Color = clYellow;
    c.Rectangle(4, 4, 12, 12);
    uitest::ProcessEvents();
    TBitmap shot;
    uitest::GrabControl(host.view, &shot);
    EXPECT_EQ(shot.GetPixel(7, 7), clYellow);
    EXPECT_EQ(shot.GetPixel(4, 4), clBlack);
    EXPECT_EQ(shot.GetPixel(20, 15), clWhite);
}

TEST(IECanvas, TextOutTurnsWithTheFontAngle) {
    TBitmap flat, turned;
    White(flat, 60, 60);
    White(turned, 60, 60);
    for (TBitmap* b : {&flat, &turned}) {
        TIECanvas c(b->Canvas());
        c.Font()->SetName("Arial");
        c.Font()->SetHeight(-16);
        c.Font()->SetColor(clBlack);
        if (b == &turned) c.FontAngle = 90;
        c.TextOut(20, 40, "WWW");
    }
    auto inkBox = [](TBitmap& b) {
        TRect r(1000, 1000, -1, -1);
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (Channel(b.GetPixel(x, y), 0) < 128)
                    r = Rect(std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x), std::max(r.Bottom, y));
        return r;
    };
    const TRect f = inkBox(flat), t = inkBox(turned);
    EXPECT_GT(f.Width(), f.Height()) << "flat text runs across";
    EXPECT_GT(t.Height(), t.Width()) << "turned text runs upward";
    EXPECT_LE(t.Bottom, 41) << "counter-clockwise: it rises from its origin";
}

// ---- soft shadow ----------------------------------------------------------------------------

TEST(SoftShadow, LiesBeneathTheShapeMovedAndBlurred) {
    TIEBitmap b(40, 30);
    b.Fill(clWhite);
    TIEBitmap* a = b.AlphaChannel();
    a->Fill(0);
    b.FillRect(8, 6, 23, 17, clRed);
    a->FillRect(8, 6, 23, 17, 255);
    const int margin = IEAddSoftShadowRect(&b, 3, 4, 5, 100, TRGB{0, 0, 0}, Rect(8, 6, 24, 18));
    EXPECT_EQ(margin, 3 + 5);
    EXPECT_EQ(b.GetPixels(15, 10), (TRGB{0, 0, 255})) << "the shape stays on top";
    EXPECT_EQ(b.GetAlpha(15, 10), 255);
    EXPECT_GT(b.GetAlpha(26, 21), 180) << "inside the moved shape: dark shadow";
    EXPECT_EQ(b.GetPixels(26, 21), (TRGB{0, 0, 0}));
    EXPECT_LT(b.GetAlpha(30, 24), b.GetAlpha(27, 22)) << "it fades outward";
    EXPECT_EQ(b.GetAlpha(2, 2), 0) << "nothing before the offset";
    EXPECT_EQ(b.GetAlpha(39, 29), 0) << "nothing past the margin";

    TIEBitmap flat;
    flat.Assign(&b);
    flat.RemoveAlphaChannel(true, 0xFFFFFF);
    TBitmap shown;
    flat.CopyToTBitmap(&shown);
    shown.SetPixelFormat(pf32bit);
    EXPECT_TRUE(uitest::MatchesReferencePicture(shown, viewtest::Reference("softshadow.png"), 6, 0));

    TIEBitmap faint;
    faint.Assign(&b);
    TIEBitmap c2(40, 30);
    c2.AlphaChannel()->Fill(0);
    c2.AlphaChannel()->FillRect(8, 6, 23, 17, 255);
    IEAddSoftShadowRect(&c2, 3, 4, 5, 50, TRGB{0, 0, 0}, Rect(8, 6, 24, 18));
    EXPECT_NEAR(c2.GetAlpha(26, 21), b.GetAlpha(26, 21) / 2, 2) << "intensity scales the shadow";
}

// ---- hint -----------------------------------------------------------------------------------

TEST(Hint, SavesWhatItCoversAndStaysInsideTheArea) {
    TBitmap b, before;
    Gradient(b, 120, 60, before);
    TFont font;
    font.SetStyle(TFontStyles{fsBold});
    TBrush brush;
    brush.SetColor(TColor(0x60FFFF));
    TBitmap saved;
    int x = 110, y = 50;
    IEDrawHint(b.Canvas(), x, y, "12.5 cm", &font, &brush, &saved, 120, 60, TColor(0x808080), clWhite);
    EXPECT_LE(x + saved.Width(), 120);
    EXPECT_LE(y + saved.Height(), 60);
    EXPECT_EQ(b.GetPixel(x, y), TColor(0x808080)) << "the frame";
    b.Canvas()->Draw(x, y, &saved);
    EXPECT_TRUE(SamePixels(b, before));
}

}  // namespace
