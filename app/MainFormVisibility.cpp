// The main window's ways away and back: minimise (to the task bar's absence, or hidden by
// the tray icon), restore, the tray icon's visibility and picture, focus given back after a
// capture, memory while the window is away, the caption, the tray greeting and the update
// command.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "capturectl/MiniCapOptionsForm.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/VidCapForm.h"
#include "capturectl/WinPickerForm.h"
#include "editor/AddCaptionForm.h"
#include "editor/CombineImagesForm.h"
#include "editor/FormEmail.h"
#include "editor/FormFineRotate.h"
#include "editor/ImagePropertiesForm.h"
#include "editor/ResizeForm.h"
#include "editor/SaveOverwriteForm.h"
#include "editor/ShotForm.h"
#include "editor/SpliceForm.h"
#include "editor/ThumbnailerForm.h"
#include "output/UploaderForm.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "scrolling/ManualScrollForm.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "util/Hxutils.h"
#include "util/Hxutils_shell.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "util/ui/Hxutils_vtucheck.h"

#include <malloc.h>

namespace {

bool FormShows(const TCustomForm* form) { return form && form->Visible(); }

// The inactive memory use: 0 normal, 1 minimal (memory goes back while away), 2 stay in
// memory (hidden by the tray icon, the files kept paged in).
int InactiveMemUse() { return OptionsForm ? OptionsForm->acLabeledComboBoxInactiveMemUse->ItemIndex() : 0; }

HWND HandleIfAny(const TCustomForm* form) { return form && form->HandleAllocated() ? form->Handle() : 0; }

}  // namespace

// Linux keeps no working set to trim: the heap's freed pages go back to the system instead.
void TrimWorkingSetIfHidden() {
    if (MainForm && MainForm->IsMainWindowHidden() && InactiveMemUse() == 1) malloc_trim(0);
}

// ---- away and back ----------------------------------------------------------------------

bool TMainForm::MinimizeMainWindow() {
    if (ModalMessageShowing) {
        MessageBeep(0);
        return false;
    }
    if (!Visible()) return false;
    RememberMaximizedState();
    const int memUse = InactiveMemUse();
    if (memUse == 2) TimerPreventPageout->SetEnabled(true);
    // As Enter in the name field: a new capture counts, the saved file becomes current. A
    // refused save keeps the image modified and the window goes all the same.
    ConditionallySaveCurrentFile(true, false, false, false, AnsiString(), false, true, AnsiString());
    const bool optionsWereOpen = FormShows(OptionsForm);
    if (optionsWereOpen) OptionsForm->Close();
    // Without a tray icon to come back by, the window goes to the task bar.
    if (memUse == 2 && CoolTrayIcon->Shown()) AppTrayMinimize();
    else Application->Minimize();
    ShowTrayGreeting();
    RemoveOrphanObjectFiles();
    TrimWorkingSetIfHidden();
    UpdateTrayIconVisibility();
    if (optionsWereOpen && OptionsForm) OptionsForm->Show();
    return true;
}

void TMainForm::RestoreMainWindow(bool activate) {
    if (ModalMessageShowing) {
        MessageBeep(0);
        return;
    }
    // The main window stays away while a scrolling capture runs.
    if (FormShows(ScrollingCaptureForm)) {
        Hxb_SetFormTopmost(ScrollingCaptureForm, true);
        return;
    }
    Application->Minimize();
    Application->Restore();
    AppTrayRestore(activate);
    ReMaximizeOnFirstRestore();
    TimerPreventPageout->SetEnabled(false);
    if (Visible() && activate) desktop::Desktop::Current().SetForegroundWindow(Handle());
    if (activate && FormShows(QuickCaptureForm)) Hxb_SetFormTopmost(QuickCaptureForm, true);
    if (Initialized) RemoveOrphanObjectFiles();
}

bool TMainForm::ToggleMainWindowVisibility() {
    if (CaptureInProgress) return Visible();
    if (IsMainWindowHidden()) RestoreMainWindow(true);
    else MinimizeMainWindow();
    return Visible();
}

// An iconified main window counts as hidden, as a minimised program's main window is: "Show
// Main Form" after a capture brings it back, and a minimised start without a tray waits so.
bool TMainForm::IsMainWindowHidden() { return !Visible() || WindowState() == wsMinimized; }

bool TMainForm::IsAnyToolWindowVisible(bool ignoreLateForms) {
    const TCustomForm* forms[] = {AddCaptionForm,   FormEmail,          ImagePropertiesForm, OptionsForm,
                                  ResizeForm,       SaveOverwriteForm,  ThumbnailerForm,     CombineImagesForm,
                                  MiniCapOptionsForm, PostCapture2Form, FormFineRotate,      SpliceForm,
                                  QuickCaptureForm, ScrollingCaptureForm, ManualScrollForm,  WinPickerForm};
    for (const TCustomForm* f : forms)
        if (FormShows(f)) return true;
    if (ignoreLateForms) return false;
    return FormShows(VidCapForm) || FormShows(UploaderForm) || FormShows(ShotForm);
}

// The single click is the capture command's.
void TMainForm::acTrayIconDblClick(TObject*) {
    if (ItemAutoTimer && ItemAutoTimer->Checked()) StopAutoCaptureTimer();
    if (CaptureInProgress) return;
    if (IsMainWindowHidden()) RestoreMainWindow(true);
    else MinimizeMainWindow();
}

// The greeting still to come shows now that the icon is where it points to.
void TMainForm::CoolTrayIconTrayCreated(TObject*) {
    UpdateShowHideMenuItems();
    if (IsMainWindowHidden()) ShowTrayGreeting();
}

void TMainForm::Item_HideMainWindowClick(TObject*) { MinimizeMainWindow(); }
void TMainForm::TBItem_MinimizeClick(TObject*) { MinimizeMainWindow(); }

// The application's own window is never mapped here, so there is nothing to hide.
void TMainForm::DoOnMinimize(TObject*) { UpdateTrayIconVisibility(); }

void TMainForm::DoOnHideStuff2() {
    if (QuitRequested) return;
    const bool optionsWereOpen = FormShows(OptionsForm);
    if (optionsWereOpen) OptionsForm->Close();
    UpdateShowHideMenuItems();
    UpdateTrayIconVisibility();
    if (optionsWereOpen && OptionsForm) OptionsForm->Show();
}

void TMainForm::AppTrayRestore(bool) {
    CoolTrayIcon->ShowMainForm();
    UpdateShowHideMenuItems();
    UpdateTrayIconVisibility();
}

void TMainForm::AppTrayMinimize() {
    CoolTrayIcon->HideMainForm();
    UpdateShowHideMenuItems();
    UpdateTrayIconVisibility();
}

// ---- the tray icon ----------------------------------------------------------------------

void TMainForm::UpdateTrayIconVisibility() {
    if (QuitRequested) return;
    CoolTrayIcon->SetVisible(IsTrayIconWanted());
}

// With "Stay Minimized" after a capture the icon is the only way back: it always stays.
bool TMainForm::IsTrayIconWanted() {
    if (!OptionsForm) return true;
    return !OptionsForm->CheckBoxHideTrayIcon->Checked() || OptionsForm->OnCaptureRadio->ItemIndex() == 1;
}

void TMainForm::UpdateShowHideMenuItems() {
    if (ShowMainwindowItem) ShowMainwindowItem->SetEnabled(IsMainWindowHidden());
    if (Item_HideMainWindow) Item_HideMainWindow->SetEnabled(!IsMainWindowHidden());
}

void TMainForm::SetTrayIconIndex(int index) {
    const int picture = index == 0 ? 0 : 1;
    if (OptionsForm && OptionsForm->CheckBoxDisableTrayFlash->Checked()) {
        if (picture == 0 && CoolTrayIcon->IconIndex() != 0) CoolTrayIcon->SetIconIndex(0);
        return;
    }
    CoolTrayIcon->SetIconIndex(picture);
}

// An icon in the tray already stays: taking it out would take its balloon (the greeting)
// with it. Trays that come later take the icon by themselves.
void TMainForm::RecreateTrayIcon() {
    if (!IsTrayIconWanted()) return;
    if (CoolTrayIcon->Shown()) {
        UpdateTrayIconVisibility();
        return;
    }
    CoolTrayIcon->SetVisible(false);
    CoolTrayIcon->SetVisible(true);
    UpdateTrayIconVisibility();
}

// ---- focus given back after a capture ---------------------------------------------------

void TMainForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == RememberedMainControl) RememberedMainControl = nullptr;
    if (AComponent == RememberedScreenControl) RememberedScreenControl = nullptr;
    if (AComponent == CheckBoxRemoveMetaData) CheckBoxRemoveMetaData = nullptr;
}

namespace {

// Both references may hold one control: the notification stays until the form goes.
void Remember(TMainForm* form, TWinControl*& slot, TWinControl* control) {
    slot = control;
    if (control) control->FreeNotification(form);
}

}  // namespace

void TMainForm::RememberFocusedControl() {
    if (Visible() && HandleAllocated() && desktop::Desktop::Current().GetForegroundWindow() == Handle()) {
        Remember(this, RememberedMainControl, ActiveControl());
        Remember(this, RememberedScreenControl, Screen ? Screen->ActiveControl() : nullptr);
        if (RememberedMainControl || RememberedScreenControl) {
            FocusTimer->SetEnabled(true);
            FocusRetryCount = 0;
            return;
        }
    }
    FocusTimer->SetEnabled(false);
}

// The window may take long to come back (a post-capture dialog, a slow save): after the
// first failed tick it is asked every 2 seconds, for two minutes.
void TMainForm::FocusTimerTimer(TObject*) {
    if (Visible() && NameEdit->Visible()) {
        FocusRetryCount = 0;
        RestoreActive();
        return;
    }
    FocusTimer->SetInterval(2000);
    if (++FocusRetryCount > 60) FocusTimer->SetEnabled(false);
}

void TMainForm::RestoreActive() {
    FocusTimer->SetEnabled(false);
    DebugStage("RestoreActive1");
    auto give = [](TWinControl* control) {
        try {
            if (!control->Visible() || !control->CanFocus()) return;
            control->SetFocus();
            if (TCustomForm* form = GetParentForm(control)) form->SetActiveControl(control);
        } catch (...) {
        }
    };
    if (RememberedMainControl) give(RememberedMainControl);
    else if (RememberedScreenControl) give(RememberedScreenControl);
    Remember(this, RememberedMainControl, nullptr);
    Remember(this, RememberedScreenControl, nullptr);
}

// ---- window state -----------------------------------------------------------------------

void TMainForm::RememberMaximizedState() {
    if (!Initialized || !OptionsForm) return;
    switch (WindowState()) {
        case wsMaximized: OptionsForm->CheckBoxLastMaximized->SetChecked(true); break;
        case wsNormal: OptionsForm->CheckBoxLastMaximized->SetChecked(false); break;
        default: break;
    }
}

void TMainForm::ReMaximizeOnFirstRestore() {
    if (!Visible()) return;
    if (ReMaximizePending && OptionsForm && OptionsForm->CheckBoxLastMaximized->Checked() &&
        WindowState() != wsMaximized)
        SetWindowState(wsMaximized);
    ReMaximizePending = false;
}

bool TMainForm::RestoreMaximized() {
    if (IsMainWindowHidden()) RestoreMainWindow(true);
    if (WindowState() != wsMaximized) SetWindowState(wsMaximized);
    return true;
}

void TMainForm::RestoreOrBringToFront() {
    if (IsMainWindowHidden()) RestoreMainWindow(true);
    else BringMainWindowToFront();
}

void TMainForm::BringMainWindowToFront() {
    desktop::IDesktop& d = desktop::Desktop::Current();
    const HWND foreground = d.GetForegroundWindow();
    // A window manager may keep a minimised window as its active one: that is not in front.
    if (foreground && !d.IsIconic(foreground) && (foreground == HandleIfAny(this) || foreground == HandleIfAny(OptionsForm) ||
                       foreground == HandleIfAny(PostCapture2Form)))
        return;
    d.SetForegroundWindow(Handle());
}

// The application's own window is never mapped: the program is off the task bar already.
void TMainForm::StayMinimizedAfterOtherFormShown() {}

// ---- while away -------------------------------------------------------------------------

// Reading every file keeps the folder's pages in memory for a quick return.
void TMainForm::TimerPreventPageoutTimer(TObject*) {
    const AnsiString folder = GetScreenshotPath();
    if (!folder.IsEmpty()) HX_TouchFilesInFolder(folder.str());
}

void TMainForm::UpdateWindowCaption() {
    const AnsiString shown = CurrentFile.IsEmpty() ? GetScreenshotPath() : CurrentFile;
    SetCaption(AnsiString("Pictavo v") + PICTAVO_VERSION_TEXT + " - " + shown);
}

// Used up only once the user can see it: without a tray it waits for one.
void TMainForm::ShowTrayGreeting() {
    if (!OptionsForm || !OptionsForm->CheckBoxFirstMinimize->Checked() || CaptureRunning) return;
    if (!CoolTrayIcon->Shown()) return;
    ShowTrayBalloon("Hello it's me, Pictavo!",
                    "I'm down here in your system tray.\n\nDouble click me to bring up the main window.\n"
                    "Right-click or use a hotkey to capture an image.",
                    10, false);
    if (CoolTrayIcon->BalloonShowing()) OptionsForm->CheckBoxFirstMinimize->SetChecked(false);
}

// ---- updates ----------------------------------------------------------------------------

void TMainForm::CheckForUpdates(const AnsiString& switches) {
    HX_LaunchUpdaterCheck("Pictavo", Handle(), ProgramFolder.str(), std::string(), switches.str(), "a", false);
}

// The separate updater, when it is installed beside the program, checks by itself.
void TMainForm::ItemUpdateClick(TObject*) {
    const AnsiString updater = ProgramFolder + "updater";
    if (HX_FileExists(updater)) {
        Hxb_ShellExecEx("open", updater, ProgramFolder, "/m checknow", 1, 0, AnsiString(), false);
        return;
    }
    CheckForUpdates("-show -dontoffervtupdaterpage");
}

void TMainForm::ShowUpdateMenuItem() {
    if (ItemUpdate) ItemUpdate->SetVisible(true);
}

void TMainForm::FormKeyPress(TObject*, char&) {}
