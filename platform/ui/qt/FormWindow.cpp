// The window of a form: flags chosen once before the window exists and changed later only
// in ways that keep the native window (and its Handle), the outer frame as the form's
// rectangle, showing and hiding, window states, activation.
#include "platform/ui/qt/FormWindow.h"

#include "platform/graphics/Region.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/qt/UiState.h"
#include "platform/ui/x11/XcbEvents.h"
#include "platform/ui/x11/XcbWindow.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>

using namespace ui_detail;

LearnedMargins& LearnedMarginsFor(TFormBorderStyle style) {
    static LearnedMargins margins[bsSizeToolWin + 1];
    return margins[style];
}

bool FormWindow::DefaultPlacement() const {
    return defaultPlacementPending && (form->position_ == poDefault || form->position_ == poDefaultPosOnly);
}

bool FormWindow::Framed() const { return form->borderStyle_ != bsNone && !form->overrideRedirect_; }

bool FormWindow::Sizeable() const {
    const TFormBorderStyle b = form->borderStyle_;
    return b == bsSizeable || b == bsSizeToolWin || b == bsNone;
}

Qt::WindowFlags FormWindow::Flags() const {
    const TFormBorderStyle b = form->borderStyle_;
    const TBorderIcons icons = form->borderIcons_;
    Qt::WindowFlags f = b == bsDialog ? Qt::Dialog : (b == bsToolWindow || b == bsSizeToolWin) ? Qt::Tool : Qt::Window;
    if (b == bsNone) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (icons.Contains(biSystemMenu)) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (b == bsSingle || b == bsSizeable) {
            if (icons.Contains(biMinimize)) f |= Qt::WindowMinimizeButtonHint;
            if (icons.Contains(biMaximize)) f |= Qt::WindowMaximizeButtonHint;
        }
        if (icons.Contains(biHelp)) f |= Qt::WindowContextHelpButtonHint;
    }
    if (form->formStyle_ == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
    if (form->overrideRedirect_) f |= Qt::BypassWindowManagerHint;
    if (form->noActivate_) f |= Qt::WindowDoesNotAcceptFocus;
    return f;
}

void FormWindow::EnsureCreated() {
    if (handle) return;
    QWidget* w = form->Widget();
    createdOnTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    handle = HWND(w->winId());
    RegisterHandle(handle, form);
    // The application's never-mapped window leads the group of every form, so the window
    // manager treats the program's windows as one application.
    if (Application) ui_x11::SetWindowGroup(handle, Application->Handle());
    if (!form->Name().IsEmpty()) ui_x11::SetWindowRole(handle, form->Name().c_str());
    ApplyOpacity();
}

void FormWindow::SetNetWmState(const char* state, bool on) {
    if (!handle) return;
    ui_x11::SetNetWmState(handle, state, on);
    if (form->Widget()->isVisible()) ui_x11::RequestNetWmState(handle, state, on);
}

void FormWindow::ApplyNetWmStates(bool mapRequested) {
    if (!handle) return;
    const auto apply = mapRequested ? &ui_x11::RequestNetWmState : &ui_x11::SetNetWmState;
    if (form->skipTaskbar_ || form->noActivate_) apply(handle, "_NET_WM_STATE_SKIP_TASKBAR", true);
    if (form->skipPager_) apply(handle, "_NET_WM_STATE_SKIP_PAGER", true);
}

void FormWindow::Asked(TWindowState s) {
    askedState = s;
    askedMaximizeShown = false;
}

// The manager's word on a window it has mapped; a window not mapped may still carry what Qt
// wrote for the manager to read.
bool FormWindow::ManagerMaximized() {
    return handle && ui_x11::IsMapped(handle) && ui_x11::HasNetWmState(handle, "_NET_WM_STATE_MAXIMIZED_VERT") &&
           ui_x11::HasNetWmState(handle, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool FormWindow::AskedMaximizeShown() {
    if (!askedMaximizeShown && askedState == wsMaximized) askedMaximizeShown = ManagerMaximized();
    return askedMaximizeShown;
}

void FormWindow::Told(TWindowState s) {
    if (askedState != wsMaximized || AskedMaximizeShown()) askedState = s;
}

// Changing a created window's flags through QWidget would re-create the native window;
// through its QWindow the platform updates the existing one.
void FormWindow::ApplyFlags() {
    QWidget* w = form->Widget();
    Qt::WindowFlags f = Flags();
    if (!handle || !w->windowHandle()) {
        w->setWindowFlags(f);
        return;
    }
    f.setFlag(Qt::WindowStaysOnTopHint, createdOnTop);
    w->overrideWindowFlags(f);
    w->windowHandle()->setFlags(f);
}

void FormWindow::ApplySizeLimits(int cw, int ch) {
    QWidget* w = form->Widget();
    if (Framed() && !Sizeable()) {
        w->setMinimumSize(cw, ch);
        w->setMaximumSize(cw, ch);
        return;
    }
    const TSizeConstraints* k = form->Constraints();
    w->setMinimumSize(std::max(0, k->MinWidth() ? k->MinWidth() - ml - mr : 0),
                      std::max(0, k->MinHeight() ? k->MinHeight() - mt - mb : 0));
    w->setMaximumSize(k->MaxWidth() ? std::max(1, k->MaxWidth() - ml - mr) : QWIDGETSIZE_MAX,
                      k->MaxHeight() ? std::max(1, k->MaxHeight() - mt - mb) : QWIDGETSIZE_MAX);
}

void FormWindow::ApplyWindowRgn() {
    QWidget* w = form->Widget();
    if (!form->windowRgn_) {
        w->clearMask();
        return;
    }
    // A top-level widget's mask becomes its window's bounding shape, which also bounds where
    // the window takes the pointer. An unchanged mask is not sent again.
    TRegion client(*form->windowRgn_);
    OffsetRgn(&client, -ml, -mt);
    w->setMask(ToQRegion(client));
    ui_x11::Flush();
}

void FormWindow::ApplyOpacity() {
    if (!handle) return;
    form->Widget()->setWindowOpacity(form->alphaBlend_ ? form->alphaBlendValue_ / 255.0 : 1.0);
}

// The window manager's word on the frame when it gives one; else what Qt measured. Only a
// mapped window tells: the manager leaves the extents of a withdrawn window at zero (openbox
// does) until it takes the window again, and Qt measures an unmanaged window as unframed.
bool FormWindow::ReadMargins() {
    if (ui_x11::Available() && !ui_x11::IsMapped(handle)) return false;
    int l = 0, r = 0, t = 0, b = 0;
    if (ui_x11::FrameExtents(handle, l, r, t, b)) {
        frameFixPending = false;
    } else {
        QWidget* w = form->Widget();
        const QRect fg = w->frameGeometry(), g = w->geometry();
        l = g.left() - fg.left();
        t = g.top() - fg.top();
        r = fg.right() - g.right();
        b = fg.bottom() - g.bottom();
        // Not framed yet (or no frame at all): nothing learned. Before the manager has
        // reparented the window Qt measures its "frame" against the window's own, possibly
        // not yet resized, geometry, which gives margins below zero.
        if ((!l && !t && !r && !b) || l < 0 || t < 0 || r < 0 || b < 0) return false;
    }
    if (l == ml && t == mt && r == mr && b == mb) return false;
    ml = l;
    mt = t;
    mr = r;
    mb = b;
    return true;
}

// The offscreen platform (tests) cannot raise windows and says so on every call.
void RaiseWindow(QWidget* w, bool activate) {
    static const bool canRaise = QGuiApplication::platformName() != "offscreen";
    if (canRaise) w->raise();
    if (activate) w->activateWindow();
}

HWND FormWindow::OwnerHandle() const {
    if (!Application) return 0;
    if (form->ownerWindow_ == owApplication) return Application->Handle();
    TCustomForm* main = Application->MainForm();
    if (form->ownerWindow_ == owMainForm && main && main != form) return main->Handle();
    return 0;
}

namespace {

bool CanOwnDialog(const TCustomForm* f, const TCustomForm* dialog) {
    return f && f != dialog && f->Visible() && f->Widget()->isVisible() && !f->OverrideRedirect() &&
           !f->NoActivate() && f->WindowState() != wsMinimized &&
           !f->ComponentState().Contains(csDestroying);
}

}  // namespace

// While a modal form runs, only it takes input: a dialog comes from it, also before the
// window manager has made it the active window. A dialog opened as another closes (a
// warning about the folder just chosen) comes from the window the first gave the focus back
// to, which the window manager may not have activated yet.
TCustomForm* DialogOpener(const TCustomForm* dialog) {
    UiState& s = State();
    for (auto it = s.modalForms.rbegin(); it != s.modalForms.rend(); ++it)
        if (CanOwnDialog(*it, dialog)) return *it;
    if (CanOwnDialog(s.activeForm, dialog)) return s.activeForm;
    return CanOwnDialog(s.focusReturnedTo, dialog) ? s.focusReturnedTo : nullptr;
}

bool OwnStayOnTopFormShows(const TCustomForm* except) {
    for (TCustomForm* f : State().forms)
        if (f != except && f->FormStyle() == fsStayOnTop && f->Visible() && f->Widget()->isVisible() &&
            !f->OverrideRedirect() && f->WindowState() != wsMinimized)
            return true;
    return false;
}

void PushModal(TCustomForm* f) { State().modalForms.push_back(f); }

void PopModal(TCustomForm* f) {
    auto& m = State().modalForms;
    if (auto it = std::find(m.rbegin(), m.rend(), f); it != m.rend()) m.erase(std::next(it).base());
}

void ReturnFocusAfterDialog(const std::weak_ptr<bool>& openerAlive, TCustomForm* opener) {
    if (openerAlive.expired() || !CanOwnDialog(opener, nullptr) || !opener->Enabled()) return;
    if (Application && Application->Terminated()) return;
    State().focusReturnedTo = opener;
    RaiseWindow(opener->Widget(), true);
}

// The window manager announces the frame some time after the map, and a client placed
// where it asked to be gets no event then: look for the frame a few times.
void FormWindow::WatchFrame(int attempt) {
    QWidget* w = form->Widget();
    // A form freed inside a handler (a message box closed at once) leaves its widget, and so
    // this timer, to be deleted later: the form and this record are gone by then.
    const std::weak_ptr<bool> alive = AliveToken(form);
    QTimer::singleShot(attempt < 10 ? 10 : 50, w, [this, attempt, alive] {
        if (alive.expired() || !frameFixPending || !form->Widget()->isVisible()) return;
        ControlAccess::FormGeometryChanged(form);
        if (frameFixPending && attempt < 40) WatchFrame(attempt + 1);
    });
}

// ---- TCustomForm: the window ------------------------------------------------------------

HWND TCustomForm::Handle() const {
    window_->EnsureCreated();
    return window_->handle;
}

bool TCustomForm::HandleAllocated() const { return window_->handle != 0; }

int TCustomForm::ClientWidth() const { return std::max(0, width_ - window_->ml - window_->mr); }
int TCustomForm::ClientHeight() const { return std::max(0, height_ - window_->mt - window_->mb - menuHeight_); }
TPoint TCustomForm::ClientOrigin() const { return Point(left_ + window_->ml, top_ + window_->mt + menuHeight_); }

void TCustomForm::SetClientSize(int AWidth, int AHeight) {
    SetBounds(left_, top_, AWidth + window_->ml + window_->mr, AHeight + window_->mt + window_->mb + menuHeight_);
}

// The menu bar takes the top of the window; the client area and the controls on it move
// down and keep their size.
void TCustomForm::SetMenuHeight(int h) {
    if (h == menuHeight_) return;
    const int cw = ClientWidth(), ch = ClientHeight();
    menuHeight_ = h;
    SetClientSize(cw, ch);
    UpdateWidgetGeometry();
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl* c = Controls(i); c->Widget()) c->Widget()->move(c->Left(), c->Top() + h);
    Invalidate();
}

void TCustomForm::ConstrainedResize(int& AWidth, int& AHeight) { TWinControl::ConstrainedResize(AWidth, AHeight); }

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // A position given after the window exists is the program's, not the window manager's.
    if (window_->handle && (ALeft != left_ || ATop != top_)) window_->defaultPlacementPending = false;
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (windowState_ == wsNormal) window_->normalBounds = BoundsRect();
}

void TCustomForm::UpdateWidgetGeometry() {
    FormWindow& fw = *window_;
    if (fw.settingGeometry) return;
    QWidget* w = Widget();
    // A maximised frame may lack the borders of a normal one: it teaches nothing.
    if (fw.handle && w->isVisible() && fw.Framed() && fw.ReadMargins() && !fw.Maximized())
        LearnedMarginsFor(borderStyle_) = LearnedMargins{true, fw.ml, fw.mt, fw.mr, fw.mb};
    fw.settingGeometry = true;
    const int cw = ClientWidth(), ch = ClientHeight() + menuHeight_;  // the window holds the menu bar too
    fw.ApplySizeLimits(cw, ch);
    if (windowRgn_) fw.ApplyWindowRgn();
    // The client is placed by our own margins: Qt's frame-inclusive move would use margins
    // it has not measured yet right after the window is mapped.
    if (!fw.DefaultPlacement()) w->setGeometry(left_ + fw.ml, top_ + fw.mt, cw, ch);
    else w->resize(cw, ch);
    fw.settingGeometry = false;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    // Without a frame there are no margins; a new frame's are read once the manager has put it on.
    FormWindow& fw = *window_;
    if (!fw.Framed()) fw.ml = fw.mt = fw.mr = fw.mb = 0;
    fw.ApplyFlags();
    window_->ApplySizeLimits(ClientWidth(), ClientHeight() + menuHeight_);
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
    if (v == borderIcons_) return;
    borderIcons_ = v;
    window_->ApplyFlags();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
    if (v == formStyle_) return;
    const bool wasOnTop = formStyle_ == fsStayOnTop;
    formStyle_ = v;
    window_->ApplyFlags();
    const bool onTop = v == fsStayOnTop;
    // A mapped window changes layer only when the window manager is asked.
    if (onTop != wasOnTop && window_->handle && Widget()->isVisible()) ui_x11::SetStaysOnTop(window_->handle, onTop);
}

void TCustomForm::SetOverrideRedirect(bool v) {
    if (window_->handle || v == overrideRedirect_) return;
    overrideRedirect_ = v;
    Widget()->setWindowFlags(window_->Flags());
}

void TCustomForm::SetSkipTaskbar(bool v) {
    if (v == skipTaskbar_) return;
    skipTaskbar_ = v;
    window_->SetNetWmState("_NET_WM_STATE_SKIP_TASKBAR", v || noActivate_);
}

void TCustomForm::SetNoActivate(bool v) {
    if (v == noActivate_) return;
    noActivate_ = v;
    // Qt maps such a window without asking for the focus, and tells the window manager it
    // takes none (WM_HINTS).
    Widget()->setAttribute(Qt::WA_ShowWithoutActivating, v);
    window_->ApplyFlags();
    window_->SetNetWmState("_NET_WM_STATE_SKIP_TASKBAR", v || skipTaskbar_);
}

void TCustomForm::SetSkipPager(bool v) {
    if (v == skipPager_) return;
    skipPager_ = v;
    window_->SetNetWmState("_NET_WM_STATE_SKIP_PAGER", v);
}

void TCustomForm::SetName(const AnsiString& NewName) {
    TWinControl::SetName(NewName);
    if (window_->handle) ui_x11::SetWindowRole(window_->handle, Name().c_str());
}

void TCustomForm::SetAlphaBlend(bool v) {
    alphaBlend_ = v;
    window_->ApplyOpacity();
}

void TCustomForm::SetAlphaBlendValue(int v) {
    alphaBlendValue_ = std::clamp(v, 0, 255);
    window_->ApplyOpacity();
}

TWindowState TCustomForm::WindowState() const { return windowState_; }

namespace {

Qt::WindowStates QtState(TWindowState s) {
    switch (s) {
        case wsMinimized: return Qt::WindowMinimized;
        case wsMaximized: return Qt::WindowMaximized;
        default: return Qt::WindowNoState;
    }
}

}  // namespace

void TCustomForm::SetWindowState(TWindowState v) {
    if (v == windowState_) return;
    if (v == wsMinimized) window_->stateBeforeMinimize = windowState_;
    QWidget* w = Widget();
    FormWindow& fw = *window_;
    // The window manager answers a mapped window's request later; what it says before that
    // may still be the state before. (A minimise is the program's own business: the main
    // form answers the manager's minimise with its own.)
    fw.statePending = w->isVisible() && fw.handle && ui_x11::Available() && v != wsMinimized;
    fw.stateBeforeRequest = windowState_;
    windowState_ = v;
    // Applied when the window is shown: Qt maps a hidden window that leaves the minimised
    // state, which would show it while the form is hidden.
    if (!w->isVisible() && !window_->appHidden) return;
    switch (v) {
        case wsMinimized: w->showMinimized(); break;
        case wsMaximized: w->showMaximized(); break;
        default: w->showNormal(); break;
    }
    window_->Asked(v);
}

void TCustomForm::VisibleChanged() {
    if (Visible()) ShowWindow();
    else HideWindow();
}

// Until the window manager has framed the window its margins are a guess (the ones seen
// last for this kind of frame); the client size is corrected once they are known.
void TCustomForm::GuessFrameBeforeMap() {
    FormWindow& fw = *window_;
    if (!fw.Framed() || Widget()->isVisible()) return;
    LearnedMargins& lm = LearnedMarginsFor(borderStyle_);
    // None seen yet for this kind of frame: the manager tells before the map, so the first
    // window does not map at its outer size.
    if (!lm.known && !lm.asked && ui_x11::Available()) {
        lm.asked = true;
        fw.EnsureCreated();
        int l = 0, r = 0, t = 0, b = 0;
        if (ui_x11::RequestFrameExtents(fw.handle, 200, l, r, t, b)) lm = LearnedMargins{true, l, t, r, b};
    }
    if (!lm.known || (fw.ml == lm.l && fw.mt == lm.t && fw.mr == lm.r && fw.mb == lm.b)) return;
    fw.ml = lm.l;
    fw.mt = lm.t;
    fw.mr = lm.r;
    fw.mb = lm.b;
    Realign();
}

void TCustomForm::ShowWindow() {
    const auto alive = ControlAccess::Alive(this);
    // The show handler sizes controls to the client area, which the frame takes its part of.
    GuessFrameBeforeMap();
    DoShow();
    if (alive.expired() || !Visible()) return;
    FormWindow& fw = *window_;
    QWidget* w = Widget();
    ApplyPosition();
    if (fw.Framed() && !w->isVisible()) {
        GuessFrameBeforeMap();  // again, when the handler changed the kind of frame
        fw.frameFixPending = ui_x11::Available();
    }
    fw.EnsureCreated();
    UpdateWidgetGeometry();
    fw.appHidden = false;
    fw.statePending = false;  // the map carries the state
    // A window hidden while minimised still carries the iconic initial state; Qt maps it
    // on leaving the minimised state before it corrects that, and a window manager that
    // reads the hints first manages the window iconified (and reports the minimise).
    if (windowState_ != wsMinimized && (w->windowState() & Qt::WindowMinimized) && fw.handle)
        ui_x11::SetInitialState(fw.handle, false);
    // A form shown minimised maps iconified: the geometry Qt gives the native window on
    // showing would leave the minimised state (mapping the window normal), so it goes first
    // and the state after it.
    QWindow* native = w->windowHandle();
    if (windowState_ == wsMinimized && !w->isVisible() && !(w->windowState() & Qt::WindowMinimized) && native &&
        native->geometry() != w->geometry()) {
        if (w->testAttribute(Qt::WA_Moved)) native->setGeometry(w->geometry());
        else native->resize(w->size());
    }
    w->setWindowState(QtState(windowState_));
    fw.ApplyNetWmStates(false);
    w->setVisible(true);
    fw.Asked(windowState_);
    fw.ApplyNetWmStates(true);
    // Qt maps the window in the layer it was created in; a different one is asked for.
    if (fw.createdOnTop != (formStyle_ == fsStayOnTop)) ui_x11::SetStaysOnTop(fw.handle, formStyle_ == fsStayOnTop);
    if (const HWND owner = fw.modalOwner ? fw.modalOwner : fw.OwnerHandle()) ui_x11::SetTransientFor(fw.handle, owner);
    if (fw.modalAbove && formStyle_ != fsStayOnTop) ui_x11::SetStaysOnTop(fw.handle, true);
    if (fw.frameFixPending) fw.WatchFrame();
    surface_->InvalidateAll();
    if (windowState_ != wsMinimized && !overrideRedirect_) RaiseWindow(w, !noActivate_);
    RequestAlign();
}

void FormWindowAccess::MapAgain(TCustomForm* f, const std::function<void()>& whileWithdrawn) {
    FormWindow& fw = *f->window_;
    QWidget* w = f->Widget();
    if (!fw.handle || !w->isVisible()) {
        whileWithdrawn();
        return;
    }
    // A withdrawal that overtakes the manager's handling of the map would leave the window
    // unmapped.
    ui_x11::WaitViewable(fw.handle, 200);
    w->setVisible(false);
    whileWithdrawn();
    fw.ApplyNetWmStates(false);
    w->setVisible(true);
    fw.ApplyNetWmStates(true);
    if (fw.createdOnTop != (f->formStyle_ == fsStayOnTop)) ui_x11::SetStaysOnTop(fw.handle, f->formStyle_ == fsStayOnTop);
}

void TCustomForm::HideWindow() {
    const auto alive = ControlAccess::Alive(this);
    DoHide();
    if (alive.expired() || Visible()) return;
    window_->appHidden = false;
    window_->statePending = false;
    Widget()->setVisible(false);
}

// Centred positions follow the class library: over the main or owner form, or on the
// monitor of the active form (else the primary one), never left of or above the desktop.
void TCustomForm::ApplyPosition() {
    if (!Screen) return;
    int x = left_, y = top_;
    switch (position_) {
        case poScreenCenter: {
            TMonitor* m = nullptr;
            TCustomForm* active = State().activeForm;
            if (active && active != this) m = Screen->MonitorFromRect(active->BoundsRect());
            else if (Application && Application->MainForm() && Application->MainForm() != this &&
                     Application->MainForm()->Visible())
                m = Screen->MonitorFromRect(Application->MainForm()->BoundsRect());
            if (!m) m = Screen->PrimaryMonitor();
            if (!m) return;
            x = m->Left() + (m->Width() - width_) / 2;
            y = m->Top() + (m->Height() - height_) / 2;
            break;
        }
        case poDesktopCenter: {
            const TRect d = Screen->DesktopRect();
            x = d.Left + (d.Width() - width_) / 2;
            y = d.Top + (d.Height() - height_) / 2;
            break;
        }
        case poMainFormCenter:
        case poOwnerFormCenter: {
            TCustomForm* center = Application ? Application->MainForm() : nullptr;
            if (position_ == poOwnerFormCenter)
                if (auto* owner = dynamic_cast<TCustomForm*>(Owner())) center = owner;
            if (center && center != this) {
                x = (center->Width() - width_) / 2 + center->Left();
                y = (center->Height() - height_) / 2 + center->Top();
            } else {
                x = (Screen->Width() - width_) / 2;
                y = (Screen->Height() - height_) / 2;
            }
            x = std::max(x, Screen->DesktopLeft());
            y = std::max(y, Screen->DesktopTop());
            break;
        }
        default: return;
    }
    window_->defaultPlacementPending = false;
    SetBounds(x, y, width_, height_);
}

// ---- events of the window ---------------------------------------------------------------

namespace ui_detail {

void ControlAccess::SetActiveControl(TCustomForm* f, TWinControl* c) { f->activeControl_ = c; }

// The window manager's close (close box, Alt+F4) takes the system's road: the system
// command, whose default sends WM_CLOSE, whose default closes; a form's Dispatch sees both.
void ControlAccess::FormCloseRequest(TCustomForm* f) { f->Perform(WM_SYSCOMMAND, SC_CLOSE, 0); }

void ControlAccess::FormActivation(TCustomForm* f, bool active) {
    UiState& s = State();
    if (active) {
        s.activeForm = f;
        s.lastActiveForm = f;
        s.focusReturnedTo = nullptr;
        if (Screen) CallEvent(Screen, Screen->OnActiveFormChange, Screen);
        f->Activate();
    } else {
        if (s.activeForm == f) s.activeForm = nullptr;
        f->Deactivate();
    }
}

// The window manager moved or resized the window (or confirmed our request): the form's
// rectangle follows the frame. While the first frame is a guess, the requested frame
// stays and the client is corrected once the real margins are known.
void ControlAccess::FormGeometryChanged(TCustomForm* f) {
    FormWindow& fw = *f->window_;
    QWidget* w = f->Widget();
    if (fw.settingGeometry || !w->isVisible()) return;
    // Maximised by the manager before the first frame was put right (or while the program
    // already asked it back), the window has the frame of that state and the manager's place:
    // the requested frame would be put with the wrong margins.
    if (fw.frameFixPending && ui_x11::ManagerWindowState(fw.handle) > 0) fw.frameFixPending = false;
    const bool wasPending = fw.frameFixPending;
    fw.AskedMaximizeShown();
    if (fw.Framed() && fw.ReadMargins()) {
        if (!fw.Maximized()) LearnedMarginsFor(f->borderStyle_) = LearnedMargins{true, fw.ml, fw.mt, fw.mr, fw.mb};
        fw.frameFixPending = false;
        if (f->windowRgn_) fw.ApplyWindowRgn();
    }
    if (wasPending) {
        if (fw.frameFixPending) return;
        // The first frame was a guess: put the requested frame right now. A window maximised
        // meanwhile keeps the manager's rectangle: the requested frame is its restored one,
        // and asking for it would take the window out of the maximised state behind the
        // form's back.
        if (!fw.Maximized()) {
            f->UpdateWidgetGeometry();
            f->Realign();
            f->CheckResize();
            return;
        }
    }
    const QRect g = w->geometry();  // the client, in screen coordinates
    fw.defaultPlacementPending = false;
    f->left_ = g.x() - fw.ml;
    f->top_ = g.y() - fw.mt;
    f->width_ = g.width() + fw.ml + fw.mr;
    f->height_ = g.height() + fw.mt + fw.mb;
    if (f->windowState_ == wsNormal && !fw.Maximized()) fw.normalBounds = f->BoundsRect();
    f->Realign();
    f->CheckResize();
}

void ControlAccess::FormStateChanged(TCustomForm* f) {
    const Qt::WindowStates st = f->Widget()->windowState();
    const TWindowState now = (st & Qt::WindowMinimized)   ? wsMinimized
                             : (st & Qt::WindowMaximized) ? wsMaximized
                                                          : wsNormal;
    FormWindow& fw = *f->window_;
    // Qt reads the manager's state when it gets to the notice of a change, and the manager
    // may have changed it again meanwhile (a maximise asked for right at the show, handled
    // after the manager had put its first state): a notice of a state the window no longer
    // has is left for the one of the change that followed.
    if (now != wsMinimized && fw.handle && ui_x11::Available() && ui_x11::IsMapped(fw.handle) &&
        (now == wsMaximized) != fw.ManagerMaximized())
        return;
    // Qt keeps the minimised state it last read from WM_STATE, and a notice of the other
    // property can come first: a window the manager shows again is no longer minimised, and
    // the notice of its WM_STATE follows.
    if (now == wsMinimized && fw.handle && ui_x11::Available() && ui_x11::IsMapped(fw.handle) &&
        !ui_x11::WmStateIconic(fw.handle))
        return;
    fw.Told(now);
    if (now == f->windowState_) return;
    const TWindowState before = f->windowState_;
    // A window mapped iconified is managed in steps, and Qt may tell "not minimised" between
    // the manager's WM_STATE and its _NET_WM_STATE: a window the manager has not mapped is
    // still iconified.
    if (before == wsMinimized && now != wsMinimized && f->window_->handle && ui_x11::Available() &&
        !ui_x11::IsMapped(f->window_->handle))
        return;
    // Changed by the window manager (the user): the form follows; a minimise reaches the
    // form as the system command, the way the program sees its minimise button.
    f->windowState_ = now;
    if (now == wsMinimized) {
        f->window_->stateBeforeMinimize = before;
        f->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return;
    }
    const auto alive = Alive(f);
    if (before == wsMinimized && Application && Application->IsMinimized() && Application->MainForm() == f)
        Application->Restore();
    // The system tells a maximise or a restore with a size message, so OnResize sees the new
    // state even when the size stays (or its resize came first).
    if (!alive.expired()) f->Resize();
}

// A program that undoes a maximise at once (or maximises right after a restore) can meet the
// window manager's notice of the first change only after it asked for the second: the manager
// sent it before it took the request, and Qt reads the state when it handles a notice. Taken
// for a change of the user's, the form would go back to the state it just left; and Qt, which
// adds its idea of the state to the window's _NET_WM_STATE when the flags change (as the frame
// goes or comes with the state), would then keep the manager's answer from ever being heard.
// Until the manager's word is the state asked for, a notice that still shows the state before
// is dropped.
bool ControlAccess::FormStateNoticeIsStale(TCustomForm* f, bool wmState) {
    FormWindow& fw = *f->window_;
    if (!fw.statePending || !fw.handle) return false;
    // Qt takes the minimised state from WM_STATE alone, and keeps it until the next notice of
    // WM_STATE: one that no longer says iconic always reaches Qt.
    if (wmState && fw.stateBeforeRequest == wsMinimized) {
        if (ui_x11::WmStateIconic(fw.handle)) return true;
        fw.statePending = false;
        return false;
    }
    const int word = ui_x11::ManagerWindowState(fw.handle);
    const TWindowState now = word == 1 ? wsMinimized : word == 2 ? wsMaximized : wsNormal;
    if (word >= 0 && now == fw.stateBeforeRequest) return true;
    // The answer, or a change of the user's after it.
    fw.statePending = false;
    return false;
}

}  // namespace ui_detail
