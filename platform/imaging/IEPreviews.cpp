#include "platform/imaging/IEPreviews.h"

#include "platform/core/SysUtils.h"
#include "platform/imaging/IEFormParts.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/imaging/ProcArea.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TrackBar.h"

#include <algorithm>
#include <cmath>

PICTAVO_CLASS_INFO(TIEPreviewsForm, TForm)

// Named (not anonymous): the form's page record refers to these.
namespace iepreviews {

struct SliderSpec {
    const char* caption;
    int min, max, neutral;
};

// The pages in their order, with their sliders and the caption of their undo step.
struct EffectSpec {
    TPreviewEffect effect;
    const char* caption;
    const char* undoCaption;
    int sliderCount;
    SliderSpec sliders[3];
};

const EffectSpec kEffects[] = {
    {peContrast, "Contrast", IEProcCaption::Contrast, 2, {{"Contrast", -100, 100, 0}, {"Brightness", -100, 100, 0}}},
    {peHSV, "HSV", IEProcCaption::HSV, 3,
     {{"Hue", -180, 180, 0}, {"Saturation", -100, 100, 0}, {"Value", -100, 100, 0}}},
    {peHSL, "HSL", IEProcCaption::HSL, 3,
     {{"Hue", -180, 180, 0}, {"Saturation", -100, 100, 0}, {"Lightness", -100, 100, 0}}},
    {peRGB, "RGB", IEProcCaption::RGB, 3, {{"Red", -255, 255, 0}, {"Green", -255, 255, 0}, {"Blue", -255, 255, 0}}},
    {peEqualize, "Equalize", IEProcCaption::Equalize, 0, {}},
    {peRotate, "Rotate", IEProcCaption::Rotate, 1, {{"Angle", -180, 180, 0}}},
    {peFFT, "FFT", IEProcCaption::FFT, 1, {{"Radius (%)", 0, 100, 50}}},
    {peGamma, "Gamma", IEProcCaption::Gamma, 1, {{"Gamma", 10, 300, 100}}},
    {peSharpen, "Sharpen", IEProcCaption::Sharpen, 1, {{"Intensity", 0, 200, 0}}},
};

}  // namespace iepreviews

using iepreviews::EffectSpec;
using iepreviews::kEffects;
using iepreviews::SliderSpec;

namespace {

constexpr int kMargin = 8, kButtonHeight = 25, kPagesHeight = 150, kRowHeight = 30;
constexpr int kMinWidth = 520, kMinHeight = 400;

// The slider's value as its label shows it (gamma in hundredths).
AnsiString ValueText(TPreviewEffect effect, int v) {
    if (effect != peGamma) return IntToStr(v);
    const int frac = v % 100;
    return IntToStr(v / 100) + "." + (frac < 10 ? "0" : "") + IntToStr(frac);
}

class TRealPreviewsDialog : public IEPreviewsDialog {
public:
    bool Execute(TImageEnProc* proc, TPreviewEffects effects, const TRect& bounds) override {
        auto* form = CreateComponent<TIEPreviewsForm>(Application);
        if (IsRectEmpty(bounds)) {
            form->SetPosition(poScreenCenter);
            form->SetBounds(0, 0, 760, 560);
        } else {
            form->SetPosition(poDesigned);
            form->SetBounds(bounds.Left, bounds.Top, std::max(bounds.Width(), kMinWidth),
                            std::max(bounds.Height(), kMinHeight));
        }
        form->Prepare(proc, effects, proc->PreviewsParams.Contains(prppDefaultLockPreview));
        const bool ok = form->ShowModal() == mrOk;
        if (ok) form->ApplyToSource();
        form->Free();
        return ok;
    }
};

TRealPreviewsDialog gRealDialog;
IEPreviewsDialog* gDialog = nullptr;

}  // namespace

IEPreviewsDialog* IESetPreviewsDialog(IEPreviewsDialog* dialog) {
    IEPreviewsDialog* old = gDialog;
    gDialog = dialog;
    return old;
}

bool TImageEnProc::DoPreviews(TPreviewEffects effects, const TRect& bounds) {
    if (IEBitmap()->IsEmpty()) return false;
    return (gDialog ? gDialog : &gRealDialog)->Execute(this, effects, bounds);
}

// ---- the form -------------------------------------------------------------------------------

struct TIEPreviewsForm::PageControls {
    const EffectSpec* spec;
    TTabSheet* sheet;
    std::vector<TTrackBar*> sliders;
    std::vector<TLabel*> values;
};

TIEPreviewsForm::TIEPreviewsForm(TComponent* AOwner) : TForm(AOwner) {
    SetScaled(false);
    SetCaption("Effects Preview");
    SetBorderStyle(bsSizeable);
    SetBorderIcons(TBorderIcons{biSystemMenu});

    auto label = [this](const AnsiString& caption) {
        auto* l = CreateComponent<TLabel>(this);
        l->SetParent(this);
        l->SetCaption(caption);
        return l;
    };
    OriginalLabel = label("Original");
    ResultLabel = label("Result");
    for (TImageEnView** v : {&OriginalView, &ResultView}) {
        *v = new TImageEnView(this);
        (*v)->SetParent(this);
        (*v)->SetScrollBars(ssNone);
        (*v)->Proc()->AutoUndo = false;
    }
    OriginalView->OnMouseDown = TMouseEvent(this, &TIEPreviewsForm::SpectrumMouseDown);
    OriginalView->OnMouseMove = TMouseMoveEvent(this, &TIEPreviewsForm::SpectrumMouseMove);

    Pages = CreateComponent<TPageControl>(this);
    Pages->SetParent(this);
    Pages->OnChange = TNotifyEvent(this, &TIEPreviewsForm::PageChange);

    LockPreviewCheck = IEAddLockPreviewCheck(this, TNotifyEvent(this, &TIEPreviewsForm::ControlChanged));
    PreviewButton = IEAddButton(this, "Preview", mrNone, TNotifyEvent(this, &TIEPreviewsForm::PreviewClick));
    ResetButton = IEAddButton(this, "Reset", mrNone, TNotifyEvent(this, &TIEPreviewsForm::ResetClick));
    IEAddOkCancel(this, OkButton, CancelButton);
    OnResize = TNotifyEvent(this, &TIEPreviewsForm::Layout);
}

TIEPreviewsForm::~TIEPreviewsForm() {
    for (PageControls* p : pages_) delete p;
}

void TIEPreviewsForm::Prepare(TImageEnProc* proc, TPreviewEffects effects, bool lockPreview) {
    preparing_ = true;
    source_ = proc;
    const bool all = effects.Contains(peAll) || effects == TPreviewEffects{};
    for (const EffectSpec& spec : kEffects) {
        if (!all && !effects.Contains(spec.effect)) continue;
        auto* p = new PageControls{&spec, CreateComponent<TTabSheet>(this), {}, {}};
        pages_.push_back(p);
        p->sheet->SetPageControl(Pages);
        p->sheet->SetCaption(spec.caption);
        int y = kMargin;
        if (spec.effect == peFFT) {
            FFTModeGroup = CreateComponent<TRadioGroup>(this);
            FFTModeGroup->SetParent(p->sheet);
            FFTModeGroup->SetCaption("Frequencies kept");
            for (const char* item : {"All", "Low pass (inside the ring)", "High pass (outside the ring)"})
                FFTModeGroup->Items()->Add(item);
            FFTModeGroup->SetItemIndex(0);
            FFTModeGroup->SetBounds(kMargin, 4, 220, 96);
            FFTModeGroup->OnClick = TNotifyEvent(this, &TIEPreviewsForm::ControlChanged);
            FFTClearButton = CreateComponent<TButton>(this);
            FFTClearButton->SetParent(p->sheet);
            FFTClearButton->SetCaption("Clear painted areas");
            FFTClearButton->SetBounds(240, kMargin + kRowHeight + 4, 150, kButtonHeight);
            FFTClearButton->OnClick = TNotifyEvent(this, &TIEPreviewsForm::FFTClearClick);
            auto* hint = CreateComponent<TLabel>(this);
            hint->SetParent(p->sheet);
            hint->SetCaption("Paint on the spectrum to remove frequencies; the right button takes paint away.");
            hint->SetLeft(240), hint->SetTop(kMargin + 2 * kRowHeight + 8);
        }
        for (int i = 0; i < spec.sliderCount; ++i, y += kRowHeight) {
            const SliderSpec& s = spec.sliders[i];
            const int x = spec.effect == peFFT ? 240 : kMargin;
            auto* caption = CreateComponent<TLabel>(this);
            caption->SetParent(p->sheet);
            caption->SetCaption(s.caption);
            caption->SetLeft(x), caption->SetTop(y + 6);
            auto* track = CreateComponent<TTrackBar>(this);
            track->SetParent(p->sheet);
            track->SetTickStyle(tsNone);
            track->SetMin(s.min), track->SetMax(s.max), track->SetPosition(s.neutral);
            track->SetBounds(x + 80, y, 200, kRowHeight - 4);
            track->OnChange = TNotifyEvent(this, &TIEPreviewsForm::ControlChanged);
            auto* value = CreateComponent<TLabel>(this);
            value->SetParent(p->sheet);
            value->SetCaption(ValueText(spec.effect, s.neutral));
            value->SetTop(y + 6);
            p->sliders.push_back(track);
            p->values.push_back(value);
        }
        if (spec.effect == peEqualize) {
            auto* l = CreateComponent<TLabel>(this);
            l->SetParent(p->sheet);
            l->SetCaption("Spreads the brightness values evenly; hue and saturation stay.");
            l->SetLeft(kMargin), l->SetTop(kMargin + 6);
        }
    }
    if (!pages_.empty()) Pages->SetActivePage(pages_.front()->sheet);
    LockPreviewCheck->SetChecked(lockPreview);
    Layout(this);

    // The reduced copy fits the preview boxes.
    const TIEBitmap* src = proc->IEBitmap();
    const int bw = std::max(ResultView->ClientWidth(), 1), bh = std::max(ResultView->ClientHeight(), 1);
    const double scale = std::min({1.0, double(bw) / std::max(src->Width(), 1), double(bh) / std::max(src->Height(), 1)});
    reduced_.Assign(src);
    if (scale < 1)
        IEResampleBitmap(reduced_, std::max(1, int(src->Width() * scale)), std::max(1, int(src->Height() * scale)),
                         rfTriangle);
    fftMask_ = TIEFFTMask{};
    fftMask_.GridWidth = std::max(reduced_.Width(), 1), fftMask_.GridHeight = std::max(reduced_.Height(), 1);
    if (Page(peFFT)) IEFFTSpectrum(reduced_, spectrum_);
    preparing_ = false;
    ShowOriginal();
    UpdatePreview();
}

void TIEPreviewsForm::Layout(TObject*) {
    const int w = ClientWidth(), h = ClientHeight();
    const int barTop = h - kMargin - kButtonHeight, pagesTop = barTop - kMargin - kPagesHeight;
    LockPreviewCheck->SetBounds(kMargin, barTop, 120, kButtonHeight);
    PreviewButton->SetBounds(kMargin + 128, barTop, 80, kButtonHeight);
    ResetButton->SetBounds(kMargin + 216, barTop, 80, kButtonHeight);
    CancelButton->SetBounds(w - kMargin - 80, barTop, 80, kButtonHeight);
    OkButton->SetBounds(w - 2 * kMargin - 160, barTop, 80, kButtonHeight);
    Pages->SetBounds(kMargin, pagesTop, w - 2 * kMargin, kPagesHeight);
    const int half = (w - 3 * kMargin) / 2, viewTop = kMargin + 18;
    OriginalLabel->SetLeft(kMargin), OriginalLabel->SetTop(kMargin);
    ResultLabel->SetLeft(2 * kMargin + half), ResultLabel->SetTop(kMargin);
    OriginalView->SetBounds(kMargin, viewTop, half, std::max(pagesTop - kMargin - viewTop, 1));
    ResultView->SetBounds(2 * kMargin + half, viewTop, half, std::max(pagesTop - kMargin - viewTop, 1));
    for (PageControls* p : pages_)
        for (size_t i = 0; i < p->sliders.size(); ++i) {
            TTrackBar* t = p->sliders[i];
            t->SetWidth(std::max(Pages->Width() - t->Left() - 70, 100));
            p->values[i]->SetLeft(t->Left() + t->Width() + 6);
        }
    for (TImageEnView* v : {OriginalView, ResultView})
        if (!v->IsEmpty()) v->Fit();
}

TTabSheet* TIEPreviewsForm::Page(TPreviewEffect effect) const {
    for (const PageControls* p : pages_)
        if (p->spec->effect == effect) return p->sheet;
    return nullptr;
}

const std::vector<TTrackBar*>& TIEPreviewsForm::Sliders(TPreviewEffect effect) const {
    static const std::vector<TTrackBar*> none;
    for (const PageControls* p : pages_)
        if (p->spec->effect == effect) return p->sliders;
    return none;
}

const TIEPreviewsForm::PageControls* TIEPreviewsForm::Active() const {
    for (const PageControls* p : pages_)
        if (p->sheet == Pages->ActivePage()) return p;
    return nullptr;
}

TPreviewEffect TIEPreviewsForm::ActiveEffect() const {
    const PageControls* p = Active();
    return p ? p->spec->effect : peAll;
}

bool TIEPreviewsForm::Neutral(const PageControls& page) const {
    if (page.spec->effect == peEqualize) return false;
    if (page.spec->effect == peFFT) return fftMask_.IsIdentity();
    for (size_t i = 0; i < page.sliders.size(); ++i)
        if (page.sliders[i]->Position() != page.spec->sliders[i].neutral) return false;
    return true;
}

void TIEPreviewsForm::RunEffect(const PageControls& page, TImageEnProc& proc) const {
    std::vector<int> v;
    for (TTrackBar* t : page.sliders) v.push_back(t->Position());
    switch (page.spec->effect) {
        case peContrast:
            if (v[0]) proc.Contrast(v[0]);
            if (v[1]) proc.HSVvar(0, 0, v[1]);
            break;
        case peHSV: proc.HSVvar(v[0], v[1], v[2]); break;
        case peHSL: proc.HSLvar(v[0], v[1], v[2]); break;
        case peRGB: proc.IntensityRGBall(v[0], v[1], v[2]); break;
        case peEqualize: proc.HistAutoEqualize(); break;
        case peRotate: proc.Rotate(v[0], true, ierBicubic, -1); break;
        case peFFT: proc.FFTFilter(fftMask_); break;
        case peGamma: proc.GammaCorrect(v[0] / 100.0); break;
        case peSharpen: proc.AutoSharp(v[0]); break;
        case peAll: break;
    }
}

void TIEPreviewsForm::UpdatePreview() {
    if (!source_ || preparing_) return;
    ResultView->IEBitmap()->Assign(&reduced_);
    if (const PageControls* p = Active(); p && !Neutral(*p)) RunEffect(*p, *ResultView->Proc());
    ResultView->Fit();
    ResultView->ImageChange();
}

void TIEPreviewsForm::ApplyToSource() {
    const PageControls* p = Active();
    if (!source_ || !p || Neutral(*p) || source_->IEBitmap()->IsEmpty()) return;
    if (source_->AutoUndo) source_->SaveUndoCaptioned(p->spec->undoCaption, ieuImage);
    const bool autoUndo = source_->AutoUndo;
    source_->AutoUndo = false;
    RunEffect(*p, *source_);
    source_->AutoUndo = autoUndo;
}

// The reduced copy, or on the FFT page its spectrum with the removed frequencies tinted red.
void TIEPreviewsForm::ShowOriginal() {
    TIEBitmap* shown = OriginalView->IEBitmap();
    const bool fft = ActiveEffect() == peFFT && !spectrum_.IsEmpty();
    OriginalLabel->SetCaption(fft ? "Spectrum" : "Original");
    if (!fft) {
        shown->Assign(&reduced_);
    } else {
        const int w = spectrum_.Width(), h = spectrum_.Height();
        shown->Allocate(w, h);
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = spectrum_.Scanline(y);
            uint8_t* d = shown->Scanline(y);
            for (int x = 0; x < w; ++x, d += 3) {
                const uint8_t g = s[x];
                if (fftMask_.Keeps(x - w / 2, y - h / 2)) d[0] = d[1] = d[2] = g;
                else d[0] = d[1] = uint8_t(g / 3), d[2] = uint8_t(128 + g / 2);
            }
        }
    }
    OriginalView->Fit();
    OriginalView->ImageChange();
}

void TIEPreviewsForm::ControlChanged(TObject*) {
    if (preparing_) return;
    for (PageControls* p : pages_)
        for (size_t i = 0; i < p->sliders.size(); ++i)
            p->values[i]->SetCaption(ValueText(p->spec->effect, p->sliders[i]->Position()));
    if (const auto& fft = Sliders(peFFT); !fft.empty()) {
        fftMask_.Radius = fft[0]->Position() / 100.0;
        const int mode = FFTModeGroup->ItemIndex();
        fftMask_.Mode = mode == 1 ? ieffLowPass : (mode == 2 ? ieffHighPass : ieffNone);
    }
    if (ActiveEffect() == peFFT) ShowOriginal();
    if (LockPreviewCheck->Checked()) UpdatePreview();
}

void TIEPreviewsForm::PageChange(TObject*) {
    ShowOriginal();
    if (LockPreviewCheck->Checked()) UpdatePreview();
}

void TIEPreviewsForm::PreviewClick(TObject*) { UpdatePreview(); }

void TIEPreviewsForm::ResetClick(TObject*) {
    const PageControls* p = Active();
    if (!p) return;
    preparing_ = true;
    for (size_t i = 0; i < p->sliders.size(); ++i) p->sliders[i]->SetPosition(p->spec->sliders[i].neutral);
    if (p->spec->effect == peFFT) {
        FFTModeGroup->SetItemIndex(0);
        fftMask_.Painted.clear();
    }
    preparing_ = false;
    ControlChanged(this);
}

void TIEPreviewsForm::FFTClearClick(TObject*) {
    fftMask_.Painted.clear();
    ControlChanged(this);
}

void TIEPreviewsForm::PaintSpectrum(int x, int y) {
    if (ActiveEffect() != peFFT || spectrum_.IsEmpty()) return;
    const int cx = OriginalView->XScr2Bmp(x), cy = OriginalView->YScr2Bmp(y);
    fftMask_.Paint(cx, cy, std::max(1, fftMask_.GridWidth / 60), paintRemoves_);
    ControlChanged(this);
}

void TIEPreviewsForm::SpectrumMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft && Button != mbRight) return;
    paintRemoves_ = Button == mbLeft;
    PaintSpectrum(X, Y);
}

void TIEPreviewsForm::SpectrumMouseMove(TObject*, TShiftState Shift, int X, int Y) {
    if (Shift.Contains(ssLeft) || Shift.Contains(ssRight)) PaintSpectrum(X, Y);
}
