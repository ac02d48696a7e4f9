// The object capture: the wizard's runs, one after the other while the user picks another
// object, what becomes of each run's result, and the series of one image per window of a
// window and its children; a save with nothing to save says why.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capture/Pixelformatfix.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureSteps.h"
#include "capturectl/ObjectCapture.h"
#include "platform/desktop/Desktop.h"
#include "platform/core/StrUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "storage/rsPropSaver.h"
#include "util/ui/Hxutils_mini_ui.h"

#include <exception>
#include <memory>

namespace {
constexpr int kChildSeriesSettleMs = 400;  // after the window was brought to the front
constexpr int kGrabSettleMs = 50;
}  // namespace

bool TMainForm::StartObjectCaptureWizard() {
    for (;;) {
        if (!ScrollingCaptureForm) {
            ScrollingCaptureForm = CreateComponent<TScrollingCaptureForm>(nullptr);
            if (ScrollingCaptureForm->rsPropSaver) ScrollingCaptureForm->rsPropSaver->LoadValues();
            ScrollingCaptureForm->SetPickerFontColor(OptionsForm->ColorBoxFont->Selected());
            ScrollingCaptureForm->SetPickerFrameColor(OptionsForm->ColorBoxBorder->Selected());
            ScrollingCaptureForm->SetPickerCaptionPosition(OptionsForm->RadioGroupCaptionPos->ItemIndex());
            ScrollingCaptureForm->SetObjectMode(true);
        }
        TScrollingCaptureForm* wizard = ScrollingCaptureForm;
        wizard->PrepareCapture(this);
        wizard->SetBaseFileName(IncludeTrailingPathDelimiter(GetScreenshotPath()) + "scrolling_" +
                                StrftimeNow("%Y_%m_%d_%H_%M_%S"));
        if (Visible()) SetVisible(false);
        wizard->SetCursorOptions(ZIDScreenCapture->NoCursorThreadChange(), ZIDScreenCapture->ShowCursor());
        const bool result = wizard->StartWizard();
        // The wizard pumps messages while it runs: what closed it may have freed it too.
        if (ScrollingCaptureForm) {
            int left = 0, top = 0, width = 0, height = 0;
            ScrollingCaptureForm->GetCaptureRect(left, top, width, height);
            CapturedRegion = {left, top, width, height};
        }
        if (!ScrollingCaptureDone()) return result;
        if (!ScrollingCaptureForm || !ScrollingCaptureForm->IsRepeatRequested()) return result;
        BeginCaptureState(1);
    }
}

bool TMainForm::ScrollingCaptureDone() {
    if (IsQuitRequested()) {
        CloseUnlessClosing();
        return false;
    }
    TScrollingCaptureForm* wizard = ScrollingCaptureForm;
    const bool completed = wizard && wizard->IsSaveRequested();
    const bool another = completed && wizard->IsRepeatRequested();
    if (completed) {
        if (const HWND child = wizard->ChildCaptureWindow()) {
            if (Visible()) SetVisible(false);
            desktop::Desktop::Current().SetForegroundWindow(child);
            CaptureSteps().Sleep(kChildSeriesSettleMs);
            CaptureWindowWithChildren(child);
        } else if (TBitmap* bitmap = wizard->ResultBitmap()) {
            bitmap->SetPixelFormat(pf24bit);
            ProcessNewImage(bitmap, "ObjectPicker", another, -1, -1);
        } else {
            ReportObjectNotCaptured();
        }
    }
    if (completed && another && ScrollingCaptureForm) return true;
    if (ScrollingCaptureForm) {
        if (ScrollingCaptureForm->rsPropSaver) ScrollingCaptureForm->rsPropSaver->SaveValues();
        TScrollingCaptureForm* done = ScrollingCaptureForm;
        ScrollingCaptureForm = nullptr;
        done->Free();
    }
    RestorePostCaptureNormalness();
    return completed;
}

// A save asked for with no picture to save (the screen could not be read there, or what was
// picked is no longer on it) says so, where the wizard's end otherwise passes in silence.
void TMainForm::ReportObjectNotCaptured() {
    TRect picked = Bounds(CapturedRegion.X, CapturedRegion.Y, CapturedRegion.Width, CapturedRegion.Height);
    TRect desk;
    MyGetAvailableScreenBoundries(desk);
    const AnsiString reason = IntersectRect(picked, picked, desk)
                                  ? "The screen could not be read where the selected object or region lies."
                                  : "The selected object or region is not on the screen.";
    MessageBeep(0);
    ShowMessageGuarded("Capture Error :" + reason);
    SetStatusText(reason, 0);
}

void TMainForm::CaptureWindowWithChildren(HWND window) {
    StayHiddenAfterCapture = true;
    CaptureWindowTree(window, true);
    StayHiddenAfterCapture = false;
}

void TMainForm::CaptureWindowTree(HWND window, bool recursive) {
    if (std::unique_ptr<TBitmap> bitmap{CaptureHwndToBitmap(window)}) {
        bitmap->SetPixelFormat(pf24bit);
        ProcessNewImage(bitmap.get(), "ObjectPicker", true, -1, -1);
    }
    if (!recursive) return;
    desktop::IDesktop& desk = desktop::Desktop::Current();
    for (HWND child = desk.GetWindow(window, desktop::GW_CHILD); child; child = desk.GetWindow(child, desktop::GW_HWNDNEXT))
        CaptureWindowTree(child, true);
}

TBitmap* CaptureHwndToBitmap(HWND window) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    TRect rect;
    if (!Hxb_GetWindowRectDwm(window, rect, true) || rect.Width() <= 0 || rect.Height() <= 0) return nullptr;
    if (!desk.IsWindowVisible(window)) return nullptr;
    if (desk.WindowFromPoint(TPoint(rect.Left + 1, rect.Top + 1)) != window) return nullptr;
    // The screen has nothing beyond the desktop: only the window's part on it is copied.
    TRect onDesktop;
    MyGetAvailableScreenBoundries(onDesktop);
    if (!IntersectRect(rect, rect, onDesktop)) return nullptr;
    try {
        auto bitmap = std::make_unique<TBitmap>();
        CaptureSteps().Sleep(kGrabSettleMs);
        if (!desk.GrabScreen(rect, *bitmap)) return nullptr;
        bitmap->SetPixelFormat(pf24bit);
        return bitmap.release();
    } catch (const std::exception&) {
        return nullptr;
    }
}
