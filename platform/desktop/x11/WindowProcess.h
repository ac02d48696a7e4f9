#pragma once
// The one window-to-process look-up of the X11 backend, on whichever connection the caller
// owns: the GUI thread's backend passes its own, a worker thread a backend of its own.

#include <cstdint>

namespace desktop {

class X11Desktop;

// The process id behind a client window: its _NET_WM_PID when WM_CLIENT_MACHINE names this
// host (a remote client's id means nothing here), else the X-Resource extension's id of the
// X client that made the window; 0 when neither answers (a remote client).
uint32_t WindowProcessId(X11Desktop& desktop, uint32_t client);

}  // namespace desktop
