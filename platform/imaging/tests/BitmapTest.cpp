// TIEBitmap: storage over pixel formats and odd sizes, the TBitmap view of the same pixels,
// the alpha channel, and the compositing routines against plain formulas.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/tests/ImageTestUtil.h"

#include <gtest/gtest.h>

namespace {

class Storage : public ::testing::TestWithParam<std::tuple<TIEPixelFormat, int>> {};

TEST_P(Storage, RowsFormatsAndFill)
{
    auto [pf, w] = GetParam();
    TIEBitmap b;
    ASSERT_TRUE(b.Allocate(w, 3, pf));
    int bpp = pf == ie24RGB ? 3 : 1;
    EXPECT_EQ(b.RowLen(), (w * bpp + 3) / 4 * 4);
    EXPECT_EQ(b.Scanline(1) - b.Scanline(0), b.RowLen());
    EXPECT_TRUE(b.IsAllBlack());
    b.SetPixels(w - 1, 2, {1, 1, 1});  // the last pixel of the last row
    EXPECT_FALSE(b.IsAllBlack());
    b.Fill(0x204060);  // R 0x60, G 0x40, B 0x20
    TRGB p = b.GetPixels(w - 1, 2);
    if (pf == ie24RGB) EXPECT_EQ(p, (TRGB{0x20, 0x40, 0x60}));
    else EXPECT_EQ(p.r, 0x60);  // grey bitmaps take the low byte
    // Colour -> grey -> colour gives equal channels of the luminance.
    TIEBitmap c;
    imgtest::MakePattern(c, w, 3, false, pf);
    c.SetPixelFormat(pf == ie24RGB ? ie8g : ie24RGB);
    c.SetPixelFormat(pf);
    TRGB q = c.GetPixels(w / 2, 1);
    EXPECT_TRUE(q.r == q.g && q.g == q.b);
}

INSTANTIATE_TEST_SUITE_P(FormatsAndSizes, Storage,
                         ::testing::Combine(::testing::Values(ie24RGB, ie8g), ::testing::Values(1, 7, 9, 33)));

TEST(TIEBitmap, TBitmapViewSharesThePixels)
{
    TIEBitmap b(9, 7);
    TBitmap* view = b.VclBitmap();
    EXPECT_EQ(b.Location(), ieTBitmap);
    ASSERT_EQ(view->PixelFormat(), pf24bit);
    view->Canvas()->Brush()->SetColor(0x0000FF);  // red
    view->Canvas()->FillRect(TRect(2, 1, 5, 4));
    EXPECT_EQ(b.GetPixels(3, 2), (TRGB{0, 0, 255}));
    EXPECT_EQ(b.GetPixels(6, 2), (TRGB{0, 0, 0}));

    // The alpha channel's bitmap goes to 24 bits for a draw and back to grey levels.
    TIEBitmap* alpha = b.AlphaChannel();
    TBitmap* av = alpha->VclBitmap();
    av->SetPixelFormat(pf24bit);
    av->Canvas()->Brush()->SetColor(0x808080);
    av->Canvas()->FillRect(TRect(0, 0, 2, 2));
    av->SetPixelFormat(pf8bit);
    EXPECT_EQ(alpha->PixelFormat(), ie8g);
    EXPECT_EQ(b.GetAlpha(1, 1), 0x80);
    EXPECT_EQ(b.GetAlpha(3, 3), 255);
}

TEST(TIEBitmap, AlphaChannelFollowsTheImage)
{
    TIEBitmap b(5, 4);
    EXPECT_FALSE(b.HasAlphaChannel());
    EXPECT_EQ(b.GetAlpha(0, 0), 255);
    b.SetAlpha(1, 1, 10);
    ASSERT_TRUE(b.HasAlphaChannel());
    EXPECT_FALSE(b.AlphaChannel()->Full);
    b.Allocate(8, 6);
    EXPECT_EQ(b.AlphaChannel()->Width(), 8);
    EXPECT_TRUE(b.AlphaChannel()->Full);
    EXPECT_EQ(b.GetAlpha(1, 1), 255);

    TIEBitmap c;
    b.SetAlpha(2, 2, 0);
    c.Assign(&b);
    EXPECT_TRUE(BitmapCompareXEx(&b, &c));
    TIEBitmap d(8, 6);
    d.AssignImage(&b);  // pixels only
    EXPECT_FALSE(d.HasAlphaChannel());
    EXPECT_TRUE(BitmapCompareXEx(&b, &d, false));
    EXPECT_FALSE(BitmapCompareXEx(&b, &d, true));

    // Taking over moves the pixels and alpha values: the same buffers, in the same objects.
    TIEBitmap f(3, 2, ie8g);
    f.SetAlpha(0, 0, 7);
    TBitmap* view = f.VclBitmap();
    const TIEBitmap* alpha = f.AlphaChannelOrNull();
    TIEBitmap g;
    g.Assign(&c);
    const uint8_t* pixels = g.Scanline(0);
    f.TakeOver(g);
    EXPECT_TRUE(g.IsEmpty());
    EXPECT_FALSE(g.HasAlphaChannel());
    EXPECT_EQ(f.VclBitmap(), view);
    EXPECT_EQ(f.AlphaChannelOrNull(), alpha);
    EXPECT_EQ(f.Scanline(0), pixels);
    EXPECT_TRUE(BitmapCompareXEx(&f, &c));
    EXPECT_FALSE(f.AlphaChannel()->Full);
    TIEBitmap opaque(2, 2);
    f.TakeOver(opaque);
    EXPECT_FALSE(f.HasAlphaChannel());

    // Merging onto a background on removal.
    TIEBitmap e(1, 1);
    e.Fill(0x000000);
    e.SetAlpha(0, 0, 0);
    e.RemoveAlphaChannel(true, 0xFFFFFF);
    EXPECT_EQ(e.GetPixels(0, 0), (TRGB{255, 255, 255}));
}

// A capture reaches the editor and the post-capture preview without a copy of its pixels;
// whichever of them writes first gets pixels of its own and leaves the others as they were.
TEST(TIEBitmap, SharedPixelsCopyOnTheFirstWrite)
{
    struct Case { TPixelFormat source; bool shared; };
    for (const Case c : {Case{pf24bit, true}, Case{pf8bit, true}, Case{pf32bit, false}}) {
        SCOPED_TRACE(int(c.source));
        TBitmap grab(5, 3, c.source);
        grab.SetPixel(1, 1, 0x00FFFFFF);
        TIEBitmap view;
        view.CopyFromTBitmap(&grab);
        ASSERT_EQ(view.Width(), 5);
        EXPECT_EQ(view.PixelFormat(), c.source == pf8bit ? ie8g : ie24RGB);
        const TIEBitmap& viewPixels = view;
        const TBitmap& grabPixels = grab;
        EXPECT_EQ(viewPixels.Scanline(0) == grabPixels.ScanLine(0), c.shared);
        EXPECT_EQ(view.GetPixels(1, 1), (TRGB{255, 255, 255}));

        view.SetPixels(1, 1, TRGB{0, 0, 0});
        EXPECT_EQ(grab.GetPixel(1, 1), TColor(0x00FFFFFF)) << "the grab keeps its pixels";
        grab.SetPixel(0, 0, 0x00FFFFFF);
        EXPECT_EQ(view.GetPixels(0, 0), (TRGB{0, 0, 0}));
    }

    TIEBitmap editor(4, 2);
    editor.Fill(0x00102030);
    editor.SetAlpha(3, 1, 9);
    TIEBitmap preview(7, 7, ie8g);
    preview.Share(&editor);
    EXPECT_TRUE(BitmapCompareXEx(&editor, &preview, true));
    const TIEBitmap& previewPixels = preview;
    const TIEBitmap& editorPixels = editor;
    EXPECT_EQ(previewPixels.Scanline(0), editorPixels.Scanline(0));
    EXPECT_EQ(previewPixels.AlphaChannelOrNull()->Scanline(0), editorPixels.AlphaChannelOrNull()->Scanline(0));
    editor.SetPixels(0, 0, TRGB{1, 2, 3});
    editor.SetAlpha(3, 1, 200);
    EXPECT_EQ(preview.GetPixels(0, 0), (TRGB{0x10, 0x20, 0x30}));
    EXPECT_EQ(preview.GetAlpha(3, 1), 9);
    TIEBitmap opaque(2, 2);
    preview.Share(&opaque);
    EXPECT_FALSE(preview.HasAlphaChannel());
    const TIEBitmap none;
    preview.Share(&none);
    EXPECT_TRUE(preview.IsEmpty());
}

struct RenderCase {
    const char* name;
    TIERenderOperation op;
    int opacity;
    int srcAlpha;     // -1: no alpha channel
    uint8_t s, d;     // one channel of source and destination (all three equal)
    int expected;
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class Render : public ::testing::TestWithParam<RenderCase> {};

TEST_P(Render, OnePixelAgainstTheFormula)
{
    const RenderCase& c = GetParam();
    TIEBitmap src(3, 3), dst(5, 5);
    src.Fill(c.s * 0x010101);
    if (c.srcAlpha >= 0) src.AlphaChannel()->Fill(c.srcAlpha);
    dst.Fill(c.d * 0x010101);
    src.RenderToTIEBitmap(&dst, 1, 1, 3, 3, 0, 0, 3, 3, true, false, 0, c.opacity, rfNone, c.op);
    EXPECT_NEAR(dst.GetPixels(2, 2).g, c.expected, 1);
    EXPECT_EQ(dst.GetPixels(0, 0).g, c.d) << "outside the rectangle nothing changes";

    // The same onto a class-library bitmap of 32 bits.
    TBitmap vcl(5, 5, pf32bit);
    vcl.Canvas()->Brush()->SetColor(c.d * 0x010101);
    vcl.Canvas()->FillRect(TRect(0, 0, 5, 5));
    src.RenderToTBitmap(&vcl, 1, 1, 3, 3, 0, 0, 3, 3, true, false, 0, c.opacity, rfNone, c.op);
    EXPECT_NEAR(int(vcl.ScanLine(2)[2 * 4 + 1]), c.expected, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Render, ::testing::Values(
    RenderCase{"normal", ielNormal, 255, -1, 200, 100, 200},
    RenderCase{"half_opacity", ielNormal, 128, -1, 200, 100, 150},
    RenderCase{"alpha_times_opacity", ielNormal, 128, 128, 200, 100, 125},
    RenderCase{"transparent_source", ielNormal, 255, 0, 200, 100, 100},
    RenderCase{"mul", ielMul, 255, -1, 128, 200, 128 * 200 / 255},
    RenderCase{"screen", ielScreen, 255, -1, 128, 200, 255 - 127 * 55 / 255},
    RenderCase{"add_clamps", ielAdd, 255, -1, 200, 100, 255},
    RenderCase{"sub", ielSub, 255, -1, 60, 100, 40},
    RenderCase{"difference_negation", ielNegation, 255, -1, 100, 100, 200},
    RenderCase{"luminosity_grey", ielLuminosity, 255, -1, 90, 200, 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TIEBitmap, RenderIntoAlphaMakesTheUnion)
{
    TIEBitmap src(2, 2), dst(2, 2);
    src.Fill(0xFFFFFF);
    src.AlphaChannel()->Fill(128);
    dst.Fill(0);
    dst.AlphaChannel()->Fill(0);
    src.MergeWithAlpha(&dst);
    EXPECT_EQ(dst.GetAlpha(0, 0), 128);
    EXPECT_EQ(dst.GetPixels(0, 0).r, 255) << "over a transparent pixel the colour is the source's";
    EXPECT_FALSE(dst.AlphaChannel()->Full);
}

TEST(TIEBitmap, StretchCopiesPixelsAndAlpha)
{
    TIEBitmap src(2, 1), dst(4, 2);
    src.SetPixels(0, 0, {0, 0, 255});
    src.SetPixels(1, 0, {255, 0, 0});
    src.SetAlpha(1, 0, 7);
    src.StretchRectTo(&dst, 0, 0, 4, 2, 0, 0, 2, 1, rfNone, 255);
    EXPECT_EQ(dst.GetPixels(1, 1), (TRGB{0, 0, 255}));
    EXPECT_EQ(dst.GetPixels(2, 0), (TRGB{255, 0, 0}));
    EXPECT_EQ(dst.GetAlpha(3, 1), 7);
    EXPECT_EQ(dst.GetAlpha(0, 0), 255);
}

TEST(TIEBitmap, ResampleFiltersKeepFlatAreasFlatAndShrinkLines)
{
    TIEBitmap flat(33, 9), out(13, 20);
    flat.Fill(0x336699);
    for (TResampleFilter f : {rfTriangle, rfHermite, rfBell, rfBSpline, rfLanczos3, rfMitchell, rfBilinear, rfBicubic}) {
        out.Fill(0);
        flat.StretchRectTo(&out, 0, 0, 13, 20, 0, 0, 33, 9, f, 255);
        EXPECT_EQ(out.GetPixels(6, 10), (TRGB{0x33, 0x66, 0x99})) << int(f);
    }
    // A one-pixel dark line survives a 4:1 reduction with rfProjectBW, not with rfTriangle.
    TIEBitmap lines(8, 8), small(2, 2);
    lines.Fill(0xFFFFFF);
    for (int y = 0; y < 8; ++y) lines.SetPixels(1, y, {0, 0, 0});
    lines.StretchRectTo(&small, 0, 0, 2, 2, 0, 0, 8, 8, rfProjectBW, 255);
    EXPECT_EQ(small.GetPixels(0, 0).r, 0);
    lines.StretchRectTo(&small, 0, 0, 2, 2, 0, 0, 8, 8, rfTriangle, 255);
    EXPECT_GT(small.GetPixels(0, 0).r, 100);
}

}  // namespace
