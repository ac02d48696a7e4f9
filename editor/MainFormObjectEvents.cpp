// The object layer's events on the editor view: a selected object shows its tool page with
// its own settings, a new object is marked so that its page (which made it) is not read back,
// moves record folded undo steps, and the status panel tells where the selected object lies.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IETextControl.h"
#include "platform/imaging/IESoftShadow.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TBXDockablePanel.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TabSheet.h"
#include "util/FlagScope.h"
#include "vector/IEVFont.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A text box put by a click takes the size of the last box drawn, which need not hold a word
// of its font (a new view's is 64 pixels square): it gets room for a line of five wide letters,
// as far as the image reaches.
void FitClickedTextBox(TImageEnVect* v, int hobj) {
    TIEVObject* o = v->GetObj(hobj);
    if (!o || o->Kind != iekMEMO || !o->Font) return;
    TBitmap scratch;
    scratch.SetSize(1, 1);
    FontFromLogFont(*o->Font, std::abs(o->Font->lfHeight), *scratch.Canvas()->Font());
    const int margins = int(o->MemoMarginLeft + o->MemoMarginRight) + 2 * o->PenWidth;
    const int room = std::max(v->ImageWidth() - o->x1, 1);
    const int width = std::max(o->x2 - o->x1 + 1, std::min(scratch.Canvas()->TextWidth("MMMMM") + margins, room));
    o->x2 = o->x1 + width - 1;

    AnsiString line("M");
    std::vector<int32_t> index;
    std::vector<TIECharInfo> formats;
    TIETextControl memo(nullptr);
    memo.Attach(&line, &index, &formats);
    v->SetupMemo(memo, *o, 1, o->PenWidth);
    const int height = memo.ClientHeightOfText() + 2 * o->PenWidth;
    memo.Detach();
    o->y2 = std::max(o->y2, o->y1 + height - 1);
}

}  // namespace

void TMainForm::BindObjectEvents() {
    ImageEnWin->OnSelectObject = TNotifyEvent(this, &TMainForm::ImageEnWinSelectObject);
    ImageEnWin->OnNewObject = TIEVNewObject(this, &TMainForm::ImageEnWinNewObject);
    ImageEnWin->OnObjectMoveResize = TIEVObjectMoveResizeEvent(this, &TMainForm::ImageEnWinObjectMoveResize);
    ImageEnWin->OnActivateTextEdit = TNotifyEvent(this, &TMainForm::ImageEnWinActivateTextEdit);
    ImageEnWin->OnDeactivateTextEdit = TNotifyEvent(this, &TMainForm::ImageEnWinDeactivateTextEdit);
    ImageEnWin->OnBeforeVectorialChanged = TNotifyEvent(this, &TMainForm::ImageEnWinBeforeVectorialChanged);
    ImageEnWin->OnVectorialChanged = TNotifyEvent(this, &TMainForm::ImageEnWinVectorialChanged);
    ImageEnWin->OnNewObjectPre = TIEVNewObject(this, &TMainForm::ImageEnWinNewObjectPre);
    ImageEnWin->OnTextEdit = TIEVTextEditEvent(this, &TMainForm::ImageEnWinTextEdit);
    ImageEnWin->OnTextKeyDown = TKeyEvent(this, &TMainForm::ImageEnWinTextKeyDown);
    ImageEnWin->OnObjectRegionSelectFail =
        TIEVObjectRegionSelectFail(this, &TMainForm::ImageEnWinObjectRegionSelectFail);
}

int TMainForm::FirstSelectedObject() {
    return ImageEnWin->SelObjectsCount() > 0 ? ImageEnWin->GetSelObjects(0) : -1;
}

void TMainForm::ImageEnWinSelectObject(TObject*) {
    ResetObjectUndoMemory();
    if (InSelectObjectEvent || CurrentTool == 8) return;
    const int hobj = FirstSelectedObject();
    if (hobj < 0) return;
    FlagScope running(InSelectObjectEvent);
    if (OptionsForm->CheckBoxFastObjMove->Checked()) ScheduleUpdateSmoothing();

    // A marked object was made from the page that shows it: reading it back would only
    // round the page's values.
    bool loadPage = true;
    const AnsiString name = ImageEnWin->GetObjName(hobj);
    if (name == "_new") {
        ImageEnWin->SetObjName(hobj, "new");
        loadPage = false;
    } else if (name == "_background") {
        ImageEnWin->SetObjName(hobj, "background");
        loadPage = false;
    }
    UpdateImageSizeStatus(false);
    if (hobj == LastSelectedObject) return;
    LastSelectedObject = hobj;

    switch (ImageEnWin->GetObjKind(hobj)) {
        case iekLINE:
        case iekLINELABEL:
            ShowToolPage(TabSheetArrows);
            if (loadPage) GetObjectProps_LineLabel(hobj);
            if (ImageEnWin->GetObjKind(hobj) == iekLINELABEL && OptionsForm->CheckBoxJumpToArrowEdit->Checked()) {
                if (PageControlToolOptions->CanFocus()) PageControlToolOptions->SetFocus();
                if (Edit_Label_Line->CanFocus()) Edit_Label_Line->SetFocus();
            }
            break;
        case iekBOX:
            ShowToolPage(TabSheetHighlight);
            if (loadPage) GetObjectProps_Box(hobj);
            break;
        case iekELLIPSE:
            ShowToolPage(TabSheetHighlight);
            if (loadPage) GetObjectProps_Ellipse(hobj);
            break;
        case iekPOLYLINE:
            ShowToolPage(TabSheetHighlight);
            if (loadPage) GetObjectProps_Polyline(hobj);
            break;
        case iekBITMAP:
            if (hobj == BackgroundObjectIndex) {
                ShowToolPage(TabSheetFrame);
                if (loadPage) {
                    FlagScope loading(LoadingObjectPanel);
                    BMSpinEdit_Frame_Transparency->SetValue(ImageEnWin->GetObjTransparency(hobj));
                }
            } else {
                ShowToolPage(TabSheetClipart);
                if (loadPage) LoadClipartPage(hobj);
            }
            break;
        case iekMEMO:
            ShowToolPage(TabSheetTextbox);
            if (loadPage) GetObjectProps_Memo(hobj);
            break;
        default: break;
    }
}

void TMainForm::LoadClipartPage(int hobj) {
    FlagScope loading(LoadingObjectPanel);
    CurrentClipartFile = ImageEnWin->GetObjName(hobj);
    BMSpinEdit_Clipart_Transparency->SetValue(ImageEnWin->GetObjTransparency(hobj));
    const TIEVSoftShadow* shadow = ImageEnWin->GetObjSoftShadow(hobj);
    CheckBox_Clipart_Shadow->SetChecked(shadow && shadow->Enabled);
    ComboBoxBitmapBlend->SetItemIndex(BlendOperationToIndex(ImageEnWin->GetObjBlendOperation(hobj)));
}

void TMainForm::ImageEnWinNewObject(TObject*, int hobj) {
    if (ImageEnWin->NewObjectStamped()) FitClickedTextBox(ImageEnWin, hobj);
    ImageEnWin->SetObjName(hobj, "_new");
    LastSelectedObject = hobj;
    if (OptionsForm->CheckBoxSwitchToSelect->Checked()) {
        TBItem_CursorObject->SetChecked(true);
        TBItem_CursorObjectClick(TBItem_CursorObject);
    }
    SetDirty(true);
    UpdateObjectSelectButton();
}

// Raised before each step of a drag, for every object the drag moves.
void TMainForm::ImageEnWinObjectMoveResize(TObject*, int hobj, int, int&, int&) {
    SetDirty(true);
    ConditionallySaveUndoForObjectManipulation(hobj, "Object Moving", true, true);
    UpdateImageSizeStatus(false);
}

void TMainForm::ImageEnWinActivateTextEdit(TObject*) {
    SetDirty(true);
    EditingObjectText = true;
}

// Editing that ends with the document as it was last declared clean (nothing was typed)
// leaves nothing to save.
void TMainForm::ImageEnWinDeactivateTextEdit(TObject*) {
    EditingObjectText = false;
    ClearDirtyIfBackToClean();
}

void TMainForm::EndObjectTextEdit() {
    if (ImageEnWin->IsEditMode()) ImageEnWin->CancelInteracts();
}

AnsiString TMainForm::GetObjectStatusText() {
    const int count = ImageEnWin->SelObjectsCount();
    if (count > 1) return "multobjects";
    if (count == 0) return "";
    const int hobj = ImageEnWin->GetSelObjects(0);
    return "@" + IntToStr(ImageEnWin->GetObjLeft(hobj)) + "," + IntToStr(ImageEnWin->GetObjTop(hobj)) + ":" +
           IntToStr(ImageEnWin->GetObjWidth(hobj)) + "x" + IntToStr(ImageEnWin->GetObjHeight(hobj));
}

void TMainForm::UpdateStatusForObjects(bool force) {
    if (force || ImageEnWin->SelObjectsCount() > 0) UpdateImageSizeStatus(false);
}

void TMainForm::ShowToolPage(TTabSheet* page) {
    PageControlToolOptions->SetActivePage(page);
    TBXDockablePanel_Tools->SetCaption(page->Caption());
    TBXDockablePanel_Tools->SetVisible(true);
}
