// The processor's operations on a view: the selection rule, the view's background for new
// canvas areas, crops to the selection, and one captioned automatic undo step per operation.
#include "platform/imaging/ImageEnProc.h"
#include "ViewTestUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using viewtest::FillPattern;
using viewtest::ViewHost;

namespace {

// The pattern with an alpha value per pixel.
void PatternWithAlpha(TIEBitmap* b, int w, int h) {
    FillPattern(b, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetAlpha(x, y, uint8_t(40 + (x * 7 + y * 3) % 200));
}

TEST(ProcSelection, PixelAndNeighbourhoodOperationsStayInsideAnEllipse) {
    const std::pair<const char*, std::function<void(TImageEnProc*)>> ops[] = {
        {"Blur", [](TImageEnProc* p) { p->Blur(2); }},
        {"ConvertToGray", [](TImageEnProc* p) { p->ConvertToGray(); }},
        {"HSVvar", [](TImageEnProc* p) { p->HSVvar(40, 20, -10); }},
        {"AutoSharp", [](TImageEnProc* p) { p->AutoSharp(200, 0); }},
        {"Negative", [](TImageEnProc* p) { p->Negative(); }},
        {"ConvertToBW_FloydSteinberg", [](TImageEnProc* p) { p->ConvertToBW_FloydSteinberg(); }},
        {"CastColor", [](TImageEnProc* p) { p->CastColor(16, 16, clRed, 255); }},
    };
    for (const auto& [name, run] : ops) {
        ViewHost<> host;
        TImageEnView* v = host.view;
        PatternWithAlpha(v->IEBitmap(), 33, 33);
        v->SetSelectionBase(iesbBitmap);
        v->SelectEllipse(16, 14, 20, 12);
        TIEBitmap before;
        before.Assign(v->IEBitmap());
        run(v->Proc());
        const TIEMask* mask = v->SelectionMask();
        int changed = 0;
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 33; ++x) {
                ASSERT_EQ(v->IEBitmap()->GetAlpha(x, y), before.GetAlpha(x, y))
                    << name << " alpha at " << x << "," << y;
                const bool same = v->IEBitmap()->GetPixels(x, y) == before.GetPixels(x, y);
                if (!mask->GetPixel(x, y)) ASSERT_TRUE(same) << name << " outside at " << x << "," << y;
                else changed += !same;
            }
        EXPECT_GT(changed, 20) << name;
        EXPECT_TRUE(v->Selected()) << name << " keeps the selection";
    }
}

TEST(ProcSelection, GeometryIgnoresAndRemovesTheSelection) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 9, 7);
    v->SetSelectionBase(iesbBitmap);
    v->Select(2, 2, 5, 5);
    v->Proc()->Flip(true);
    EXPECT_FALSE(v->Selected());
    EXPECT_EQ(v->IEBitmap()->GetPixels(0, 0), (TRGB{8, 0, 8})) << "the whole image was flipped";
    v->Select(2, 2, 5, 5);
    ASSERT_TRUE(v->Proc()->Resample(18, 14, rfBilinear));
    EXPECT_FALSE(v->Selected());
}

TEST(ProcCanvas, NewAreasGetTheViewsBackgroundAndTheAlphaAsked) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 7, 5);
    v->SetBackground(clRed);
    ASSERT_TRUE(v->Proc()->ImageResize(9, 9, iehRight, ievCenter, 0));
    EXPECT_EQ(v->IEBitmap()->GetPixels(0, 0), (TRGB{0, 0, 255}));
    EXPECT_EQ(v->IEBitmap()->GetAlpha(0, 0), 0);
    EXPECT_EQ(v->IEBitmap()->GetPixels(2, 2), (TRGB{0, 0, 0})) << "pattern pixel (0, 0) at (2, 2)";
    EXPECT_EQ(v->IEBitmap()->GetAlpha(2, 2), 255);
    // System colours resolve; merging transparency lays the colours on the background.
    v->SetBackground(clWhite);
    v->Proc()->RemoveAlphaChannel(true);
    EXPECT_FALSE(v->IEBitmap()->HasAlphaChannel());
    EXPECT_EQ(v->IEBitmap()->GetPixels(0, 0), (TRGB{255, 255, 255}));
    v->SetEnableAlphaChannel(true);
    EXPECT_TRUE(v->EnableAlphaChannel());
    EXPECT_EQ(v->IEBitmap()->GetAlpha(0, 0), 255);
}

TEST(ProcCrop, CropSelTakesTheSelectionsBoundingRectangleOfTheCurrentLayer) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    PatternWithAlpha(v->IEBitmap(), 33, 9);
    TIEBitmap layer0;
    layer0.Assign(v->IEBitmap());
    v->SetSelectionBase(iesbBitmap);
    v->Select(3, 2, 10, 7);  // right and bottom one past the last pixel
    ASSERT_TRUE(v->Proc()->CropSel());
    EXPECT_EQ(v->IEBitmap()->Width(), 7);
    EXPECT_EQ(v->IEBitmap()->Height(), 5);
    EXPECT_EQ(v->IEBitmap()->GetPixels(0, 0), layer0.GetPixels(3, 2));
    EXPECT_EQ(v->IEBitmap()->GetAlpha(6, 4), layer0.GetAlpha(9, 6));
    EXPECT_FALSE(v->Selected());
    EXPECT_FALSE(v->Proc()->CropSel()) << "nothing selected";

    // Another layer is cropped by the same rectangle; layer 0 stays; an elliptical
    // selection with clearOutside leaves the corners transparent.
    FillPattern(v->IEBitmap(), 33, 9);
    v->LayersAdd();
    FillPattern(v->IEBitmap(), 33, 9);
    v->Select(3, 2, 10, 7);
    ASSERT_TRUE(v->Proc()->CropSel());
    EXPECT_EQ(v->Layers(1)->Bitmap()->Width(), 7);
    EXPECT_EQ(v->Layers(0)->Bitmap()->Width(), 33);
    v->SetLayersCurrent(0);
    v->SelectEllipse(16, 4, 20, 8);
    ASSERT_TRUE(v->Proc()->CropSel(true));
    EXPECT_EQ(v->IEBitmap()->GetAlpha(0, 0), 0);
    EXPECT_EQ(v->IEBitmap()->GetAlpha(v->IEBitmap()->Width() / 2, v->IEBitmap()->Height() / 2), 255);
}

struct UndoCase {
    const char* caption;
    std::function<void(TImageEnView*)> run;
};

TEST(ProcAutoUndo, EachOperationStoresOneCaptionedStepThatRestoresTheImage) {
    const UndoCase cases[] = {
        {"Blur", [](TImageEnView* v) { v->Proc()->Blur(2); }},
        {"Convert to gray", [](TImageEnView* v) { v->Proc()->ConvertToGray(); }},
        {"Contrast", [](TImageEnView* v) { v->Proc()->Contrast(30); }},
        {"HSV", [](TImageEnView* v) { v->Proc()->HSVvar(10, 0, 5); }},
        {"HSL", [](TImageEnView* v) { v->Proc()->HSLvar(0, 0, 60); }},
        {"Resize canvas", [](TImageEnView* v) { v->Proc()->ImageResize(12, 9, iehCenter, ievCenter); }},
        {"Resample", [](TImageEnView* v) { v->Proc()->Resample(5, 4, rfLanczos3); }},
        {"Rotate", [](TImageEnView* v) { v->Proc()->Rotate(30); }},
        {"Rotate", [](TImageEnView* v) { v->Proc()->RotateAndCrop(10, true, ierBicubic); }},
        {"Shadow", [](TImageEnView* v) { v->Proc()->AddSoftShadow(5, 4, 4, true, clBlack, 100); }},
        {"Sharpen", [](TImageEnView* v) { v->Proc()->AutoSharp(200, 0); }},
        {"Filter", [](TImageEnView* v) { v->Proc()->ApplyFilterPreset(5); }},
        {"Flip", [](TImageEnView* v) { v->Proc()->Flip(false); }},
        {"Crop", [](TImageEnView* v) { v->Proc()->Crop(1, 1, 5, 4); }},
        {"Crop", [](TImageEnView* v) {
             v->SetSelectionBase(iesbBitmap);
             v->Select(1, 1, 6, 5);
             v->Proc()->CropSel();
         }},
        {"Crop", [](TImageEnView* v) { v->Proc()->AutoCrop(8, clBlack, true); }},  // row 0 and column 0 are near black
        {"Fill", [](TImageEnView* v) { v->Proc()->CastColor(4, 4, clRed, 10); }},
        {"Fill", [](TImageEnView* v) { v->Proc()->CastAlpha(4, 4, 0, 255); }},
        {"Merge transparency", [](TImageEnView* v) { v->Proc()->RemoveAlphaChannel(true); }},
        {"Gain", [](TImageEnView* v) { v->Proc()->AdjustGainOffset(); }},
        {"Enhance", [](TImageEnView* v) { v->Proc()->AutoImageEnhance1(60, 20, 25, 2); }},
        {"Enhance", [](TImageEnView* v) { v->Proc()->AutoImageEnhance2(3, 2, 1.8, 200, true); }},
        {"White balance", [](TImageEnView* v) { v->Proc()->WhiteBalance_AutoWhite(); }},
        {"Negative", [](TImageEnView* v) { v->Proc()->Negative(); }},
        {"Color depth", [](TImageEnView* v) { v->Proc()->ConvertTo(4); }},
        {"Color depth", [](TImageEnView* v) { v->Proc()->ConvertToBW_FloydSteinberg(); }},
        {"Color depth", [](TImageEnView* v) { v->Proc()->ConvertToBWOrdered(); }},
        {"Color depth", [](TImageEnView* v) { v->Proc()->ConvertToBWThreshold(-1); }},
    };
    for (const UndoCase& c : cases)
        for (bool autoUndo : {true, false}) {
            ViewHost<> host;
            TImageEnView* v = host.view;
            PatternWithAlpha(v->IEBitmap(), 9, 7);
            TImageEnProc* p = v->Proc();
            p->SetUndoLimit(10);
            p->AutoUndo = autoUndo;
            TIEBitmap before;
            before.Assign(v->IEBitmap());
            c.run(v);
            ASSERT_FALSE(BitmapCompareXEx(v->IEBitmap(), &before)) << c.caption << " changed nothing";
            if (!autoUndo) {
                EXPECT_EQ(p->UndoCount(), 0) << c.caption;
                continue;
            }
            ASSERT_EQ(p->UndoCount(), 1) << c.caption;
            EXPECT_EQ(p->UndoCaptions(0), AnsiString(c.caption));
            EXPECT_EQ(p->UndoPeekAt(0), ieuImage);
            EXPECT_EQ(p->Undo(), AnsiString(c.caption));
            EXPECT_TRUE(BitmapCompareXEx(v->IEBitmap(), &before)) << c.caption << " undone byte for byte";
        }
}

TEST(ProcAutoUndo, OperationsThatChangeNothingStoreNoStep) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    TImageEnProc* p = v->Proc();
    p->SetUndoLimit(10);
    p->Blur(3);  // empty image
    FillPattern(v->IEBitmap(), 9, 7);
    p->Blur(0);
    p->Rotate(360);
    EXPECT_FALSE(p->Resample(0, 3));
    EXPECT_FALSE(p->ImageResize(3, -1));
    EXPECT_FALSE(p->Crop(-5, -5, -1, -1));
    p->RemoveAlphaChannel(true);  // there is none
    p->CastColor(40, 2, clRed);
    EXPECT_EQ(p->AutoCrop(0, clBlue, true), Rect(0, 0, 9, 7));
    EXPECT_EQ(p->UndoCount(), 0);
}

}  // namespace
