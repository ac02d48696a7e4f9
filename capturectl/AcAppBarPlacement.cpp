// The docking application bar: placements, the window's styles and the shell's
// application-bar interface.
#include "capturectl/AcAppBar.h"

#include "platform/desktop/Keyboard.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShellAppBar.h"
#include "platform/ui/SystemMetrics.h"

#include <cstdlib>

namespace {

// The window manager reads a window's type when it maps the window: a docked bar is a dock
// (kept above, undecorated, its strut honoured).
const char kDockType[] = "_NET_WM_WINDOW_TYPE_DOCK";
const char kNormalType[] = "_NET_WM_WINDOW_TYPE_NORMAL";
const char kUtilityType[] = "_NET_WM_WINDOW_TYPE_UTILITY";

}  // namespace

// ---- the shell ------------------------------------------------------------------------

uintptr_t TacAppBar::AppBarMessage(UINT message, UINT edge, TRect* rect, bool useRect, LPARAM lParam) {
    const TComponentState state = ComponentState();
    if (state.Contains(csDesigning) || state.Contains(csLoading) || state.Contains(csReading)) return 1;
    // An auto-hiding bar never claims an edge's auto-hide slot.
    if (message == ABM_SETAUTOHIDEBAR && autoHide_) return 1;
    APPBARDATA data;
    data.hWnd = FormHandle();
    data.uCallbackMessage = kAppBarCallbackMessage;
    data.uEdge = edge;
    if (useRect && rect) data.rc = *rect;
    data.lParam = lParam;
    const uintptr_t result = SHAppBarMessage(message, &data);
    if (useRect && rect) *rect = data.rc;
    return result;
}

uintptr_t TacAppBar::AppBarMessage4(UINT message, UINT edge, TRect& rect) {
    const TCustomForm* form = OwnerForm();
    if (message == ABM_SETPOS && (!form || !form->Visible())) return 0;
    return AppBarMessage(message, edge, &rect, true, 0);
}

uintptr_t TacAppBar::AppBarMessage5Undock() {
    TRect empty;
    return AppBarMessage(ABM_SETPOS, 4, &empty, true, 0);
}

void TacAppBar::RegisterAppBar() {
    AppBarMessage1(ABM_NEW);
    registered_ = true;
}

void TacAppBar::UnregisterAppBar() {
    if (!registered_) return;
    AppBarMessage1(ABM_REMOVE);
    registered_ = false;
}

// ---- placement ------------------------------------------------------------------------

void TacAppBar::SetPlacement(TacAppBarPlacement p) {
    appearStartTick_ = 0;
    if (p == placement_ && autoHide_) return;
    const HWND own = FormHandle();
    for (UINT edge = ABE_LEFT; edge <= ABE_BOTTOM; ++edge)
        if (own && AppBarMessage2(ABM_GETAUTOHIDEBAR, edge) == own) AppBarMessage3(ABM_SETAUTOHIDEBAR, edge, 0);
    const TacAppBarPlacement old = placement_;
    if (p != placement_) {
        LastDockingPlace = placement_;
        LastMonitorId = currentMonitorId_;
        FireEvent(this, OnDocking, this, p);
    }
    placement_ = p;
    if (Designing()) return;
    if (p != old) FireEvent(this, OnDocked, this, p);

    ChangeWindowStyle(false, p);
    if (p == bpFloat) {
        AppBarMessage5Undock();
        floatRect_ = dragRect_ = WholeOnDesktop(floatRect_);
        if (formReady_) SetWindowRect(floatRect_);
    } else if (p == kNoPlacement) {
        UnregisterAppBar();
    } else if (p <= bpBottom) {
        if (autoHide_ && !AppBarMessage3(ABM_SETAUTOHIDEBAR, p, 1)) {
            autoHide_ = false;
            FireEvent(this, OnUnableToAutoHide, this);
        }
        TRect r;
        GetProposedRect(p, r);
        if (autoHide_) AppBarMessage5Undock();
        else AppBarMessage4(ABM_SETPOS, p, r);
        if (autoHide_) AdjustLocationForAutoHide(autoHideVisible_, r);
        SlideWindow(r);
    }
    ApplyWindowType();
    AppBarMessage1(ABM_ACTIVATE);
    UpdateTaskIcon();
}

void TacAppBar::SetPlacementAndMonitorId(TacAppBarPlacement p, int monitor) {
    if (monitor != -1 && monitor != currentMonitorId_) SetCurrentMonitorId(monitor);
    SetPlacement(p);
}

void TacAppBar::UpdateBar() {
    SetPlacement(Placement());
    SetCurrentMonitorId(FormMonitorId());
}

void TacAppBar::FormIsReadyAndInitialized() {
    TCustomForm* form = OwnerForm();
    if (!form) return;
    floatRect_ = form->BoundsRect();
    dragRect_ = floatRect_;
    docking_->SetWidth(uint16_t(form->Width()));
    docking_->SetHeight(uint16_t(form->Height()));
    formReady_ = true;
    floatRestrictions_->UpdateFloatRestrictions();
    UpdateBar();
    PostMessage(form, WM_ENTERSIZEMOVE, 0, 0);
    PostMessage(form, WM_EXITSIZEMOVE, 0, 0);
}

// ---- the window's styles --------------------------------------------------------------

void TacAppBar::ChangeWindowStyle(bool dragging, TacAppBarPlacement p) {
    int fullWindows = 0;
    SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &fullWindows, 0);
    if (dragging && !fullWindows) return;
    if (p == bpFloat) {
        if (titleBar_ != sbHideAlways && HasBorder()) SetCaptionStyle(true);
        if (!HasToolWindowBorder()) SetToolWindowStyle(false);
    } else if (p <= bpBottom) {
        if (titleBar_ != sbShowAlways) SetCaptionStyle(false);
        SetToolWindowStyle(true);
    } else {
        return;
    }
    // Withdrawing the window for its new type would end the drag's pointer grab: the type
    // follows the placement once it is committed. The manager takes the window back where
    // it is: a dock before it moves into the strips, where only docks may lie; a floating
    // window once it is out of them (SetPlacement).
    if (dragging) return;
    pendingType_ = p == bpFloat ? FloatingType() : kDockType;
    if (p != bpFloat) ApplyWindowType();
}

// What the window is when it floats, as the UI layer made it.
const char* TacAppBar::FloatingType() const { return HasToolWindowBorder() ? kUtilityType : kNormalType; }

void TacAppBar::ApplyWindowType() {
    const char* type = pendingType_;
    pendingType_ = nullptr;
    if (!windowType_) windowType_ = FloatingType();
    if (!type || type == windowType_) return;
    windowType_ = type;
    SetWindowType(type);
}

void TacAppBar::SetTitleBar(TacAppBarShowBehavior v) {
    titleBar_ = v;
    const bool caption = v == sbShowAlways || (v == sbOnFloat && placement_ == bpFloat);
    SetCaptionStyle(caption && HasBorder());
    UpdateBar();
}

void TacAppBar::SetTaskIcon(TacAppBarShowBehavior v) {
    taskIcon_ = v;
    UpdateBar();
}

// The application's own window is never mapped and has no taskbar button: a bar that is
// the main form stands for it with its own.
void TacAppBar::UpdateTaskIcon() {
    TCustomForm* form = OwnerForm();
    if (DontTouchTaskIcon || !Application || !form) return;
    TCustomForm* main = Application->MainForm();
    if (!main || !main->Visible() || main != form) return;
    const bool show = taskIcon_ == sbShowAlways || (taskIcon_ == sbOnFloat && placement_ == bpFloat);
    form->SetSkipTaskbar(!show);
}

// ---- edges ----------------------------------------------------------------------------

TacAppBarPlacement TacAppBar::CalculatePreferredDockingEdge(const TPoint& p, int& monitor) {
    monitor = -1;
    int k = GetMonitorIdContainingPoint(p);
    if (k == -1) k = FormMonitorId();
    const int current = GetCurrentMonitorId();
    const TRect s = MonitorBounds(current);
    if (k != current) {
        const int dx = mymax(s.Left - p.x, p.x - s.Right), dy = mymax(s.Top - p.y, p.y - s.Bottom);
        if (dx > 128 || dy > 128) {
            monitor = k;
            return bpFloat;
        }
    }
    const int toLeft = std::abs(p.x - s.Left), toRight = std::abs(s.Right - p.x);
    const int toTop = std::abs(p.y - s.Top), toBottom = std::abs(s.Bottom - p.y);
    if (mymin(toLeft, toRight) < mymin(toTop, toBottom)) return toRight < toLeft ? bpRight : bpLeft;
    return toBottom < toTop ? bpBottom : bpTop;
}

TacAppBarPlacement TacAppBar::EdgeForPoint(const TPoint& p, int& monitor) {
    monitor = -1;
    const TacAppBarEdges edges{bpLeft, bpTop, bpRight, bpBottom};
    const bool mayFloat = AllowedEdges.Contains(bpFloat);
    if (mayFloat) {
        TRect inner;
        MultiMonGetWorkArea(inner);
        InflateRect(inner, -GetSystemMetrics(SM_CXVSCROLL), -GetSystemMetrics(SM_CYHSCROLL));
        if (PtInRect(inner, p) || (AllowedEdges * edges).Empty()) return bpFloat;
    }
    const TacAppBarPlacement e = CalculatePreferredDockingEdge(p, monitor);
    if (monitor == -1 || monitor == GetCurrentMonitorId()) {
        if (AllowedEdges.Contains(e)) return e;
        return mayFloat ? bpFloat : placement_;
    }
    SetCurrentMonitorId(monitor);
    return bpFloat;
}

void TacAppBar::OnMoving(TRect& R) {
    const TPoint p = GetMessagePosition();
    const TacAppBarPlacement before = proposal_;
    int monitor = -1;
    TacAppBarPlacement p2;
    if (GetKeyState(desktop::VK_CONTROL) < 0 && AllowedEdges.Contains(bpFloat)) {
        p2 = bpFloat;
        monitor = FormMonitorId();
    } else {
        p2 = EdgeForPoint(p, monitor);
    }
    if (before != bpFloat && p2 == bpFloat) {
        const int w = floatRect_.Width(), h = floatRect_.Height();
        R = Bounds(p.x - w / 2, p.y - GetSystemMetrics(SM_CYSMICON) / 2, w, h);
    }
    proposal_ = p2;
    proposedMonitor_ = monitor;
    GetProposedRect(p2, R);
    ChangeWindowStyle(true, p2);
    dragRect_ = R;
    applyOnCaptureRelease_ = true;
    if (p2 != before) FireEvent(this, OnDockMove, this, p2);
}

void TacAppBar::ExitSizeMove() {
    TCustomForm* form = OwnerForm();
    if (slideInProgress_ || !form) return;
    keepVisible_ = false;
    const TacAppBarPlacement w = proposal_;
    const int m = proposedMonitor_;
    proposal_ = kNoPlacement;
    proposedMonitor_ = -1;
    const TRect r = form->BoundsRect();
    if (w == placement_ && r.Width() > 8 && r.Height() > 8) {
        if (w == bpTop || w == bpBottom) docking_->SetHeight(uint16_t(r.Height()));
        else if (w == bpLeft || w == bpRight) docking_->SetWidth(uint16_t(r.Width()));
        if (CenterNotStretch) SaveNonStretchedPosition(r);
    }
    if (w == bpFloat) {
        if (placement_ == bpFloat) {
            floatRect_ = r;
        } else {
            TRect work;
            MultiMonGetWorkArea(work);
            // A docked strip as wide or as high as the work area keeps the old floating size.
            const bool strip = r.Width() >= work.Width() || r.Height() >= work.Height();
            floatRect_ = Bounds(r.Left, r.Top, strip ? floatRect_.Width() : r.Width(),
                                strip ? floatRect_.Height() : r.Height());
        }
        KeepFloatRectWhole();
    }
    SetPlacementAndMonitorId(w, m);
    if (saver_->Options.Contains(saveOnMoveResize)) saver_->Save();
    FireEvent(this, OnExitSizeMove, this);
}
