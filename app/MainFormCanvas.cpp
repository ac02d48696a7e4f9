// Canvas and resampling services of the editor and of the scratch views, and the quick
// canvas expansion. The paint layer keeps the image's size: a canvas change of the editor
// lays it anew with the same alignment.
#include "app/MainForm.h"

#include "app/AutoUndoOff.h"
#include "editor/ImageSizeLimits.h"
#include "editor/ResizeForm.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/CheckBox.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <optional>

namespace {

// Where content of oldSize lands in newSize: centred offsets truncate toward zero.
int AlignedOffset(int oldSize, int newSize, int alignment) {
    const int spare = newSize - oldSize;
    return alignment == 1 ? spare / 2 : alignment == 2 ? spare : 0;
}

}  // namespace

// A third of each side is added around the image, half on either side. The command is one
// undo step: with a paint layer or objects the step holds them too, so one undo puts image,
// paint layer and objects back together.
void TMainForm::TBItemQuickExpandCanvasClick(TObject*) {
    if (ImageEnWin->IsEmpty()) return;
    const int64_t grownWidth = ImageEnWin->ImageWidth() + 2 * (ImageEnWin->ImageWidth() / 3);
    const int64_t grownHeight = ImageEnWin->ImageHeight() + 2 * (ImageEnWin->ImageHeight() / 3);
    if (!StepSizeAllowed("The canvas was not expanded", grownWidth, grownHeight)) return;
    TImageEnProc* proc = ImageEnWin->Proc();
    ImageEnWin->SetLayersCurrent(0);
    const bool paintLayer = PaintLayerIndex >= 0 && PaintLayerIndex < ImageEnWin->LayersCount();
    proc->SaveUndoCaptioned("Expanding canvas",
                            paintLayer || ImageEnWin->ObjectsCount() > 0 ? ieuObjectsAndLayers : ieuImage);
    const int width = ImageEnWin->ImageWidth(), height = ImageEnWin->ImageHeight();
    const int a = width / 3, b = height / 3;
    // The step above is the command's one step, for the paint layer too.
    const bool autoUndo = proc->AutoUndo;
    proc->AutoUndo = false;
    ResizeCanvasOfView(ImageEnWin, width + 2 * a, height + 2 * b, iehCenter, ievCenter,
                       ResizeForm->ColorPickCombo_ResizeColor->ActiveColor(),
                       ResizeForm->CheckBoxUseTransparentBackground->Checked());
    proc->AutoUndo = autoUndo;
    OffsetObjectsForCanvasChange(-a, -b, 0, 0, true);
    SetDirty(true);
}

bool TMainForm::ResampleImageOfView(TImageEnView* view, int width, int height) {
    if (!view || view->IsEmpty() || width < 1 || height < 1 || int64_t(width) * height > IEMaxImagePixels())
        return false;
    TImageEnProc* proc = view->Proc();
    bool objectStep = false;
    TResampleFilter filter = rfFastLinear;
    if (view == ImageEnWin) {
        if (ImageEnWin->ObjectsCount() > 0) {
            proc->SaveUndoCaptioned("Resizing objects", ieuObject);
            objectStep = true;
        }
        filter = ResampleFilterFromIndex(ResizeForm->acLabeledComboBoxFilter->ItemIndex());
    }
    if (proc->Resample(width, height, filter)) return true;
    // Memory ran out after the steps were stored: the image is as it was, so are they.
    if (proc->AutoUndo) proc->ClearUndo();
    if (objectStep) proc->ClearUndo();
    return false;
}

void TMainForm::ResizeCanvasOfView(TImageEnView* view, int width, int height, TIEHAlign hAlign, TIEVAlign vAlign,
                                   TColor colour, bool transparent) {
    view->SetBackground(colour);
    const int fillAlpha = transparent ? 0 : 255;
    if (view != ImageEnWin) {
        view->Proc()->ImageResize(width, height, hAlign, vAlign, fillAlpha);
        return;
    }
    ImageEnWin->SetLayersCurrent(0);
    TImageEnProc* proc = ImageEnWin->Proc();
    // With a paint layer the automatic step holds it too: one step per canvas change.
    const bool ownStep = proc->AutoUndo && PaintLayerIndex >= 0 && PaintLayerIndex < ImageEnWin->LayersCount();
    std::optional<AutoUndoOff> once;
    if (ownStep) {
        proc->SaveUndoCaptioned(IEProcCaption::ResizeCanvas, ieuLayer);
        once.emplace(proc);
    }
    proc->ImageResize(width, height, hAlign, vAlign, fillAlpha);
    ImageEnWin->SetBackground(GetViewBackgroundColor());
    ResizePaintLayer(width, height, hAlign, vAlign, false);
}

void TMainForm::ResizePaintLayer(int width, int height, TIEHAlign hAlign, TIEVAlign vAlign, bool fit) {
    if (PaintLayerIndex < 0 || PaintLayerIndex >= ImageEnWin->LayersCount()) return;
    ImageEnWin->SetLayersCurrent(PaintLayerIndex);
    // Within a command that stored its own step (automatic undo suspended) that step holds it.
    if (ImageEnWin->Proc()->AutoUndo) ImageEnWin->Proc()->SaveUndoCaptioned("Resizing Paint Layer", ieuLayer);
    RelayPaintLayerBitmap(width, height, hAlign, vAlign);
    const TIEBitmap* paint = ImageEnWin->Layers(PaintLayerIndex)->Bitmap();
    if (fit && (paint->Width() != ImageEnWin->ImageWidth() || paint->Height() != ImageEnWin->ImageHeight()))
        RelayPaintLayerBitmap(ImageEnWin->ImageWidth(), ImageEnWin->ImageHeight(), iehLeft, ievTop);
    ImageEnWin->SetLayersCurrent(0);
}

void TMainForm::RelayPaintLayerBitmap(int width, int height, TIEHAlign hAlign, TIEVAlign vAlign) {
    if (PaintLayerIndex < 0 || PaintLayerIndex >= ImageEnWin->LayersCount()) return;
    TIELayer* layer = ImageEnWin->Layers(PaintLayerIndex);
    TIEBitmap* paint = layer->Bitmap();
    TIEBitmap relaid;
    if (!relaid.Allocate(width, height)) return;
    relaid.Fill(0);
    relaid.AlphaChannel()->Fill(0);
    if (!paint->IsEmpty())
        paint->CopyRectTo(&relaid, 0, 0, AlignedOffset(paint->Width(), width, hAlign),
                          AlignedOffset(paint->Height(), height, vAlign), paint->Width(), paint->Height(), true);
    relaid.AlphaChannel()->SyncFull();
    paint->Assign(&relaid);
    // Shown at its bitmap's size again.
    layer->SetWidth(-1);
    layer->SetHeight(-1);
    ImageEnWin->Update();
}
