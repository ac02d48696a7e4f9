#pragma once
// Windows of other processes, for threads other than the GUI thread (a process runner's
// worker): the main window of a process, a polite request to close it, and minimising or
// maximising it. Each call opens an X connection of its own on the calling thread for the
// call and closes it again: the backend of Desktop::Current() belongs to the GUI thread, and
// no connection is used by two threads. Without a display (or with PICTAVO_DESKTOP=fake)
// nothing is found and nothing is sent.

#include "platform/desktop/WindowTypes.h"

#include <cstdint>

namespace desktop {

// The process's visible top-level window nearest the top of the stacking order: a client
// without an owner (WM_TRANSIENT_FOR) that is shown or minimised and that belongs to the
// process by IDesktop::GetWindowProcessId's look-up. With no window manager, the viewable
// children of the root. 0 when there is none.
HWND FindProcessMainWindow(uint32_t processId);

// Asks the client to close the window (WM_DELETE_WINDOW) and waits until the server has
// the request. A client that does not take part in that protocol gets nothing (a window
// manager asked instead may end the whole program): false.
bool RequestWindowClose(HWND wnd);

// Minimises (iconifies) the client, or maximises it both ways through the window manager
// (false without one).
bool MinimizeWindow(HWND wnd);
bool MaximizeWindow(HWND wnd);

}  // namespace desktop
