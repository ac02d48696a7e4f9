// The wizard around the capture: its stages, the picker that chooses the target, the What-now
// page with its four choices, the bottom bar, the keys, and the results the capture control
// reads when it ends.
#include "scrolling/ScrollingCaptureForm.h"

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capturectl/CaptureSteps.h"
#include "capturectl/WinPickerForm.h"
#include "platform/core/Exceptions.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CustomComboBox.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/CustomMemo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/Timer.h"
#include "util/FlagScope.h"
#include "util/Hxutils.h"

#include <climits>

namespace {

constexpr const char* kNotAdjusted =
    "You have not yet adjusted the margins and overlaps\r\n (see buttons labeled #1 and #2 above).\r\n\r\nAre you "
    "sure you wish to save before making adjustments?";
constexpr const char* kSinglePage =
    "WARNING:\r\n\r\nOnly a single page of content was found -- no scrolling occurred.\r\n\r\nWith some "
    "applications this can be fixed by attempting the capture again after clicking the background window of the "
    "application.\r\n\r\nTo attempt to recapture the window, click the BACK button after closing this messsage.";

constexpr const char* kNothingBuilt =
    "There is nothing to save: the trims and margins leave nothing of the captured pages.";

constexpr int kPickSettleMs = 100;  // before the picked area is grabbed

}  // namespace

void TScrollingCaptureForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent != picker_) return;
    if (WinPickerForm == picker_) WinPickerForm = nullptr;
    picker_ = nullptr;
}

// ---- The run ------------------------------------------------------------------------------------

bool TScrollingCaptureForm::StartWizard() {
    open_ = true;
    if (!picker_) {
        picker_ = CreateComponent<TWinPickerForm>(this);
        WinPickerForm = picker_;
        if (MainForm && OptionsForm) {
            MainForm->InsertPresetSizeMenuItems(
                picker_->RightClickContextMenu->Items(), picker_->RightClickContextMenu_PresetStart,
                picker_->RightClickContextMenu_PresetEnd, OptionsForm->GetFavoriteSizesText(), "Preset Region Size: ",
                TNotifyEvent(picker_, &TPickerOverlayForm::OnPresetSizeSelect), -1);
        }
        if (OptionsForm) picker_->CheckBoxRedBoxAssumesObj->SetChecked(OptionsForm->CheckBoxRedBoxAssumesObj->Checked());
    }
    picker_->SetFontColor(pickerFontColor_);
    picker_->SetBorderColor(pickerFrameColor_);
    picker_->SetCaptionPosition(pickerCaptionPosition_);
    picker_->SetObjectMode(objectMode_);
    picker_->SetOnDone(TPickerDoneEvent(this, &TScrollingCaptureForm::OnPickerDone));
    RestartPick();
    return true;
}

void TScrollingCaptureForm::RestartPick() {
    saveRequested_ = repeatRequested_ = false;
    childCaptureWindow_ = 0;
    SetStage("pickobject");
}

void TScrollingCaptureForm::OnPickerDone(bool) {
    pickerDone_ = true;
    if (!picker_) return;
    objectMode_ = picker_->IsObjectMode();
    if (OptionsForm) OptionsForm->CheckBoxRedBoxAssumesObj->SetChecked(picker_->CheckBoxRedBoxAssumesObj->Checked());
}

bool TScrollingCaptureForm::PickObject() {
    TWinPickerForm* picker = picker_;
    if (!picker) return false;
    pickerDone_ = false;
    const bool picked = picker->StartPick(true);
    // The tray cancel closes the picker without its finish: the hooks would keep running and
    // the stay-on-top windows stay lowered. Finish it as its own Abort does, the closer's
    // work now rather than 100 ms later.
    if (!pickerDone_ && picker_ == picker) {
        picker->AbortItemClick(nullptr);
        if (picker->TimerCloser->Enabled()) picker->TimerCloser->OnTimer(picker->TimerCloser);
    }
    if (!picked || picker_ != picker) return false;
    picker->GetPickedWindowInfo(TargetRect, TargetWindow, TargetClassName, TargetProcessPath, TargetProcessFileName);
    // Only a program's top-level windows carry a class here; a control inside one is of its
    // window's.
    desktop::IDesktop& desk = desktop::Desktop::Current();
    if (TargetClassName.IsEmpty() && TargetWindow)
        TargetClassName = desk.GetClassName(desk.GetClientWindow(TargetWindow));
    // Wherever the user left it, a new target is not where the current cell says.
    CaptureState.PositionKnown = false;
    NoteTargetPlace();
    return true;
}

void TScrollingCaptureForm::AcceptPickerSelection() {
    if (picker_ && picker_->IsActive()) picker_->AcceptCurrentPick();
}

void TScrollingCaptureForm::GetCaptureRect(int& left, int& top, int& width, int& height) {
    left = TargetRect.Left;
    top = TargetRect.Top;
    width = TargetRect.Right - TargetRect.Left;
    height = TargetRect.Bottom - TargetRect.Top;
}

TBitmap* TScrollingCaptureForm::ResultBitmap() {
    return ImageEnViewPreview->IsEmpty() ? nullptr : ImageEnViewPreview->Bitmap();
}

// As "savedone" builds it, without its message about a result too large: nobody may be
// left to answer it.
bool TScrollingCaptureForm::SaveBuiltImage(const AnsiString& path, bool ownerOnly) {
    if (!HoldsBuiltImage()) return false;
    int64_t width = 0, height = 0;
    AssembleBlocks(nullptr, width, height, false, true, false);
    TIEBitmap* target = ImageEnViewPreview->IEBitmap();
    if (width <= 0 || height <= 0 || width > INT_MAX / 3 || height > INT_MAX ||
        !target->Allocate(int(width), int(height), ie24RGB))
        return false;
    AssembleBlocks(target, width, height, true, true, false);
    ImageEnViewPreview->ImageChange();
    try {
        ImageEnViewPreview->IO()->SaveToFile(path, ReplaceRules{.FollowLinks = true, .OwnerOnly = ownerOnly});
    } catch (const Exception&) {
        return false;
    }
    return HX_FileExists(path);
}

// ---- Stages -------------------------------------------------------------------------------------

void TScrollingCaptureForm::SetStage(const AnsiString& name) {
    stage_ = name;
    if (name == "pickobject") {
        SetWizardVisible(false);
        if (!PickObject()) {
            Close();
            return;
        }
        CaptureSteps().Sleep(kPickSettleMs);
        GrabObjectImage();
        if (picker_ && picker_->WasAcceptedByHotkey()) {
            SetStage("saverepeat");
        } else if (picker_ && !picker_->CheckBoxRedBoxAssumesObj->Checked()) {
            SetStage("whatnow");
        } else {
            saveRequested_ = true;
            Close();
        }
    } else if (name == "whatnow") {
        saveRequested_ = repeatRequested_ = false;
        childCaptureWindow_ = 0;
        ShowPage(TabSheetWhatNow);
        SetButtons(false);
        ShowWizard();
    } else if (name == "beforescrollcap") {
        ShowPage(TabSheetAutoScrollOptions);
        SetButtons(true, "&Ok, begin scrolling and capturing!");
        MemoAppInfo->SetText("If you are unsure of what options to use, hit the 'Test Window' button to evaluate it.");
        UpdateRowMultEdits();
        ShowInFront();
    } else if (name == "doscrollcap" || name == "doscrollcapmanual") {
        SetWizardVisible(false);
        ImageEnViewPreview->Clear();
        ImageEnViewPreview->ImageChange();
        bool captured = false;
        {
            FlagScope running(captureRunning_);
            captured = RunScrollCapture(name == "doscrollcapmanual");
        }
        if (captured) {
            ResetAll(true, true);
            SetTrimsFromDuplicates();
            RefreshPreview();
            SetStage("assembleconfig");
        } else {
            ShowInterruption();
            SetStage("beforescrollcap");
        }
    } else if (name == "assembleconfig") {
        SettingsAdjusted = false;
        ShowPage(TabSheetAssemble);
        SetButtons(true, "&Ok, save built image.");
        ShowInFront();
        ButtonZoomToFitClick(nullptr);
        // A run that ended early with blocks to combine (its target closed) says why.
        ShowInterruption();
        int rows = 0, columns = 0;
        VisibleGridSize(rows, columns);
        if (rows <= 1 && columns <= 1) ShowMessage(kSinglePage);
    } else if (name == "savedone") {
        SetButtons(true);
        // A result too large to build would hand nothing over and lose the blocks: the page
        // stays, where trims and the show filter make it smaller.
        if (!BuildResultImage(true)) {
            stage_ = "assembleconfig";
            if (ComboBoxLimitedShow->ItemIndex() != 0) RefreshPreview();
            return;
        }
        // Nothing left by the trims and margins: closing would hand nothing over, unsaid.
        if (ImageEnViewPreview->IsEmpty()) {
            stage_ = "assembleconfig";
            ShowMessage(kNothingBuilt);
            return;
        }
        ImageEnViewPreview->ImageChange();
        saveRequested_ = true;
        Close();
    } else if (name == "saverepeat") {
        saveRequested_ = repeatRequested_ = true;
        Close();
    }
}

void TScrollingCaptureForm::SetButtons(bool okVisible, const char* okCaption) {
    if (okCaption) ButtonOk->SetCaption(okCaption);
    ButtonOk->SetVisible(okVisible);
    for (TButton* b : {ButtonHelp, ButtonCancel, ButtonBack}) b->SetVisible(true);
}

void TScrollingCaptureForm::ShowPage(TTabSheet* page) {
    OptionTreePageControl->SetActivePage(nullptr);
    for (int i = 0; i < OptionTreePageControl->PageCount(); ++i) {
        TTabSheet* each = OptionTreePageControl->Pages(i);
        each->SetTabVisible(false);
        each->SetVisible(false);
    }
    OptionTreePageControl->SetActivePage(page);
    page->SetVisible(true);
    Repaint();
    PlacePreview();
}

void TScrollingCaptureForm::PlacePreview() {
    const bool whatNow = OptionTreePageControl->ActivePage() == TabSheetWhatNow;
    if (whatNow) {
        // Below the four choices, to the page's edges.
        const int top = Button_PerformAllChildCapture->Top() + Button_PerformAllChildCapture->Height() +
                        Button_CaptureObject->Top();
        const int side = Button_CaptureObject->Left();
        PanelImageView->SetParent(TabSheetWhatNow);
        PanelImageView->SetBounds(side, top, TabSheetWhatNow->ClientWidth() - 2 * side,
                                  TabSheetWhatNow->ClientHeight() - top - side);
    } else {
        PanelImageView->SetParent(TabSheetAssemble);
        PanelImageView->SetBoundsRect(assemblePreviewBounds_);
    }
    ImageEnViewPreview->SetAutoShrink(whatNow);
    ImageEnViewPreview->SetAutoStretch(whatNow);
    if (whatNow) ImageEnViewPreview->Update();
}

void TScrollingCaptureForm::ShowWizard() {
    if (shownModally_) {
        ShowInFront();
        return;
    }
    // The application's own window is never mapped here: nothing of it to show.
    shownModally_ = true;
    ShowModal();
    shownModally_ = open_ = false;
}

void TScrollingCaptureForm::SetWizardVisible(bool visible) {
    if (visible) Show();
    else HideForGrab();
}

void TScrollingCaptureForm::ShowInFront() {
    SetWizardVisible(true);
    desktop::Desktop::Current().SetForegroundWindow(Handle());
}

void TScrollingCaptureForm::ShowInterruption() {
    if (!interruptionReason_.IsEmpty()) ShowMessage("CAPTURE INTERRUPTED: " + interruptionReason_);
    interruptionReason_ = "";
}

// ---- Handlers -----------------------------------------------------------------------------------

void TScrollingCaptureForm::ButtonOkClick(TObject*) {
    if (stage_ == "beforescrollcap") {
        SetStage("doscrollcap");
    } else if (stage_ == "assembleconfig") {
        if (SettingsAdjusted ||
            Application->MessageBox(kNotAdjusted, "Confirmation Request..", MB_ICONWARNING | MB_YESNO) == IDYES)
            SetStage("savedone");
    } else {
        SetStage(stage_);
    }
}

void TScrollingCaptureForm::ButtonBackClick(TObject*) {
    if (stage_ == "beforescrollcap") {
        if (ObjectImage) {
            ImageEnViewPreview->IEBitmap()->CopyFromTBitmap(ObjectImage);
            ImageEnViewPreview->ImageChange();
        }
        SetStage("whatnow");
    } else if (stage_ == "whatnow") {
        SetStage("pickobject");
    } else if (stage_ == "assembleconfig") {
        SetStage("beforescrollcap");
    }
}

void TScrollingCaptureForm::ButtonCancelClick(TObject*) { Close(); }

// The address is the settings file's "Links" key "ScrollingCaptureHelpUrl" (http or https).
void TScrollingCaptureForm::ButtonHelpClick(TObject*) {
    if (MainForm) MainForm->OpenLinkSetting("ScrollingCaptureHelpUrl");
}

void TScrollingCaptureForm::Button_CaptureObjectClick(TObject*) {
    saveRequested_ = true;
    Close();
}

void TScrollingCaptureForm::Button_CaptureObjectAndRepeatClick(TObject*) {
    saveRequested_ = repeatRequested_ = true;
    Close();
}

void TScrollingCaptureForm::Button_PerformScrollingCaptureClick(TObject*) { SetStage("beforescrollcap"); }

void TScrollingCaptureForm::Button_PerformAllChildCaptureClick(TObject*) {
    childCaptureWindow_ = TargetWindow;
    saveRequested_ = true;
    Close();
}

void TScrollingCaptureForm::ButtonRetestClick(TObject*) {
    TestWindow();
    UpdateRowMultEdits();
    ShowInFront();
}

void TScrollingCaptureForm::ButtonDoManualScrollClick(TObject*) { SetStage("doscrollcapmanual"); }

void TScrollingCaptureForm::OptionTreePageControlChange(TObject*) { PlacePreview(); }

bool TScrollingCaptureForm::OptionsKeysFree() const {
    const TWinControl* c = ActiveControl();
    return !dynamic_cast<const TCustomEdit*>(c) && !dynamic_cast<const TCustomComboBox*>(c) &&
           !dynamic_cast<const TCustomSpinEdit*>(c) && !dynamic_cast<const TCustomMemo*>(c);
}

void TScrollingCaptureForm::FormKeyPress(TObject*, char& Key) {
    const TTabSheet* page = OptionTreePageControl->ActivePage();
    void (TScrollingCaptureForm::*action)(TObject*) = nullptr;
    if (page == TabSheetWhatNow) {
        switch (Key) {
            case '1': action = &TScrollingCaptureForm::Button_CaptureObjectClick; break;
            case '2': action = &TScrollingCaptureForm::Button_CaptureObjectAndRepeatClick; break;
            case '3': action = &TScrollingCaptureForm::Button_PerformScrollingCaptureClick; break;
            case '4': action = &TScrollingCaptureForm::Button_PerformAllChildCaptureClick; break;
            case 27: case 'C': case 'c': action = &TScrollingCaptureForm::ButtonCancelClick; break;
            case 'B': case 'b': case 'O': case 'o': action = &TScrollingCaptureForm::ButtonBackClick; break;
            default: break;
        }
    } else if (page == TabSheetAutoScrollOptions && OptionsKeysFree()) {
        if (Key == '1') action = &TScrollingCaptureForm::ButtonRetestClick;
        else if (Key == '2') action = &TScrollingCaptureForm::ButtonDoManualScrollClick;
    }
    if (!action) return;
    Key = 0;
    (this->*action)(this);
}

void TScrollingCaptureForm::FormKeyDown(TObject*, Word&, TShiftState) {}

void TScrollingCaptureForm::FormShow(TObject*) { desktop::Desktop::Current().SetForegroundWindow(Handle()); }

void TScrollingCaptureForm::FormClose(TObject*, TCloseAction&) { shownModally_ = open_ = false; }
