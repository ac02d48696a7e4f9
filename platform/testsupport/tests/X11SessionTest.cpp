// Proves the x11 test wiring: the shared Xvfb is there with the extensions the desktop
// layer and the hook libraries rely on, a window manager runs, and a bare window maps
// with the geometry asked for.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A busy machine may keep the window manager from a map request for seconds: the bound is
// for a manager that never answers.
template <class Pred>
bool WaitFor(Display* d, Pred pred) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        XSync(d, False);
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(X11Session, HasTheExtensionsAndAWindowManager) {
    DisplayPtr d(XOpenDisplay(nullptr));
    ASSERT_TRUE(d) << "no X display; the test command starts one";
    for (const char* ext : {"RECORD", "XTEST", "XFIXES", "RANDR", "Composite", "SHAPE", "MIT-SHM"}) {
        int op, ev, err;
        EXPECT_TRUE(XQueryExtension(d.get(), ext, &op, &ev, &err)) << ext;
    }
    Atom check = XInternAtom(d.get(), "_NET_SUPPORTING_WM_CHECK", True);
    ASSERT_NE(check, 0u);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(d.get(), DefaultRootWindow(d.get()), check, 0, 1, False, XA_WINDOW, &type,
                                 &format, &n, &after, &data),
              0);
    EXPECT_EQ(n, 1u) << "openbox should announce itself";
    if (data) XFree(data);
}

TEST(X11Session, BareWindowMapsWithItsGeometry) {
    DisplayPtr d(XOpenDisplay(nullptr));
    ASSERT_TRUE(d);
    Window root = DefaultRootWindow(d.get());
    Window w = XCreateSimpleWindow(d.get(), root, 100, 120, 320, 200, 0, 0, 0xFF0000);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = 100;
    hints.y = 120;
    hints.width = 320;
    hints.height = 200;
    XSetWMNormalHints(d.get(), w, &hints);
    XStoreName(d.get(), w, "pictavo x11 wiring");
    XMapWindow(d.get(), w);

    XWindowAttributes attr{};
    ASSERT_TRUE(WaitFor(d.get(), [&] {
        return XGetWindowAttributes(d.get(), w, &attr) && attr.map_state == IsViewable;
    }));
    EXPECT_EQ(attr.width, 320);
    EXPECT_EQ(attr.height, 200);

    // The window manager reparents into a frame; the client still sits where it was placed
    // in root coordinates, give or take the decorations.
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(d.get(), w, root, 0, 0, &rx, &ry, &child);
    EXPECT_GE(rx, 100);
    EXPECT_GE(ry, 120);
    EXPECT_LT(rx, 140);
    EXPECT_LT(ry, 180);

    XDestroyWindow(d.get(), w);
    XSync(d.get(), False);
}
