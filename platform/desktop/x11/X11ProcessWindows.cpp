#include "platform/desktop/ProcessWindows.h"

#include "platform/desktop/x11/WindowProcess.h"
#include "platform/desktop/x11/X11Desktop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include <strings.h>
#include <unistd.h>

// The X-Resource header is written with Xlib's macros, so it comes before the private
// header undefines them.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include "platform/desktop/x11/X11Private.h"

namespace desktop {

namespace {

constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;
constexpr long kStateAdd = 1;
// EWMH source indication of a pager: managers follow it without focus-stealing checks.
constexpr long kSourcePager = 2;

bool IsThisHost(std::string machine) {
    while (!machine.empty() && machine.back() == '\0') machine.pop_back();
    char host[256] = {};
    if (machine.empty() || gethostname(host, sizeof(host) - 1) != 0) return false;
    return strcasecmp(machine.c_str(), host) == 0;  // host names ignore case
}

// The X-Resource extension's answer: the process of the X client that made the window, as
// the server knows it from its local connection.
uint32_t ClientPid(XConnection& connection, uint32_t window) {
    Display* d = connection.get();
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XResQueryExtension(d, &event, &error) || !XResQueryVersion(d, &major, &minor)) return 0;
    if (major < 1 || (major == 1 && minor < 2)) return 0;  // client ids came with 1.2
    connection.CatchErrors();
    XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    ErrorTrap trap(connection);
    if (XResQueryClientIds(d, 1, &spec, &count, &ids) != x11::kSuccess) return 0;
    uint32_t pid = 0;
    for (long i = 0; i < count; ++i)
        if (ids[i].spec.mask & XRES_CLIENT_ID_PID_MASK) {
            const pid_t p = XResGetClientPid(&ids[i]);
            if (p > 0) pid = uint32_t(p);
        }
    XResClientIdsDestroy(count, ids);
    return trap.OkSoFar() ? pid : 0;
}

// A backend of the calling thread's own, for one call.
bool OpenOwn(X11Desktop& desktop) {
    const char* forced = std::getenv("PICTAVO_DESKTOP");
    if (forced && std::strcmp(forced, "fake") == 0) return false;
    return desktop.Open();
}

uint32_t Intern(X11Desktop& desktop, const char* name) {
    return uint32_t(XInternAtom(desktop.Connection().get(), name, x11::kFalse));
}

// Top-level candidates from the top of the stacking order down, and whether a manager
// stands behind them.
std::vector<uint32_t> TopDown(X11Desktop& desktop, bool& managed) {
    managed = desktop.WindowManagerRunning();
    std::vector<uint32_t> order;
    if (managed) {
        order = desktop.Property32(desktop.Root(), Intern(desktop, "_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
    } else {
        Display* d = desktop.Connection().get();
        ::Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, desktop.Root(), &rootReturn, &parent, &children, &count)) return order;
        x11::XPtr<::Window> owned(children);
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.c_class == InputOutput)
                order.push_back(uint32_t(children[i]));
        }
    }
    std::reverse(order.begin(), order.end());
    return order;
}

}  // namespace

uint32_t WindowProcessId(X11Desktop& desktop, uint32_t client) {
    if (!client || !desktop.Connection().Usable()) return 0;
    std::string machine;
    if (desktop.Property8(client, XA_WM_CLIENT_MACHINE, 0, machine) && IsThisHost(machine)) {
        const auto pid = desktop.Property32(client, desktop.AtomTable()._NET_WM_PID, XA_CARDINAL, 1);
        if (!pid.empty() && pid[0]) return pid[0];
    }
    return ClientPid(desktop.Connection(), client);
}

HWND FindProcessMainWindow(uint32_t processId) {
    X11Desktop desktop;
    if (!processId || !OpenOwn(desktop)) return 0;
    bool managed = false;
    for (uint32_t w : TopDown(desktop, managed)) {
        if (managed) {
            // Minimised windows count, as they do on the system the program comes from.
            const auto state = desktop.Property32(w, desktop.AtomTable().WM_STATE, desktop.AtomTable().WM_STATE, 2);
            if (state.empty() || (state[0] != kNormalState && state[0] != kIconicState)) continue;
        }
        if (desktop.GetParent(w)) continue;  // an owned window (a dialog) is not the main one
        if (WindowProcessId(desktop, w) == processId) return w;
    }
    return 0;
}

bool RequestWindowClose(HWND wnd) {
    X11Desktop desktop;
    if (!wnd || !OpenOwn(desktop)) return false;
    Display* d = desktop.Connection().get();
    const uint32_t deleteWindow = Intern(desktop, "WM_DELETE_WINDOW");
    ::Atom* protocols = nullptr;
    int count = 0;
    {
        ErrorTrap trap(desktop.Connection());
        if (!XGetWMProtocols(d, wnd, &protocols, &count)) return false;
    }
    x11::XPtr<::Atom> owned(protocols);
    if (std::find(protocols, protocols + count, ::Atom(deleteWindow)) == protocols + count) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = wnd;
    e.xclient.message_type = Intern(desktop, "WM_PROTOCOLS");
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(deleteWindow);
    e.xclient.data.l[1] = x11::kCurrentTime;
    ErrorTrap trap(desktop.Connection());
    XSendEvent(d, wnd, x11::kFalse, NoEventMask, &e);
    return trap.Ok();
}

bool MinimizeWindow(HWND wnd) {
    X11Desktop desktop;
    if (!wnd || !OpenOwn(desktop)) return false;
    Display* d = desktop.Connection().get();
    ErrorTrap trap(desktop.Connection());
    const bool sent = XIconifyWindow(d, wnd, DefaultScreen(d)) != 0;
    return trap.Ok() && sent;
}

bool MaximizeWindow(HWND wnd) {
    X11Desktop desktop;
    if (!wnd || !OpenOwn(desktop) || !desktop.WindowManagerRunning()) return false;
    const X11Desktop::Atoms& a = desktop.AtomTable();
    return desktop.SendRootMessage(
        wnd, a._NET_WM_STATE,
        {kStateAdd, long(a._NET_WM_STATE_MAXIMIZED_VERT), long(a._NET_WM_STATE_MAXIMIZED_HORZ), kSourcePager, 0});
}

}  // namespace desktop
