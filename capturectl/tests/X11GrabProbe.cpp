#include "capturectl/tests/X11GrabProbe.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

namespace grabprobe {

namespace {
bool g_refused = false;
int Refused(Display*, XErrorEvent*) {
    g_refused = true;
    return 0;
}
}  // namespace

bool GrabPrint(Display* d, uint32_t root, unsigned modifiers) {
    XSync(d, False);
    g_refused = false;
    XErrorHandler previous = XSetErrorHandler(&Refused);
    XGrabKey(d, XKeysymToKeycode(d, XK_Print), modifiers, root, False, GrabModeAsync, GrabModeAsync);
    XSync(d, False);
    XSetErrorHandler(previous);
    return !g_refused;
}

void UngrabPrint(Display* d, uint32_t root, unsigned modifiers) {
    XUngrabKey(d, XKeysymToKeycode(d, XK_Print), modifiers, root);
    XSync(d, False);
}

bool PrintHeldByAnother(unsigned modifiers) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const uint32_t root = uint32_t(DefaultRootWindow(d));
    const bool free = GrabPrint(d, root, modifiers);
    if (free) UngrabPrint(d, root, modifiers);
    XCloseDisplay(d);
    return !free;
}

bool HasWmState(Display* d, uint32_t window, const char* state) {
    const Atom wanted = XInternAtom(d, state, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = Atom(atoms[i]) == wanted;
    }
    if (data) XFree(data);
    return found;
}

uint32_t KeyboardFocus(Display* d) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus == PointerRoot ? 0 : uint32_t(focus);
}

std::vector<uint32_t> Cardinals(Display* d, uint32_t window, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<uint32_t> values;
    if (XGetWindowProperty(d, window, XInternAtom(d, property, False), 0, 64, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) values.push_back(uint32_t(longs[i]));
    }
    if (data) XFree(data);
    return values;
}

BellWatch::BellWatch() : display_(XOpenDisplay(nullptr)) {
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!display_ || !XkbQueryExtension(display_, &opcode, &event, &error, &major, &minor)) return;
    if (!XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) return;
    XSync(display_, False);
    xkbEvent_ = event;
}

BellWatch::~BellWatch() {
    if (display_) XCloseDisplay(display_);
}

int BellWatch::Count() {
    if (!Watching()) return 0;
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent e{};
        XNextEvent(display_, &e);
        if (e.type == xkbEvent_ && reinterpret_cast<XkbEvent*>(&e)->any.xkb_type == XkbBellNotify) ++count_;
    }
    return count_;
}

}  // namespace grabprobe
