// The effects-preview dialog, driven in code inside its modal loop.
#include "platform/imaging/IEPreviews.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/testing/GuiTest.h"
#include "ViewTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using viewtest::FillPattern;
using viewtest::ViewHost;

namespace {

// The same effect on a copy, through a processor of its own.
void ApplyToCopy(const TIEBitmap& from, TIEBitmap& out, const std::function<void(TImageEnProc&)>& op) {
    out.Assign(&from);
    TImageEnProc p(nullptr);
    p.AutoUndo = false;
    p.SetAttachedIEBitmap(&out);
    op(p);
}

TIEPreviewsForm* PreviewsForm(TCustomForm* f) {
    auto* form = dynamic_cast<TIEPreviewsForm*>(f);
    EXPECT_NE(form, nullptr);
    return form;
}

// Larger than the preview boxes, so the previews work on a reduced copy.
constexpr int kWidth = 333, kHeight = 97;

TEST(Previews, EachPageAppliesItsEffectOnOkWithOneUndoStep) {
    struct Case {
        TPreviewEffect effect;
        std::vector<int> values;
        std::function<void(TImageEnProc&, const TIEFFTMask&)> op;
        const char* caption;
    };
    const Case cases[] = {
        {peContrast, {40, 10}, [](TImageEnProc& p, const TIEFFTMask&) { p.Contrast(40), p.HSVvar(0, 0, 10); },
         "Contrast"},
        {peHSV, {30, -20, 10}, [](TImageEnProc& p, const TIEFFTMask&) { p.HSVvar(30, -20, 10); }, "HSV"},
        {peHSL, {-45, 20, -10}, [](TImageEnProc& p, const TIEFFTMask&) { p.HSLvar(-45, 20, -10); }, "HSL"},
        {peRGB, {20, -30, 255}, [](TImageEnProc& p, const TIEFFTMask&) { p.IntensityRGBall(20, -30, 255); }, "RGB"},
        {peEqualize, {}, [](TImageEnProc& p, const TIEFFTMask&) { p.HistAutoEqualize(); }, "Equalize"},
        {peRotate, {30}, [](TImageEnProc& p, const TIEFFTMask&) { p.Rotate(30, true, ierBicubic, -1); }, "Rotate"},
        {peFFT, {40}, [](TImageEnProc& p, const TIEFFTMask& m) { p.FFTFilter(m); }, "FFT"},
        {peGamma, {150}, [](TImageEnProc& p, const TIEFFTMask&) { p.GammaCorrect(1.5); }, "Gamma"},
        {peSharpen, {100}, [](TImageEnProc& p, const TIEFFTMask&) { p.AutoSharp(100); }, "Sharpen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ViewHost<> host;
        TImageEnProc* proc = host.view->Proc();
        FillPattern(host.view->IEBitmap(), kWidth, kHeight);
        TIEBitmap original;
        original.Assign(host.view->IEBitmap());
        proc->PreviewsParams = TPreviewsParams{prppDefaultLockPreview};
        TIEFFTMask mask;
        uitest::WhenModal([&](TCustomForm* f) {
            TIEPreviewsForm* form = PreviewsForm(f);
            ASSERT_TRUE(form);
            ASSERT_EQ(form->Pages->PageCount(), 1);
            EXPECT_EQ(form->ActiveEffect(), c.effect);
            EXPECT_TRUE(form->LockPreviewCheck->Checked());
            EXPECT_LT(form->ReducedImage().Width(), kWidth) << "the previews use a reduced copy";
            if (c.effect == peFFT) form->FFTModeGroup->SetItemIndex(1);
            const auto& sliders = form->Sliders(c.effect);
            ASSERT_EQ(sliders.size(), c.values.size());
            for (size_t i = 0; i < sliders.size(); ++i) sliders[i]->SetPosition(c.values[i]);
            mask = form->FFTMask();
            // The locked preview shows the result of the reduced copy at once.
            TIEBitmap expected;
            ApplyToCopy(form->ReducedImage(), expected, [&](TImageEnProc& p) { c.op(p, mask); });
            EXPECT_TRUE(BitmapCompareXEx(form->ResultView->IEBitmap(), &expected));
            form->OkButton->Click();
        });
        EXPECT_TRUE(proc->DoPreviews(TPreviewEffects{c.effect}, Bounds(20, 20, 600, 450)));
        TIEBitmap expected;
        ApplyToCopy(original, expected, [&](TImageEnProc& p) { c.op(p, mask); });
        EXPECT_TRUE(BitmapCompareXEx(host.view->IEBitmap(), &expected));
        ASSERT_EQ(proc->UndoCount(), 1);
        EXPECT_EQ(proc->UndoCaptions(0), AnsiString(c.caption));
        proc->Undo();
        EXPECT_TRUE(BitmapCompareXEx(host.view->IEBitmap(), &original));
    }
}

TEST(Previews, AllPagesOpenAndCancelLeavesTheSourceAlone) {
    ViewHost<> host;
    TImageEnProc* proc = host.view->Proc();
    FillPattern(host.view->IEBitmap(), 9, 7);
    TIEBitmap original;
    original.Assign(host.view->IEBitmap());
    uitest::WhenModal([&](TCustomForm* f) {
        TIEPreviewsForm* form = PreviewsForm(f);
        ASSERT_TRUE(form);
        ASSERT_EQ(form->Pages->PageCount(), 9);
        EXPECT_FALSE(form->LockPreviewCheck->Checked()) << "the pack opens unlocked";
        for (int i = 0; i < 9; ++i) {
            form->Pages->SetActivePageIndex(i);
            for (TTrackBar* t : form->Sliders(form->ActiveEffect())) t->SetPosition(t->Max());
        }
        form->CancelButton->Click();
    });
    EXPECT_FALSE(proc->DoPreviews());
    EXPECT_TRUE(BitmapCompareXEx(host.view->IEBitmap(), &original));
    EXPECT_EQ(proc->UndoCount(), 0);
}

TEST(Previews, AnUnlockedPreviewChangesOnlyOnPreview) {
    ViewHost<> host;
    FillPattern(host.view->IEBitmap(), 33, 9);
    uitest::WhenModal([&](TCustomForm* f) {
        TIEPreviewsForm* form = PreviewsForm(f);
        ASSERT_TRUE(form);
        EXPECT_TRUE(BitmapCompareXEx(form->ResultView->IEBitmap(), &form->ReducedImage()));
        form->Sliders(peRGB)[0]->SetPosition(100);
        EXPECT_TRUE(BitmapCompareXEx(form->ResultView->IEBitmap(), &form->ReducedImage()));
        form->PreviewButton->Click();
        TIEBitmap expected;
        ApplyToCopy(form->ReducedImage(), expected, [](TImageEnProc& p) { p.IntensityRGBall(100, 0, 0); });
        EXPECT_TRUE(BitmapCompareXEx(form->ResultView->IEBitmap(), &expected));
        form->LockPreviewCheck->SetChecked(true);
        form->ResetButton->Click();
        EXPECT_TRUE(BitmapCompareXEx(form->ResultView->IEBitmap(), &form->ReducedImage()));
        form->CancelButton->Click();
    });
    EXPECT_FALSE(host.view->Proc()->DoPreviews(TPreviewEffects{peRGB}));
}

TEST(Previews, OkOnNeutralControlsChangesNothing) {
    ViewHost<> host;
    FillPattern(host.view->IEBitmap(), 7, 9);
    TIEBitmap original;
    original.Assign(host.view->IEBitmap());
    uitest::WhenModal([&](TCustomForm* f) { PreviewsForm(f)->OkButton->Click(); });
    EXPECT_TRUE(host.view->Proc()->DoPreviews(TPreviewEffects{peHSV}));
    EXPECT_TRUE(BitmapCompareXEx(host.view->IEBitmap(), &original));
    EXPECT_EQ(host.view->Proc()->UndoCount(), 0);
}

// Vertical stripes of 5 cycles across the picture.
void Stripes(TIEBitmap* b, int w, int h) {
    b->Allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = uint8_t(std::lround(128 + 80 * std::cos(2 * M_PI * 5 * x / w)));
            b->SetPixels(x, y, TRGB{v, v, v});
        }
}

TEST(Previews, PaintingOnTheSpectrumRemovesThoseFrequencies) {
    ViewHost<> host;
    Stripes(host.view->IEBitmap(), 64, 33);
    uitest::WhenModal([&](TCustomForm* f) {
        TIEPreviewsForm* form = PreviewsForm(f);
        ASSERT_TRUE(form);
        form->LockPreviewCheck->SetChecked(true);
        EXPECT_EQ(form->OriginalLabel->Caption(), AnsiString("Spectrum"));
        const TIEBitmap& reduced = form->ReducedImage();
        ASSERT_EQ(reduced.Width(), 64) << "small enough to be shown as it is";
        // The stripes' frequency, right of the middle of the spectrum.
        TImageEnView* spectrum = form->OriginalView;
        const int x = spectrum->XBmp2Scr(32 + 5), y = spectrum->YBmp2Scr(33 / 2);
        uitest::MouseDown(spectrum, x, y);
        uitest::MouseUp(spectrum, x, y);
        EXPECT_FALSE(form->FFTMask().Keeps(5, 0));
        EXPECT_FALSE(form->FFTMask().Keeps(-5, 0)) << "the mirror goes with it";
        EXPECT_TRUE(form->FFTMask().Keeps(0, 0));
        const TIEBitmap* result = form->ResultView->IEBitmap();
        for (int i = 0; i < 64; ++i) ASSERT_NEAR(result->GetPixels(i, 10).g, 128, 1) << i;
        EXPECT_NE(spectrum->IEBitmap()->GetPixels(32 + 5, 33 / 2).r, spectrum->IEBitmap()->GetPixels(32 + 5, 33 / 2).g)
            << "removed frequencies are tinted";
        form->FFTClearButton->Click();
        EXPECT_TRUE(form->FFTMask().IsIdentity());
        form->CancelButton->Click();
    });
    EXPECT_FALSE(host.view->Proc()->DoPreviews(TPreviewEffects{peFFT}));
}

// Callers' tests answer the dialog through the interface.
class TScriptedPreviews : public IEPreviewsDialog {
public:
    bool Execute(TImageEnProc* proc, TPreviewEffects effects, const TRect& bounds) override {
        seen = effects;
        where = bounds;
        proc->Negative();
        return true;
    }
    TPreviewEffects seen;
    TRect where;
};

TEST(Previews, ADialogPutInPlaceAnswersForTheRealOne) {
    ViewHost<> host;
    TScriptedPreviews scripted;
    IEPreviewsDialog* old = IESetPreviewsDialog(&scripted);
    EXPECT_FALSE(host.view->Proc()->DoPreviews()) << "an empty image opens nothing";
    host.view->IEBitmap()->Allocate(2, 2);
    EXPECT_TRUE(host.view->Proc()->DoPreviews(TPreviewEffects{peHSV, peFFT}, Bounds(1, 2, 300, 200)));
    EXPECT_EQ(scripted.seen, (TPreviewEffects{peHSV, peFFT}));
    EXPECT_EQ(scripted.where, Bounds(1, 2, 300, 200));
    EXPECT_EQ(host.view->IEBitmap()->GetPixels(0, 0), (TRGB{255, 255, 255}));
    EXPECT_EQ(IESetPreviewsDialog(old), &scripted);
}

}  // namespace
