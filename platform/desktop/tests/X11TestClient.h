#pragma once
// The x11 tests' own X client: bare windows with known colours, titles and classes at
// known places, waited for until the window manager has them; everything it made goes
// away with it. Its protocol errors are counted, not fatal.

#include "platform/desktop/Desktop.h"
#include "platform/graphics/Geometry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace desktoptest {

using namespace std::chrono_literals;

struct WindowSpec {
    TRect Client;              // where the client area goes (static gravity)
    uint32_t Colour = 0;       // 0xRRGGBB
    std::string Title;         // _NET_WM_NAME (UTF-8)
    std::string LegacyTitle;   // WM_NAME (Latin-1) when no Title
    std::string Class = "PictavoTest";
    uint32_t TransientFor = 0;
    bool OverrideRedirect = false;
    bool InputOnlyWindow = false;
    long EventMask = 0;
    bool Map = true;
};

class Client {
public:
    Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client();

    _XDisplay* get() const { return display_; }
    uint32_t Root() const;

    // Mapped windows are waited for: managed (WM_STATE and frame extents) and shown.
    uint32_t MakeWindow(const WindowSpec& spec);
    uint32_t MakeChild(uint32_t parent, const TRect& rect, uint32_t colour);
    void Destroy(uint32_t window);
    // Unmaps a top-level window as a program that hides it does (ICCCM withdrawal); the
    // window manager lets go of it in its own time.
    void Withdraw(uint32_t window);
    // Asks for a top-level window (of any client) at (x, y), as a user's tool does; the window
    // manager moves its frame.
    void Move(uint32_t window, int x, int y);
    // The root child that holds the window.
    uint32_t FrameOf(uint32_t window);
    // The root's children from the bottom of the stacking order to the top.
    std::vector<uint32_t> StackingOrder();
    TRect RootRect(uint32_t window);  // outer rectangle of a window on the root
    void SetCardinals(uint32_t window, const char* property, const std::vector<long>& values, const char* type);
    // A 32-bit property's values, of any type; none when it is not set.
    std::vector<long> Cardinals(uint32_t window, const char* property);
    void SetAtoms(uint32_t window, const char* property, const std::vector<const char*>& values);
    void SetText(uint32_t window, const char* property, const std::string& text, const char* type = "STRING");
    void Sync();
    // Left-button clicks at a point of the screen, sent as one batch that the server times:
    // the clicks stay 30 ms apart by its clock however late this process runs, so two make
    // a double-click on a loaded machine too.
    void Click(const TPoint& at, int count = 1);
    unsigned long Intern(const char* name);
    int Errors() const;

private:
    _XDisplay* display_ = nullptr;
    std::vector<uint32_t> windows_;
};

// Two XRandR monitors side by side on the one screen (the left one primary), removed again
// on every path.
class TwoMonitors {
public:
    TwoMonitors(_XDisplay* d, int width, int height);
    TwoMonitors(const TwoMonitors&) = delete;
    TwoMonitors& operator=(const TwoMonitors&) = delete;
    ~TwoMonitors();

private:
    void Add(const char* name, int x, int w, int h, unsigned long output, bool primary);
    _XDisplay* d_;
    std::vector<unsigned long> names_;
};

// The screen at another size, as `xrandr --newmode`, `--addmode` and `--output <first>
// --mode` make it: a mode of that size on the first output, the screen cut to it. The size and
// mode from before come back, and the added mode goes, on every path. Xvfb grows no larger
// than it started.
class ScreenSize {
public:
    ScreenSize(_XDisplay* d, int width, int height);
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;
    ~ScreenSize();
    bool Changed() const { return changed_; }

private:
    _XDisplay* d_;
    unsigned long output_ = 0, crtc_ = 0, oldMode_ = 0, newMode_ = 0;
    int oldWidth_ = 0, oldHeight_ = 0, oldWidthMm_ = 0, oldHeightMm_ = 0;
    bool changed_ = false;
};

// Polls until done() holds; false at the deadline. A loaded machine may keep the server or
// the window manager from answering for seconds: the default bound is for one that never does.
[[nodiscard]] bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s);

// The number of top-level windows (frames included) and whether a new client can grab the
// keyboard and the pointer: the checks that a test left nothing behind.
int TopLevelWindowCount();
int ViewableTopLevelWindowCount();  // those that are mapped
bool NobodyHoldsAGrab();

// A test on the x11 backend with a client of its own, which must leave no top-level window
// behind.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    desktop::IDesktop* desk_ = nullptr;
    std::unique_ptr<Client> client_;
    _XDisplay* d_ = nullptr;
    int baseline_ = 0;
};

}  // namespace desktoptest
