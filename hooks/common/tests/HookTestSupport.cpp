#include "hooks/common/tests/HookTestSupport.h"

#include "hooks/common/MMFUnit.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "hooks/common/X11Private.h"

namespace hooktest {
namespace {

using Clock = std::chrono::steady_clock;

// Waits for the connection to have an event or for the deadline.
bool WaitReadable(Display* d, Clock::time_point deadline) {
    if (XPending(d)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, int(left));
    return XPending(d) > 0;
}

}  // namespace

Library::Library(const char* file) : path_(std::string(PICTAVO_BIN_DIR) + "/" + file) {
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* Library::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

void Library::Unload() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

bool Library::StillMapped() const {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(path_) != std::string::npos) return true;
    return false;
}

Client::Client() {
    display_ = XOpenDisplay(nullptr);
    if (display_) messageAtom_ = XInternAtom(display_, desktop::kWindowMessageAtomName, False);
}

Client::~Client() {
    if (!display_) return;
    for (uint32_t w : windows_) XDestroyWindow(display_, w);
    XSync(display_, False);
    XCloseDisplay(display_);
}

uint32_t Client::MakeWindow(int x, int y, int width, int height, long eventMask, bool map) {
    Display* d = display_;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, unsigned(width), unsigned(height), 0, 0,
                                         0x336699);
    windows_.push_back(uint32_t(w));
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(d, w, &hints);
    XSelectInput(d, w, eventMask | StructureNotifyMask);
    XSync(d, False);  // the window exists before anyone sends it anything
    if (map) {
        XMapRaised(d, w);
        const auto deadline = Clock::now() + 3s;
        XWindowAttributes a{};
        while (Clock::now() < deadline) {
            XSync(d, False);
            if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) break;
            std::this_thread::sleep_for(5ms);
        }
    }
    return uint32_t(w);
}

bool Client::Focus(uint32_t window) {
    const auto deadline = Clock::now() + 3s;
    while (Clock::now() < deadline) {
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        XSync(display_, False);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        if (focus == window) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

std::optional<desktop::WindowMessage> Client::NextMessageExcept(uint32_t window, uint32_t skip,
                                                               std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (WaitReadable(display_, deadline)) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type != ClientMessage || e.xclient.window != window || e.xclient.message_type != messageAtom_ ||
            e.xclient.format != desktop::kWindowMessageFormat)
            continue;
        const desktop::WindowMessage m = desktop::DecodeWindowMessage(e.xclient.data.l);
        if (m.WParam != skip) return m;
    }
    return std::nullopt;
}

std::optional<desktop::WindowMessage> Client::NextMessage(uint32_t window, std::chrono::milliseconds limit) {
    return NextMessageExcept(window, 0, limit);
}

bool Client::WaitForEvent(uint32_t window, int type, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        XEvent e;
        // Reads what the connection has without blocking; other events stay queued.
        if (XCheckTypedWindowEvent(display_, window, type, &e)) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, int(left));
    }
}

int Client::CountEvents(uint32_t window, int type) {
    XSync(display_, False);
    int n = 0;
    XEvent e;
    while (XCheckTypedWindowEvent(display_, window, type, &e)) ++n;
    return n;
}

Input::Input() { display_ = XOpenDisplay(nullptr); }

Input::~Input() {
    if (!display_) return;
    for (int kc : keysDown_) XTestFakeKeyEvent(display_, unsigned(kc), False, CurrentTime);
    for (unsigned b : buttonsDown_) XTestFakeButtonEvent(display_, b, False, CurrentTime);
    XSync(display_, False);
    XCloseDisplay(display_);
}

int Input::KeyCodeOf(uint32_t keysym) const { return XKeysymToKeycode(display_, keysym); }

void Input::Key(uint32_t keysym, bool press) {
    const int kc = KeyCodeOf(keysym);
    std::erase(keysDown_, kc);
    if (press) keysDown_.push_back(kc);
    XTestFakeKeyEvent(display_, unsigned(kc), press, CurrentTime);
    XSync(display_, False);
}

void Input::Tap(uint32_t keysym) {
    Key(keysym, true);
    Key(keysym, false);
}

void Input::MoveTo(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void Input::Button(unsigned button, bool press) {
    std::erase(buttonsDown_, button);
    if (press) buttonsDown_.push_back(button);
    XTestFakeButtonEvent(display_, button, press, CurrentTime);
    XSync(display_, False);
}

void Input::Click(unsigned button) {
    Button(button, true);
    Button(button, false);
}

NoDisplay::NoDisplay() {
    if (const char* d = getenv("DISPLAY")) saved_ = d;
    unsetenv("DISPLAY");
}

NoDisplay::~NoDisplay() {
    if (saved_) setenv("DISPLAY", saved_->c_str(), 1);
}

bool RecordExists(const char* recordName) { return RecordSize(recordName) >= 0; }

long RecordSize(const char* recordName) {
    const int fd = shm_open(vthooks::MMFSystemName(recordName).c_str(), O_RDONLY, 0);
    if (fd < 0) return -1;
    struct stat st {};
    const long size = fstat(fd, &st) == 0 ? long(st.st_size) : -1;
    close(fd);
    return size;
}

RecordView::RecordView(const char* recordName)
    : handle_(vthooks::OpenMMF(recordName)), view_(vthooks::MapMMF(handle_)) {}

RecordView::~RecordView() {
    vthooks::UnMapMMF(view_);
    vthooks::CloseMMF(handle_);
}

int StartFromAnotherProcess(const std::string& libraryPath, const char* kind) {
    const char* argv[] = {PICTAVO_HOOK_PROBE, libraryPath.c_str(), kind, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool NobodyHoldsAGrab() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const Window root = DefaultRootWindow(d);
    const bool keyboard = XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    const bool pointer = XGrabPointer(d, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, x11::kNone,
                                      x11::kNone, CurrentTime) == GrabSuccess;
    XCloseDisplay(d);
    return keyboard && pointer;
}

int TopLevelWindowCount() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return -1;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
    if (children) XFree(children);
    XCloseDisplay(d);
    return int(n);
}

bool TopLevelWindowsBackTo(int count, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (TopLevelWindowCount() != count) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

void HookTest::SetUp() {
    baseline_ = TopLevelWindowCount();
    ASSERT_TRUE(lib_.Loaded()) << lib_.Path();
    program_ = std::make_unique<Client>();
    input_ = std::make_unique<Input>();
    ASSERT_TRUE(*program_);
    window_ = program_->MakeWindow(0, 0, 10, 10, 0, false);
}

void HookTest::TearDown() {
    if (lib_.Loaded()) StopHook();
    lib_.Unload();
    input_.reset();
    victim_.reset();
    program_.reset();
    EXPECT_FALSE(RecordExists(recordName_));
    EXPECT_TRUE(NobodyHoldsAGrab());
    EXPECT_TRUE(TopLevelWindowsBackTo(baseline_));
}

}  // namespace hooktest
