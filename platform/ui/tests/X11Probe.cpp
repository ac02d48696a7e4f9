#include "platform/ui/tests/X11Probe.h"

#include <algorithm>
#include <chrono>

#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

X11Probe::X11Probe() : display_(XOpenDisplay(nullptr)) {}

X11Probe::~X11Probe() {
    if (display_ && requestor_) XDestroyWindow(display_, requestor_);
    if (display_) XCloseDisplay(display_);
}

bool X11Probe::Viewable(uint32_t w) {
    XSync(display_, False);
    XWindowAttributes a{};
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
}

bool X11Probe::ClientOnScreen(uint32_t w, int& x, int& y, int& width, int& height) {
    XSync(display_, False);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, w, &a)) return false;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    width = a.width;
    height = a.height;
    return true;
}

std::vector<long> X11Probe::FrameExtents(uint32_t w) {
    XSync(display_, False);
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                           &type, &format, &n, &after, &data) == Success &&
        data && n == 4) {
        auto* v = reinterpret_cast<long*>(data);
        out.assign(v, v + 4);
    }
    if (data) XFree(data);
    return out;
}

bool X11Probe::HasNetWmState(uint32_t w, const char* state) {
    XSync(display_, False);
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    bool found = false;
    const Atom member = XInternAtom(display_, state, False);
    if (XGetWindowProperty(display_, w, XInternAtom(display_, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                           &format, &n, &after, &data) == Success &&
        data) {
        auto* atoms = reinterpret_cast<Atom*>(data);
        for (unsigned long i = 0; i < n; ++i) found = found || atoms[i] == member;
    }
    if (data) XFree(data);
    return found;
}

std::string X11Probe::TextProperty(uint32_t w, const char* name) {
    XSync(display_, False);
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &n, &after, &data) == Success &&
        data && format == 8)
        out.assign(reinterpret_cast<char*>(data), n);
    if (data) XFree(data);
    return out;
}

std::string X11Probe::ClassOf(uint32_t w) {
    XSync(display_, False);
    XClassHint hint{};
    if (!XGetClassHint(display_, w, &hint)) return {};
    std::string cls = hint.res_class ? hint.res_class : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return cls;
}

void X11Probe::RequestClose(uint32_t w) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &ev);
    XSync(display_, False);
}

bool X11Probe::Ping(uint32_t w, int timeoutMs) {
    const Window root = DefaultRootWindow(display_);
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    XWindowAttributes a{};
    XGetWindowAttributes(display_, root, &a);
    XSelectInput(display_, root, a.your_event_mask | StructureNotifyMask | SubstructureNotifyMask);
    // A stamp of this ping's own, so that an answer to an earlier one does not count.
    const long stamp = ++pings_;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(ping);
    ev.xclient.data.l[1] = stamp;
    ev.xclient.data.l[2] = long(w);
    XSendEvent(display_, w, False, NoEventMask, &ev);
    XSync(display_, False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool answered = false;
    while (!answered) {
        // Only the client messages to the root window: other events stay for whoever waits.
        XEvent got{};
        XPending(display_);
        while (!answered && XCheckTypedWindowEvent(display_, root, ClientMessage, &got))
            answered = got.xclient.message_type == protocols && Atom(got.xclient.data.l[0]) == ping &&
                       got.xclient.data.l[1] == stamp;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (answered || left.count() <= 0) break;
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, int(std::min<long long>(left.count(), 100)));
    }
    XSelectInput(display_, root, a.your_event_mask);
    return answered;
}

namespace {

// Top-level windows, the clients inside a window manager's frames and icons embedded in a tray,
// six levels down.
// Windows of other programs may go while they are looked at: their errors are ignored.
std::vector<Window> WindowsBelowRoot(Display* d) {
    XSync(d, False);
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::vector<Window> all, level{DefaultRootWindow(d)};
    for (int depth = 0; depth < 6; ++depth) {
        std::vector<Window> next;
        for (Window p : level) {
            Window root, parent, *kids = nullptr;
            unsigned n = 0;
            if (!XQueryTree(d, p, &root, &parent, &kids, &n)) continue;
            next.insert(next.end(), kids, kids + n);
            if (kids) XFree(kids);
        }
        all.insert(all.end(), next.begin(), next.end());
        level.swap(next);
    }
    XSync(d, False);
    XSetErrorHandler(previous);
    return all;
}

}  // namespace

bool X11Probe::Exists(uint32_t w) {
    const std::vector<Window> all = WindowsBelowRoot(display_);
    return std::find(all.begin(), all.end(), Window(w)) != all.end();
}

void X11Probe::Move(uint32_t w, int x, int y) {
    XMoveWindow(display_, w, x, y);
    XSync(display_, False);
}

void X11Probe::Iconify(uint32_t w) {
    XIconifyWindow(display_, w, DefaultScreen(display_));
    XSync(display_, False);
}

void X11Probe::RequestNetWmState(uint32_t w, bool add, const char* first, const char* second) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = add ? 1 : 0;
    ev.xclient.data.l[1] = long(XInternAtom(display_, first, False));
    ev.xclient.data.l[2] = second ? long(XInternAtom(display_, second, False)) : 0;
    ev.xclient.data.l[3] = 2;  // a pager
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XSync(display_, False);
}

uint32_t X11Probe::ActiveWindow() {
    XSync(display_, False);
    Atom type;
    int format = 0;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    uint32_t active = 0;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False), 0,
                           1, False, XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
        data && n == 1)
        active = uint32_t(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return active;
}

std::vector<uint32_t> X11Probe::ClientStacking() {
    XSync(display_, False);
    Atom type;
    int format = 0;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    std::vector<uint32_t> windows;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_),
                           XInternAtom(display_, "_NET_CLIENT_LIST_STACKING", False), 0, 4096, False, XA_WINDOW, &type,
                           &format, &n, &after, &data) == Success &&
        data)
        for (unsigned long i = 0; i < n; ++i) windows.push_back(uint32_t(reinterpret_cast<unsigned long*>(data)[i]));
    if (data) XFree(data);
    return windows;
}

uint32_t X11Probe::TransientFor(uint32_t w) {
    XSync(display_, False);
    Window owner = 0;
    return XGetTransientForHint(display_, w, &owner) ? uint32_t(owner) : 0;
}

uint32_t X11Probe::WindowGroup(uint32_t w) {
    XSync(display_, False);
    XWMHints* hints = XGetWMHints(display_, w);
    if (!hints) return 0;
    const uint32_t group = (hints->flags & WindowGroupHint) ? uint32_t(hints->window_group) : 0;
    XFree(hints);
    return group;
}

bool X11Probe::OverrideRedirect(uint32_t w) {
    XSync(display_, False);
    XWindowAttributes a{};
    return XGetWindowAttributes(display_, w, &a) && a.override_redirect;
}

namespace {

long WindowPid(Display* d, Window w) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type, &format, &n,
                           &after, &data) == Success &&
        data && n == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

}  // namespace

std::vector<uint32_t> X11Probe::FindWindows(const std::string& cls, const std::string& role) {
    std::vector<uint32_t> out;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    for (Window w : WindowsBelowRoot(display_))
        if (ClassOf(uint32_t(w)) == cls && TextProperty(uint32_t(w), "WM_WINDOW_ROLE") == role) out.push_back(uint32_t(w));
    XSync(display_, False);
    XSetErrorHandler(previous);
    return out;
}

std::vector<uint32_t> X11Probe::WindowsOfProcess(long pid) {
    std::vector<uint32_t> out;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    for (Window w : WindowsBelowRoot(display_))
        if (WindowPid(display_, w) == pid) out.push_back(uint32_t(w));
    XSync(display_, False);
    XSetErrorHandler(previous);
    return out;
}

std::pair<int, int> X11Probe::Size(uint32_t w) {
    XSync(display_, False);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, w, &a)) return {0, 0};
    return {a.width, a.height};
}

std::pair<int, int> X11Probe::ScreenSize() { return Size(uint32_t(DefaultRootWindow(display_))); }

std::pair<int, int> X11Probe::MinSize(uint32_t w) {
    XSync(display_, False);
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display_, w, &hints, &supplied) || !(hints.flags & PMinSize)) return {-1, -1};
    return {hints.min_width, hints.min_height};
}

long X11Probe::MotifFunctions(uint32_t w) {
    XSync(display_, False);
    const Atom motif = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    Atom type;
    int format = 0;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    long functions = -1;
    if (XGetWindowProperty(display_, w, motif, 0, 5, False, AnyPropertyType, &type, &format, &n, &after, &data) ==
            Success &&
        data && format == 32 && n >= 2) {
        const auto* v = reinterpret_cast<const long*>(data);
        if (v[0] & 1) functions = v[1];  // MWM_HINTS_FUNCTIONS
    }
    if (data) XFree(data);
    return functions;
}

void X11Probe::RequestSelection(const char* selection, const char* target) {
    if (!requestor_) requestor_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(display_, XInternAtom(display_, selection, False), XInternAtom(display_, target, False),
                      XInternAtom(display_, "PICTAVO_PROBE_SELECTION", False), requestor_, CurrentTime);
    XFlush(display_);
}

bool X11Probe::SelectionData(std::string& data) {
    XEvent e;
    if (!requestor_ || !XCheckTypedWindowEvent(display_, requestor_, SelectionNotify, &e)) return false;
    data.clear();
    if (e.xselection.property == None) return true;
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(display_, requestor_, e.xselection.property, 0, 1 << 22, True, AnyPropertyType, &type,
                           &format, &n, &after, &bytes) == Success &&
        bytes && format == 8)
        data.assign(reinterpret_cast<char*>(bytes), n);
    if (bytes) XFree(bytes);
    return true;
}
