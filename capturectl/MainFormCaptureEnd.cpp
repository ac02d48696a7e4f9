// The capture state from its start to its end: the tray's picture and menu, the
// quick-capture bar and the main window after a capture, the tray's cancel command, and the
// small services the new-image pipeline uses.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capture/ZIDCapture.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/WinPickerForm.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/TrayIcon.h"
#include "scrolling/ManualScrollForm.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "util/Hxutils_shell.h"

namespace {
constexpr int kAfterCaptureStayMinimized = 1;  // OnCaptureRadio
constexpr int kShowNormal = 1;
}  // namespace

void TMainForm::SetLastCaptureMode(int mode) { LastCaptureMode = mode; }

void TMainForm::BeginCaptureState(int iconIndex) {
    SetTrayIconIndex(iconIndex);
    CoolTrayIcon->SetPopupMenu(PopupMenuMainTrayCancel);
    CaptureInProgress = true;
}

// restore is the pipeline's wish for the main window; the bar's return does not depend on it.
void TMainForm::CaptureFinishesOneWayOrAnother(bool restore) {
    (void)restore;
    SetTrayIconIndex(0);
    if (QuickBarWasVisible && !IsAutoCaptureActive()) RestoreVisPostCaptureBar();
    UpdateShotFormPlacement();
    CoolTrayIcon->SetPopupMenu(MainPopupMenu);
    CaptureInProgress = false;
}

// The bar never takes the foreground from the program the user is in.
void TMainForm::RestoreVisPostCaptureBar() {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const HWND foreground = desk.GetForegroundWindow();
    if (QuickCaptureForm) QuickCaptureForm->ShowBar(false);
    if (foreground) desk.SetForegroundWindow(foreground);
}

void TMainForm::RestorePostCaptureNormalness() {
    const bool restore = OptionsForm->OnCaptureRadio->ItemIndex() != kAfterCaptureStayMinimized;
    CaptureFinishesOneWayOrAnother(restore);
    if (IsMainWindowHidden()) {
        if (MainHiddenAtCaptureStart) {
            StayMinimizedAfterOtherFormShown();
        } else {
            RestoreMainWindow(restore);
            if (!restore && lastcap) desktop::Desktop::Current().SetForegroundWindow(lastcap);
        }
    }
    MainHiddenAtCaptureStart = false;
}

void TMainForm::CancelCurrentOperation() {
    MessageBeep(0);
    if (ManualScrollForm && ManualScrollForm->IsActive()) {
        ManualScrollForm->CancelCapture();
    } else if (WinPickerForm && WinPickerForm->IsActive()) {
        WinPickerForm->RequestCancel();
        WinPickerForm->Close();
    } else if (ScrollingCaptureForm && ScrollingCaptureForm->IsCaptureRunning()) {
        if (ScrollingCaptureForm->Visible()) ScrollingCaptureForm->Close();
        ScrollingCaptureForm->InterruptCapture("Canceled by user.");
    } else if (PostCapture2Form && PostCapture2Form->Visible()) {
        PostCapture2Form->DoHideCloseForm();
    }
}

void TMainForm::SetCaptureBitmap24Bit() { ZIDScreenCapture->Bitmap()->SetPixelFormat(pf24bit); }

// What the desktop answers to the open request is not looked at.
void TMainForm::OpenCaptureExternally() {
    RefreshDirtyStateBeforeSave(false);
    SetDirty(true);
    const bool saved = ConditionallySaveCurrentFile(true, true, false, false, "", false, false, "");
    if (saved && !CurrentFile.IsEmpty())
        Hxb_ShellExecEx("open", CurrentFile, "", "", kShowNormal, 0, "", false);
    else
        MessageBeep(0);
}
