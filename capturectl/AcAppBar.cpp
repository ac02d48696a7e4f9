// The docking application bar: construction, its settings, the monitors and the simple
// rectangle members.
#include "capturectl/AcAppBar.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShellAppBar.h"

PICTAVO_CLASS_INFO(TacAppBar, TacCustomAppHookComponent)

TacAppBar::TacAppBar(TComponent* AOwner)
    : TacCustomAppHookComponent(AOwner),
      docking_(std::make_unique<TacAppBarDocking>(this)),
      floatRestrictions_(std::make_unique<TacAppBarFloatRestrictions>(this)),
      sizing_(std::make_unique<TacAppBarSizing>(this)),
      sliding_(std::make_unique<TacAppBarSliding>(this)),
      saver_(std::make_unique<TacAppBarRegistrySaver>(this)) {
    SetAlwaysOnTop(true);
    if (TCustomForm* form = OwnerForm()) floatRect_ = form->BoundsRect();
    dragRect_ = floatRect_;
    if (!Designing()) RegisterAppBar();
}

TacAppBar::~TacAppBar() {
    KillTimer(1);
    UnregisterAppBar();
}

void TacAppBar::Loaded() {
    TacCustomAppHookComponent::Loaded();
    saver_->Load();
}

void TacAppBar::SetSleepProc(TSleepProc proc) { sleep_ = std::move(proc); }

// ---- monitors -------------------------------------------------------------------------

int TacAppBar::TrimMonitorId(int id) const {
    const int count = Screen ? Screen->MonitorCount() : 1;
    if (id < 0) return 0;
    return id >= count ? count - 1 : id;
}

int TacAppBar::GetCurrentMonitorId() {
    currentMonitorId_ = TrimMonitorId(currentMonitorId_);
    return currentMonitorId_;
}

void TacAppBar::SetCurrentMonitorId(int id) { currentMonitorId_ = TrimMonitorId(id); }

TRect TacAppBar::MonitorBounds(int id) const {
    const TMonitor* m = Screen ? Screen->Monitors(TrimMonitorId(id)) : nullptr;
    return m ? m->BoundsRect() : TRect();
}

TRect TacAppBar::MonitorWorkArea(int id) const {
    const TMonitor* m = Screen ? Screen->Monitors(TrimMonitorId(id)) : nullptr;
    return m ? m->WorkareaRect() : TRect();
}

int TacAppBar::FormMonitorId() const {
    const TCustomForm* form = OwnerForm();
    const TMonitor* m = form && Screen ? Screen->MonitorFromRect(form->BoundsRect()) : nullptr;
    return m ? m->MonitorNum() : 0;
}

int TacAppBar::GetMonitorIdContainingPoint(const TPoint& p) const {
    for (int i = 0; Screen && i < Screen->MonitorCount(); ++i) {
        const TRect b = Screen->Monitors(i)->BoundsRect();
        if (p.x >= b.Left && p.x <= b.Right && p.y >= b.Top && p.y <= b.Bottom) return i;
    }
    return -1;
}

void TacAppBar::MultiMonGetWorkArea(TRect& R) { R = MonitorWorkArea(GetCurrentMonitorId()); }
void TacAppBar::MultiMonGetScreen(TRect& R) { R = MonitorBounds(GetCurrentMonitorId()); }

namespace {

// The rectangle the Screen* values measure.
TRect ScreenArea(TacAppBar& bar) {
    TRect r;
    if (bar.AutoHide() && bar.DontSlideOnTaskBarWhenAutoHide) bar.MultiMonGetWorkArea(r);
    else bar.MultiMonGetScreen(r);
    return r;
}

}  // namespace

int TacAppBar::ScreenLeft() { return ScreenArea(*this).Left; }
int TacAppBar::ScreenTop() { return ScreenArea(*this).Top; }
int TacAppBar::ScreenRight() { return ScreenArea(*this).Right; }
int TacAppBar::ScreenBottom() { return ScreenArea(*this).Bottom; }

void TacAppBar::FixupFormIfOffScreen() {
    TCustomForm* form = OwnerForm();
    if (!fixupAllowed_ || !form || !Screen) return;
    if (GetMonitorIdContainingPoint(TPoint(form->Left() + 2, form->Top() + 2)) != -1) return;
    const TMonitor* primary = Screen->PrimaryMonitor();
    SetCurrentMonitorId(primary->MonitorNum());
    const TRect work = primary->WorkareaRect();
    form->SetBounds(work.Left, work.Top, form->Width(), form->Height());
}

void TacAppBar::PrepareForManualPlacementChange() { SetCurrentMonitorId(FormMonitorId()); }

void TacAppBar::PostManualPlacementChange() {
    if (!autoHide_) return;
    SetCurrentMonitorId(FormMonitorId());
    UpdateTimer();
}

void TacAppBar::UnDockAppbarForMinimization() {
    placementBeforeMinimization_ = placement_;
    SetPlacement(bpFloat);
}

void TacAppBar::ReDockAppbarAfterRestoreFromMinimization() { SetPlacement(placementBeforeMinimization_); }

void TacAppBar::SwitchStayOnTopsBackOn() {
    if (!Application || !Screen) return;
    bool ownedTopMost = false;
    for (int i = 0; i < Screen->FormCount() && !ownedTopMost; ++i) {
        const TCustomForm* f = Screen->Forms(i);
        ownedTopMost = f != Application->MainForm() && f->Visible() && f->FormStyle() == fsStayOnTop;
    }
    if (ownedTopMost)
        for (int i = 0; i < 2; ++i) {
            Application->RestoreTopMosts();
            Application->NormalizeAllTopMosts();
        }
    Application->RestoreTopMosts();
}

// ---- rectangles -----------------------------------------------------------------------

void TacAppBar::SetFloatRect(const TRect& R) {
    floatRect_ = R;
    KeepFloatRectWhole();
}

void TacAppBar::SetFloatRectNewSize(int width, int height) {
    if (width >= 0) floatRect_.Right = floatRect_.Left + width;
    if (height >= 0) floatRect_.Bottom = floatRect_.Top + height;
    KeepFloatRectWhole();
}

void TacAppBar::SetFloatRectTopLeft(const TRect& R) {
    floatRect_ = Bounds(R.Left, R.Top, floatRect_.Width(), floatRect_.Height());
    KeepFloatRectWhole();
}

// A rectangle that is not whole on the monitors' work areas goes, keeping its size, into the
// work area of the monitor that holds most of it (the current one when none does), its left
// and top edges inside where it is larger. One that spans two monitors whole stays.
TRect TacAppBar::WholeOnDesktop(const TRect& r) const {
    const int count = Screen ? Screen->MonitorCount() : 0;
    if (count == 0 || IsRectEmpty(r)) return r;
    long long covered = 0, most = 0;
    int best = TrimMonitorId(currentMonitorId_);
    for (int i = 0; i < count; ++i) {
        TRect part;
        if (!IntersectRect(part, r, MonitorWorkArea(i))) continue;
        const long long area = (long long)part.Width() * part.Height();
        covered += area;
        if (area > most) {
            most = area;
            best = i;
        }
    }
    if (covered >= (long long)r.Width() * r.Height()) return r;
    const TRect work = MonitorWorkArea(best);
    const int left = mymax(mymin(r.Left, work.Right - r.Width()), work.Left);
    const int top = mymax(mymin(r.Top, work.Bottom - r.Height()), work.Top);
    return Bounds(left, top, r.Width(), r.Height());
}

// A floating bar lies whole on the desktop, where every one of its controls can be reached:
// wherever it was let go, restored or resized to. A floating window follows the rectangle
// when it had to move (not during a drag, which the window manager leads).
void TacAppBar::KeepFloatRectWhole() {
    const TRect whole = WholeOnDesktop(floatRect_);
    const bool moved = whole != floatRect_;
    floatRect_ = whole;
    dragRect_ = whole;
    if (moved && placement_ == bpFloat && formReady_ && proposal_ == kNoPlacement) SetWindowRect(floatRect_);
}

void TacAppBar::SetWindowRect(const TRect& R) {
    if (TCustomForm* form = OwnerForm()) form->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TacAppBar::SaveNonStretchedPosition(const TRect& R) {
    switch (placement_) {
        case bpTop:
        case bpBottom:
            docking_->NonfullHorzLeft = R.Left - ScreenLeft();
            docking_->NonfullHorzWidth = R.Width();
            break;
        case bpLeft:
        case bpRight:
            docking_->NonfullVertTop = R.Top - ScreenTop();
            docking_->NonfullVertHeight = R.Height();
            break;
        default: break;
    }
}

void TacAppBar::GetNonStretchedRect(TRect& R) {
    const TacAppBarDocking& d = *docking_;
    const int height = d.NonfullVertTop > 0 && RememberDockSize ? d.NonfullVertHeight : floatRect_.Height();
    R.Top = d.NonfullVertTop > 0 && RememberDockOffset ? ScreenTop() + d.NonfullVertTop
                                                         : (ScreenTop() + ScreenBottom()) / 2 - height / 2;
    R.Bottom = R.Top + mymax(1, height);
    const int width = d.NonfullHorzLeft > 0 && RememberDockSize ? d.NonfullHorzWidth : floatRect_.Width();
    R.Left = d.NonfullHorzLeft > 0 && RememberDockOffset ? ScreenLeft() + d.NonfullHorzLeft
                                                           : (ScreenLeft() + ScreenRight()) / 2 - width / 2;
    R.Right = R.Left + mymax(1, width);
    R.Top = mymax(R.Top, ScreenTop());
    R.Bottom = mymin(R.Bottom, ScreenBottom() - 1);
    R.Left = mymax(R.Left, ScreenLeft());
    R.Right = mymin(R.Right, ScreenRight() - 1);
}

void TacAppBar::GetProposedRect(TacAppBarPlacement p, TRect& R) {
    if (p > bpBottom) return;
    R = TRect(ScreenLeft(), ScreenTop(), ScreenRight(), ScreenBottom());
    if (!autoHide_) AppBarMessage(ABM_QUERYPOS, p, &R, true, 0);
    const TacAppBarDocking& d = *docking_;
    const int w = mymax(mymin(d.Width(), d.MaxWidth()), d.MinWidth());
    const int h = mymax(mymin(d.Height(), d.MaxHeight()), d.MinHeight());
    switch (p) {
        case bpLeft: R.Right = R.Left + w; break;
        case bpTop: R.Bottom = R.Top + h; break;
        case bpRight: R.Left = R.Right - w; break;
        default: R.Top = R.Bottom - h; break;
    }
    if (!CenterNotStretch) return;
    TRect n;
    GetNonStretchedRect(n);
    if (p == bpLeft || p == bpRight) {
        R.Top = n.Top;
        R.Bottom = n.Bottom;
    } else {
        R.Left = n.Left;
        R.Right = n.Right;
    }
}

void TacAppBar::CenterNonStretched() {
    TCustomForm* form = OwnerForm();
    if (!CenterNotStretch || !autoHideVisible_ || !form) return;
    TRect r = form->BoundsRect();
    if (placement_ == bpTop || placement_ == bpBottom)
        r = Bounds((ScreenLeft() + ScreenRight()) / 2 - r.Width() / 2, r.Top, r.Width(), r.Height());
    else if (placement_ == bpLeft || placement_ == bpRight)
        r = Bounds(r.Left, (ScreenTop() + ScreenBottom()) / 2 - r.Height() / 2, r.Width(), r.Height());
    SetWindowRect(r);
    SaveNonStretchedPosition(r);
    PostMessage(form, kAppBarReserveMessage, 0, 0);
    SetPlacement(placement_);
    form->Invalidate();
}
