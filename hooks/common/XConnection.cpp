#include "hooks/common/XConnection.h"

// XESetWireToError, the per-connection error hook Xlib offers extension libraries, is
// declared with Xlib's macros, so its header comes before the private one undefines them.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#undef min
#undef max
#include "hooks/common/X11Private.h"

namespace vthooks {
namespace {

// Each connection is used by one thread only, and Xlib reports an error on the thread
// that reads it.
thread_local int t_lastError = 0;

int KeepError(Display*, XErrorEvent* error, xError*) {
    t_lastError = error->error_code;
    return 0;  // consumed: no handler runs
}

}  // namespace

void XConnection::LostServer(Display*, void* connection) {
    // Returning leaves the display marked dead instead of ending the process.
    static_cast<XConnection*>(connection)->broken_ = true;
}

bool XConnection::Open() {
    Close();
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    broken_ = false;
    XSetIOErrorExitHandler(display_, &XConnection::LostServer, this);
    CatchErrors();
    return true;
}

void XConnection::CatchErrors() {
    if (!display_) return;
    for (int code = 1; code < 256; ++code) XESetWireToError(display_, code, &KeepError);
}

void XConnection::Close() {
    if (!display_) return;
    XCloseDisplay(display_);
    display_ = nullptr;
}

int XConnection::TakeError() {
    const int code = t_lastError;
    t_lastError = 0;
    return code;
}

}  // namespace vthooks
