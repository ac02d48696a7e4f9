// The scanner toolbar's rotation buttons and one-click corrections, and the image correction
// tool. Ctrl is read from the keyboard at the moment of the click, not from the last event:
// a toolbar click carries no modifiers of its own.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/desktop/Keyboard.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/CheckBox.h"
#include "vector/TImageEnVideoView.h"

namespace {

struct RotationButton {
    double Angle;      // degrees, positive anticlockwise
    double CtrlAngle;  // with Ctrl held
    bool Crop;         // cropped back to the old size; else the canvas grows
};

constexpr RotationButton kRotateLeft90{90, 18, false};
constexpr RotationButton kRotateLeftBig{5, 1, true};
constexpr RotationButton kRotateLeftSmall{0.1, 0.4, true};
constexpr RotationButton kRotateRightSmall{-0.1, -0.4, true};
constexpr RotationButton kRotateRightBig{-5, -1, true};
constexpr RotationButton kRotateRight90{-90, -18, false};

void RotateByButton(TMainForm* form, const RotationButton& button) {
    const bool ctrl = GetAsyncKeyState(desktop::VK_CONTROL) < 0;
    form->RotateImage(ctrl ? button.CtrlAngle : button.Angle, button.Crop);
}

}  // namespace

void TMainForm::TBItemRotateLeft90Click(TObject*) { RotateByButton(this, kRotateLeft90); }
void TMainForm::TBItemRotateLeftBigClick(TObject*) { RotateByButton(this, kRotateLeftBig); }
void TMainForm::TBItemRotateLeftSmallClick(TObject*) { RotateByButton(this, kRotateLeftSmall); }
void TMainForm::TBItemRotateRightSmallClick(TObject*) { RotateByButton(this, kRotateRightSmall); }
void TMainForm::TBItemRotateRightBigClick(TObject*) { RotateByButton(this, kRotateRightBig); }
void TMainForm::TBItemRotateRight90Click(TObject*) { RotateByButton(this, kRotateRight90); }

void TMainForm::TBItemAutoSkewClick(TObject*) { AutoDeskew(); }
void TMainForm::TBItemScanEnhanceSharpenClick(TObject*) { DoAutoSharpen(); }
void TMainForm::TBItemScanHighPassFilterClick(TObject*) { DoHighPassFilter(); }

void TMainForm::TBItemAutoGainOffsetClick(TObject*) {
    ImageEnWin->Proc()->AdjustGainOffset();
    SetDirty(true);
}

void TMainForm::TBItemAutoEnhance1Click(TObject*) {
    ImageEnWin->Proc()->AutoImageEnhance1(60, 20, 25, 2);
    SetDirty(true);
}

void TMainForm::TBItemAutoEnhance2Click(TObject*) {
    ImageEnWin->Proc()->AutoImageEnhance2(3, 2, 1.8, 200, true);
    SetDirty(true);
}

void TMainForm::TBItemAutoWhiteBalanceClick(TObject*) {
    ImageEnWin->Proc()->WhiteBalance_AutoWhite();
    SetDirty(true);
}

void TMainForm::TBItemInvertColorsClick(TObject*) {
    ImageEnWin->Proc()->Negative();
    SetDirty(true);
}

void TMainForm::TBItemDoFineRotationClick(TObject*) {
    ShowFineRotateDialog();
    if (OptionsForm->CheckBoxSelectForeground->Checked() || ImageEnWin->Selected()) QuickBackgroundRemove();
}

void TMainForm::TBItemImageCorrectionToolClick(TObject*) {
    if (RunEffectsPreviews(ImageEnWin->Proc())) SetDirty(true);
}

// Over the editor view, a little smaller than it, so the picture stays in sight around it.
bool TMainForm::RunEffectsPreviews(TImageEnProc* proc) {
    const TPoint origin = ImageEnWin->ClientToScreen(TPoint{0, 0});
    const TRect bounds =
        Rect(origin.x, origin.y, origin.x + ImageEnWin->Width() - 3, origin.y + ImageEnWin->Height() - 3);
    return proc->DoPreviews(
        TPreviewEffects{peContrast, peHSV, peHSL, peRGB, peEqualize, peRotate, peFFT, peGamma, peSharpen}, bounds);
}
