#include "platform/desktop/x11/XConnection.h"

#include <vector>

// XESetWireToError, the per-connection error hook Xlib offers extension libraries, is
// declared with Xlib's macros, so its header comes before the private one undefines them.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#undef min
#undef max
#include "platform/desktop/x11/X11Private.h"

namespace desktop {

namespace {

struct CaughtError {
    unsigned long Serial;
    int Code;
};

// Errors are read by the thread that uses the connection; only those that arrive while a
// trap is set are kept.
thread_local int t_traps = 0;
thread_local std::vector<CaughtError> t_errors;

int KeepError(Display*, XErrorEvent* error, xError*) {
    if (t_traps > 0 && t_errors.size() < 64) t_errors.push_back({error->serial, error->error_code});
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

ErrorTrap::ErrorTrap(XConnection& connection)
    : connection_(connection), start_(connection.get() ? NextRequest(connection.get()) : 0) {
    ++t_traps;
}

ErrorTrap::~ErrorTrap() {
    if (--t_traps == 0) t_errors.clear();
}

bool ErrorTrap::Ok() {
    if (!connection_.Usable()) return false;
    XSync(connection_.get(), x11::kFalse);
    return OkSoFar();
}

bool ErrorTrap::OkSoFar() const { return connection_.Usable() && Code() == 0; }

int ErrorTrap::Code() const {
    for (const CaughtError& e : t_errors)
        if (e.Serial >= start_) return e.Code;
    return 0;
}

}  // namespace desktop
