// Crop to the selection, AutoCrop of the scanner toolbar, and the background selection with
// its spin item. Commands that cut the canvas store their undo step first and then tell the
// canvas follower how the canvas moved, so that the step keeps that change and undo moves
// the objects and the active region back by exactly as much.
#include "app/MainForm.h"

#include "app/AutoUndoOff.h"
#include "app/OptionsForm.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/IEMask.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TBXSpinEditItem.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>

namespace {

// The spin item's start value; an edit that begins there has nothing to redo.
constexpr double kQuickBackgroundRemoveStart = 20;

// The selection's shape inside its bounding rectangle, as a mask of the rectangle's size.
TIEMask ShapeInBoundingBox(TImageEnView* view) {
    const TIEMask* mask = view->SelectionMask();
    const int x1 = view->SelX1(), y1 = view->SelY1();
    TIEMask shape;
    shape.AllocateBits(view->SelX2() - x1 + 1, view->SelY2() - y1 + 1, mask->BitsPerPixel());
    for (int y = 0; y < shape.Height(); ++y)
        for (int x = 0; x < shape.Width(); ++x) shape.Scanline(y)[x] = uint8_t(mask->GetPixel(x1 + x, y1 + y));
    shape.SyncRect();
    return shape;
}

bool NormalSelectionModeMarked(TMainForm* form) {
    auto* item = dynamic_cast<TTBCustomItem*>(form->FindComponent("TBXItemSelectNormal"));
    return item && item->Checked();
}

}  // namespace

void TMainForm::CroptoSelectionItemClick(TObject*) {
    if (WarnIfNoSelection()) return;
    if (IsObjectMode())
        SetStatusText("WARNING: Cannot crop in Object Selection mode (click Object Mode button first).", 0);
    // Nothing became selected around the objects: there is nothing to crop to.
    if (!ImageEnWin->Selected()) return;

    const int left = ImageEnWin->SelX1(), top = ImageEnWin->SelY1();
    const bool rectangle = NormalSelectionModeMarked(this);
    // The layer's crop drops the selection; a shaped one is carried over to be inverted.
    const TIEMask shape = ShapeInBoundingBox(ImageEnWin);

    TImageEnProc* proc = ImageEnWin->Proc();
    const bool paintLayer = PaintLayerIndex >= 0 && PaintLayerIndex < ImageEnWin->LayersCount();
    proc->SaveUndoCaptioned(IEProcCaption::Crop, paintLayer ? ieuLayer : ieuImage);
    OffsetObjectsForCanvasChange(left, top, 0, 0, false);
    {
        AutoUndoOff once(proc);
        CropImageToSelection();
    }

    SetDirty(true);
    if (!FileSizeText.IsEmpty() && FileSizeText[1] != '~') FileSizeText = "~" + FileSizeText;
    FitPaintLayerToImage(true);
    UpdateImageSizeStatus(true);

    DeselectAll();
    if (!rectangle) {
        ImageEnWin->SetSelection({}, &shape);
        ImageEnWin->InvertSelection();
        UpdateSelectionInfo(false);
    }
    RefreshCloseupView();
}

void TMainForm::CropImageToSelection() {
    if (!ImageEnWin->Selected()) return;
    const int x1 = ImageEnWin->SelX1(), y1 = ImageEnWin->SelY1();
    const int x2 = ImageEnWin->SelX2(), y2 = ImageEnWin->SelY2();
    TImageEnProc* proc = ImageEnWin->Proc();
    const bool paintLayer = PaintLayerIndex >= 0 && PaintLayerIndex < ImageEnWin->LayersCount();
    // The paint layer is cut the same way below; synchronised, it would be scaled instead.
    const bool sync = ImageEnWin->LayersSync;
    if (paintLayer) {
        ImageEnWin->LayersSync = false;
        ImageEnWin->SetLayersCurrent(0);
    }
    proc->CropSel();
    if (paintLayer) {
        ImageEnWin->SetLayersCurrent(PaintLayerIndex);
        const TIESelectionBase base = ImageEnWin->SelectionBase();
        ImageEnWin->SetSelectionBase(iesbBitmap);
        ImageEnWin->Select(x1, y1, x2 + 1, y2 + 1, iespReplace);
        ImageEnWin->SetSelectionBase(base);
        proc->CropSel();
        TIELayer* layer = ImageEnWin->Layers(PaintLayerIndex);
        layer->SetWidth(ImageEnWin->ImageWidth());
        layer->SetHeight(ImageEnWin->ImageHeight());
        ImageEnWin->LayersFixSizes(PaintLayerIndex);
        ImageEnWin->SetLayersCurrent(0);
        ImageEnWin->LayersSync = sync;
    }
    ImageEnWin->Update();
}

void TMainForm::TBItemAutoCropClick(TObject*) {
    if (ImageEnWin->Selected()) {
        CroptoSelectionItemClick(nullptr);
        return;
    }
    TOptionsForm* o = OptionsForm;
    const int width = ImageEnWin->ImageWidth(), height = ImageEnWin->ImageHeight();
    const TRect content = ImageEnWin->Proc()->AutoCrop(o->acNumberEditScanBedColorTolerance->Value(),
                                                       o->ColorPickComboScanBed->ActiveColor(), true);
    // The processor stored its step only when it cut something.
    if (ImageEnWin->ImageWidth() != width || ImageEnWin->ImageHeight() != height)
        OffsetObjectsForCanvasChange(content.Left, content.Top, 0, 0, true);
    SetDirty(true);
    acSplitterPanel_Bottom->SetHeight(acSplitterPanel_Bottom->Height() + 1);
    ApplicationProcessMessages();
    acSplitterPanel_Bottom->SetHeight(acSplitterPanel_Bottom->Height() - 1);
    DeselectAll();
    ImageEnWin->Update();
}

void TMainForm::SelectAutoCropRect(int tolerance, TColor colour) {
    const TRect content = ImageEnWin->Proc()->AutoCrop(tolerance, colour, false);
    ActiveRegion[0] = content.Left;
    ActiveRegion[1] = content.Top;
    ActiveRegion[2] = content.Right;
    ActiveRegion[3] = content.Bottom;
    NormalizeActiveRegion(false);
}

void TMainForm::QuickBackgroundRemove() {
    SelectAutoCropRect(int(TBXSpinEditItemQuickBackgroundRemove->Value()),
                       OptionsForm->ColorPickComboScanBed->ActiveColor());
    LeaveObjectMode();
    ResetSelection(true, false);
}

void TMainForm::SetupQuickBackgroundRemoveItem() {
    TTBXSpinEditItem* item = TBXSpinEditItemQuickBackgroundRemove;
    item->SetHint("Background removal threshold");
    item->SetMinValue(20);
    item->SetMaxValue(220);
    item->SetIncrement(2);
    item->SetDecimal(0);
    item->SetEditWidth(60);
    item->SetMaxLength(3);
    item->SetValue(kQuickBackgroundRemoveStart);
    item->OnValueChange = TTBXSpinValueChangeEvent(this, &TMainForm::TBXSpinEditItemQuickBackgroundRemoveValueChange);
    item->OnBeginEdit = TNotifyEvent(this, &TMainForm::TBXSpinEditItemQuickBackgroundRemoveBeginEdit);
}

void TMainForm::TBXSpinEditItemQuickBackgroundRemoveValueChange(TObject*, double AValue) {
    OptionsForm->acNumberEditScanBedColorTolerance->SetValue(int(AValue));
    QuickBackgroundRemove();
}

void TMainForm::TBXSpinEditItemQuickBackgroundRemoveBeginEdit(TObject*) {
    if (TBXSpinEditItemQuickBackgroundRemove->Value() != kQuickBackgroundRemoveStart) QuickBackgroundRemove();
}
