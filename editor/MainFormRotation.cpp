// Whole-image commands (rotation, automatic deskew, sharpening, the high-pass filter, the
// fine rotation dialog) and two commands on the selected region: patching it with its own
// background and making it transparent. A rotation takes the paint layer and the objects
// along, and with either of them it is one undo step that holds them, so undo puts all back.
#include "app/MainForm.h"

#include "app/AutoUndoOff.h"
#include "app/CommandUndoStep.h"
#include "app/OptionsForm.h"
#include "editor/FormFineRotate.h"
#include "editor/ImageSizeLimits.h"
#include "editor/ScreenCursorScope.h"
#include "platform/desktop/Keyboard.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEMask.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/CheckBox.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <cmath>
#include <optional>

void TMainForm::RotateImage(double angle, bool crop) {
    if (!RotateEditorImage(angle, crop, false)) return;
    SetDirty(true);
    if (crop) DeselectAll();
}

bool TMainForm::RotateEditorImage(double angle, bool crop, bool bicubic) {
    TImageEnVect* v = ImageEnWin;
    TImageEnProc* proc = v->Proc();
    const TIERotateQuality quality = bicubic ? ierBicubic : ierBilinear;
    v->SetLayersCurrent(0);
    const int width = v->ImageWidth(), height = v->ImageHeight();
    const bool paint = PaintLayerIndex > 0 && PaintLayerIndex < v->LayersCount();
    const bool turns = !v->IsEmpty() && std::isfinite(angle) && std::fmod(angle, 360.0) != 0;
    // The turned picture's bounding box, which a crop cuts back only afterwards.
    if (turns && std::fmod(angle, 90.0) != 0) {
        const double a = angle * M_PI / 180, c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
        const auto turnedWidth = int64_t(std::ceil(width * c + height * s - 1e-6));
        const auto turnedHeight = int64_t(std::ceil(width * s + height * c - 1e-6));
        if (!StepSizeAllowed("The picture was not rotated", turnedWidth, turnedHeight)) return false;
    }
    const bool ownStep = turns && proc->AutoUndo && (paint || v->ObjectsCount() > 0);
    if (ownStep) proc->SaveUndoCaptioned(IEProcCaption::Rotate, ieuObjectsAndLayers);
    {
        std::optional<AutoUndoOff> once;
        if (ownStep) once.emplace(proc);
        if (crop) proc->RotateAndCrop(angle, true, quality);
        else proc->Rotate(angle, true, quality, -1);
        if (turns && paint) {
            // Nearest pixels: the strokes keep their hard edges, which a flood fill relies on.
            v->SetLayersCurrent(PaintLayerIndex);
            if (crop) proc->RotateAndCrop(angle, false, ierFast);
            else proc->Rotate(angle, false, ierFast, -1);
            v->SetLayersCurrent(0);
        }
    }
    if (turns) RotateObjectsWithImage(angle, width, height, v->ImageWidth(), v->ImageHeight());
    return turns;
}

// The standard detection searches 90 degrees around 0 on a copy 600 pixels wide; with Ctrl
// the fine one searches 30 degrees (+-15) on the whole image. The hourglass goes however
// detection or rotation end.
void TMainForm::AutoDeskew() {
    const bool ctrl = GetAsyncKeyState(desktop::VK_CONTROL) < 0;
    TImageEnProc* proc = ImageEnWin->Proc();
    {
        ScreenCursorScope busy(crHourGlass);
        const double angle = ctrl ? proc->SkewDetectionFine(0.0, 0.1, 30, true) : proc->SkewDetection(600, 90, 0.1, true);
        if (RotateEditorImage(angle, false, true)) SetDirty(true);
    }
    ImageEnWin->Update();
    if (OptionsForm->CheckBoxSelectForeground->Checked() || ImageEnWin->Selected()) QuickBackgroundRemove();
}

void TMainForm::DoAutoSharpen() {
    ImageEnWin->Proc()->AutoSharp(68, 0.035);
    SetDirty(true);
}

void TMainForm::DoHighPassFilter() {
    ImageEnWin->Proc()->ApplyFilterPreset(5);
    SetDirty(true);
}

void TMainForm::ShowFineRotateDialog() { FormFineRotate->Execute(); }

// A region taller than wide repeats its top row downwards; any other repeats each row's left
// pixel to the right. The whole bounding rectangle is patched, whatever the selection's shape.
void TMainForm::RemoveDetailsInSelection() {
    LeaveObjectMode();
    TImageEnVideoView* v = ImageEnWin;
    // One step, the merge of the transparency before it included; without a selection the
    // merge is a step of its own.
    std::optional<CommandUndoStep> step;
    if (v->Selected()) step.emplace(v->Proc(), "Applying effect: Remove details", ieuImage);
    MergeTransparencyIfAsked();
    if (WarnIfNoSelection()) return;
    v->SaveSelection();
    const int left = v->SelX1(), top = v->SelY1(), right = v->SelX2(), bottom = v->SelY2();
    TIEBitmap* b = v->IEBitmap();
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            b->SetPixels(x, y, right - left < bottom - top ? b->GetPixels(x, top) : b->GetPixels(left, y));
    v->Update();
    UpdateSelectionInfo(true);
    v->RestoreSelection();
    SetDirty(true);
}

// The erased pixels are marked as a change, so they are not lost without the save question.
void TMainForm::EraseSelectionRegion() {
    if (WarnIfNoSelection()) return;
    LeaveObjectMode();
    TImageEnVideoView* v = ImageEnWin;
    v->Proc()->SaveUndoCaptioned("Deleting selection region", ieuImage);
    TIEBitmap* alpha = v->IEBitmap()->AlphaChannel();
    const TIEMask* mask = v->SelectionMask();
    const int width = std::min(alpha->Width(), mask->Width()), height = std::min(alpha->Height(), mask->Height());
    for (int y = 0; y < height; ++y) {
        const uint8_t* m = mask->Scanline(y);
        uint8_t* a = alpha->Scanline(y);
        for (int x = 0; x < width; ++x)
            if (m[x]) a[x] = 0;
    }
    alpha->Full = false;
    v->Update();
    SetDirty(true);
}
