#include "capturectl/tests/X11GrabProbe.h"

#include <X11/Xlib.h>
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

}  // namespace grabprobe
