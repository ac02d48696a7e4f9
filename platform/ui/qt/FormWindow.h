#pragma once
// The window side of a form: flags, frame margins, placement and state tracking.

#include "platform/ui/Form.h"
#include "platform/ui/qt/UiPrivate.h"

#include <QtCore/Qt>

#include <functional>
#include <memory>

class QWidget;

struct FormWindow {
    explicit FormWindow(TCustomForm* f) : form(f) {}

    Qt::WindowFlags Flags() const;
    // Creates the native window once (not mapped); registers its handle.
    void EnsureCreated();
    // Brings flags of an existing window up to date without re-creating it.
    void ApplyFlags();
    void ApplySizeLimits(int clientWidth, int clientHeight);
    void ApplyOpacity();
    // The skip-taskbar and skip-pager states the form asks for. A withdrawn window loses
    // them, so every show carries them in the property before the map and asks the window
    // manager again once it has the map request.
    void ApplyNetWmStates(bool mapRequested);
    // One state now: in the property of an unmapped window, and, once the window is to be
    // seen, also as a request (the manager may hold the map request still, and requests of
    // earlier shows after it).
    void SetNetWmState(const char* state, bool on);
    // The form's window region as the client window's shape: the region lies in the form's
    // rectangle, the client sits inside the frame's margins.
    void ApplyWindowRgn();
    bool Sizeable() const;
    bool Framed() const;
    // Reads the frame margins of a shown window; true when they changed.
    bool ReadMargins();
    void WatchFrame(int attempt = 0);

    TCustomForm* form;
    HWND handle = 0;
    // Qt re-creates a shown window at its next show when its stay-on-top flag changed, so
    // the flag keeps the value the window was created with; the window manager is asked
    // for the "above" state instead.
    bool createdOnTop = false;
    int ml = 0, mt = 0, mr = 0, mb = 0;  // frame margins (outer frame minus client)
    bool frameFixPending = false;        // shown with guessed margins; fix once known
    bool defaultPlacementPending = true; // poDefault*: the window manager chooses the first position
    bool DefaultPlacement() const;
    bool settingGeometry = false;
    bool appHidden = false;              // hidden by Application->Minimize
    TWindowState stateBeforeMinimize = wsNormal;
    // A maximise or restore the program asked the window manager for while the window is
    // mapped, until the manager's word is that state (or another change of its own): its
    // notices until then that still show the state before are stale.
    bool statePending = false;
    TWindowState stateBeforeRequest = wsNormal;
    TRect normalBounds;
    // The state the form last asked the window manager for. A maximise asked for right at the
    // show may reach a manager that first puts a state of its own (normal), which Qt tells
    // of: until the manager shows the maximise, the frame and the restored rectangle go by
    // the request. Changes the manager makes later (the user's) are the state asked for from
    // then on.
    TWindowState askedState = wsNormal;
    bool askedMaximizeShown = false;
    // While the form is modal: the window it is transient for (the one it was opened from),
    // and whether it joins the layer of the program's stay-on-top windows. Every show of the
    // modal form applies them, as Qt sets the transient owner anew at each map and the window
    // manager drops the layer with the withdrawal.
    HWND modalOwner = 0;
    bool modalAbove = false;
    // The transient owner that the form's OwnerWindow gives; 0 for none.
    HWND OwnerHandle() const;
    void Asked(TWindowState s);
    // Qt tells of the window manager's state as it is now.
    void Told(TWindowState s);
    // The manager shows the maximise asked for, now or before.
    bool AskedMaximizeShown();
    // The window manager has the window maximised now.
    bool ManagerMaximized();
    // Maximised, or about to be, as far as the frame and the restored rectangle go.
    bool Maximized() const { return form->WindowState() == wsMaximized || askedState == wsMaximized; }
};

// Margins learned from the window manager, by kind of frame, for the next form's first show.
struct LearnedMargins {
    bool known = false;
    int l = 0, t = 0, r = 0, b = 0;
    bool asked = false;  // the window manager was asked before a first map (once)
};
LearnedMargins& LearnedMarginsFor(TFormBorderStyle style);
// Raises a top-level window, and activates it when asked.
void RaiseWindow(QWidget* w, bool activate = true);

// The form a dialog about to open comes from: the modal form opened last, else the active
// form, as long as it shows, is not minimised and can take the focus; null for none (a
// dialog opened from the tray).
TCustomForm* DialogOpener(const TCustomForm* dialog);
// Another window of the program that the window manager keeps in the "above" layer shows
// (a stay-on-top form, a floating bar); screen overlays do not count.
bool OwnStayOnTopFormShows(const TCustomForm* except);
// The modal forms and dialogs now running, innermost last.
void PushModal(TCustomForm* f);
void PopModal(TCustomForm* f);
// A dialog that had the focus has closed: the window it came from gets the focus back, as
// the window manager would leave it nowhere (openbox gives it to the root window).
void ReturnFocusAfterDialog(const std::weak_ptr<bool>& openerAlive, TCustomForm* opener);

// What the application object needs of a form's window.
struct FormWindowAccess {
    static bool AppHidden(const TCustomForm* f) { return f->window_->appHidden; }
    static void SetAppHidden(TCustomForm* f, bool v) { f->window_->appHidden = v; }
    static TWindowState StateBeforeMinimize(const TCustomForm* f) { return f->window_->stateBeforeMinimize; }
    // Withdraws a shown window, runs whileWithdrawn (a property the window manager reads
    // at the map) and maps it again with the states the form asks for; the id stays.
    static void MapAgain(TCustomForm* f, const std::function<void()>& whileWithdrawn);
};
