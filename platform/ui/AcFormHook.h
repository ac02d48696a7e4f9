#pragma once
// The component pack's form hooks: a non-visual component that sits on its owner form's
// message road and acts on the form's window.
//
// TacFormHookComponent sees every message of the owner form (TCustomForm::WndProc) through
// MessageBefore and MessageAfter, and the form's window events as the messages the system
// would send: WM_SHOWWINDOW, WM_ACTIVATE and WM_WINDOWPOSCHANGED after the form saw them;
// WM_NCHITTEST on every press and pointer move over the form's own area (not over its
// controls), with the cursor shape following the answer. X11 lets no program change the
// rectangle of a move or resize that the window manager runs, so the component runs the
// move and size loop itself: a left press that the hit test answers HTCAPTION (or the
// system command SC_MOVE) grabs the pointer and sends WM_ENTERSIZEMOVE, WM_MOVING on every
// motion (the rectangle follows the pointer by its press offset), WM_CAPTURECHANGED at the
// release and WM_EXITSIZEMOVE after it, and places the window at the rectangle the handlers
// leave; a sizing code (or SC_SIZE) runs the same loop with WM_SIZING, the limits of
// WM_GETMINMAXINFO applied to the dragged edges first. A release without motion is
// WM_NCLBUTTONUP, a second press within the double-click time and distance
// WM_NCLBUTTONDBLCLK. Rectangles travel in lParam as TRect*, WM_GETMINMAXINFO's as
// MINMAXINFO*, points as PointToLParam.
//
// TacHFormHookComponent adds a hidden message window (AllocateHWnd) whose messages reach
// WndProc, with SetTimer and KillTimer on it. TacCustomAppHookComponent adds what the
// application's own window would receive (TApplication::HookMainWindow) through
// AppMessageBefore; the end of the session also reaches a form that is not the main form
// as WM_QUERYENDSESSION.
//
// GUI thread only. The owner must be a form; with another owner the component hooks
// nothing.

#include "platform/core/Component.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <map>
#include <memory>
#include <optional>

class TTimer;
namespace ui_detail {
class FormHookEvents;
}

// What WM_GETMINMAXINFO fills in: the smallest and largest size a user may drag the window
// to (ptMinTrackSize, ptMaxTrackSize); the other fields are the system's and unused here.
struct MINMAXINFO {
    TPoint ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

// Where SetWindowZOrder puts the window.
enum class TWindowZOrder { Bottom, TopMost, NoTopMost };

class TacFormHookComponent : public TComponent, protected TFormMessageHook {
    PICTAVO_CLASS(TacFormHookComponent)
public:
    explicit TacFormHookComponent(TComponent* AOwner);
    ~TacFormHookComponent() override;

    TCustomForm* OwnerForm() const { return form_; }
    // The owner form's X11 window; 0 without a form.
    HWND FormHandle() const;

    // The form stays above other windows (its stay-on-top style, the window manager's
    // "above" state).
    bool AlwaysOnTop() const { return alwaysOnTop_; }
    virtual void SetAlwaysOnTop(bool v);
    // The bottom of the stacking order (also out of the "above" state), or the topmost or
    // ordinary band.
    void SetWindowZOrder(TWindowZOrder order);

    // The window's styles as the system knows them. WS_CAPTION is the window manager's
    // decoration: taking it away makes the form borderless (bsNone), giving it back restores
    // the border style the form had. WS_EX_TOOLWINDOW is the skip-taskbar and skip-pager
    // states. WS_POPUP is a form designed without border.
    bool HasCaption() const;
    void SetCaptionStyle(bool on);
    // A border style the caption comes back with (also while it is away).
    bool HasBorder() const { return BorderedStyle() != bsNone; }
    bool IsPopup() const { return BorderedStyle() == bsNone; }
    bool HasToolWindowBorder() const;
    bool IsToolWindow() const;
    void SetToolWindowStyle(bool on);
    // The window's type for the window manager (_NET_WM_WINDOW_TYPE_* name). A shown window
    // is withdrawn and mapped again (keeping its id) so that the manager reads it; the form
    // fires no OnHide or OnShow for that.
    void SetWindowType(const char* type);

    // GetMessagePos: the pointer position of the message being handled (full coordinates),
    // else the pointer now.
    TPoint MessagePos() const;
    // The primary button is held down (the pointer mapping applied).
    bool PrimaryButtonHeld() const;
    // A move or size loop runs.
    bool Tracking() const;

protected:
    // The owner form's messages: true from MessageBefore takes the message.
    virtual bool MessageBefore(TMessage& Message) {
        (void)Message;
        return false;
    }
    virtual void MessageAfter(TMessage& Message) { (void)Message; }

    bool FormMessageBefore(TMessage& Message) override;
    void FormMessageAfter(TMessage& Message) override;

private:
    friend class ui_detail::FormHookEvents;
    TFormBorderStyle BorderedStyle() const;
    void Unhook();

    TCustomForm* form_ = nullptr;
    bool alwaysOnTop_ = false;
    TFormBorderStyle bordered_ = bsNone;  // the style the caption comes back with
    std::unique_ptr<ui_detail::FormHookEvents> events_;
};

class TacHFormHookComponent : public TacFormHookComponent {
    PICTAVO_CLASS(TacHFormHookComponent)
public:
    explicit TacHFormHookComponent(TComponent* AOwner);
    ~TacHFormHookComponent() override;

    // The hidden window.
    HWND Handle() const { return handle_; }
    // The interval of a running timer; 0 when it does not run.
    UINT TimerInterval(UINT id) const;

protected:
    // Messages of the hidden window; the base does nothing.
    virtual void WndProc(TMessage& Message) { (void)Message; }
    // WM_TIMER with the id (wParam) reaches WndProc every interval ms (10 at least) until
    // KillTimer; a second SetTimer of the id restarts it with the new interval.
    void SetTimer(UINT id, UINT interval);
    void KillTimer(UINT id);

private:
    HWND handle_ = 0;
    std::map<UINT, std::unique_ptr<TTimer>> timers_;
};

class TacCustomAppHookComponent : public TacHFormHookComponent {
    PICTAVO_CLASS(TacCustomAppHookComponent)
public:
    explicit TacCustomAppHookComponent(TComponent* AOwner);
    ~TacCustomAppHookComponent() override;

protected:
    // The application window's messages; true swallows one.
    virtual bool AppMessageBefore(TMessage& Message) {
        (void)Message;
        return false;
    }

private:
    bool AppHook(TMessage& Message);
    int appHook_ = 0;
};
