// Layers: sizes fixed to the shown size, synchronisation with layer 0, blend operations as
// the view paints them and as LayersMergeAll flattens them, and the background around the
// image.
#include "platform/imaging/ImageEnProc.h"
#include "ViewTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

using viewtest::FillPattern;
using viewtest::ViewHost;

namespace {

// What the view shows, read through PaintToEx (offscreen, Update does not paint at once).
void PaintedPicture(TImageEnView* v, TIEBitmap& out) {
    out.Allocate(v->ClientWidth(), v->ClientHeight());
    v->PaintToEx(&out, nullptr, nullptr, true, false);
}

// A layer of width x height whose colour and alpha come from seed.
TIEBitmap* NoiseLayer(int width, int height, unsigned seed, bool alpha) {
    auto* b = new TIEBitmap(width, height);
    std::mt19937 rng(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            b->SetPixels(x, y, TRGB{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
            if (alpha) b->SetAlpha(x, y, uint8_t(rng()));
        }
    return b;
}

struct LayerSize {
    int w, h;
};

TEST(Layers, FixSizesReCanvassesOrResamplesToTheShownSize) {
    for (const LayerSize s : {LayerSize{1, 1}, LayerSize{7, 9}, LayerSize{33, 7}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        ViewHost<> host;
        TImageEnView* v = host.view;
        FillPattern(v->IEBitmap(), 2 * s.w + 1, 2 * s.h + 1);
        v->LayersAdd(NoiseLayer(s.w, s.h, 3, true));
        TIEBitmap original;
        original.Assign(v->Layers(1)->Bitmap());

        // Resampling off: the pixels stay at the top left, the new area is transparent black.
        TIELayer* l = v->Layers(1);
        l->SetWidth(v->ImageWidth()), l->SetHeight(v->ImageHeight());
        v->LayersFixSizes();
        ASSERT_EQ(l->Bitmap()->Width(), 2 * s.w + 1);
        ASSERT_EQ(l->Bitmap()->Height(), 2 * s.h + 1);
        EXPECT_FALSE(l->IsResized());
        for (int y = 0; y < l->Bitmap()->Height(); ++y)
            for (int x = 0; x < l->Bitmap()->Width(); ++x) {
                const bool old = x < s.w && y < s.h;
                ASSERT_EQ(l->Bitmap()->GetPixels(x, y), old ? original.GetPixels(x, y) : (TRGB{0, 0, 0}));
                ASSERT_EQ(l->Bitmap()->GetAlpha(x, y), old ? original.GetAlpha(x, y) : 0) << x << "," << y;
            }
        EXPECT_EQ(v->Layers(0)->Bitmap()->Width(), 2 * s.w + 1) << "layer 0 was shown at its size already";

        // Resampling on with the nearest pixel: each pixel of a layer shown twice as large
        // becomes a 2 x 2 block, alpha with it.
        l->Bitmap()->Assign(&original);
        l->ResampleFilter = rfNearest;
        l->SetWidth(2 * s.w), l->SetHeight(2 * s.h);
        v->LayersFixSizesResample = true;
        v->LayersFixSizes(1);
        ASSERT_EQ(l->Bitmap()->Width(), 2 * s.w);
        for (int y = 0; y < 2 * s.h; ++y)
            for (int x = 0; x < 2 * s.w; ++x) {
                ASSERT_EQ(l->Bitmap()->GetPixels(x, y), original.GetPixels(x / 2, y / 2));
                ASSERT_EQ(l->Bitmap()->GetAlpha(x, y), original.GetAlpha(x / 2, y / 2));
            }
    }
}

TEST(Layers, ClearKeepsLayerZeroAndItsImage) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 9, 7);
    TIEBitmap before;
    before.Assign(v->IEBitmap());
    v->LayersAdd();
    v->LayersAdd();
    v->LayersClear();
    EXPECT_EQ(v->LayersCount(), 1);
    EXPECT_EQ(v->LayersCurrent(), 0);
    EXPECT_TRUE(BitmapCompareXEx(v->IEBitmap(), &before));
}

TEST(Layers, SynchronisedLayersFollowTheSizeOfLayerZero) {
    for (const bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "synchronised" : "not synchronised");
        ViewHost<> host;
        TImageEnView* v = host.view;
        FillPattern(v->IEBitmap(), 20, 10);
        v->LayersAdd(NoiseLayer(10, 4, 1, false));
        v->Layers(1)->PosX = 5, v->Layers(1)->PosY = 3;
        v->LayersSync = sync;
        v->SetLayersCurrent(0);
        v->Proc()->Resample(40, 5);
        const TIELayer* l = v->Layers(1);
        EXPECT_EQ(l->PosX, sync ? 10 : 5);
        EXPECT_EQ(l->PosY, sync ? 2 : 3) << "1.5 rounds to 2";
        EXPECT_EQ(l->Width(), sync ? 20 : 10);
        EXPECT_EQ(l->Height(), sync ? 2 : 4);
        EXPECT_EQ(l->Bitmap()->Width(), 10) << "the bitmap changes only when the sizes are fixed";
    }
}

TEST(Layers, MulLayerPaintsTheProductOfEachPixel) {
    ViewHost<> host(33, 9);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 33, 9);
    TIEBitmap* top = NoiseLayer(33, 9, 7, false);
    v->LayersAdd(top);
    v->Layers(1)->Operation = ielMul;
    TIEBitmap shown;
    PaintedPicture(v, shown);
    const TIEBitmap* base = v->Layers(0)->Bitmap();
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 33; ++x) {
            const TRGB a = base->GetPixels(x, y), b = top->GetPixels(x, y), s = shown.GetPixels(x, y);
            ASSERT_EQ(s, (TRGB{uint8_t(a.b * b.b / 255), uint8_t(a.g * b.g / 255), uint8_t(a.r * b.r / 255)}))
                << x << "," << y;
        }
}

TEST(Layers, MergeAllEqualsTheFlattenedRender) {
    struct Case {
        TIERenderOperation op;
        int transparency;
        bool alpha;
    };
    for (const Case c : {Case{ielNormal, 255, true}, Case{ielMul, 255, true}, Case{ielScreen, 128, false},
                         Case{ielOverlay, 200, true}, Case{ielLuminosity, 255, true}}) {
        SCOPED_TRACE(int(c.op));
        ViewHost<> host(33, 9);
        TImageEnView* v = host.view;
        FillPattern(v->IEBitmap(), 33, 9);
        v->LayersAdd(NoiseLayer(7, 9, 5, c.alpha));
        v->Layers(1)->PosX = 3;
        v->Layers(1)->Operation = c.op;
        v->Layers(1)->Transparency = c.transparency;
        v->LayersAdd(NoiseLayer(9, 7, 6, true));
        v->Layers(2)->PosX = 20, v->Layers(2)->PosY = 1;
        TIEBitmap shown;
    PaintedPicture(v, shown);
        v->LayersMergeAll();
        ASSERT_EQ(v->LayersCount(), 1);
        const TIEBitmap* merged = v->IEBitmap();
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 33; ++x) {
                const TRGB a = shown.GetPixels(x, y), b = merged->GetPixels(x, y);
                ASSERT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 3) << x << "," << y;
            }
    }
}

TEST(Layers, BackgroundStyleFillsAroundTheImage) {
    const TColor colour = TColor(RGB(192, 220, 192));
    const TRGB plain{192, 220, 192}, line{144, 165, 144};
    for (const TIEBackgroundStyle style : {iebsSolid, iebsCrossHatch, iebsDiagCrossHatch}) {
        SCOPED_TRACE(int(style));
        ViewHost<> host(41, 33);
        TImageEnView* v = host.view;
        v->IEBitmap()->Allocate(9, 7);
        v->IEBitmap()->Fill(clBlack);
        v->SetBackground(colour);
        v->SetBackgroundStyle(style);
        TIEBitmap shown;
    PaintedPicture(v, shown);
        const TRect image = v->Layers(0)->ClientAreaBox();
        int lines = 0;
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 41; ++x) {
                const TRGB p = shown.GetPixels(x, y);
                if (PtInRect(image, Point(x, y))) {
                    ASSERT_EQ(p, (TRGB{0, 0, 0}));
                    continue;
                }
                const bool onLine = style == iebsCrossHatch       ? x % 8 == 0 || y % 8 == 0
                                    : style == iebsDiagCrossHatch ? x % 8 == y % 8 || (x + y) % 8 == 0
                                                                  : false;
                ASSERT_EQ(p, onLine ? line : plain) << x << "," << y;
                lines += onLine;
            }
        EXPECT_EQ(lines > 0, style != iebsSolid);
    }
}

// The gradient runs down the whole view, behind the image too where it shows; without an end
// colour it is the plain background.
TEST(Layers, AGradientBackgroundRunsDownTheView) {
    for (const TColor end : {TColor(RGB(0, 0, 200)), clNone}) {
        SCOPED_TRACE(int(end));
        ViewHost<> host(41, 33);
        TImageEnView* v = host.view;
        v->IEBitmap()->Allocate(9, 7);
        v->IEBitmap()->Fill(clBlack);
        v->SetBackground(TColor(RGB(200, 100, 0)));
        v->SetGradientEndColor(end);
        v->SetBackgroundStyle(iebsGradient);
        TIEBitmap shown;
        PaintedPicture(v, shown);
        const TRGB top = shown.GetPixels(0, 0), middle = shown.GetPixels(0, 16), bottom = shown.GetPixels(40, 32);
        EXPECT_EQ(top, (TRGB{0, 100, 200}));
        if (end == clNone) {
            EXPECT_EQ(middle, top);
            EXPECT_EQ(bottom, top);
        } else {
            EXPECT_EQ(middle, (TRGB{100, 50, 100}));
            EXPECT_EQ(bottom, (TRGB{200, 0, 0}));
            EXPECT_EQ(shown.GetPixels(40, 16), middle) << "one colour per row";
        }
    }
}

}  // namespace
