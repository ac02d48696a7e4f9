// The entries of the "&Capture" and "&Scan" menus and of the tray menu that start a
// capture or a scan, and the single click on the tray icon.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "platform/core/Threads.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/HotKey.h"

namespace {
constexpr int kNoCapture = 6;  // the "Not Assigned" choice
}

bool TMainForm::IsOperationRunning() { return CaptureInProgress; }

// The closing menu must be gone from the screen before the grab: the window system is
// brought up to date first, then the wait blocks without handling events. Without a
// compositing manager nothing keeps the pixels the menu covered, and the wait handles no
// paint request: the program's own windows paint themselves there first.
void TMainForm::CaptureFromMenu(const AnsiString& modeName, int mode) {
    FlushWindowSystem();
    RepaintProgramWindows();
    FlushWindowSystem();
    Sleep(150);
    CaptureModeName = modeName;
    ScreenShot(mode);
}

void TMainForm::GrabscreenshotofentireWorkspaceMClick(TObject*) { CaptureFromMenu("workspace", 0); }
void TMainForm::GrabscreenshotofcurrentScreenMClick(TObject*) { CaptureFromMenu("screen", 1); }
void TMainForm::GrabscreenshotofselectedRegionMClick(TObject*) { CaptureFromMenu("region", 3); }
void TMainForm::GrabscreenshotofselectedObjectClick(TObject*) { CaptureFromMenu("object", 4); }
void TMainForm::GrabscreenshotofFixedSizeRegionMClick(TObject*) { CaptureFromMenu("fixedregion", 5); }
// Hotkeys and the tray click name the same capture "repeatregion".
void TMainForm::GrabscreenshotRepeatMClick(TObject*) { CaptureFromMenu("lastregion", 7); }
void TMainForm::GrabscreenshotDirectXMClick(TObject*) { CaptureFromMenu("directx", 10); }

// From a menu the active window is the menu's owner, so these entries only explain.
void TMainForm::GrabscreenshotofActiveWindowMClick(TObject*) {
    AnsiString text = "You need to use a hotkey";
    if (const TShortCut key = OptionsForm->HotKey_CapActive->HotKey()) text += " (" + ShortCutToText(key) + ")";
    text += " or the quick capture bar to capture the active window.\r\n"
            "Trying to trigger it from the system tray menu, as you have, is not supported.";
    ShowMessageGuarded(text);
}

void TMainForm::GrabscreenshotWebcamMClick(TObject*) { ToggleWebcamWindow(); }

void TMainForm::CoolTrayIconClick(TObject*) {
    if (IsOperationRunning()) return;
    const int mode = CaptureModeFromChoiceIndex(OptionsForm->ComboBoxSingleClickTriggers->ItemIndex());
    if (mode != kNoCapture) ScreenShot(mode);
}

void TMainForm::TBItemDoScanClick(TObject*) { AcquireFromScanner(false); }
void TMainForm::TBItemScanDialogToggledClick(TObject*) { AcquireFromScanner(true); }

void TMainForm::MenuItemTrayCancelOperationClick(TObject*) { CancelCurrentOperation(); }
