// Commands on the selected objects as a whole: delete, drawing order, a highlight or polygons
// around the region selection, flip, rotate, recolour and resize of clip-art, keyboard nudges,
// growing the canvas around every object, and pasting objects. Rectangles are the object
// layer's own: a line drawn right to left has right < left, so edges are told apart by which
// is the smaller, not by their names.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "editor/ResizeForm.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBXItem.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

bool NormalSelectionModeChecked(TMainForm* f) {
    auto* normal = dynamic_cast<TTBCustomItem*>(f->FindComponent("TBXItemSelectNormal"));
    return normal && normal->Checked();
}

// The editor ends in the select tool with the given object selected.
void SelectInSelectTool(TMainForm* f, int hobj) {
    TImageEnVect* v = f->ImageEnWin;
    v->UnSelAllObjects();
    v->AddSelObject(hobj);
    f->TBItem_CursorObject->SetChecked(true);
    f->TBItem_CursorObjectClick(f->TBItem_CursorObject);
}

// The first selected object when it is a bitmap object other than the frame; else -1.
int SelectedClipart(TMainForm* f) {
    TImageEnVect* v = f->ImageEnWin;
    if (v->SelObjectsCount() == 0) return -1;
    const int hobj = v->GetSelObjects(0);
    if (v->GetObjKind(hobj) != iekBITMAP || hobj == f->BackgroundObjectIndex) return -1;
    return hobj;
}

// The object's picture and alpha into the scratch view, where flips and colour effects work.
void CopyOutToScratch(TMainForm* f, int hobj) {
    TImageEnVect* v = f->ImageEnWin;
    TIEBitmap* scratch = f->ivec->IEBitmap();
    scratch->Assign(v->GetObjBitmap(hobj));
    if (const TIEBitmap* alpha = v->GetObjBitmapAlpha(hobj)) scratch->AlphaChannel()->Assign(alpha);
}

void CopyBackFromScratch(TMainForm* f, int hobj) {
    TImageEnVect* v = f->ImageEnWin;
    TIEBitmap* scratch = f->ivec->IEBitmap();
    v->SetObjBitmap(hobj, scratch);
    v->SetObjBitmapAlpha(hobj, scratch->AlphaChannel());
    v->Update();
    f->SetDirty(true);
}

void FlipSelectedClipart(TMainForm* f, bool horizontal) {
    const int hobj = SelectedClipart(f);
    if (hobj < 0) return;
    CopyOutToScratch(f, hobj);
    f->ivec->Proc()->Flip(horizontal);
    CopyBackFromScratch(f, hobj);
}

// Moved in selection order, so the last one moved ends outermost.
void MoveSelectedToEnd(TMainForm* f, bool back) {
    TImageEnVect* v = f->ImageEnWin;
    const int count = v->SelObjectsCount();
    if (count == 0) return;
    for (int i = 0; i < count; ++i) {
        if (back) v->SetObjBackTo(v->GetSelObjects(i), -1);
        else v->SetObjFrontOf(v->GetSelObjects(i), -1);
    }
    v->Update();
    f->SetDirty(true);
}

// One nudge on one axis of an object rectangle: lo and hi are its two edges on that axis.
void NudgeEdges(int& a, int& b, int d, bool shiftMode, bool ctrlMode, bool altMode) {
    int& smaller = a <= b ? a : b;
    int& larger = a <= b ? b : a;
    if (altMode) {
        smaller += d;
    } else if (shiftMode) {
        larger += d;
    } else if (ctrlMode) {
        larger += d;
        smaller -= d;
    } else {
        a += d;
        b += d;
    }
}

}  // namespace

void TMainForm::TBItemDeleteObjectClick(TObject*) {
    TImageEnVect* v = ImageEnWin;
    if (v->SelObjectsCount() == 0) return;
    if (!ObjectUndoSuppressed(true)) v->Proc()->SaveUndoCaptioned("Object Deletion", ieuObject);
    while (v->SelObjectsCount() > 0) {
        const int hobj = v->GetSelObjects(0);
        if (hobj == BackgroundObjectIndex) BackgroundObjectIndex = -1;
        v->RemoveObject(hobj);
    }
    SetDirty(true);
    UpdateObjectSelectButton();
}

void TMainForm::Edit1Popup(TObject*, bool) {
    if (auto* item = dynamic_cast<TTBCustomItem*>(FindComponent("TBItemDeleteObject")))
        item->SetEnabled(ImageEnWin->ObjectsCount() > 0);
}

void TMainForm::TBItemObjectBackwardClick(TObject*) { MoveSelectedToEnd(this, true); }

void TMainForm::TBItemObjectForwardClick(TObject*) { MoveSelectedToEnd(this, false); }

void TMainForm::BorderSelectionItemClick(TObject* Sender) {
    if (WarnIfNoSelection()) return;
    if (!NormalSelectionModeChecked(this)) {
        TBItemObjectAroundSelectionClick(Sender);
        return;
    }
    TImageEnVect* v = ImageEnWin;
    const int left = v->SelX1(), top = v->SelY1(), right = v->SelX2(), bottom = v->SelY2();
    v->Proc()->SaveUndoCaptioned("Object Manipulation - hightlight box", ieuObject);
    const int hobj = v->AddNewObject();
    SetDirty(true);
    v->SetObjKind(hobj, iekBOX);
    v->SetObjLeft(hobj, left);
    v->SetObjTop(hobj, top);
    v->SetObjWidth(hobj, right - left + 3);
    v->SetObjHeight(hobj, bottom - top + 3);
    SetObjectProps_Box(hobj);
    SelectInSelectTool(this, hobj);
    SetDirty(true);
    UpdateObjectSelectButton();
}

void TMainForm::TBItemObjectAroundSelectionClick(TObject*) {
    if (WarnIfNoSelection()) return;
    TImageEnVect* v = ImageEnWin;
    v->Proc()->SaveUndoCaptioned("Creating object from selection", ieuObject);
    v->CreatePolygonsFromSelection();
    SetObjectProps_Polyline(-2);
    v->Update();
    SetDirty(true);
    UpdateObjectSelectButton();
}

void TMainForm::ButtonFlipHorizontalClick(TObject*) { FlipSelectedClipart(this, true); }

void TMainForm::ButtonFlipVerticalClick(TObject*) { FlipSelectedClipart(this, false); }

void TMainForm::AdjustBitmapObjectColors() {
    const int hobj = SelectedClipart(this);
    if (hobj < 0) return;
    CopyOutToScratch(this, hobj);
    if (!ShowEffectsPreview()) return;
    ImageEnWin->Proc()->SaveUndoCaptioned("Modifying bitmap colors", ieuObject);
    CopyBackFromScratch(this, hobj);
}

// The object turns around its own centre and keeps that centre once its box has the new
// orientation. It changes the document, so it is marked modified; no undo step is stored.
void TMainForm::RotateFirstSelectedObject(double angle) {
    TImageEnVect* v = ImageEnWin;
    if (v->SelObjectsCount() == 0) return;
    const int hobj = v->GetSelObjects(0);
    TRect r;
    v->GetObjRect(hobj, r);
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    v->RotateObject(hobj, angle, ierObject);
    v->GetObjRect(hobj, r);
    const int width = std::abs(r.Right - r.Left), height = std::abs(r.Bottom - r.Top);
    // The smaller edges go to the centre less half the size, whichever end of a line they are.
    const int dx = cx - width / 2 - std::min(r.Left, r.Right), dy = cy - height / 2 - std::min(r.Top, r.Bottom);
    v->SetObjRect(hobj, Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy));
    v->Update();
    SetDirty(true);
}

void TMainForm::ButtonRotateLeftClick(TObject*) { RotateFirstSelectedObject(-90); }

void TMainForm::ButtonRotateRightClick(TObject*) { RotateFirstSelectedObject(90); }

void TMainForm::ButtonSetClipartSizeClick(TObject*) {
    TImageEnVect* v = ImageEnWin;
    const double percent = BMSpinEditClipartSize->Value();
    bool changed = false;
    for (int i = 0; i < v->SelObjectsCount(); ++i) {
        const int hobj = v->GetSelObjects(i);
        const TIEBitmap* image = v->GetObjKind(hobj) == iekBITMAP ? v->GetObjBitmap(hobj) : nullptr;
        if (!image || image->IsEmpty()) continue;
        const int width = static_cast<int>(image->Width() * percent / 100);
        const int height = static_cast<int>(image->Height() * percent / 100);
        v->SetObjLeft(hobj, v->GetObjLeft(hobj) + (v->GetObjWidth(hobj) - width) / 2);
        v->SetObjTop(hobj, v->GetObjTop(hobj) + (v->GetObjHeight(hobj) - height) / 2);
        v->SetObjWidth(hobj, width);
        v->SetObjHeight(hobj, height);
        changed = true;
    }
    if (!changed) return;
    v->Update();
    SetDirty(true);
}

void TMainForm::ExpandCanvasToFitObjects() {
    TImageEnVect* v = ImageEnWin;
    const int count = v->ObjectsCount();
    if (count == 0) return;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int i = 0; i < count; ++i) {
        TRect r;
        v->GetObjRect(v->GetObjFromIndex(i), r);
        minX = std::min({minX, r.Left, r.Right});
        maxX = std::max({maxX, r.Left, r.Right});
        minY = std::min({minY, r.Top, r.Bottom});
        maxY = std::max({maxY, r.Top, r.Bottom});
    }
    const int left = std::max(-minX, 0), top = std::max(-minY, 0);
    const int right = std::max(maxX - v->ImageWidth(), 0), bottom = std::max(maxY - v->ImageHeight(), 0);
    if (left == 0 && top == 0 && right == 0 && bottom == 0) return;
    TResizeForm* form = ResizeForm;
    form->acCheckGroupBox_Resize->SetChecked(true);
    form->NumberEdit_BorderPlusLeft->SetValue(left);
    form->NumberEdit_BorderPlusRight->SetValue(right);
    form->NumberEdit_BorderPlusTop->SetValue(top);
    form->NumberEdit_BorderPlusBottom->SetValue(bottom);
    form->ColorPickCombo_ResizeColor->SetActiveColor(OptionsForm->ColorBackgroundSave->ActiveColor());
    if (form->ApplyResize(v, true)) SetDirty(true);
}

void TMainForm::NudgeSelection(int dx, int dy, bool shiftMode, bool ctrlMode, bool altMode) {
    TImageEnVect* v = ImageEnWin;
    // The modes exclude each other in this order.
    shiftMode = shiftMode && !altMode;
    ctrlMode = ctrlMode && !altMode && !shiftMode;
    if (v->SelObjectsCount() > 0) {
        for (int i = 0; i < v->SelObjectsCount(); ++i) {
            const int hobj = v->GetSelObjects(i);
            TRect r;
            v->GetObjRect(hobj, r);
            NudgeEdges(r.Left, r.Right, dx, shiftMode, ctrlMode, altMode);
            NudgeEdges(r.Top, r.Bottom, dy, shiftMode, ctrlMode, altMode);
            v->SetObjRect(hobj, r);
            SetDirty(true);
        }
        v->Update();
        UpdateStatusForObjects(true);
        return;
    }
    if (!v->Selected()) return;
    int x1 = v->SelX1(), y1 = v->SelY1(), x2 = v->SelX2() + 1, y2 = v->SelY2() + 1;
    if (altMode) {
        x1 += dx;
        y1 += dy;
    } else if (shiftMode) {
        x2 += dx;
        y2 += dy;
    } else if (ctrlMode) {
        x1 -= dx;
        y1 -= dy;
        x2 += dx;
        y2 += dy;
    } else {
        x1 += dx;
        y1 += dy;
        x2 += dx;
        y2 += dy;
    }
    v->Select(x1, y1, x2, y2, iespReplace);
    UpdateSelectionInfo(false);
}

void TMainForm::PasteObjects(TImageEnVect* view) {
    view->ObjPasteFromClipboard(9, 6);
    view->Update();
}
