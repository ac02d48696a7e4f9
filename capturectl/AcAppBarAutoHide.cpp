// The docking application bar: auto-hide (the monitor tick, recessing and appearing),
// sliding and opacity.
#include "capturectl/AcAppBar.h"

#include "platform/core/Clock.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/SystemMetrics.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kRecessed = 6;  // the strip a recessed bar keeps, in pixels

}  // namespace

void TacAppBar::SetAutoHide(bool v) {
    if (v == autoHide_) return;
    autoHide_ = v;
    UpdateBar();
    UpdateTimer();
}

void TacAppBar::UpdateTimer() {
    KillTimer(1);
    if (IsDestroying() || !autoHide_) return;
    SetTimer(1, UINT(monitorTimerInterval_));
}

void TacAppBar::WndProc(TMessage& Message) {
    if (Message.Msg == WM_TIMER && Message.WParam == 1) CheckIfWindowHidesAppears();
}

bool TacAppBar::CanHideUnhide() const { return registered_ && Docked() && autoHide_; }

uint16_t TacAppBar::NonHiddenHeight() const { return autoHideVisible_ ? shownHeight_ : docking_->Height(); }
uint16_t TacAppBar::NonHiddenWidth() const { return autoHideVisible_ ? shownWidth_ : docking_->Width(); }

void TacAppBar::MoveLastVisibleUp() {
    const uint32_t now = GetTickCount();
    if (now > lastVisibleTick_) lastVisibleTick_ = now;
}

void TacAppBar::SetBackLastHideTime(int ms) { lastVisibleTick_ = GetTickCount() + uint32_t(ms); }

bool TacAppBar::IsMouseOverAppBar() const {
    const TCustomForm* form = OwnerForm();
    if (!form) return false;
    TRect r = form->BoundsRect();
    InflateRect(r, 2 * GetSystemMetrics(SM_CXDOUBLECLK), 2 * GetSystemMetrics(SM_CYDOUBLECLK));
    return PtInRect(r, GetMessagePosition());
}

bool TacAppBar::RevealsRecessedBar(const TPoint& p) {
    const TCustomForm* form = OwnerForm();
    if (!form) return false;
    const TRect r = form->BoundsRect();
    if (p.x < r.Left || p.x > r.Right || p.y < r.Top || p.y > r.Bottom) return false;
    // The corners where the work area's own controls usually sit: a pointer there is on
    // its way elsewhere.
    TRect work;
    MultiMonGetWorkArea(work);
    const bool topRight = std::abs(work.Right - p.x) < 63 && std::abs(work.Top - p.y) < 21;
    const bool bottomLeft = std::abs(p.x - work.Left) < 63 && std::abs(work.Bottom - p.y) < 21;
    return !topRight && !bottomLeft;
}

void TacAppBar::CheckIfWindowHidesAppears() {
    TCustomForm* form = OwnerForm();
    if (!autoHide_ || stayOpen_ || !form) return;
    desktop::IDesktop& desk = desktop::Desktop::Current();
    TPoint p;
    if (!desk.GetCursorPos(p)) return;
    const HWND bar = form->Handle(), parent = desk.GetParent(bar), app = Application ? Application->Handle() : 0;
    bool over = false;
    HWND w = desk.WindowFromPoint(p);
    for (int depth = 0; w && !over && depth < 64; ++depth) {
        over = w == bar || (parent && w == parent) || (app && w == app);
        w = desk.GetParent(w);
    }
    if (keepVisible_ && !over && !form->Active()) keepVisible_ = false;

    bool wanted = true;
    if (!over && !IsMouseOverAppBar() && !keepVisible_) {
        const uint32_t now = GetTickCount();
        // The clock that went back counts as too soon.
        if (now < lastVisibleTick_ || now - lastVisibleTick_ < HideDelay || showHideRunning_) {
            appearStartTick_ = 0;
            return;
        }
        wanted = false;
    } else if (!autoHideVisible_ && !RevealsRecessedBar(p)) {
        wanted = false;
    }
    if (!wanted && AppearDelay != 0) appearStartTick_ = 0;
    if (wanted && !keepVisible_ && !AutoShowHidden) return;
    if (wanted) MoveLastVisibleUp();
    if (wanted != autoHideVisible_) DoShowHiddenAppBar(wanted, false);
}

void TacAppBar::AutoHideHitTest(const TPoint& p, LRESULT& answer) {
    if (!autoHide_) return;
    MoveLastVisibleUp();
    if (answer <= 0 || autoHideVisible_ || showHideRunning_) return;
    if (RevealsRecessedBar(p) && AutoShowHidden) {
        DoShowHiddenAppBar(true, false);
        answer = HTCLIENT;
    }
}

void TacAppBar::DoShowHiddenAppBar(bool show, bool atOnce) {
    if (show) MoveLastVisibleUp();
    if (!CanHideUnhide()) {
        autoHideVisible_ = true;
        return;
    }
    if (showHideRunning_) return;
    if (show && !atOnce && AppearDelay != 0) {
        const uint32_t now = GetTickCount();
        if (appearStartTick_ == 0) {
            appearStartTick_ = now;
            return;
        }
        if (now - appearStartTick_ < AppearDelay) return;
        appearStartTick_ = 0;
    } else if (!show) {
        appearStartTick_ = 0;
    }
    if (show == autoHideVisible_) return;

    showHideRunning_ = true;
    TRect r = OwnerForm()->BoundsRect();
    if (!AdjustLocationForAutoHide(show, r)) {
        autoHideVisible_ = true;
    } else {
        bool allow = true;
        FireEvent(this, show ? OnUnhiding : OnHiding, this, allow);
        if (!allow) {
            showHideRunning_ = false;
            return;
        }
        if (show && TransparencyManage) ForceTransparency(Transparency_Visible);
        autoHideVisible_ = show;
        SlideWindow(r);
        autoHideVisible_ = show;
        if (TransparencyManage) ForceTransparency(show ? Transparency_Visible : Transparency_Hidden);
        FireEvent(this, show ? OnDoneUnhiding : OnDoneHiding, this);
    }
    MoveLastVisibleUp();
    showHideRunning_ = false;
}

bool TacAppBar::AdjustLocationForAutoHide(bool show, TRect& R) {
    if (!CanHideUnhide()) return false;
    if (!show) {
        if (autoHideVisible_) {
            if (R.Width() > kRecessed) shownWidth_ = uint16_t(R.Width());
            if (R.Height() > kRecessed) shownHeight_ = uint16_t(R.Height());
        }
        switch (placement_) {
            case bpLeft: R.Right = ScreenLeft() + kRecessed; break;
            case bpTop: R.Bottom = ScreenTop() + kRecessed; break;
            case bpRight: R.Left = ScreenRight() - kRecessed; break;
            default: R.Top = ScreenBottom() - kRecessed; break;
        }
    } else if (!autoHideVisible_) {
        if (placement_ == bpLeft || placement_ == bpRight) R.Right = R.Left + shownWidth_;
        else R.Bottom = R.Top + shownHeight_;
    }
    int x = placement_ == bpRight ? ScreenRight() - R.Width() : ScreenLeft();
    int y = placement_ == bpBottom ? ScreenBottom() - R.Height() : ScreenTop();
    if (CenterNotStretch) {
        TRect n;
        GetNonStretchedRect(n);
        if (placement_ == bpLeft || placement_ == bpRight) y = n.Top;
        else x = n.Left;
    }
    R = Bounds(x, y, R.Width(), R.Height());
    return true;
}

void TacAppBar::SlideWindow(const TRect& R) {
    TCustomForm* form = OwnerForm();
    if (!form) return;
    slideInProgress_ = true;
    const TRect w = form->BoundsRect();
    int fullWindows = 0;
    SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &fullWindows, 0);
    const int time = sliding_->SlideTime;
    if (sliding_->Enabled() && fullWindows && R != w && time > 0) {
        const uint32_t start = GetTickCount();
        for (;;) {
            const int t = int(GetTickCount() - start);
            if (t > time) break;
            const int left = w.Left - t * (w.Left - R.Left) / time, top = w.Top - t * (w.Top - R.Top) / time;
            const int width = w.Width() - t * (w.Width() - R.Width()) / time;
            const int height = w.Height() - t * (w.Height() - R.Height()) / time;
            form->SetBounds(left, top, width, height);
            form->Repaint();
            if (sleep_) sleep_(100);
            else std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    form->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    SetWindowRect(R);
    form->Repaint();
    slideInProgress_ = false;
}

void TacAppBar::ForceTransparency(int opacity) {
    TCustomForm* form = OwnerForm();
    if (!form) return;
    if (opacity < 254) {
        // A change of the value makes the window system apply it every time.
        form->SetAlphaBlendValue(opacity + 1);
        form->SetAlphaBlend(true);
        form->SetAlphaBlendValue(opacity);
    } else {
        form->SetAlphaBlendValue(255);
        form->SetAlphaBlend(true);
    }
}

void TacAppBar::ReAssertTransparency() {
    if (!TransparencyManage) return;
    ForceTransparency(autoHideVisible_ || !autoHide_ ? Transparency_Visible : Transparency_Hidden);
}
