// The docking application bar: the messages of its form and of the application, the hit
// test, sizing and the shell's notices.
#include "capturectl/AcAppBar.h"

#include "platform/desktop/Desktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ShellAppBar.h"

bool TacAppBar::MessageBefore(TMessage& Message) {
    switch (Message.Msg) {
        case WM_DESTROY:
        case WM_QUERYENDSESSION:
            if (saver_->Options.Contains(saveOnClose)) saver_->Save();
            UnregisterAppBar();
            return false;
        case WM_NCLBUTTONUP:
            FireEvent(this, OnClick, this);
            return false;
        case WM_NCLBUTTONDBLCLK:
            // A double-click on the caption goes back to the placement before.
            if (OnDblClick) FireEvent(this, OnDblClick, this);
            else SetPlacement(LastDockingPlace);
            return true;
        case WM_CAPTURECHANGED:
            if (applyOnCaptureRelease_) {
                applyOnCaptureRelease_ = false;
                if (proposal_ == bpFloat) floatRect_ = dragRect_;
                SetPlacement(proposal_);
            }
            return false;
        default: return false;
    }
}

void TacAppBar::MessageAfter(TMessage& Message) {
    switch (Message.Msg) {
        case WM_ENTERSIZEMOVE:
            keepVisible_ = true;
            proposal_ = placement_;
            proposedMonitor_ = -1;
            break;
        case WM_MOVING: OnMoving(*reinterpret_cast<TRect*>(Message.LParam)); break;
        case WM_SIZING: OnSizing(Message.WParam, *reinterpret_cast<TRect*>(Message.LParam)); break;
        case WM_GETMINMAXINFO: OnMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(Message.LParam)); break;
        case WM_EXITSIZEMOVE: ExitSizeMove(); break;
        case WM_NCHITTEST: Message.Result = HitTest(LParamToPoint(Message.LParam), Message.Result); break;
        case WM_ACTIVATE:
            if (Message.WParam == 0) FireEvent(this, OnDeactivate, this);
            else FireEvent(this, OnActivate, this);
            AppBarMessage1(ABM_ACTIVATE);
            UpdateTaskIcon();
            break;
        case WM_SHOWWINDOW:
            if (TCustomForm* form = OwnerForm()) PostMessage(form, kAppBarReserveMessage, 0, 0);
            break;
        case WM_WINDOWPOSCHANGED: AppBarMessage1(ABM_WINDOWPOSCHANGED); break;
        case kAppBarReserveMessage:
            if (Docked() && !autoHide_) {
                const TCustomForm* form = OwnerForm();
                if (form && form->Visible()) {
                    TRect r;
                    GetProposedRect(placement_, r);
                    AppBarMessage4(ABM_SETPOS, placement_, r);
                } else {
                    AppBarMessage5Undock();
                }
                AppBarMessage1(ABM_ACTIVATE);
            }
            break;
        case kAppBarCallbackMessage: OnShellNotice(Message.WParam, Message.LParam); break;
        default: break;
    }
}

bool TacAppBar::AppMessageBefore(TMessage& Message) {
    switch (Message.Msg) {
        case WM_DESTROY:
        case WM_QUERYENDSESSION: UnregisterAppBar(); return false;
        case WM_SYSCOMMAND:
            // A docked bar that is the main form stays: the application is not minimised.
            return (Message.WParam & 0xFFF0) == SC_MINIMIZE && Docked() && Application &&
                   Application->MainForm() == OwnerForm();
        default: return false;
    }
}

void TacAppBar::OnShellNotice(WPARAM notice, LPARAM lParam) {
    switch (notice) {
        case ABN_POSCHANGED:
            if (Docked() && !autoHide_) UpdateBar();
            FireEvent(this, OnOtherAppBarPosChanged, this);
            break;
        case ABN_FULLSCREENAPP: {
            if (!WorryAboutFullScreenApps || desktop::Desktop::Current().GetForegroundWindow() == FormHandle()) break;
            fullScreenAppOpen_ = lParam != 0;
            if (fullScreenAppOpen_) SetWindowZOrder(TWindowZOrder::Bottom);
            else SetWindowZOrder(AlwaysOnTop() ? TWindowZOrder::TopMost : TWindowZOrder::NoTopMost);
            FireEvent(this, OnFullScreenApp, this, fullScreenAppOpen_);
            UpdateBar();
            break;
        }
        case ABN_WINDOWARRANGE: FireEvent(this, OnWindowArrange, this, lParam != 0); break;
        default: break;
    }
}

// ---- sizing ---------------------------------------------------------------------------

void TacAppBar::OnSizing(WPARAM edge, TRect& R) {
    const int baseW = Docked() ? docking_->MinWidth() : 0, baseH = Docked() ? docking_->MinHeight() : 0;
    auto snap = [](int size, int base, int step) { return step ? (size - base + step / 2) / step * step + base : size; };
    const int w = snap(R.Width(), baseW, sizing_->HorizontalIncrement);
    const int h = snap(R.Height(), baseH, sizing_->VerticalIncrement);
    const bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    const bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    const bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    const bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    if (left) R.Left = R.Right - w;
    if (right) R.Right = R.Left + w;
    if (top) R.Top = R.Bottom - h;
    if (bottom) R.Bottom = R.Top + h;
}

void TacAppBar::OnMinMaxInfo(MINMAXINFO& info) {
    if (Docked()) {
        const TRect m = MonitorBounds(GetCurrentMonitorId());
        info.ptMinTrackSize = TPoint(docking_->MinWidth(), docking_->MinHeight());
        info.ptMaxTrackSize = TPoint(m.Width(), m.Height());
        if (placement_ == bpLeft || placement_ == bpRight) info.ptMaxTrackSize.x = docking_->MaxWidth();
        else info.ptMaxTrackSize.y = docking_->MaxHeight();
        return;
    }
    const TacAppBarFloatRestrictions& f = *floatRestrictions_;
    if (placement_ != bpFloat || !f.Enabled()) return;
    if (f.MinWidth()) info.ptMinTrackSize.x = f.MinWidth();
    if (f.MinHeight()) info.ptMinTrackSize.y = f.MinHeight();
    if (f.MaxWidth()) info.ptMaxTrackSize.x = f.MaxWidth();
    if (f.MaxHeight()) info.ptMaxTrackSize.y = f.MaxHeight();
}

// ---- hit test -------------------------------------------------------------------------

bool TacAppBar::ChildControlAt(const TPoint& p) const {
    const TCustomForm* form = OwnerForm();
    if (!form) return false;
    const TPoint c = form->ScreenToClient(p);
    for (int i = 0; i < form->ControlCount(); ++i) {
        const TControl* control = form->Controls(i);
        if (control->Visible() && PtInRect(control->BoundsRect(), c)) return true;
    }
    return false;
}

LRESULT TacAppBar::HitTest(const TPoint& p, LRESULT answer) {
    const TCustomForm* form = OwnerForm();
    if (!form) return answer;
    const TRect r = form->BoundsRect();
    const bool cns = CenterNotStretch;
    // The sizing codes: on the outermost pixels, at an edge that is free to move.
    if (!(Docked() && !autoHideVisible_)) {
        auto opposite = [](TacAppBarPlacement e) { return TacAppBarPlacement((int(e) + 2) % 4); };
        auto free = [&](TacAppBarPlacement e) { return placement_ != e && (cns || placement_ == opposite(e)); };
        const bool onLeft = p.x == r.Left && free(bpLeft), onRight = p.x == r.Right - 1 && free(bpRight);
        const bool onTop = p.y == r.Top && free(bpTop), onBottom = p.y == r.Bottom - 1 && free(bpBottom);
        // Later rules win.
        const struct {
            bool On;
            LRESULT Code;
        } rules[] = {
            {onTop && onLeft, HTTOPLEFT}, {onBottom && onLeft, HTBOTTOMLEFT}, {onTop && onRight, HTTOPRIGHT},
            {onBottom && onRight, HTBOTTOMRIGHT}, {onLeft, HTLEFT}, {onTop, HTTOP}, {onRight, HTRIGHT},
            {onBottom, HTBOTTOM},
        };
        for (const auto& rule : rules)
            if (rule.On) answer = rule.Code;
    }
    AutoHideHitTest(p, answer);
    if (answer == HTCLIENT && PrimaryButtonHeld() && !ChildControlAt(p)) answer = HTCAPTION;
    if (!registered_ || answer < HTLEFT || answer > HTBOTTOMRIGHT) return answer;
    const bool sizesHorizontally = placement_ == bpLeft || placement_ == bpRight;
    if (!sizing_->Enabled() || (sizesHorizontally ? sizing_->HorizontalIncrement : sizing_->VerticalIncrement) == 0)
        return HTBORDER;
    if (placement_ == bpFloat || IsPopup()) return answer;
    if (cns) {
        // The edge on the screen's side does not move; its corners size along the other one.
        struct Map {
            TacAppBarPlacement Placement;
            LRESULT From, To;
        };
        static const Map kMaps[] = {
            {bpLeft, HTLEFT, HTBORDER},     {bpLeft, HTTOPLEFT, HTTOP},         {bpLeft, HTBOTTOMLEFT, HTBOTTOM},
            {bpTop, HTTOP, HTBORDER},       {bpTop, HTTOPLEFT, HTLEFT},         {bpTop, HTTOPRIGHT, HTRIGHT},
            {bpRight, HTRIGHT, HTBORDER},   {bpRight, HTTOPRIGHT, HTTOP},       {bpRight, HTBOTTOMRIGHT, HTBOTTOM},
            {bpBottom, HTBOTTOM, HTBORDER}, {bpBottom, HTBOTTOMLEFT, HTLEFT},   {bpBottom, HTBOTTOMRIGHT, HTRIGHT},
        };
        for (const Map& m : kMaps)
            if (m.Placement == placement_ && m.From == answer) return m.To;
        return answer;
    }
    const TPoint origin = form->ClientOrigin();
    const TRect client = Bounds(origin.x, origin.y, form->ClientWidth(), form->ClientHeight());
    switch (placement_) {
        case bpLeft: return p.x >= client.Right ? HTRIGHT : HTBORDER;
        case bpTop: return p.y >= client.Bottom ? HTBOTTOM : HTBORDER;
        case bpRight: return p.x < client.Left ? HTLEFT : HTBORDER;
        case bpBottom: return p.y < client.Top ? HTTOP : HTBORDER;
        default: return HTBORDER;
    }
}
