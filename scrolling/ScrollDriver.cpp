// The scroll driver: moves the target by whole grid steps with synthetic input. Keys go to
// the focused window (the target is brought to the front before it is scrolled), wheel
// notches to the window under the pointer; both with the pointer in the middle of the target
// and parked again after. Every wait goes through CaptureSteps().Sleep.
#include "scrolling/ScrollingCaptureForm.h"

#include "app/OptionsForm.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureSteps.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"

#include <cstdlib>

void TScrollingCaptureForm::BringTargetToFront() {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    if (desk.GetForegroundWindow() == desk.GetClientWindow(TargetWindow)) return;
    desk.SetForegroundWindow(TargetWindow);
    CaptureSteps().Sleep(100);
}

TPoint TScrollingCaptureForm::TargetCentre() const {
    // Input is sent only while TargetLost finds that part unchanged.
    const TRect& r = screenNoted_ && !IsRectEmpty(targetShown_) ? targetShown_ : TargetRect;
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

void TScrollingCaptureForm::PressKey(uint8_t virtualKey) {
    if (InputReachesTarget()) TASGScreenCapture::KeyAt(TargetCentre(), virtualKey);
}

void TScrollingCaptureForm::SendWheel(int notches, bool horizontal) {
    if (InputReachesTarget()) TASGScreenCapture::WheelAt(TargetCentre(), notches * 120, horizontal);
}

void TScrollingCaptureForm::SendScrollAction(TScrollAction action) {
    const TScrollInput input = ScrollActionInput(action);
    if (input.Key) PressKey(input.Key);
    else if (input.Notches) SendWheel(input.Notches, input.Horizontal);
}

bool TScrollingCaptureForm::ScrollVertical(int steps, bool& waitNeeded) { return ScrollAxis(true, steps, waitNeeded); }

bool TScrollingCaptureForm::ScrollHorizontal(int steps, bool& waitNeeded) {
    return ScrollAxis(false, steps, waitNeeded);
}

bool TScrollingCaptureForm::ScrollAxis(bool vertical, int steps, bool& waitNeeded) {
    if (steps == 0) return true;
    TScrollCaptureState& s = CaptureState;
    const int method = vertical ? s.VertScrollMethod : s.HorzScrollMethod;
    if (method == 4) {
        PromptScroll(vertical, steps, waitNeeded);
        return true;
    }
    const int scrollBy = vertical ? s.VertScrollBy : s.HorzScrollBy;
    const bool byPages = scrollBy == 0;
    const int repeats = scrollBy == 1 ? (vertical ? s.VertRowMult : s.HorzRowMult) : 1;
    const bool forward = steps > 0;
    const int sign = forward ? 1 : -1;
    int& position = vertical ? s.CurrentRow : s.CurrentColumn;
    for (int step = 0; step < std::abs(steps); ++step) {
        for (int r = 0; r < repeats; ++r) {
            if (method == 3) {
                if (!SetScrollPosition(vertical ? 0 : sign, vertical ? sign : 0, byPages)) return false;
                continue;
            }
            TScrollAction action = TScrollAction::None;
            if (!ScrollStepAction(vertical, method, byPages, forward, action)) return false;
            SendScrollAction(action);
            if (!vertical && method == 1 && byPages) waitNeeded = true;
        }
        position += sign;
    }
    return true;
}

void TScrollingCaptureForm::PromptScroll(bool vertical, int steps, bool& waitNeeded) {
    const bool suspended = CaptureState.RedrawSuspended;
    if (vertical) {
        Beep();
        if (suspended) ResumeRedraw();
    } else {
        if (suspended) ResumeRedraw();
        Beep();
    }
    const char* direction = vertical ? (steps > 0 ? "DOWN " : "UP ") : (steps > 0 ? "RIGHT " : "LEFT ");
    ShowMessage(AnsiString("Please scroll the target window ") + direction + AnsiString(std::abs(steps)) +
                " page(s)/line(s), then click OK.\r\nTIP: If you can't scroll that much, just hit OK at end.");
    waitNeeded = false;
    BringTargetToFront();
    (vertical ? CaptureState.CurrentRow : CaptureState.CurrentColumn) += steps;
    if (suspended) SuspendRedraw();
}

// Would set the bar and let a program that follows its bar move the content; no bar of
// another program can be read or set here.
bool TScrollingCaptureForm::SetScrollPosition(int, int, bool) { return false; }

void TScrollingCaptureForm::ResetScrollPosition(bool suspendRedraw) {
    for (int round = 0; round < 25; ++round) {
        for (TScrollAction a : {TScrollAction::HScrollPageLeft, TScrollAction::HScrollLineLeft,
                                TScrollAction::VScrollPageUp, TScrollAction::VScrollLineUp})
            SendScrollAction(a);
        CaptureSteps().Sleep(10);
    }
    if (suspendRedraw) SuspendRedraw();
    bool waitNeeded = true;
    if (CaptureState.CurrentRow > 0) ScrollVertical(-CaptureState.CurrentRow, waitNeeded);
    if (CaptureState.CurrentColumn > 0) ScrollHorizontal(-CaptureState.CurrentColumn, waitNeeded);
    SendScrollAction(TScrollAction::HScrollLeft);
    SendScrollAction(TScrollAction::VScrollTop);
    // Checked once for the four keys, so that Control is always released.
    if (!NoHomeKey() && InputReachesTarget()) {
        using namespace desktop;
        const TPoint centre = TargetCentre();
        TASGScreenCapture::KeyAt(centre, VK_HOME);
        TASGScreenCapture::SimulateKeyDown(VK_CONTROL);
        TASGScreenCapture::KeyAt(centre, VK_HOME);
        TASGScreenCapture::SimulateKeyUp(VK_CONTROL);
    }
    CaptureState.CurrentColumn = 0;
    CaptureState.CurrentRow = 0;
    CaptureState.PositionKnown = true;
    if (suspendRedraw) ResumeRedraw();
    CaptureSteps().Sleep(250);
}

bool TScrollingCaptureForm::NoHomeKey() {
    return OptionsForm && OptionsForm->CheckBoxNoHomeKeyScrollingCap->Checked();
}

void TScrollingCaptureForm::SuspendRedraw() {
    SendScrollAction(TScrollAction::RedrawOff);
    BringTargetToFront();
    CaptureState.RedrawSuspended = true;
}

void TScrollingCaptureForm::ResumeRedraw() {
    for (TScrollAction a : {TScrollAction::VScrollEnd, TScrollAction::HScrollEnd, TScrollAction::RedrawOn,
                            TScrollAction::Redraw})
        SendScrollAction(a);
    CaptureState.RedrawSuspended = false;
}

bool TScrollingCaptureForm::IsVertAtEnd() { return false; }

bool TScrollingCaptureForm::IsHorzAtEnd() { return false; }

void TScrollingCaptureForm::GetScrollPositions(int& vertical, int& horizontal) { vertical = horizontal = -1; }
