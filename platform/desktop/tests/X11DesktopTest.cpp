// The X11 backend against Xvfb + openbox, with bare windows the test makes itself.

#include "platform/desktop/Desktop.h"
#include "platform/desktop/IdleRelease.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/tests/X11TestClient.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace desktoptest {
namespace {

// The window manager may pass through other states (no active window, the old stacking)
// after it first showed the one asked for, and on a busy machine it takes its time: wait
// for the state with a deadline. A passing test waits only as long as the manager takes.
bool Eventually(const std::function<bool()>& condition, int ms = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

using desktop::IDesktop;

// B,G,R,X of a grabbed pixel as 0xXXRRGGBB.
uint32_t Pixel(const TBitmap& b, int x, int y) {
    const uint8_t* p = b.ScanLine(y) + 4 * x;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

class X11Desktop : public ClientTest {
protected:
    void TearDown() override {
        desk_->SetOwnConnectionSync(nullptr);
        ClientTest::TearDown();
        EXPECT_TRUE(NobodyHoldsAGrab()) << "a grab was left behind";
    }

    uint32_t Make(const TRect& r, uint32_t colour = 0x808080, const char* title = "") {
        WindowSpec spec;
        spec.Client = r;
        spec.Colour = colour;
        spec.Title = title;
        return client_->MakeWindow(spec);
    }
    uint32_t MakeOverride(const TRect& r, uint32_t colour) {
        WindowSpec spec;
        spec.Client = r;
        spec.Colour = colour;
        spec.OverrideRedirect = true;
        return client_->MakeWindow(spec);
    }
    TRect FrameExtents(uint32_t w) {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d_, w, client_->Intern("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type, &format,
                           &n, &after, &data);
        TRect r;
        if (data && n == 4) {
            const long* v = reinterpret_cast<const long*>(data);
            r = TRect(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        if (data) XFree(data);
        return r;
    }
    // The next event of the type for the window, dropping others.
    std::optional<XEvent> NextEvent(uint32_t window, int type) {
        std::optional<XEvent> found;
        const bool came = WaitFor([&] {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type == type && e.xany.window == window) {
                    found = e;
                    return true;
                }
            }
            return false;
        });
        return came ? found : std::nullopt;
    }

};

TEST_F(X11Desktop, WindowFromPointMapsFramesToClientsAndLooksThroughOverlays) {
    const uint32_t back = Make(TRect(100, 100, 500, 400), 0xFF0000);
    const uint32_t front = Make(TRect(300, 250, 700, 600), 0x00FF00);
    const uint32_t button = client_->MakeChild(front, TRect(20, 20, 120, 60), 0x0000FF);
    const TRect extents = FrameExtents(front);
    ASSERT_GT(extents.Top, 0) << "openbox decorates the window";
    // A busy window manager may stack the newer frame on top a moment after it mapped it.
    ASSERT_TRUE(WaitFor([&] { return desk_->WindowFromPoint({350, 350}) == front; })) << "openbox stacks front on top";
    struct Case {
        TPoint p;
        uint32_t expected;
    } cases[] = {
        {{150, 150}, back},
        {{350, 350}, front},
        {{330, 280}, button},
        {{350, 250 - extents.Top / 2}, front},  // the title bar
        {{900, 900}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(desk_->WindowFromPoint(c.p), c.expected) << c.p.x << "," << c.p.y;

    const uint32_t overlay = MakeOverride(TRect(140, 140, 200, 200), 0xFFFFFF);
    EXPECT_EQ(desk_->WindowFromPoint({150, 150}), overlay) << "an unmanaged window is a window of its own";
    desk_->RegisterOverlayWindow(overlay);
    EXPECT_EQ(desk_->WindowFromPoint({150, 150}), back);
    desk_->UnregisterOverlayWindow(overlay);

    WindowSpec glass;
    glass.Client = TRect(600, 500, 800, 700);
    glass.OverrideRedirect = true;
    glass.InputOnlyWindow = true;
    client_->MakeWindow(glass);
    EXPECT_EQ(desk_->WindowFromPoint({650, 550}), front) << "input-only windows are looked through";
}

TEST_F(X11Desktop, ParentsClassesAndTitles) {
    const std::string utf8Title = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93";
    WindowSpec spec;
    spec.Client = TRect(100, 100, 400, 300);
    spec.Title = utf8Title;
    spec.Class = "OwnerClass";
    const uint32_t owner = client_->MakeWindow(spec);
    spec.Client = TRect(150, 150, 350, 280);
    spec.Title.clear();
    spec.LegacyTitle = "Caf\xE9";  // Latin-1 in WM_NAME
    spec.Class = "DialogClass";
    spec.TransientFor = owner;
    const uint32_t dialog = client_->MakeWindow(spec);
    const uint32_t child = client_->MakeChild(dialog, TRect(10, 10, 110, 60), 0x123456);
    const uint32_t grandchild = client_->MakeChild(child, TRect(5, 5, 25, 25), 0x654321);

    EXPECT_EQ(desk_->GetParent(owner), 0u) << "a managed top-level window has no parent";
    EXPECT_EQ(desk_->GetParent(dialog), owner);
    EXPECT_EQ(desk_->GetParent(child), dialog);
    EXPECT_EQ(desk_->GetParent(grandchild), child);
    EXPECT_EQ(desk_->GetClientWindow(grandchild), dialog);
    const uint32_t frame = client_->FrameOf(owner);
    ASSERT_NE(frame, owner);
    EXPECT_EQ(desk_->GetClientWindow(frame), owner) << "a frame stands for its client";
    EXPECT_EQ(desk_->GetParent(frame), 0u);
    EXPECT_EQ(desk_->GetParent(client_->Root()), 0u);

    EXPECT_EQ(desk_->GetClassName(owner), "OwnerClass");
    EXPECT_EQ(desk_->GetClassName(dialog), "DialogClass");
    EXPECT_EQ(desk_->GetWindowText(owner), utf8Title);
    EXPECT_EQ(desk_->GetWindowText(dialog), "Caf\xC3\xA9");
    EXPECT_EQ(desk_->GetWindowText(grandchild), "");

    EXPECT_TRUE(desk_->IsWindow(child));
    client_->Destroy(child);
    EXPECT_FALSE(desk_->IsWindow(child));
    EXPECT_FALSE(desk_->IsWindow(grandchild));
    EXPECT_EQ(desk_->GetParent(grandchild), 0u);
}

// Sub-windows come top-down; a raise reorders them. Clients, frames and the root have no
// siblings or children of their own here.
TEST_F(X11Desktop, ChildWindowsTopDown) {
    const uint32_t w = Make(TRect(100, 100, 400, 300));
    const uint32_t a = client_->MakeChild(w, TRect(10, 10, 60, 60), 0x111111);
    const uint32_t b = client_->MakeChild(w, TRect(20, 20, 70, 70), 0x222222);
    const uint32_t c = client_->MakeChild(w, TRect(30, 30, 80, 80), 0x333333);
    const uint32_t inner = client_->MakeChild(a, TRect(2, 2, 12, 12), 0x444444);
    const auto children = [&](uint32_t parent) {
        std::vector<uint32_t> list;
        for (HWND x = desk_->GetWindow(parent, desktop::GW_CHILD); x && list.size() < 10;
             x = desk_->GetWindow(x, desktop::GW_HWNDNEXT))
            list.push_back(x);
        return list;
    };
    EXPECT_EQ(children(w), (std::vector<uint32_t>{c, b, a}));
    EXPECT_EQ(children(a), (std::vector<uint32_t>{inner}));
    EXPECT_TRUE(children(inner).empty());
    XRaiseWindow(d_, a);
    client_->Sync();
    EXPECT_EQ(children(w), (std::vector<uint32_t>{a, c, b}));

    const uint32_t other = Make(TRect(450, 100, 600, 200));
    EXPECT_EQ(desk_->GetWindow(w, desktop::GW_HWNDNEXT), 0u);
    EXPECT_EQ(desk_->GetWindow(other, desktop::GW_HWNDNEXT), 0u);
    EXPECT_EQ(desk_->GetWindow(client_->FrameOf(w), desktop::GW_CHILD), 0u) << "a frame is nobody's parent";
    EXPECT_EQ(desk_->GetWindow(client_->Root(), desktop::GW_CHILD), 0u);
    EXPECT_EQ(desk_->GetWindow(w, 3), 0u) << "other commands are not offered";
    client_->Destroy(b);
    EXPECT_EQ(children(w), (std::vector<uint32_t>{a, c}));
}

TEST_F(X11Desktop, WindowFrameAndClientRectangles) {
    const uint32_t w = Make(TRect(200, 150, 520, 390));
    const TRect e = FrameExtents(w);
    TRect r;
    ASSERT_TRUE(desk_->GetWindowRect(w, r));
    EXPECT_EQ(r, TRect(200 - e.Left, 150 - e.Top, 520 + e.Right, 390 + e.Bottom));
    // The manager's frame covers exactly that.
    XWindowAttributes fa{};
    ASSERT_TRUE(XGetWindowAttributes(d_, client_->FrameOf(w), &fa));
    EXPECT_EQ(r, Bounds(fa.x, fa.y, fa.width + 2 * fa.border_width, fa.height + 2 * fa.border_width));

    ASSERT_TRUE(desk_->GetClientRect(w, r));
    EXPECT_EQ(r, TRect(0, 0, 320, 240));
    TPoint p(5, 6);
    ASSERT_TRUE(desk_->ClientToScreen(w, p));
    EXPECT_EQ(p, TPoint(205, 156));

    // Client-side decorations: the invisible shadow margins come off.
    client_->SetCardinals(w, "_GTK_FRAME_EXTENTS", {10, 12, 6, 20}, "CARDINAL");
    ASSERT_TRUE(desk_->GetExtendedFrameBounds(w, r));
    EXPECT_EQ(r, TRect(200 - e.Left + 10, 150 - e.Top + 6, 520 + e.Right - 12, 390 + e.Bottom - 20));

    const uint32_t child = client_->MakeChild(w, TRect(30, 40, 80, 70), 0x0);
    ASSERT_TRUE(desk_->GetWindowRect(child, r));
    EXPECT_EQ(r, TRect(230, 190, 280, 220));
    EXPECT_FALSE(desk_->GetExtendedFrameBounds(child, r));
}

TEST_F(X11Desktop, WindowRegionIsTheShapeMovedByTheFrame) {
    const uint32_t w = Make(TRect(300, 200, 420, 300));
    TRegion region;
    // Every window has a bounding region; only a shape set by its program counts.
    EXPECT_EQ(desk_->GetWindowRgn(w, &region), ERROR);
    EXPECT_EQ(desk_->GetWindowRgn(w, nullptr), ERROR);

    XRectangle cross[] = {{0, 10, 120, 80}, {10, 0, 100, 100}};
    XShapeCombineRectangles(d_, w, ShapeBounding, 0, 0, cross, 2, ShapeSet, Unsorted);
    XSync(d_, False);
    const TRect e = FrameExtents(w);
    TRegion expected, part;
    for (const XRectangle& r : cross) {
        SetRectRgn(&part, r.x + e.Left, r.y + e.Top, r.x + e.Left + r.width, r.y + e.Top + r.height);
        CombineRgn(&expected, &expected, &part, RGN_OR);
    }
    ASSERT_EQ(desk_->GetWindowRgn(w, &region), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(&region, &expected));
    EXPECT_TRUE(PtInRegion(&region, e.Left + 5, e.Top + 50));
    EXPECT_FALSE(PtInRegion(&region, e.Left + 5, e.Top + 5));  // the cut corner
    // The frame stands for its client.
    TRegion viaFrame;
    EXPECT_EQ(desk_->GetWindowRgn(client_->FrameOf(w), &viaFrame), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(&viaFrame, &expected));

    // A sub-window's shape is its own, relative to its own rectangle.
    const uint32_t child = client_->MakeChild(w, TRect(5, 5, 45, 25), 0x0);
    XRectangle one = {2, 3, 10, 6};
    XShapeCombineRectangles(d_, child, ShapeBounding, 0, 0, &one, 1, ShapeSet, Unsorted);
    XSync(d_, False);
    ASSERT_EQ(desk_->GetWindowRgn(child, &region), SIMPLEREGION);
    TRect box;
    GetRgnBox(&region, &box);
    EXPECT_EQ(box, TRect(2, 3, 12, 9));
}

TEST_F(X11Desktop, ForegroundAndDeluxeMove) {
    const uint32_t a = Make(TRect(100, 100, 400, 300), 0xFF0000);
    const uint32_t b = Make(TRect(500, 150, 800, 350), 0x00FF00);
    const uint32_t bChild = client_->MakeChild(b, TRect(10, 10, 50, 50), 0x0000FF);

    // The calls wait a moment for the manager and answer whether it was done by then; a
    // busy manager may do it later.
    desk_->SetForegroundWindow(a);
    EXPECT_TRUE(Eventually([&] { return desk_->GetForegroundWindow() == a; }));
    desk_->SetForegroundWindow(bChild);
    EXPECT_TRUE(Eventually([&] { return desk_->GetForegroundWindow() == b; })) << "a sub-window activates its client";

    // Moved so that it overlaps b, and brought above it.
    TRect before;
    ASSERT_TRUE(desk_->GetWindowRect(a, before));
    desk_->MoveWindowDeluxe(a, 450, 120);
    TRect after;
    const TRect moved = Bounds(450, 120, before.Width(), before.Height());
    EXPECT_TRUE(Eventually([&] { return desk_->GetWindowRect(a, after) && after == moved; }))
        << after.Left << "," << after.Top;
    EXPECT_TRUE(Eventually([&] { return desk_->WindowFromPoint({600, 250}) == a; }));
    EXPECT_FALSE(desk_->MoveWindowDeluxe(bChild, 0, 0)) << "only clients move";
}

TEST_F(X11Desktop, VisibilityMinimisedMaximisedAndWindowTypes) {
    WindowSpec spec;
    spec.Client = TRect(100, 100, 300, 250);
    spec.Map = false;
    const uint32_t hidden = client_->MakeWindow(spec);
    EXPECT_FALSE(desk_->IsWindowVisible(hidden));

    const uint32_t w = Make(TRect(120, 120, 320, 270));
    const uint32_t child = client_->MakeChild(w, TRect(5, 5, 50, 50), 0x0);
    EXPECT_TRUE(desk_->IsWindowVisible(w));
    EXPECT_TRUE(desk_->IsWindowVisible(child));
    XUnmapWindow(d_, child);
    client_->Sync();
    EXPECT_FALSE(desk_->IsWindowVisible(child));
    // Hidden by its program: not visible from then on, also before the manager withdraws it.
    const uint32_t withdrawn = Make(TRect(140, 140, 340, 290));
    client_->Withdraw(withdrawn);
    EXPECT_FALSE(desk_->IsWindowVisible(withdrawn));

    XIconifyWindow(d_, w, DefaultScreen(d_));
    client_->Sync();
    // The manager marks the window minimised and unmaps it in steps; a map before the last
    // of them would be undone by it.
    ASSERT_TRUE(Eventually([&] {
        XWindowAttributes a{};
        return desk_->IsIconic(w) && XGetWindowAttributes(d_, w, &a) && a.map_state == IsUnmapped;
    }));
    EXPECT_TRUE(desk_->IsWindowVisible(w)) << "a minimised window still counts as visible";
    EXPECT_FALSE(desk_->IsIconic(child));
    XMapWindow(d_, w);
    client_->Sync();
    EXPECT_TRUE(Eventually([&] { return !desk_->IsIconic(w); }));

    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = client_->Intern("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // add
    e.xclient.data.l[1] = long(client_->Intern("_NET_WM_STATE_MAXIMIZED_VERT"));
    e.xclient.data.l[2] = long(client_->Intern("_NET_WM_STATE_MAXIMIZED_HORZ"));
    e.xclient.data.l[3] = 2;
    XSendEvent(d_, client_->Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    client_->Sync();
    EXPECT_TRUE(Eventually([&] { return desk_->IsZoomed(w); }));

    spec.Map = true;
    spec.Client = TRect(0, 0, 50, 50);
    spec.OverrideRedirect = true;
    const uint32_t wallpaper = client_->MakeWindow(spec);
    client_->SetAtoms(wallpaper, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    client_->SetCardinals(w, "_NET_WM_PID", {4242}, "CARDINAL");
    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    XChangeProperty(d_, w, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host), int(strlen(host)));
    client_->Sync();
    EXPECT_TRUE(desk_->IsDesktopWindow(wallpaper));
    EXPECT_FALSE(desk_->IsDesktopWindow(w));
    EXPECT_FALSE(desk_->IsDockWindow(wallpaper));
    client_->SetAtoms(w, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
    client_->Sync();
    EXPECT_TRUE(desk_->IsDockWindow(w));
    EXPECT_FALSE(desk_->IsDesktopWindow(w));
    EXPECT_EQ(desk_->GetWindowProcessId(child), 4242u);
}

TEST_F(X11Desktop, TwoMonitorsWithADockOnTheRightOne) {
    const TRect screen = desk_->ScreenRect();
    const int half = screen.Width() / 2;
    TwoMonitors monitors(d_, screen.Width(), screen.Height());

    WindowSpec dock;
    dock.Client = TRect(half, screen.Bottom - 30, screen.Right, screen.Bottom);
    dock.Map = false;
    const uint32_t panel = client_->MakeWindow(dock);
    client_->SetAtoms(panel, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
    client_->SetCardinals(panel, "_NET_WM_STRUT_PARTIAL", {0, 0, 0, 30, 0, 0, 0, 0, 0, 0, half, screen.Right - 1},
                          "CARDINAL");
    XMapWindow(d_, panel);
    client_->Sync();

    std::vector<desktop::MonitorInfo> list;
    ASSERT_TRUE(WaitFor([&] {
        list = desk_->Monitors();
        return list.size() == 2 && list[1].WorkArea.Bottom == screen.Bottom - 30;
    }));
    EXPECT_EQ(list[0].Bounds, TRect(0, 0, half, screen.Bottom));
    EXPECT_TRUE(list[0].Primary);
    EXPECT_EQ(list[0].WorkArea, list[0].Bounds);
    EXPECT_EQ(list[0].Name, "PICTAVO-L");
    EXPECT_EQ(list[1].Bounds, TRect(half, 0, screen.Right, screen.Bottom));
    EXPECT_FALSE(list[1].Primary);
    EXPECT_EQ(list[1].WorkArea, TRect(half, 0, screen.Right, screen.Bottom - 30));

    // The manager's one work area for the whole screen; it may publish the dock's strut a
    // moment after the per-monitor areas show it.
    auto managerArea = [&]() -> std::optional<TRect> {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d_, client_->Root(), client_->Intern("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type,
                           &format, &n, &after, &data);
        std::optional<TRect> area;
        if (n == 4) {
            const long* v = reinterpret_cast<const long*>(data);
            area = Bounds(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
        }
        if (data) XFree(data);
        return area;
    };
    std::optional<TRect> published;
    EXPECT_TRUE(WaitFor([&] {
        published = managerArea();
        return published && desk_->WorkArea() == *published;
    }));
    ASSERT_TRUE(published.has_value());
    EXPECT_EQ(desk_->WorkArea(), *published);
}

TEST_F(X11Desktop, TheWatchReportsStrutsStatesAndTheWorkArea) {
    const TRect screen = desk_->ScreenRect();
    std::vector<desktop::DesktopChange> seen;
    const int watch = desk_->WatchDesktop([&](const desktop::DesktopChange& c) { seen.push_back(c); });
    auto saw = [&](desktop::DesktopChange::Kind kind, uint32_t window) {
        return WaitFor([&] {
            desk_->DispatchEvents();
            for (const auto& c : seen)
                if (c.What == kind && (!window || c.Window == window)) return true;
            return false;
        });
    };
    const uint32_t w = Make(TRect(100, 100, 400, 300));
    EXPECT_TRUE(saw(desktop::DesktopChange::ClientList, 0)) << "the new client";
    seen.clear();
    client_->SetCardinals(w, "_NET_WM_STRUT_PARTIAL", {0, 0, 25, 0, 0, 0, 0, 0, 0, screen.Right - 1, 0, 0},
                          "CARDINAL");
    client_->Sync();
    EXPECT_TRUE(saw(desktop::DesktopChange::Struts, w));
    EXPECT_TRUE(saw(desktop::DesktopChange::WorkArea, 0)) << "openbox publishes the new work area";
    EXPECT_EQ(desk_->Monitors().front().WorkArea.Top, 25);
    EXPECT_EQ(desk_->MonitorsWithout(w).front().WorkArea.Top, 0) << "its own strut left out";

    seen.clear();
    client_->SetAtoms(w, "_NET_WM_STATE", {"_NET_WM_STATE_FULLSCREEN"});
    client_->Sync();
    EXPECT_TRUE(saw(desktop::DesktopChange::WindowState, w));
    EXPECT_TRUE(desk_->IsFullScreen(w));

    desk_->UnwatchDesktop(watch);
    seen.clear();
    client_->SetCardinals(w, "_NET_WM_STRUT", {0, 0, 20, 0}, "CARDINAL");
    client_->Sync();
    desk_->DispatchEvents();
    EXPECT_TRUE(seen.empty()) << "nothing after the watch ended";
}

TEST_F(X11Desktop, GrabsPixelsAndReadsBlackOffTheScreen) {
    const uint32_t red = Make(TRect(100, 100, 300, 250), 0xFF0000);
    client_->MakeChild(red, TRect(50, 50, 70, 60), 0x0000FF);
    MakeOverride(TRect(0, 0, 50, 40), 0x00FF00);

    TBitmap grab;
    const TRect screen = desk_->ScreenRect();
    ASSERT_TRUE(desk_->GrabScreen(screen, grab));
    ASSERT_EQ(grab.Width(), screen.Width());
    EXPECT_EQ(Pixel(grab, 120, 120), 0x00FF0000u);
    EXPECT_EQ(Pixel(grab, 155, 155), 0x000000FFu);
    EXPECT_EQ(Pixel(grab, 10, 10), 0x0000FF00u);

    // Odd sizes, partly off the top-left and the bottom-right.
    struct Case {
        TRect rect;
        TPoint onScreenInside;  // a pixel of the green window, in grab coordinates
    } cases[] = {
        {TRect(-9, -21, 30, 30), TPoint(12, 25)},
        {TRect(screen.Right - 33, screen.Bottom - 7, screen.Right + 10, screen.Bottom + 1), TPoint(-1, -1)},
        {TRect(-500, -500, -401, -423), TPoint(-1, -1)},  // wholly off the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.Left << "," << c.rect.Top);
        ASSERT_TRUE(desk_->GrabScreen(c.rect, grab));
        ASSERT_EQ(grab.Width(), c.rect.Width());
        ASSERT_EQ(grab.Height(), c.rect.Height());
        for (int y = 0; y < grab.Height(); ++y)
            for (int x = 0; x < grab.Width(); ++x) {
                const TPoint s(c.rect.Left + x, c.rect.Top + y);
                if (!PtInRect(screen, s)) {
                    ASSERT_EQ(Pixel(grab, x, y), 0u) << x << "," << y;
                }
                ASSERT_EQ(Pixel(grab, x, y) >> 24, 0u);
            }
        if (c.onScreenInside.x >= 0) {
            EXPECT_EQ(Pixel(grab, c.onScreenInside.x, c.onScreenInside.y), 0x0000FF00u);
        }
    }
    EXPECT_FALSE(desk_->GrabScreen(TRect(10, 10, 10, 20), grab));
    EXPECT_TRUE(grab.Empty());
}

// The screen's size follows its changes (RandR): a grab made right after the screen got
// smaller, before any notification was dispatched, reads the screen as it is now, black where
// the old one reached; the watch hears of each change, and the size comes back with the mode.
TEST_F(X11Desktop, TheScreenSizeFollowsItsChanges) {
    const TRect start = desk_->ScreenRect();
    ASSERT_GE(start.Width(), 1280);
    ASSERT_GE(start.Height(), 720);
    int changes = 0;
    const int watch = desk_->WatchDesktop([&](const desktop::DesktopChange& c) {
        if (c.What == desktop::DesktopChange::ScreenSize) ++changes;
    });
    // Unmanaged, so that no window manager moves it when the screen changes.
    MakeOverride(TRect(1200, 600, 1300, 700), 0x00FF00);
    {
        ScreenSize small(d_, 1280, 720);
        ASSERT_TRUE(small.Changed()) << "the server took the new mode";
        TBitmap grab;
        const TRect across(1190, 590, 1333, 751);  // odd sizes, over the new edges
        ASSERT_TRUE(desk_->GrabScreen(across, grab)) << "a grab past the new edges is refused";
        EXPECT_EQ(desk_->ScreenRect(), TRect(0, 0, 1280, 720));
        ASSERT_EQ(grab.Width(), across.Width());
        ASSERT_EQ(grab.Height(), across.Height());
        EXPECT_EQ(Pixel(grab, 1279 - across.Left, 650 - across.Top), 0x0000FF00u) << "the screen's last column";
        for (const TPoint beyond : {TPoint(1280, 650), TPoint(1332, 600), TPoint(1250, 720), TPoint(1300, 750)})
            EXPECT_EQ(Pixel(grab, beyond.x - across.Left, beyond.y - across.Top), 0u) << beyond.x << "," << beyond.y;
        EXPECT_TRUE(WaitFor([&] {
            desk_->DispatchEvents();
            return changes > 0;
        })) << "the watch heard of the smaller screen";
        EXPECT_EQ(desk_->ScreenRect(), TRect(0, 0, 1280, 720));
    }
    changes = 0;
    EXPECT_TRUE(WaitFor([&] {
        desk_->DispatchEvents();
        return changes > 0 && desk_->ScreenRect() == start;
    })) << "the size came back";
    TBitmap whole;
    ASSERT_TRUE(desk_->GrabScreen(start, whole));
    EXPECT_EQ(Pixel(whole, 1250, 650), 0x0000FF00u);
    desk_->UnwatchDesktop(watch);
}

// Shared memory segments this process has attached.
int AttachedSegments() {
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        if (line.find("/SYSV") != std::string::npos) ++count;
    return count;
}

// Grabs keep their shared memory for the next grab, and give it back once grabs paused for
// the idle period.
TEST_F(X11Desktop, TheGrabsSharedMemoryGoesAfterAnIdlePeriod) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    desktop::SetGrabMemoryIdlePeriod(std::chrono::milliseconds(200));
    TBitmap grab;
    ASSERT_TRUE(desk_->GrabScreen(TRect(0, 0, 300, 200), grab));
    const int holding = AttachedSegments();  // an earlier grab without an event loop may have attached it
    ASSERT_GE(holding, 1);
    for (int i = 0; i < 3; ++i) {  // grabs within the period keep the one segment
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(desk_->GrabScreen(TRect(0, 0, 300, 200), grab));
    }
    EXPECT_EQ(AttachedSegments(), holding);
    EXPECT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        return AttachedSegments() == holding - 1;
    }));
    ASSERT_TRUE(desk_->GrabScreen(TRect(0, 0, 30, 20), grab));  // and attach again when needed
    EXPECT_EQ(AttachedSegments(), holding);
    desktop::SetGrabMemoryIdlePeriod(std::chrono::milliseconds(2000));
}

TEST_F(X11Desktop, CursorImageComesWithItsHotSpotAndPremultipliedPixels) {
    const uint32_t w = MakeOverride(TRect(500, 500, 600, 600), 0x202020);
    // An 8 x 6 ARGB cursor with hot spot (3, 2).
    constexpr int cw = 8, ch = 6;
    uint32_t pixels[cw * ch];
    for (int i = 0; i < cw * ch; ++i) pixels[i] = i % 3 == 0 ? 0xFF102030u : i % 3 == 1 ? 0x80400000u : 0u;
    const Window root = DefaultRootWindow(d_);
    const Pixmap pm = XCreatePixmap(d_, root, cw, ch, 32);
    XImage* image = XCreateImage(d_, DefaultVisual(d_, DefaultScreen(d_)), 32, ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels), cw, ch, 32, cw * 4);
    GC gc = XCreateGC(d_, pm, 0, nullptr);
    XPutImage(d_, pm, gc, image, 0, 0, 0, 0, cw, ch);
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(d_, gc);
    const Picture picture =
        XRenderCreatePicture(d_, pm, XRenderFindStandardFormat(d_, PictStandardARGB32), 0, nullptr);
    const Cursor cursor = XRenderCreateCursor(d_, picture, 3, 2);
    XRenderFreePicture(d_, picture);
    XFreePixmap(d_, pm);
    XDefineCursor(d_, w, cursor);
    XWarpPointer(d_, None, root, 0, 0, 0, 0, 550, 550);
    client_->Sync();

    desktop::CursorImage got;
    ASSERT_TRUE(WaitFor([&] { return desk_->GetCursorImage(got) && got.Width == cw && got.Height == ch; }));
    EXPECT_EQ(got.HotX, 3);
    EXPECT_EQ(got.HotY, 2);
    ASSERT_EQ(got.Pixels.size(), size_t(cw * ch));
    for (int i = 0; i < cw * ch; ++i) EXPECT_EQ(got.Pixels[i], pixels[i]) << i;
    TPoint at;
    ASSERT_TRUE(desk_->GetCursorPos(at));
    EXPECT_EQ(at, TPoint(550, 550));
    XUndefineCursor(d_, w);
    XFreeCursor(d_, cursor);
}

TEST_F(X11Desktop, CompositionFollowsTheManagerSelectionAndPrintWindowReadsRedirectedWindows) {
    EXPECT_FALSE(desk_->IsCompositionEnabled()) << "openbox does not composite";
    const Window owner = XCreateSimpleWindow(d_, client_->Root(), 0, 0, 1, 1, 0, 0, 0);
    const std::string cm = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d_));
    XSetSelectionOwner(d_, client_->Intern(cm.c_str()), owner, CurrentTime);
    client_->Sync();
    EXPECT_TRUE(desk_->IsCompositionEnabled());
    XDestroyWindow(d_, owner);
    client_->Sync();
    EXPECT_FALSE(desk_->IsCompositionEnabled());

    // A window redirected before it is shown keeps its picture off the screen: what
    // PrintWindow reads is the window's own, even where the screen shows something else.
    WindowSpec spec;
    spec.Client = TRect(400, 300, 533, 407);  // 133 x 107
    spec.Colour = 0xFF8000;
    spec.OverrideRedirect = true;
    spec.Map = false;
    const uint32_t w = client_->MakeWindow(spec);
    XCompositeRedirectWindow(d_, w, CompositeRedirectManual);
    XMapWindow(d_, w);
    client_->Sync();
    const uint32_t plain = MakeOverride(TRect(700, 300, 720, 320), 0x00FF00);

    TBitmap printed;
    ASSERT_TRUE(WaitFor([&] { return desk_->PrintWindow(w, printed) && Pixel(printed, 66, 53) == 0x00FF8000u; }));
    EXPECT_EQ(printed.Width(), 133);
    EXPECT_EQ(printed.Height(), 107);
    EXPECT_EQ(Pixel(printed, 0, 0), 0x00FF8000u);
    EXPECT_EQ(Pixel(printed, 132, 106), 0x00FF8000u);
    TBitmap screen;
    ASSERT_TRUE(desk_->GrabScreen(TRect(460, 350, 461, 351), screen));
    EXPECT_NE(Pixel(screen, 0, 0), 0x00FF8000u) << "the screen does not show a manually redirected window";
    EXPECT_FALSE(desk_->PrintWindow(plain, printed)) << "not redirected: the caller copies the screen";

    // The program's own windows render themselves.
    desk_->SetOwnWindowPrinter([&](HWND wnd, TBitmap& b) {
        if (wnd != plain) return false;
        b.SetPixelFormat(pf32bit);
        b.SetSize(3, 3);
        return true;
    });
    EXPECT_TRUE(desk_->PrintWindow(plain, printed));
    EXPECT_EQ(printed.Width(), 3);
    desk_->SetOwnWindowPrinter(nullptr);
    XCompositeUnredirectWindow(d_, w, CompositeRedirectManual);
}

TEST_F(X11Desktop, SyntheticPointerAndKeys) {
    WindowSpec spec;
    spec.Client = TRect(300, 300, 500, 450);
    spec.EventMask = ButtonPressMask | ButtonReleaseMask | KeyPressMask;
    const uint32_t w = client_->MakeWindow(spec);
    desk_->SetForegroundWindow(w);
    ASSERT_TRUE(Eventually([&] { return desk_->GetForegroundWindow() == w; }));

    ASSERT_TRUE(desk_->MouseMove({400, 380}));
    TPoint p;
    ASSERT_TRUE(desk_->GetCursorPos(p));
    EXPECT_EQ(p, TPoint(400, 380));

    ASSERT_TRUE(desk_->MouseButtonEvent(desktop::MouseButton::Right, true));
    ASSERT_TRUE(desk_->MouseButtonEvent(desktop::MouseButton::Right, false));
    auto e = NextEvent(w, ButtonPress);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->xbutton.button, 3u);
    EXPECT_EQ(e->xbutton.x, 100);
    EXPECT_EQ(e->xbutton.y, 80);

    ASSERT_TRUE(desk_->MouseWheel(-240, false));
    for (int i = 0; i < 2; ++i) {
        e = NextEvent(w, ButtonPress);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->xbutton.button, 5u) << "down, one click per notch";
    }

    ASSERT_TRUE(desk_->KeyEvent(desktop::VK_A + 2, true));  // C
    ASSERT_TRUE(desk_->KeyEvent(desktop::VK_A + 2, false));
    e = NextEvent(w, KeyPress);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->xkey.keycode, unsigned(XKeysymToKeycode(d_, XK_c)));

    ASSERT_TRUE(desk_->SetCursorPos({10, 20}));
    ASSERT_TRUE(desk_->GetCursorPos(p));
    EXPECT_EQ(p, TPoint(10, 20));
}

TEST_F(X11Desktop, HotKeysWorkWhateverTheLocksAndLeaveNoGrab) {
    using namespace desktop;
    std::vector<int> hits;
    desk_->SetHotKeyHandler([&](int id) { hits.push_back(id); });
    // Ctrl+Alt+Print Screen, one of the program's own (Ctrl+Alt with a function key would
    // switch the virtual terminal in the server).
    ASSERT_TRUE(desk_->RegisterHotKey(7, MOD_CONTROL | MOD_ALT, VK_SNAPSHOT));
    auto press = [&] {
        desk_->KeyEvent(VK_LCONTROL, true);
        desk_->KeyEvent(VK_LMENU, true);
        desk_->KeyEvent(VK_SNAPSHOT, true);
        desk_->KeyEvent(VK_SNAPSHOT, false);
        desk_->KeyEvent(VK_LMENU, false);
        desk_->KeyEvent(VK_LCONTROL, false);
    };
    auto deliveredTimes = [&](size_t n) {
        return WaitFor([&] {
            desk_->DispatchEvents();
            return hits.size() >= n;
        });
    };
    press();
    ASSERT_TRUE(deliveredTimes(1));
    EXPECT_EQ(hits, std::vector<int>{7});

    desk_->KeyEvent(VK_CAPITAL, true);  // Caps Lock on
    desk_->KeyEvent(VK_CAPITAL, false);
    press();
    EXPECT_TRUE(deliveredTimes(2)) << "with Caps Lock on";
    desk_->KeyEvent(VK_CAPITAL, true);
    desk_->KeyEvent(VK_CAPITAL, false);

    // Another program cannot take the key while it is ours; afterwards it can.
    const KeyCode print = XKeysymToKeycode(d_, XK_Print);
    const int errors = client_->Errors();
    XGrabKey(d_, print, ControlMask | Mod1Mask, client_->Root(), False, GrabModeAsync, GrabModeAsync);
    client_->Sync();
    EXPECT_EQ(client_->Errors(), errors + 1);
    EXPECT_TRUE(desk_->UnregisterHotKey(7));
    XGrabKey(d_, print, ControlMask | Mod1Mask, client_->Root(), False, GrabModeAsync, GrabModeAsync);
    client_->Sync();
    EXPECT_EQ(client_->Errors(), errors + 1);
    EXPECT_FALSE(desk_->RegisterHotKey(8, MOD_CONTROL | MOD_ALT, VK_SNAPSHOT)) << "held by the other client";
    EXPECT_EQ(desk_->LastHotKeyFailure(), HotKeyFailure::HeldElsewhere);
    XUngrabKey(d_, print, ControlMask | Mod1Mask, client_->Root());
    client_->Sync();
    desk_->SetHotKeyHandler(nullptr);
}

// A hotkey held down past the keyboard's repeat delay is one press; the next press is
// another.
TEST_F(X11Desktop, AHeldHotKeyIsOnePress) {
    using namespace desktop;
    std::vector<int> hits;
    desk_->SetHotKeyHandler([&](int id) { hits.push_back(id); });
    ASSERT_TRUE(desk_->RegisterHotKey(3, 0, VK_SNAPSHOT));
    unsigned delay = 0, interval = 0;
    ASSERT_TRUE(XkbGetAutoRepeatRate(d_, XkbUseCoreKbd, &delay, &interval));
    desk_->KeyEvent(VK_SNAPSHOT, true);
    // Held for the repeat delay and a few repeats, as a user holds the key.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay + 6 * interval);
    while (std::chrono::steady_clock::now() < until) {
        desk_->DispatchEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    desk_->KeyEvent(VK_SNAPSHOT, false);
    desk_->KeyEvent(VK_SNAPSHOT, true);
    desk_->KeyEvent(VK_SNAPSHOT, false);
    EXPECT_TRUE(WaitFor([&] {
        desk_->DispatchEvents();
        return hits.size() >= 2;
    })) << "the second press counts";
    desk_->DispatchEvents();
    EXPECT_EQ(hits, (std::vector<int>{3, 3}));
    EXPECT_TRUE(desk_->UnregisterHotKey(3));
    desk_->SetHotKeyHandler(nullptr);
}

// A hotkey holds every key that gives its keysym, also one that gets it later; a key the
// keyboard lacks is refused as such.
TEST_F(X11Desktop, HotKeysHoldEveryKeyOfTheirKeysymAcrossMappingChanges) {
    using namespace desktop;
    // A key code without keysyms stands in for a keyboard's second Print Screen key.
    int first = 0, last = 0;
    XDisplayKeycodes(d_, &first, &last);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(d_, KeyCode(first), last - first + 1, &perCode);
    ASSERT_TRUE(map);
    int spare = 0;
    for (int code = last; code >= first && !spare; --code) {
        bool empty = true;
        for (int col = 0; col < perCode; ++col) empty = empty && map[(code - first) * perCode + col] == NoSymbol;
        if (empty) spare = code;
    }
    XFree(map);
    ASSERT_NE(spare, 0);
    auto mapSpare = [&](KeySym keysym) {
        XChangeKeyboardMapping(d_, spare, 1, &keysym, 1);
        client_->Sync();
    };
    const KeyCode control = XKeysymToKeycode(d_, XK_Control_L);
    std::vector<int> hits;
    desk_->SetHotKeyHandler([&](int id) { hits.push_back(id); });
    auto pressSpare = [&] {
        XTestFakeKeyEvent(d_, control, True, CurrentTime);
        XTestFakeKeyEvent(d_, spare, True, CurrentTime);
        XTestFakeKeyEvent(d_, spare, False, CurrentTime);
        XTestFakeKeyEvent(d_, control, False, CurrentTime);
        client_->Sync();
    };
    auto delivered = [&](size_t n) {
        return WaitFor([&] {
            desk_->DispatchEvents();
            return hits.size() >= n;
        });
    };

    mapSpare(XK_Print);
    ASSERT_TRUE(desk_->RegisterHotKey(4, MOD_CONTROL, VK_SNAPSHOT));
    pressSpare();
    ASSERT_TRUE(delivered(1)) << "the second key of the keysym";
    EXPECT_EQ(hits, std::vector<int>{4});

    // The key loses the keysym and gets it back: the grab follows, under the same id.
    mapSpare(NoSymbol);
    desk_->DispatchEvents();
    mapSpare(XK_Print);
    ASSERT_TRUE(WaitFor([&] {
        desk_->DispatchEvents();
        const int errors = client_->Errors();
        XGrabKey(d_, spare, ControlMask, client_->Root(), False, GrabModeAsync, GrabModeAsync);
        client_->Sync();
        if (client_->Errors() != errors) return true;
        XUngrabKey(d_, spare, ControlMask, client_->Root());
        client_->Sync();
        return false;
    })) << "grabbed again after the mapping change";
    pressSpare();
    ASSERT_TRUE(delivered(2));
    EXPECT_EQ(hits.back(), 4);
    EXPECT_TRUE(desk_->UnregisterHotKey(4));
    mapSpare(NoSymbol);

    // A virtual key that no key of this keyboard gives.
    uint8_t missing = 0;
    for (int vk = 1; vk < 256 && !missing; ++vk) {
        const uint32_t keysym = KeysymFromVirtualKey(uint8_t(vk));
        if (keysym && !XKeysymToKeycode(d_, keysym)) missing = uint8_t(vk);
    }
    ASSERT_NE(missing, 0);
    EXPECT_FALSE(desk_->RegisterHotKey(5, 0, missing));
    EXPECT_EQ(desk_->LastHotKeyFailure(), HotKeyFailure::NotOnKeyboard);
    EXPECT_FALSE(desk_->RegisterHotKey(5, 0, 0));
    EXPECT_EQ(desk_->LastHotKeyFailure(), HotKeyFailure::NotOnKeyboard);
    desk_->SetHotKeyHandler(nullptr);
}

TEST_F(X11Desktop, WindowMessagesReachWindowsOfOtherClients) {
    const uint32_t target = Make(TRect(100, 100, 200, 200));
    const desktop::WindowMessage sent{1124, 5, 0x100000002ull};
    ASSERT_TRUE(desk_->PostWindowMessage(target, sent));
    const auto e = NextEvent(target, ClientMessage);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->xclient.message_type, client_->Intern(desktop::kWindowMessageAtomName));
    const auto got = desktop::DecodeWindowMessage(e->xclient.data.l);
    EXPECT_EQ(got.Msg, sent.Msg);
    EXPECT_EQ(got.WParam, sent.WParam);
    EXPECT_EQ(got.LParam, sent.LParam);
    client_->Destroy(target);
    EXPECT_FALSE(desk_->PostWindowMessage(target, sent));
}

TEST_F(X11Desktop, DpiComesFromTheServerResources) {
    EXPECT_EQ(desk_->ScreenDpi(), 96);
    const Atom resources = XA_RESOURCE_MANAGER;
    const std::string text = "Xft.antialias:\t1\nXft.dpi:\t144\n";
    XChangeProperty(d_, client_->Root(), resources, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    client_->Sync();
    EXPECT_EQ(desk_->ScreenDpi(), 144);
    XDeleteProperty(d_, client_->Root(), resources);
    client_->Sync();
    EXPECT_EQ(desk_->ScreenDpi(), 96);
}

TEST_F(X11Desktop, WaitUntilUnmappedSyncsTheOwnConnectionFirst) {
    const uint32_t w = Make(TRect(100, 100, 300, 200));
    const uint32_t frame = client_->FrameOf(w);
    int syncs = 0;
    desk_->SetOwnConnectionSync([&] {
        ++syncs;
        client_->Sync();
    });
    XUnmapWindow(d_, w);  // not flushed: only the sync hook sends it
    EXPECT_TRUE(desk_->WaitUntilUnmapped({w}, 2000));
    EXPECT_EQ(syncs, 1);
    XWindowAttributes a{};
    if (XGetWindowAttributes(d_, frame, &a)) {
        EXPECT_NE(a.map_state, IsViewable) << "the frame is gone too";
    }

    const uint32_t still = Make(TRect(400, 100, 500, 200));
    EXPECT_FALSE(desk_->WaitUntilUnmapped({still}, 50));
}

}  // namespace
}  // namespace desktoptest
