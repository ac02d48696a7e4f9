#include "platform/desktop/tests/X11TestClient.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/XTest.h>

namespace desktoptest {

namespace {

std::atomic<int> g_errors{0};

int CountError(Display*, XErrorEvent*) {
    ++g_errors;
    return 0;
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
}

Client::Client() {
    // Test code only: the program's layer never installs a handler.
    XSetErrorHandler(&CountError);
    display_ = XOpenDisplay(nullptr);
}

Client::~Client() {
    if (!display_) return;
    for (uint32_t w : windows_) XDestroyWindow(display_, w);
    XSync(display_, False);
    XCloseDisplay(display_);
}

uint32_t Client::Root() const { return uint32_t(DefaultRootWindow(display_)); }

unsigned long Client::Intern(const char* name) { return XInternAtom(display_, name, False); }

int Client::Errors() const { return g_errors.load(); }

void Client::Sync() { XSync(display_, False); }

void Client::Click(const TPoint& at, int count) {
    // XTest's delay holds each event in the server, not in this process.
    constexpr unsigned long kGapMs = 30;
    XTestFakeMotionEvent(display_, -1, at.x, at.y, CurrentTime);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(display_, Button1, True, kGapMs);
        XTestFakeButtonEvent(display_, Button1, False, kGapMs);
    }
    XSync(display_, False);
}

TRect Client::RootRect(uint32_t window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, window, &a)) return TRect();
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return Bounds(x, y, a.width, a.height);
}

uint32_t Client::FrameOf(uint32_t window) {
    Window current = window;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(display_, current, &root, &parent, &children, &n)) return 0;
        if (children) XFree(children);
        if (parent == root) return uint32_t(current);
        current = parent;
    }
}

void Client::SetCardinals(uint32_t window, const char* property, const std::vector<long>& values, const char* type) {
    XChangeProperty(display_, window, Intern(property), Intern(type), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
    XSync(display_, False);
}

std::vector<long> Client::Cardinals(uint32_t window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display_, window, Intern(property), 0, 1024, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        format == 32 && data) {
        const long* v = reinterpret_cast<const long*>(data);
        values.assign(v, v + count);
    }
    if (data) XFree(data);
    return values;
}

void Client::SetAtoms(uint32_t window, const char* property, const std::vector<const char*>& values) {
    std::vector<long> atoms;
    for (const char* v : values) atoms.push_back(long(Intern(v)));
    SetCardinals(window, property, atoms, "ATOM");
}

void Client::SetText(uint32_t window, const char* property, const std::string& text, const char* type) {
    XChangeProperty(display_, window, Intern(property), Intern(type), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    XSync(display_, False);
}

uint32_t Client::MakeWindow(const WindowSpec& spec) {
    Display* d = display_;
    XSetWindowAttributes a{};
    unsigned long mask = CWOverrideRedirect | CWEventMask;
    a.override_redirect = spec.OverrideRedirect;
    a.event_mask = spec.EventMask | StructureNotifyMask;
    if (!spec.InputOnlyWindow) {
        a.background_pixel = spec.Colour;
        mask |= CWBackPixel;
    }
    const Window w = XCreateWindow(d, DefaultRootWindow(d), spec.Client.Left, spec.Client.Top,
                                   unsigned(spec.Client.Width()), unsigned(spec.Client.Height()), 0,
                                   spec.InputOnlyWindow ? 0 : CopyFromParent, spec.InputOnlyWindow ? InputOnly : InputOutput,
                                   CopyFromParent, mask, &a);
    windows_.push_back(uint32_t(w));
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = USPosition | PPosition | USSize | PWinGravity;
    hints->x = spec.Client.Left;
    hints->y = spec.Client.Top;
    hints->width = spec.Client.Width();
    hints->height = spec.Client.Height();
    hints->win_gravity = StaticGravity;  // the client area stays where asked, the frame goes around it
    XSetWMNormalHints(d, w, hints);
    XFree(hints);
    XClassHint cls{const_cast<char*>("pictavotest"), const_cast<char*>(spec.Class.c_str())};
    XSetClassHint(d, w, &cls);
    if (!spec.Title.empty())
        XChangeProperty(d, w, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(spec.Title.data()), int(spec.Title.size()));
    if (!spec.LegacyTitle.empty()) XStoreName(d, w, spec.LegacyTitle.c_str());
    if (spec.TransientFor) XSetTransientForHint(d, w, spec.TransientFor);
    if (!spec.Map) {
        XSync(d, False);
        return uint32_t(w);
    }
    XMapWindow(d, w);
    XSync(d, False);
    const bool managed = !spec.OverrideRedirect;
    const bool shown = WaitFor([&] {
        XWindowAttributes wa{};
        if (!XGetWindowAttributes(d, w, &wa) || wa.map_state != IsViewable) return false;
        if (!managed) return true;
        // openbox maps the frame before it sets WM_STATE: a window seen in between is not
        // yet a client to anyone who asks.
        const auto values = [&](const char* property) {
            Atom type = 0;
            int format = 0;
            unsigned long n = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(d, w, Intern(property), 0, 4, False, AnyPropertyType, &type, &format, &n, &after, &data);
            std::vector<long> v;
            if (data && format == 32) v.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + n);
            if (data) XFree(data);
            return v;
        };
        const std::vector<long> state = values("WM_STATE");
        return !state.empty() && state[0] == NormalState && values("_NET_FRAME_EXTENTS").size() == 4 &&
               RootRect(uint32_t(w)) == spec.Client;
    });
    if (!shown) ADD_FAILURE() << "the window \"" << spec.Title << "\" was not shown where asked";
    return uint32_t(w);
}

uint32_t Client::MakeChild(uint32_t parent, const TRect& rect, uint32_t colour) {
    const Window w = XCreateSimpleWindow(display_, parent, rect.Left, rect.Top, unsigned(rect.Width()),
                                         unsigned(rect.Height()), 0, 0, colour);
    XMapWindow(display_, w);
    XSync(display_, False);
    windows_.push_back(uint32_t(w));
    return uint32_t(w);
}

void Client::Destroy(uint32_t window) {
    XDestroyWindow(display_, window);
    XSync(display_, False);
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void Client::Withdraw(uint32_t window) {
    XWithdrawWindow(display_, window, DefaultScreen(display_));
    XSync(display_, False);
}

void Client::Move(uint32_t window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

int TopLevelWindowCount() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return -1;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
    if (children) XFree(children);
    XCloseDisplay(d);
    return int(n);
}

int ViewableTopLevelWindowCount() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return -1;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
    int viewable = 0;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) ++viewable;
    }
    if (children) XFree(children);
    XCloseDisplay(d);
    return viewable;
}

bool NobodyHoldsAGrab() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const Window root = DefaultRootWindow(d);
    const bool keyboard = XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    const bool pointer = XGrabPointer(d, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
    XUngrabKeyboard(d, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    XCloseDisplay(d);
    return keyboard && pointer;
}

std::vector<uint32_t> Client::StackingOrder() {
    std::vector<uint32_t> order;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n)) return order;
    order.assign(children, children + n);
    if (children) XFree(children);
    return order;
}

TwoMonitors::TwoMonitors(Display* d, int width, int height) : d_(d) {
    const Window root = DefaultRootWindow(d);
    XRRScreenResources* res = XRRGetScreenResources(d, root);
    RROutput output = res && res->noutput > 0 ? res->outputs[0] : 0;
    if (res) XRRFreeScreenResources(res);
    const int half = width / 2;
    Add("PICTAVO-L", 0, half, height, output, true);
    Add("PICTAVO-R", half, width - half, height, 0, false);
    XSync(d, False);
}

TwoMonitors::~TwoMonitors() {
    for (Atom name : names_) XRRDeleteMonitor(d_, DefaultRootWindow(d_), name);
    XSync(d_, False);
}

void TwoMonitors::Add(const char* name, int x, int w, int h, unsigned long output, bool primary) {
    XRRMonitorInfo* m = XRRAllocateMonitor(d_, output ? 1 : 0);
    m->name = XInternAtom(d_, name, False);
    m->primary = primary;
    m->x = x;
    m->y = 0;
    m->width = w;
    m->height = h;
    m->mwidth = w / 4;
    m->mheight = h / 4;
    if (output) m->outputs[0] = output;
    XRRSetMonitor(d_, DefaultRootWindow(d_), m);
    names_.push_back(m->name);
    XRRFreeMonitors(m);
}

ScreenSize::ScreenSize(Display* d, int width, int height) : d_(d) {
    const Window root = DefaultRootWindow(d);
    const int screen = DefaultScreen(d);
    oldWidth_ = DisplayWidth(d, screen);
    oldHeight_ = DisplayHeight(d, screen);
    oldWidthMm_ = DisplayWidthMM(d, screen);
    oldHeightMm_ = DisplayHeightMM(d, screen);
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, root);
    if (!res) return;
    if (res->noutput > 0) output_ = res->outputs[0];
    if (XRROutputInfo* out = output_ ? XRRGetOutputInfo(d, res, output_) : nullptr) {
        crtc_ = out->crtc;
        XRRFreeOutputInfo(out);
    }
    if (XRRCrtcInfo* c = crtc_ ? XRRGetCrtcInfo(d, res, crtc_) : nullptr) {
        oldMode_ = c->mode;
        XRRFreeCrtcInfo(c);
    }
    if (oldMode_) {
        std::string name = "pictavo-test-" + std::to_string(width) + "x" + std::to_string(height);
        XRRModeInfo mode{};
        mode.width = unsigned(width);
        mode.height = unsigned(height);
        mode.hTotal = unsigned(width);
        mode.vTotal = unsigned(height);
        mode.dotClock = 60ul * unsigned(width) * unsigned(height);
        mode.name = name.data();
        mode.nameLength = unsigned(name.size());
        newMode_ = XRRCreateMode(d, root, &mode);
        XRRAddOutputMode(d, output_, newMode_);
        // Smaller: the output takes the mode first, then the screen shrinks around it.
        RROutput output = output_;
        changed_ = XRRSetCrtcConfig(d, res, crtc_, CurrentTime, 0, 0, newMode_, RR_Rotate_0, &output, 1) == 0;
        if (changed_) XRRSetScreenSize(d, root, width, height, oldWidthMm_ * width / oldWidth_,
                                       oldHeightMm_ * height / oldHeight_);
    }
    XRRFreeScreenResources(res);
    XSync(d, False);
    Window r = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    changed_ = changed_ && XGetGeometry(d, root, &r, &x, &y, &w, &h, &border, &depth) && int(w) == width &&
               int(h) == height;
}

ScreenSize::~ScreenSize() {
    if (!oldMode_) return;
    const Window root = DefaultRootWindow(d_);
    // Larger: the screen grows first, then the output takes its mode back.
    XRRSetScreenSize(d_, root, oldWidth_, oldHeight_, oldWidthMm_, oldHeightMm_);
    if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(d_, root)) {
        RROutput output = output_;
        XRRSetCrtcConfig(d_, res, crtc_, CurrentTime, 0, 0, oldMode_, RR_Rotate_0, &output, 1);
        XRRFreeScreenResources(res);
    }
    if (newMode_) {
        XRRDeleteOutputMode(d_, output_, newMode_);
        XRRDestroyMode(d_, newMode_);
    }
    XSync(d_, False);
}

void ClientTest::SetUp() {
    baseline_ = TopLevelWindowCount();
    desk_ = &desktop::Desktop::Current();
    ASSERT_STREQ(desk_->BackendName(), "x11");
    client_ = std::make_unique<Client>();
    ASSERT_NE(client_->get(), nullptr);
    d_ = client_->get();
}

void ClientTest::TearDown() {
    client_.reset();
    EXPECT_TRUE(WaitFor([&] { return TopLevelWindowCount() == baseline_; })) << "a window was left behind";
}

}  // namespace desktoptest
