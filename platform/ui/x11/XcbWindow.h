#pragma once
// Window-manager requests for the program's own windows, sent on Qt's X connection. Without
// an X11 platform (offscreen tests) they do nothing and answer false.

#include <cstdint>

struct xcb_connection_t;

namespace ui_x11 {

// Qt's X connection; null without X11.
xcb_connection_t* QtConnection();
// The atom of a name on that connection; 0 when the server does not answer.
uint32_t InternAtom(xcb_connection_t* c, const char* name);

// True when Qt runs on X11.
bool Available();
// True when Qt's X connection has failed for good (the server went away).
bool ConnectionBroken();
// Xlib's I/O error handler (one for the whole process) calls onLost on the GUI thread when a
// connection to the server fails; the connections of other threads, and every connection
// after onLost, go on to their own exit handlers (Qt's ends the process).
void WatchForLostServer(void (*onLost)());
// Once the server has gone: an Xlib call on Qt's connection fails instead of ending the
// process, so the program can finish writing its files.
void OutliveLostServer();
// Asks the window manager to put a mapped window into (or out of) the "above" layer.
bool SetStaysOnTop(uint32_t window, bool on);
// Adds (on) or removes one _NET_WM_STATE member, such as "_NET_WM_STATE_SKIP_TASKBAR" or
// "_NET_WM_STATE_SKIP_PAGER": a mapped window asks the window manager, an unmapped one
// carries it in its property, which the window manager reads when the window is mapped
// (and drops again when it is withdrawn, so a window shown again needs it once more).
bool SetNetWmState(uint32_t window, const char* state, bool on);
// Whether the window's _NET_WM_STATE holds the member now.
bool HasNetWmState(uint32_t window, const char* state);
// Asks the window manager for the change (a window whose map request it has yet to handle
// gets it once managed: a property written before the map may be dropped by the manager's
// late handling of an earlier withdrawal).
bool RequestNetWmState(uint32_t window, const char* state, bool on);
// The window's WM_WINDOW_ROLE; an empty role removes it.
bool SetWindowRole(uint32_t window, const char* role);
// Whether the window is mapped (a client: the window manager has taken it).
bool IsMapped(uint32_t window);
// The frame the window manager put around a client (_NET_FRAME_EXTENTS); false while it
// has announced none.
bool FrameExtents(uint32_t window, int& left, int& right, int& top, int& bottom);
// Asks the window manager which frame it will put around the not yet mapped window
// (_NET_REQUEST_FRAME_EXTENTS) and waits up to timeoutMs for the answer; false without one,
// at once when no window manager runs or it does not support the request.
bool RequestFrameExtents(uint32_t window, int timeoutMs, int& left, int& right, int& top, int& bottom);
// Sets (owner 0: removes) the window's WM_TRANSIENT_FOR.
bool SetTransientFor(uint32_t window, uint32_t owner);
// Names the window's group leader in its WM_HINTS, keeping the other hints.
bool SetWindowGroup(uint32_t window, uint32_t leader);
// Reserves strips along the root window's edges for the window: _NET_WM_STRUT_PARTIAL with
// its twelve values (left, right, top, bottom widths from the root's edges, then the start
// and end of each strip) and _NET_WM_STRUT with the first four. Null removes both.
bool SetStruts(uint32_t window, const uint32_t* partial);
// Waits up to timeoutMs until the window is viewable (a window manager maps a new client
// some time after the client asked); false at the deadline.
bool WaitViewable(uint32_t window, int timeoutMs);
// The window's type (_NET_WM_WINDOW_TYPE), such as "_NET_WM_WINDOW_TYPE_DOCK". The window
// manager reads it when it maps the window, so a mapped window must be withdrawn and mapped
// again for it to count.
bool SetWindowType(uint32_t window, const char* type);
// The state the window manager keeps the window in: 1 minimised (WM_STATE iconic, or
// _NET_WM_STATE_HIDDEN), 2 maximised (both maximised members of _NET_WM_STATE), else 0; -1
// when it cannot be read.
int ManagerWindowState(uint32_t window);
// Whether the window's WM_STATE is iconic: what Qt takes the minimised state from.
bool WmStateIconic(uint32_t window);
// The state the window manager gives the window when it manages it (WM_HINTS' initial
// state), keeping the other hints.
bool SetInitialState(uint32_t window, bool iconic);

}  // namespace ui_x11
