// The capture entry: every trigger's request, by capture mode, from the refusals through
// the preparations (the open image settled, the program's windows out of the way, the delay
// and the target window) to the capture step of the mode.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/CaptureRoad.h"
#include "capturectl/CaptureSteps.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/WindowsObjectPickerForm.h"
#include "editor/ShotForm.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "util/FlagScope.h"

#include <algorithm>
#include <optional>

namespace {

// How often, 100 ms apart, the entry looks again for a usable target: before the main
// window goes, and after it went (or for an active-window capture).
constexpr int kTargetTriesBeforeHide = 3;
constexpr int kTargetTriesAfterHide = 6;
constexpr int kTargetRetryMs = 100;
constexpr int kQuickBarGoneMs = 200;
// A hidden main window needs this long to leave the screen before a grab.
constexpr int kMinDelayAfterHide = 500;

// The red-box picker chooses regions unless the options leave it to objects or never.
bool RedBoxChoosesRegions() { return OptionsForm->RadioGroupRedBox->ItemIndex() <= 0; }


}  // namespace

// The red-box picker is modeless: its capture lasts as long as it shows.
bool TMainForm::IsCaptureUnderWay() {
    return CaptureRoadDepth > 0 || CaptureRunning || ScanRunning ||
           (WindowsObjectPickerForm && WindowsObjectPickerForm->Visible());
}

void TMainForm::ScreenShot(int mode) {
    if (ModalMessageShowing) {
        MessageBeep(0);
        return;
    }
    if (mode == capmode::unknown) return;
    // A trigger that arrives while a capture, or a box or dialog of one, waits in its event
    // loop (the settle question, the scanner's box, the overlay, the post-capture dialog)
    // must leave that capture alone: it is dropped with a beep, so that a quick second press
    // is not taken for a capture, except that a second object trigger accepts the wizard's
    // current pick.
    if (IsCaptureUnderWay()) {
        if (CaptureRunning && ScrollingCaptureForm && mode == capmode::object)
            ScrollingCaptureForm->AcceptPickerSelection();
        else
            MessageBeep(0);
        return;
    }
    std::optional<CaptureRoadScope> road(std::in_place, CaptureRoadDepth);

    desktop::IDesktop& desk = desktop::Desktop::Current();
    lastcap = 0;
    SetLastCaptureMode(mode);
    // The memo still belongs to the open image, which the settle below may save with it: the
    // new image gets its default comment in the pipeline, and a refused capture leaves the
    // open image's note as it was.
    CurrentFileForceReload = false;
    const HWND startForeground = desk.GetForegroundWindow();
    MainForegroundAtCaptureStart = startForeground != 0 && startForeground == Handle();
    if (!SaveOpenImageBeforeCapture("ZIDScreenCapture", "No screenshot was taken, so that this image is not lost."))
        return;

    if (mode == capmode::scanner) {
        // The scan counts itself from here (ScanRunning).
        road.reset();
        AcquireFromScanner(false);
        return;
    }
    if (mode == capmode::webcam) {
        ShowWebcamCapture(true);
        return;
    }
    // The save may have asked the user something.
    if (startForeground && desk.GetForegroundWindow() != startForeground) desk.SetForegroundWindow(startForeground);

    QuickBarWasVisible = QuickCaptureForm && QuickCaptureForm->Visible();
    if (QuickBarWasVisible) {
        HideQuickCaptureBar();
        CaptureSteps().Sleep(kQuickBarGoneMs);
    }
    const bool hideOurselves = OptionsForm->CheckBoxHideOurselves->Checked();
    if (ShotForm && ShotForm->Visible() && hideOurselves) ShotForm->ForceClose();
    PendingEmailTarget = "";

    int x = 0, y = 0, w = 0, h = 0;
    GetLastRegion(x, y, w, h);
    if (mode == capmode::repeatregion && (w <= 0 || h <= 0)) mode = capmode::screen;

    FlagScope running(CaptureRunning);
    ScrapeText = "";
    HideTrayBalloon();

    HWND target = desk.GetForegroundWindow();
    MainHiddenAtCaptureStart = IsMainWindowHidden();
    RememberFocusedControl();

    ZIDScreenCapture->SetShowCursor(OptionsForm->CursorCapCheckBox->Checked());
    ZIDScreenCapture->SetDoTryPrintWindow(!(OptionsForm->CheckBoxDisablePrintWindowTry->Checked() && AeroOptionsEnabled()));
    ZIDScreenCapture->SetPresetRegionSizes(BuildPresetRegionSizes(false));

    int delay = 1;
    const bool delayed = OptionsForm->UseDelayCheckBox->Checked();
    if (delayed) {
        if (mode != capmode::self) delay = std::max(delay, DelayMs);
        BeginCaptureState(5);
    } else {
        BeginCaptureState(1);
    }

    const auto waitForTarget = [&](int tries) {
        for (int i = 0; i < tries && !IsUsableCaptureTarget(target); ++i) {
            CaptureSteps().Sleep(kTargetRetryMs);
            target = desk.GetForegroundWindow();
        }
    };
    if (mode != capmode::self) waitForTarget(kTargetTriesBeforeHide);
    if (mode == capmode::self) target = Handle();

    bool hidByThisCapture = false;
    if (hideOurselves && !IsAnyToolWindowVisible(true) && mode != capmode::self && !IsMainWindowHidden()) {
        if (!MinimizeMainWindow()) {
            // The capture ends here: the tray, the cancel menu and the bar come back.
            CaptureFinishesOneWayOrAnother(true);
            return;
        }
        hidByThisCapture = true;
        delay = std::max(delay, kMinDelayAfterHide);
    }
    ZIDScreenCapture->SetDelay(delay);

    if (mode != capmode::self && (hidByThisCapture || mode == capmode::activewindow))
        waitForTarget(kTargetTriesAfterHide);

    GetActiveWindowInfo(target, false);
    if (target && mode != capmode::self && hidByThisCapture && !delayed && target != Handle())
        desk.SetForegroundWindow(target);

    lastcap = target;
    ComponentCaptureMode = mode;

    TBitmap* grabbed = nullptr;
    switch (mode) {
    case capmode::workspace:
        grabbed = CaptureSteps().CaptureWholeDesktop(*ZIDScreenCapture);
        break;
    case capmode::screen:
        grabbed = CaptureSteps().SpeedCaptureDesktop(*ZIDScreenCapture);
        break;
    case capmode::activewindow:
        grabbed = DoDeluxeWindowCapture(target, nullptr);
        break;
    case capmode::region:
        if (RedBoxChoosesRegions()) {
            grabbed = StartRedBoxPicker(false, 0, 0);
        } else {
            ApplyRegionOverlayOptions();
            grabbed = CaptureSteps().CaptureSelection(*ZIDScreenCapture, 0, 0, 0, 0);
        }
        break;
    case capmode::object:
        StartObjectCaptureWizard();
        break;
    case capmode::fixedregion: {
        int width = OptionsForm->NumberEditRegionSizeX->Value();
        int height = OptionsForm->NumberEditRegionSizeY->Value();
        if (RedBoxChoosesRegions()) {
            grabbed = StartRedBoxPicker(false, width, height);
        } else {
            if (width == 0 || height == 0) {
                width = w;
                height = h;
            }
            ApplyRegionOverlayOptions();
            grabbed = CaptureSteps().CaptureSelection(*ZIDScreenCapture, x, y, width, height);
        }
        break;
    }
    case capmode::repeatregion:
        grabbed = CaptureSteps().CaptureSpecificRegionPure(*ZIDScreenCapture, x, y, w, h);
        break;
    case capmode::self:
        grabbed = DoDeluxeWindowCapture(target, &ScrapeText);
        break;
    // Only images of the external capture program are recorded as "external": asking
    // for it again runs that program.
    case capmode::directx:
    case capmode::external:
        grabbed = CaptureWithDirectXAddon(target);
        break;
    default:
        break;
    }
    delete grabbed;
}

bool TMainForm::SaveOpenImageBeforeCapture(const AnsiString& source, const AnsiString& consequence) {
    const AnsiString outer = SaveFailureConsequence;
    SaveFailureConsequence = consequence;
    try {
        const bool saved = ConditionallySaveCurrentFile(true, false, false, false, source, false, true, "");
        SaveFailureConsequence = outer;
        return saved;
    } catch (...) {
        SaveFailureConsequence = outer;
        throw;
    }
}

// Like the other entries of the menu, it waits for the menu to close: the window it
// captures is the one the menu was open over.
void TMainForm::ItemCaptureSelfClick(TObject*) { CaptureFromMenu("self", capmode::self); }

void TMainForm::ApplyRegionOverlayOptions() {
    ZIDScreenCapture->SetFlagFullScreenCrosshairs(OptionsForm->CheckBoxSelectRegionFullScreenCrosshairs->Checked());
    ZIDScreenCapture->SetFlagFullShowZoomPanel(OptionsForm->CheckBoxSelectRegionShowZoomPanel->Checked());
    // The magnifier needs an even number of boxes.
    ZIDScreenCapture->SetZoomBoxCount(OptionsForm->acNumberEdit_SelectRegionZoom_BoxCount->Value() / 2 * 2);
    ZIDScreenCapture->SetZoomBoxSize(OptionsForm->acNumberEdit_SelectRegionZoom_BoxSize->Value());
}

void TMainForm::HideQuickCaptureBar() {
    if (QuickCaptureForm) QuickCaptureForm->HideBar();
}
