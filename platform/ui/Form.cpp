#include "platform/ui/Form.h"

#include "platform/graphics/Region.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include "platform/ui/Application.h"
#include "platform/ui/KeyMap.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Session.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/UiState.h"
#include "platform/ui/x11/XcbWindow.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TCustomForm, TWinControl)
    PICTAVO_PROP_DEFAULT(AlphaBlend, false)
    PICTAVO_PROP_DEFAULT(AlphaBlendValue, 255)
    PICTAVO_PROP_DEFAULT(BorderIcons, (TBorderIcons{biSystemMenu, biMinimize, biMaximize}.ToInt()))
    PICTAVO_PROP_DEFAULT(BorderStyle, bsSizeable)
    PICTAVO_PROP(ClientHeight)
    PICTAVO_PROP(ClientWidth)
    PICTAVO_PROP_DEFAULT(Color, clBtnFace)
    PICTAVO_PROP_DEFAULT(FormStyle, fsNormal)
    PICTAVO_PROP_DEFAULT(KeyPreview, false)
    PICTAVO_PROP(PixelsPerInch)
    PICTAVO_PROP_DEFAULT(Position, poDefaultPosOnly)
    PICTAVO_PROP_DEFAULT(Scaled, true)
    PICTAVO_PROP_DEFAULT(Visible, false)
    PICTAVO_PROP_DEFAULT(WindowState, wsNormal)
    PICTAVO_EVENT(OnActivate)
    PICTAVO_EVENT(OnClose)
    PICTAVO_EVENT(OnCloseQuery)
    PICTAVO_EVENT(OnCreate)
    PICTAVO_EVENT(OnDeactivate)
    PICTAVO_EVENT(OnDestroy)
    PICTAVO_EVENT(OnHide)
    PICTAVO_EVENT(OnPaint)
    PICTAVO_EVENT(OnShow)
PICTAVO_END_PROPS

PICTAVO_CLASS_INFO(TForm, TCustomForm)

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

TForm::TForm(TComponent* AOwner, TOverlayWindow overlay) : TCustomForm(AOwner, overlay) {}

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomForm(AOwner, false) {}

TCustomForm::TCustomForm(TComponent* AOwner, TOverlayWindow) : TCustomForm(AOwner, true) {}

TCustomForm::TCustomForm(TComponent* AOwner, bool overlay)
    : TWinControl(AOwner, overlay ? TakeOverlayWindow() : new QWidget(nullptr, Qt::Window)) {
    window_ = std::make_unique<FormWindow>(this);
    if (overlay) {
        overrideRedirect_ = true;
        borderStyle_ = bsNone;
        borderIcons_ = TBorderIcons{};
        formStyle_ = fsStayOnTop;
    }
    QWidget* w = Widget();
    // A kept overlay window has these flags already; setting them again would make Qt
    // re-create it.
    if (!w->testAttribute(Qt::WA_WState_Created)) w->setParent(nullptr, window_->Flags());
    if (overlay) MarkOverlayWindow(w);
    w->setAttribute(Qt::WA_QuitOnClose, false);
    surface_ = std::make_unique<PaintSurface>(this, false);
    SetVisibleFlag(false);
    SetParentFont(false);
    SetColor(clBtnFace);
    State().forms.push_back(this);
    if (Application) Application->FormCreated(this);
}

TCustomForm::~TCustomForm() {
    auto& forms = State().forms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    ForgetRelease(this);
    UiState& s = State();
    if (s.activeForm == this) s.activeForm = nullptr;
    if (s.lastActiveForm == this) s.lastActiveForm = nullptr;
    std::erase(s.modalForms, this);
    if (s.focusReturnedTo == this) s.focusReturnedTo = nullptr;
    if (window_->handle) UnregisterHandle(window_->handle);
    if (Application) Application->FormDestroyed(this);
}

void TCustomForm::AfterConstruction() {
    TWinControl::AfterConstruction();
    if (scaled_ && Screen && Screen->PixelsPerInch() != pixelsPerInch_) {
        const int ppi = Screen->PixelsPerInch();
        ScaleBy(ppi, pixelsPerInch_);
        pixelsPerInch_ = ppi;
    }
    DoCreate();
}

void TCustomForm::BeforeDestruction() {
    DoDestroy();
    if (QWidget* w = Widget()) w->hide();
    const std::vector<TFormMessageHook*> hooks = messageHooks_;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        if (std::find(messageHooks_.begin(), messageHooks_.end(), *it) == messageHooks_.end()) continue;
        TMessage destroy{WM_DESTROY, 0, 0, 0};
        if (!(*it)->FormMessageBefore(destroy)) (*it)->FormMessageAfter(destroy);
    }
    TWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() { FireEvent(this, OnCreate, this); }
// Fires although the form is csDestroying by then: it belongs to the tear-down.
void TCustomForm::DoDestroy() { CallEvent(this, OnDestroy, this); }
void TCustomForm::DoShow() { FireEvent(this, OnShow, this); }
void TCustomForm::DoHide() { FireEvent(this, OnHide, this); }
void TCustomForm::DoClose(TCloseAction& Action) { FireEvent(this, OnClose, this, Action); }
void TCustomForm::Activate() { FireEvent(this, OnActivate, this); }
void TCustomForm::Deactivate() { FireEvent(this, OnDeactivate, this); }
void TCustomForm::Paint() { FireEvent(this, OnPaint, this); }

TCanvas* TCustomForm::Canvas() const { return surface_->Canvas(); }
void TCustomForm::Invalidate() { surface_->InvalidateAll(); }

void TCustomForm::SetWindowRgn(const TRegion* region) {
    windowRgn_ = region ? std::make_unique<TRegion>(*region) : nullptr;
    window_->ApplyWindowRgn();
}

void TCustomForm::TextChanged() {
    // A title goes to the server through Xlib, which a lost server would not outlive.
    if (!DisplayLost()) Widget()->setWindowTitle(QString::fromUtf8(Caption().c_str()));
}

void TCustomForm::ColorChanged() {
    TWinControl::ColorChanged();
    if (surface_) surface_->InvalidateAll();
}

// ---- scaling ----------------------------------------------------------------------------

// The form keeps its place; its client area, its controls and its font scale.
void TCustomForm::ChangeScale(int M, int D) {
    if (M == D || D == 0) return;
    DisableAlign();
    std::vector<TControl*> children;
    for (int i = 0; i < ControlCount(); ++i) children.push_back(Controls(i));
    for (TControl* c : children) c->ChangeScale(M, D);
    TSizeConstraints* k = Constraints();
    const int minW = MulDiv(k->MinWidth(), M, D), minH = MulDiv(k->MinHeight(), M, D);
    const int maxW = MulDiv(k->MaxWidth(), M, D), maxH = MulDiv(k->MaxHeight(), M, D);
    k->SetMaxWidth(0);
    k->SetMaxHeight(0);
    k->SetMinWidth(minW);
    k->SetMinHeight(minH);
    k->SetMaxWidth(maxW);
    k->SetMaxHeight(maxH);
    SetClientSize(MulDiv(ClientWidth(), M, D), MulDiv(ClientHeight(), M, D));
    ScaleFont(Font(), M, D);
    EnableAlign();
}

// ---- focus ------------------------------------------------------------------------------

bool TCustomForm::Active() const { return Widget()->isActiveWindow(); }

TWinControl* TCustomForm::ActiveControl() const { return activeControl_; }

bool TCustomForm::FocusTakesKey(Word Key, TShiftState Shift) const {
    // While a key is handled, the widget it goes to.
    QWidget* focus = ui_detail::KeyReceiver();
    if (!focus || focus->window() != Widget()->window()) focus = Widget()->focusWidget();
    bool keypad = false;
    const int key = QtKeyFromVirtualKey(Key, &keypad);
    if (!focus || !key) return false;
    Qt::KeyboardModifiers mods;
    if (Shift.Contains(ssShift)) mods |= Qt::ShiftModifier;
    if (Shift.Contains(ssCtrl)) mods |= Qt::ControlModifier;
    if (Shift.Contains(ssAlt)) mods |= Qt::AltModifier;
    if (keypad) mods |= Qt::KeypadModifier;
    // Qt's own question before a shortcut: a widget that accepts it keeps the key.
    QKeyEvent probe(QEvent::ShortcutOverride, key, mods);
    probe.ignore();
    QCoreApplication::sendEvent(focus, &probe);
    return probe.isAccepted();
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control && (control == this || GetParentForm(control) != this))
        throw EInvalidOperation("Invalid active control");
    activeControl_ = control;
    if (control && control->CanFocus()) control->Widget()->setFocus(Qt::OtherFocusReason);
}

void TCustomForm::SetFocus() {
    if (!Visible() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    RaiseWindow(Widget());
    if (activeControl_ && activeControl_->CanFocus()) activeControl_->Widget()->setFocus(Qt::OtherFocusReason);
}

void TCustomForm::BringToFront() {
    if (Visible()) RaiseWindow(Widget(), !noActivate_);
}

// ---- closing ----------------------------------------------------------------------------

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    FireEvent(this, OnCloseQuery, this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    const auto alive = ControlAccess::Alive(this);
    if (!CloseQuery() || alive.expired()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (alive.expired() || action == caNone) return;
    if (Application && Application->MainForm() == this) Application->Terminate();
    else if (action == caHide) Hide();
    else if (action == caMinimize) SetWindowState(wsMinimized);
    else Release();
}

void TCustomForm::Release() { QueueRelease(this); }

void TCustomForm::CloseModal() {
    const auto alive = ControlAccess::Alive(this);
    TCloseAction action = caNone;
    if (CloseQuery()) {
        if (alive.expired()) return;
        action = caHide;
        DoClose(action);
    }
    if (alive.expired()) return;
    if (action == caNone) modalResult_ = mrNone;
    else if (action == caFree) Release();
}

TModalResult TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    RequireApplication();
    // Without a display nothing can be shown or answered.
    if (DisplayLost()) return mrCancel;
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const auto alive = ControlAccess::Alive(this);
    // A dialog opens above the window it comes from: transient for it while modal, which the
    // window manager keeps it above, also when that window stays on top or is itself the
    // dialog of one (a transient takes its owner's layer). Other windows of the program that
    // stay on top (a floating bar) would cover it: it joins their layer meanwhile.
    TCustomForm* opener = DialogOpener(this);
    const std::weak_ptr<bool> openerAlive = opener ? ControlAccess::Alive(opener) : std::weak_ptr<bool>();
    FormWindow& fw = *window_;
    fw.modalOwner = opener ? opener->Handle() : 0;
    fw.modalAbove = !OverrideRedirect() && OwnStayOnTopFormShows(this);
    modal_ = true;
    modalResult_ = mrNone;
    Application->EnterModal();
    PushModal(this);
    // Qt's application modality keeps input away from the other windows (the class library
    // disables them); the loop itself is ours, so hiding the form does not end it. A screen
    // overlay takes none: it covers the desktop anyway, and the tray's window (the tray cancel)
    // must stay reachable while it picks.
    if (!OverrideRedirect()) Widget()->setWindowModality(Qt::ApplicationModal);
    TModalResult result = mrCancel;
    auto cleanup = [&] {
        PopModal(this);
        bool hadFocus = false;
        if (!alive.expired()) {
            hadFocus = Widget()->isActiveWindow();
            if (fw.modalOwner) ui_x11::SetTransientFor(uint32_t(Handle()), uint32_t(fw.OwnerHandle()));
            fw.modalOwner = 0;
            fw.modalAbove = false;
            modal_ = false;
            try {
                Hide();
            } catch (...) {
                Widget()->setWindowModality(Qt::NonModal);
                throw;
            }
            Widget()->setWindowModality(Qt::NonModal);
        }
        Application->LeaveModal();
        if (hadFocus) ReturnFocusAfterDialog(openerAlive, opener);
    };
    try {
        Show();
        modalResult_ = mrNone;
        RunModalLoopHook(this);
        for (;;) {
            Application->HandleMessage();
            if (alive.expired()) break;
            if (Application->Terminated()) modalResult_ = mrCancel;
            else if (modalResult_ != mrNone) CloseModal();
            if (alive.expired()) break;
            if (modalResult_ != mrNone) break;
        }
        if (!alive.expired()) result = modalResult_;
    } catch (...) {
        cleanup();
        throw;
    }
    cleanup();
    return result;
}

// ---- messages ---------------------------------------------------------------------------

void TCustomForm::AddMessageHook(TFormMessageHook* hook) {
    if (hook && std::find(messageHooks_.begin(), messageHooks_.end(), hook) == messageHooks_.end())
        messageHooks_.push_back(hook);
}

void TCustomForm::RemoveMessageHook(TFormMessageHook* hook) { std::erase(messageHooks_, hook); }

void TCustomForm::WndProc(TMessage& Message) {
    if (messageHooks_.empty()) return TWinControl::WndProc(Message);
    // A hook may remove itself (or another one) while the message travels.
    const std::vector<TFormMessageHook*> hooks = messageHooks_;
    auto hooked = [&](TFormMessageHook* h) {
        return std::find(messageHooks_.begin(), messageHooks_.end(), h) != messageHooks_.end();
    };
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if (hooked(*it) && (*it)->FormMessageBefore(Message)) return;
    const auto alive = ControlAccess::Alive(this);
    TWinControl::WndProc(Message);
    if (alive.expired()) return;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if (hooked(*it)) (*it)->FormMessageAfter(Message);
}

void TCustomForm::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
        case WM_CLOSE: Close(); return;
        case WM_NCHITTEST:
            // The window manager draws the frame: every point of the window is client area.
            Message.Result = PtInRect(BoundsRect(), LParamToPoint(Message.LParam)) ? HTCLIENT : HTNOWHERE;
            return;
        case WM_QUERYENDSESSION: Message.Result = CloseQuery() ? 1 : 0; return;
        case WM_SYSCOMMAND:
            switch (Message.WParam & 0xFFF0) {
                case SC_MINIMIZE:
                    if (Application && Application->MainForm() == this) Application->Minimize();
                    else SetWindowState(wsMinimized);
                    return;
                case SC_MAXIMIZE: SetWindowState(wsMaximized); return;
                case SC_RESTORE:
                    if (Application && Application->MainForm() == this && Application->IsMinimized())
                        Application->Restore();
                    else SetWindowState(wsNormal);
                    return;
                case SC_CLOSE: Perform(WM_CLOSE, 0, 0); return;
                default: return;
            }
        default: TWinControl::DefaultHandler(Message);
    }
}

// ---- placement --------------------------------------------------------------------------

bool TCustomForm::GetWindowPlacement(TWindowPlacementData& wp) const {
    // Without a display no window is made: the form's own rectangle answers.
    if (!DisplayLost()) window_->EnsureCreated();
    wp = TWindowPlacementData{};
    const TWindowState state = WindowState();
    wp.ShowCmd = state == wsMinimized ? 2 : state == wsMaximized ? 3 : 1;
    wp.MinX = wp.MinY = wp.MaxX = wp.MaxY = -1;
    const TRect r = state == wsNormal ? BoundsRect() : window_->normalBounds;
    wp.NormalLeft = r.Left;
    wp.NormalTop = r.Top;
    wp.NormalRight = r.Right;
    wp.NormalBottom = r.Bottom;
    return true;
}

namespace {

// A place kept from a larger screen or another layout of monitors comes back whole on the
// monitor it lies most on; one larger than that monitor keeps its top left there.
TRect WholeOnAMonitor(const TRect& r) {
    if (!Screen || r.Width() <= 0 || r.Height() <= 0) return r;
    const TMonitor* m = Screen->MonitorFromRect(r);
    if (!m) return r;
    TRect area = m->WorkareaRect();
    if (area.Width() <= 0 || area.Height() <= 0) area = m->BoundsRect();
    const int x = std::max(std::min(r.Left, area.Right - r.Width()), area.Left);
    const int y = std::max(std::min(r.Top, area.Bottom - r.Height()), area.Top);
    return Rect(x, y, x + r.Width(), y + r.Height());
}

}  // namespace

bool TCustomForm::SetWindowPlacement(const TWindowPlacementData& wp) {
    window_->EnsureCreated();
    window_->defaultPlacementPending = false;
    const TRect r = WholeOnAMonitor(Rect(wp.NormalLeft, wp.NormalTop, wp.NormalRight, wp.NormalBottom));
    window_->normalBounds = r;
    TWindowState state = wsNormal;
    switch (wp.ShowCmd) {
        case 0: break;                          // hidden
        case 2: case 6: case 7: state = wsMinimized; break;
        case 3: state = wsMaximized; break;
        default: break;
    }
    if (windowState_ == wsNormal || state == wsNormal) {
        SetWindowState(wsNormal);
        SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
    if (wp.ShowCmd == 0) {
        Hide();
        return true;
    }
    SetWindowState(state);
    Show();
    return true;
}
