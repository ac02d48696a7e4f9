// The object tools: the seven tool buttons, the switch between region mode (no tool) and
// object mode, the help panel that explains the active tool, double-clicks on the editor
// that enter or leave object mode, and the region around the selected objects.
#include "app/CommandPictures.h"
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBXDockablePanel.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TabSheet.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <climits>

namespace {

struct ToolRow {
    int Tool;
    TTabSheet* TMainForm::*Page;
    const char* Help;
};

// Tool 6 does not exist.
const ToolRow kTools[] = {
    {1, &TMainForm::TabSheetSelector,
     "You are currently in object-editing mode."
     " To add a new object, click the corresponding icon on the right-hand toolbar and then click within the "
     "screenshot."
     " To modify an existing object, simply select it with your mouse and then change it."},
    {2, &TMainForm::TabSheetArrows,
     "You are currently in object-editing mode, using the Line tool."
     " Left click and drag to draw a line (arrow)."
     " TIPS: End where you want a label to show; text position style affects how line connects to label."},
    {3, &TMainForm::TabSheetHighlight,
     "You are currently in object-editing mode, using the Highlighting tool."
     " Left click and drag a rectangular region to create a highlighting box (or circle)."
     " Existing boxes can be selected to modify or delete (Delete key)."
     " TIP: Use blend mode 'Multiply' to let background image shine through."},
    {4, &TMainForm::TabSheetTextbox,
     "You are currently in object-editing mode, using the Text tool."
     " Left click and drag a rectangular region to draw a text box, then click inside and write your text."
     " Existing text memos can be selected and then resized or modified."},
    {5, &TMainForm::TabSheetClipart,
     "You are currently in object-editing mode, using the Clipart tool."
     " Select a clipart directory from the top right panel, then drag+drop clipart objects onto your image."
     " Existing clipart objects can be selected and then resized or modified (hold alt while resizing to "
     "preserve aspect)."},
    {7, &TMainForm::TabSheetPaintbrush,
     "You are currently in object-editing mode, using the Paintbrush tool."
     " Left click and drag to perform freehand painting."
     " Mode swithes between paint, fill, and erase."
     " TIP: Use blend mode 'Multiply' to let background image shine through; erase all paint in image with "
     "'Clear All' button."},
    {8, &TMainForm::TabSheetFrame,
     "You are currently in object-editing mode, using the Frame tool."
     " Double-click a frame to apply the selected frame to the image (replacing any existing frame)."
     " Hit clear frame button to remove any previous frame."},
};

const ToolRow* FindTool(int tool) {
    for (const ToolRow& row : kTools)
        if (row.Tool == tool) return &row;
    return nullptr;
}

TTBCustomItem* ToolButton(TMainForm* f, int tool) {
    switch (tool) {
    case 1: return f->TBItem_CursorObject;
    case 2: return f->TBItem_ArrowObject;
    case 3: return f->TBItem_HighlightObject;
    case 4: return f->TBItem_TextObject;
    case 5: return f->TBItem_ClipartObject;
    case 7: return f->TBItem_PaintbrushObject;
    case 8: return f->TBItem_FrameObject;
    default: return nullptr;
    }
}

void UncheckOtherTools(TMainForm* f, int keep) {
    for (const ToolRow& row : kTools)
        if (TTBCustomItem* b = ToolButton(f, row.Tool); b && row.Tool != keep) b->SetChecked(false);
}

void ShowTool(TMainForm* f, int tool) { f->ShowToolPage(f->*(FindTool(tool)->Page)); }

// What a drag on the image makes in each tool; the others only select or nothing.
TIEMouseInteractVt ObjectMouseMode(TMainForm* f, int tool) {
    switch (tool) {
    case 1: return TIEMouseInteractVt{miObjectSelect};
    case 2: return TIEMouseInteractVt{miPutLineLabel};
    case 3: return f->Button_ShapeSquare->Down() ? TIEMouseInteractVt{miPutBox} : TIEMouseInteractVt{miPutEllipse};
    case 4: return TIEMouseInteractVt{miPutMemo};
    default: return TIEMouseInteractVt{};
    }
}

// The template object (-1) takes the look of the next new object from the tool's page.
void RefreshTemplate(TMainForm* f, int tool) {
    switch (tool) {
    case 2: f->SetObjectProps_LineLabel(-1, true); break;
    case 3:
        if (f->Button_ShapeSquare->Down()) f->SetObjectProps_Box(-1);
        else f->SetObjectProps_Ellipse(-1);
        break;
    case 4: f->SetObjectProps_Memo(-1); break;
    case 5: f->ApplyClipartSettingsToObject(-1, false); break;
    default: break;
    }
}

void CheckObjectSelectionMode(TMainForm* f) {
    auto* item = dynamic_cast<TTBCustomItem*>(f->FindComponent("TBXItemSelectObject"));
    if (!item || item->Checked()) return;
    item->SetChecked(true);
    f->UpdateSelectionMode();
}

// Tools 2 to 8: a click on the active tool's button ends object mode.
void ToolButtonClick(TMainForm* f, int tool) {
    TImageEnVideoView* view = f->ImageEnWin;
    if (tool != 2) view->SetObjText(-1, "");
    if (!ToolButton(f, tool)->Checked()) {
        f->TBItem_CursorObjectClick(f->TBItem_CursorObject);
        return;
    }
    UncheckOtherTools(f, tool);
    ShowTool(f, tool);
    switch (tool) {
    case 2:
        f->LastSelectedObject = -1;
        view->UnSelAllObjects();
        if (!OptionsForm->CheckBoxKeepLastArrowCaption->Checked()) {
            f->Edit_Label_Line->SetText("");
            view->SetObjText(-1, "");
        }
        break;
    case 3:
        view->SetObjText(-1, "");
        if (view->Selected() && OptionsForm->CheckBoxHighlightCurrent->Checked()) {
            // The highlight command ends in the select tool; when it made nothing, the
            // tool starts as without a region, so that the user is not left in region mode.
            f->BorderSelectionItemClick(f);
            if (f->CurrentTool != 0) return;
        }
        break;
    case 7:
        f->SpeedButtonPaintModePaint->SetDown(true);
        f->PropBrushChange(f);
        break;
    default: break;
    }
    f->CurrentTool = tool;
    f->UpdateObjectMode(true, true, false);
}

}  // namespace

void TMainForm::TBItem_CursorObjectClick(TObject*) {
    UncheckOtherTools(this, 1);
    if (TBItem_CursorObject->Checked()) {
        CurrentTool = 1;
        ShowTool(this, 1);
    } else {
        CurrentTool = 0;
        TBXDockablePanel_Tools->SetVisible(false);
        if (auto* normal = dynamic_cast<TTBCustomItem*>(FindComponent("TBXItemSelectNormal")))
            normal->SetChecked(true);
    }
    UpdateObjectMode(true, true, false);
}

void TMainForm::TBItem_ArrowObjectClick(TObject*) { ToolButtonClick(this, 2); }
void TMainForm::TBItem_HighlightObjectClick(TObject*) { ToolButtonClick(this, 3); }
void TMainForm::TBItem_TextObjectClick(TObject*) { ToolButtonClick(this, 4); }
void TMainForm::TBItem_ClipartObjectClick(TObject*) { ToolButtonClick(this, 5); }
void TMainForm::TBItem_PaintbrushObjectClick(TObject*) { ToolButtonClick(this, 7); }
void TMainForm::TBItem_FrameObjectClick(TObject*) { ToolButtonClick(this, 8); }

void TMainForm::ToggleObjectSelectMode() {
    TBItem_CursorObject->SetChecked(!TBItem_CursorObject->Checked());
    TBItem_CursorObjectClick(TBItem_CursorObject);
}

void TMainForm::UpdateObjectMode(bool resetSelection, bool full, bool templateOnly) {
    TImageEnVideoView* view = ImageEnWin;
    if (!full) {
        ScheduleUpdateSmoothing();
        if (templateOnly) RefreshTemplate(this, CurrentTool);
        return;
    }
    UpdateObjectModeHelpPanel();
    if (resetSelection) LastSelectedObject = -1;
    if (CurrentTool == 0) {
        if (OptionsForm->CheckBoxPreserveObjectSelectionOnModeChange->Checked()) SelectAroundObjects(false);
        view->SetMouseInteractVt(TIEMouseInteractVt{});
        view->UnSelAllObjects();
        view->SetMouseInteract(TIEMouseInteract{miSelect});
        LastSelectedObject = -1;
        view->SetLayersCurrent(0);
        UpdateSelectionMode();
    } else if (CurrentTool == 1) {
        view->DeSelect();
        view->SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
        view->SetMouseInteract(TIEMouseInteract{});
        ImageEnWinSelectObject(this);  // the panel shows the selected object
        UpdateSelectionInfo(false);
        CheckObjectSelectionMode(this);
    } else {
        if (resetSelection) view->UnSelAllObjects();
        view->SetMouseInteract(TIEMouseInteract{});
        CheckObjectSelectionMode(this);
        if (resetSelection) {
            view->DeSelect();
            UpdateSelectionInfo(false);
        }
    }
    if (CurrentTool == 5) ShowFirstClipartTip();
    view->SetMouseInteractVt(ObjectMouseMode(this, CurrentTool));
    RefreshTemplate(this, CurrentTool);

    // The frame can be picked only in the frame tool, and is never moved or sized by the mouse.
    if (BackgroundObjectIndex >= 0)
        view->SetObjStyle(BackgroundObjectIndex, CurrentTool == 8 ? TIEVStyle{ievsSelectable, ievsVisible}
                                                                   : TIEVStyle{ievsVisible});

    if (CurrentTool == 7) {
        view->SetCursor(crIEPaintBrush);
        PreparePaintLayer();
        if (PaintLayerIndex >= 0 && PaintLayerIndex < view->LayersCount()) view->SetLayersCurrent(PaintLayerIndex);
        view->SetMouseInteractVt(TIEMouseInteractVt{});
    } else {
        view->SetLayersCurrent(0);
        PaintPrepared = false;
        if (view->Cursor() == crIEPaintBrush) view->SetCursor(crIEViewArrow);
    }
    DoUpdateSmoothing();
    UpdateImageSizeStatus(false);
    SetStatusText("", 0);
}

void TMainForm::LeaveObjectMode() {
    if (CurrentTool != 0) {
        CurrentTool = 0;
        UpdateObjectMode(true, true, false);
        TBItem_CursorObject->SetChecked(false);
        TBItem_CursorObjectClick(TBItem_CursorObject);
    } else {
        ScheduleUpdateSmoothing();
    }
    UpdateObjectSelectButton();
}

void TMainForm::ButtonCloseObjHelpClick(TObject*) { LeaveObjectMode(); }

void TMainForm::ImageEnWinDblClick(TObject*) {
    TImageEnVideoView* view = ImageEnWin;
    // The press that began the double-click; the nearest object whatever its distance, so
    // the limit of a click does not apply.
    double distance = 0;
    const int clickLimit = view->SelectDistanceLimit;
    view->SelectDistanceLimit = -1;
    const int hobj = view->FindObjectAt(DragStartX, DragStartY, distance);
    view->SelectDistanceLimit = clickLimit;
    if (CurrentTool == 0) {
        auto* normal = dynamic_cast<TTBCustomItem*>(FindComponent("TBXItemSelectNormal"));
        if (view->ObjectsCount() == 0 || !normal || !normal->Checked()) return;
        TBItem_CursorObject->SetChecked(true);
        CurrentTool = 1;
        UpdateObjectMode(true, true, false);
        if (hobj >= 0) view->AddSelObject(hobj);
        TBItem_CursorObjectClick(TBItem_CursorObject);
        return;
    }
    // A hit object stays in object mode; a text box goes to the view's own text editing.
    if (hobj >= 0 && distance == 0) return;
    LeaveObjectMode();
    DeselectAll();
}

void TMainForm::UpdateObjectModeHelpPanel() {
    if (CurrentTool != 0 && OptionsForm->CheckBoxShowObjModeHelpPanel->Checked()) {
        const ToolRow* row = FindTool(CurrentTool);
        LabelInfoForObjEdit->SetCaption(AnsiString(row ? row->Help : "You are currently in object-editing mode.\r\n") +
                                        "\r\n\r\n" +
                                        "To return to normal mode, toggle the \"Object Select\" toolbar button (white "
                                        "arrow), or click the close button above.");
        PanelFileInfo_Obj->SetAlign(alClient);
        PanelFileInfo_Obj->SetVisible(true);
        PanelFileInfo_NonObj->SetVisible(false);
        FitObjectModeHelp();
    } else {
        PanelFileInfo_Obj->SetVisible(false);
        PanelFileInfo_NonObj->SetVisible(true);
        if (ObjHelpRestoreHeight > 0) acSplitterPanel1->SetHeight(ObjHelpRestoreHeight);
        ObjHelpRestoreHeight = 0;
    }
}

// The help text is longer than the name field and comment box are tall: while it shows, its
// panel takes the room from the close-up view below, which keeps a strip of its own, and
// gives it back when the help goes.
void TMainForm::FitObjectModeHelp() {
    LabelInfoForObjEdit->AdjustBounds();
    const int own = ObjHelpRestoreHeight > 0 ? ObjHelpRestoreHeight : acSplitterPanel1->Height();
    const int chrome = acSplitterPanel1->Height() - PanelFileInfo_Obj->Height();
    const int needed = ButtonCloseObjHelp->Height() + LabelInfoForObjEdit->Height() + chrome + 4;
    constexpr int kCloseUpKept = 80;
    const int most = std::max(own, acSplitterPanel_Bottom->ClientHeight() - kCloseUpKept);
    const int height = std::clamp(needed, own, most);
    if (height == acSplitterPanel1->Height()) return;
    ObjHelpRestoreHeight = own;
    acSplitterPanel1->SetHeight(height);
}

// Reached by name: a toolbar rebuilt by the user may no longer hold the button.
void TMainForm::UpdateObjectSelectButton() {
    if (auto* button = dynamic_cast<TTBCustomItem*>(FindComponent("TBItem_CursorObject")))
        button->SetImageIndex(
            CommandImageIndex(HasObjectsOrPaint() ? kPictureSelectWithObjects : "TBItem_CursorObjectClick"));
}

bool TMainForm::SelectAroundObjects(bool evenWithoutSelection) {
    TImageEnVideoView* view = ImageEnWin;
    const int selected = view->SelObjectsCount();
    if (selected == 0 && !evenWithoutSelection) return false;
    const int count = selected > 0 ? selected : view->ObjectsCount();
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int i = 0; i < count; ++i) {
        TRect r;
        view->GetObjRect(selected > 0 ? view->GetSelObjects(i) : view->GetObjFromIndex(i), r);
        left = std::min({left, r.Left, r.Right});
        right = std::max({right, r.Left, r.Right});
        top = std::min({top, r.Top, r.Bottom});
        bottom = std::max({bottom, r.Top, r.Bottom});
    }
    if (right <= left || bottom <= top) return false;
    view->Select(left, top, right, bottom, iespReplace);
    UpdateSelectionInfo(false);
    return true;
}

void TMainForm::TBItemMakeObjectsRegionsClick(TObject*) {
    const bool made = SelectAroundObjects(true);
    ImageEnWin->UnSelAllObjects();
    if (made) LeaveObjectMode();
}
