#pragma once
// The effects-preview dialog that TImageEnProc::DoPreviews opens: one page per effect of the
// set (contrast and brightness, HSV, HSL, RGB, equalize, rotate, FFT, gamma, sharpen), the
// original and the result side by side above the pages, "Lock preview", "Preview", "Reset",
// OK and Cancel below them.
//
// The previews work on a reduced copy of the processor's image, made once when the dialog
// opens (it fits the preview boxes, never enlarged); a slider step recomputes the result from
// that copy alone. With "Lock preview" checked the result follows every change of a control;
// unchecked it changes only on "Preview". The FFT page shows the grey-value spectrum of the
// copy in place of the original, with the frequencies its mask removes tinted red: a low-pass
// or high-pass ring of the chosen radius, and areas painted on the spectrum with the left
// button (the right button takes paint away). OK applies the active page's effect to the
// processor's image through the processor, as one undo step captioned as IEProcCaption names
// it when AutoUndo is on; a page whose controls are all at their neutral values changes
// nothing and stores nothing.

#include "platform/imaging/IEFFT.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/Form.h"

#include <vector>

class TButton;
class TCheckBox;
class TLabel;
class TPageControl;
class TRadioGroup;
class TTabSheet;
class TTrackBar;

// What DoPreviews shows; tests of its callers answer through a scripted one.
class IEPreviewsDialog {
public:
    virtual ~IEPreviewsDialog() = default;
    // Shows the dialog for proc's image placed at bounds (screen pixels; empty: centred at a
    // default size). True when the user applied an effect, which the dialog has then done
    // through proc.
    virtual bool Execute(TImageEnProc* proc, TPreviewEffects effects, const TRect& bounds) = 0;
};
// Installs a dialog (not owned); null restores the real one. Returns the previous one.
IEPreviewsDialog* IESetPreviewsDialog(IEPreviewsDialog* dialog);

class TIEPreviewsForm : public TForm {
    PICTAVO_CLASS(TIEPreviewsForm)
public:
    explicit TIEPreviewsForm(TComponent* AOwner);
    ~TIEPreviewsForm() override;

    // Builds the pages of effects (peAll or an empty set: all of them, in the order above)
    // and the reduced copy of proc's image; call after the form has its size.
    void Prepare(TImageEnProc* proc, TPreviewEffects effects, bool lockPreview);
    // Recomputes the result preview from the active page's controls.
    void UpdatePreview();
    // Applies the active page's effect to the processor's image (see above).
    void ApplyToSource();
    // The effect of the active page.
    TPreviewEffect ActiveEffect() const;
    // The reduced copy the previews start from.
    const TIEBitmap& ReducedImage() const { return reduced_; }
    // The FFT page's mask (grid: the reduced copy's size).
    const TIEFFTMask& FFTMask() const { return fftMask_; }

    TImageEnView* OriginalView = nullptr;  // the reduced copy, or the spectrum on the FFT page
    TImageEnView* ResultView = nullptr;
    TLabel* OriginalLabel = nullptr;
    TLabel* ResultLabel = nullptr;
    TPageControl* Pages = nullptr;
    TCheckBox* LockPreviewCheck = nullptr;
    TButton* PreviewButton = nullptr;
    TButton* ResetButton = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;
    TRadioGroup* FFTModeGroup = nullptr;  // "None", "Low pass", "High pass"
    TButton* FFTClearButton = nullptr;

    // The page of an effect, null when the set left it out.
    TTabSheet* Page(TPreviewEffect effect) const;
    // The sliders of an effect's page, top to bottom (FFT: its radius in percent).
    const std::vector<TTrackBar*>& Sliders(TPreviewEffect effect) const;

private:
    struct PageControls;
    void Layout(TObject* Sender);
    void ControlChanged(TObject* Sender);
    void PreviewClick(TObject* Sender);
    void ResetClick(TObject* Sender);
    void FFTClearClick(TObject* Sender);
    void PageChange(TObject* Sender);
    void SpectrumMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SpectrumMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PaintSpectrum(int x, int y);
    void ShowOriginal();
    const PageControls* Active() const;
    // Runs page's effect on proc with the values of its controls.
    void RunEffect(const PageControls& page, TImageEnProc& proc) const;
    bool Neutral(const PageControls& page) const;

    TImageEnProc* source_ = nullptr;
    std::vector<PageControls*> pages_;
    TIEBitmap reduced_, spectrum_;
    TIEFFTMask fftMask_;
    bool paintRemoves_ = true;
    bool preparing_ = false;
};
