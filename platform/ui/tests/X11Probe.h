#pragma once
// What the x11 tests look at through a connection of their own. Kept apart from the
// layer's headers: Xlib's names clash with the class library's.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class X11Probe {
public:
    X11Probe();
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    bool Connected() const { return display_ != nullptr; }
    bool Viewable(uint32_t w);
    // The client's position and size in root coordinates; false when it cannot be read.
    bool ClientOnScreen(uint32_t w, int& x, int& y, int& width, int& height);
    // _NET_FRAME_EXTENTS: left, right, top, bottom; empty while the manager has set none.
    std::vector<long> FrameExtents(uint32_t w);
    bool StaysAbove(uint32_t w) { return HasNetWmState(w, "_NET_WM_STATE_ABOVE"); }
    // The window's _NET_WM_STATE holds the named member.
    bool HasNetWmState(uint32_t w, const char* state);
    // A STRING property such as WM_WINDOW_ROLE; empty when unset.
    std::string TextProperty(uint32_t w, const char* name);
    // The class part of WM_CLASS.
    std::string ClassOf(uint32_t w);
    // Windows below the root with that class and WM_WINDOW_ROLE.
    std::vector<uint32_t> FindWindows(const std::string& cls, const std::string& role);
    // Asks the window to close as the window manager's close box does (WM_DELETE_WINDOW).
    void RequestClose(uint32_t w);
    // Pings the client of window w as a window manager does (_NET_WM_PING): true once its
    // answer came within timeoutMs, the client having read every event sent to it before.
    bool Ping(uint32_t w, int timeoutMs);
    // Asks the window manager to iconify w, as its minimise button does.
    void Iconify(uint32_t w);
    // Asks the window manager, as a pager does, to add (or remove) states of w, such as
    // "_NET_WM_STATE_MAXIMIZED_VERT" and "_NET_WM_STATE_MAXIMIZED_HORZ" (second may be null);
    // the manager has the request before any sent after the call.
    void RequestNetWmState(uint32_t w, bool add, const char* first, const char* second = nullptr);
    bool Maximized(uint32_t w) {
        return HasNetWmState(w, "_NET_WM_STATE_MAXIMIZED_VERT") && HasNetWmState(w, "_NET_WM_STATE_MAXIMIZED_HORZ");
    }
    // The window manager's _NET_ACTIVE_WINDOW; 0 when none.
    uint32_t ActiveWindow();
    // Looks for the window below the root without touching windows that may be gone.
    bool Exists(uint32_t w);
    void Move(uint32_t w, int x, int y);
    // WM_TRANSIENT_FOR, 0 when unset.
    uint32_t TransientFor(uint32_t w);
    // The window manager's _NET_CLIENT_LIST_STACKING, bottom to top.
    std::vector<uint32_t> ClientStacking();
    // The window group of WM_HINTS, 0 when unset.
    uint32_t WindowGroup(uint32_t w);
    bool OverrideRedirect(uint32_t w);
    // Every window below the root (frames' children included) whose _NET_WM_PID is pid.
    std::vector<uint32_t> WindowsOfProcess(long pid);
    // Width and height of a window, 0 x 0 when it cannot be read.
    std::pair<int, int> Size(uint32_t w);
    // Width and height of the screen (the root window).
    std::pair<int, int> ScreenSize();
    // The minimum size of WM_NORMAL_HINTS; -1 x -1 when it names none.
    std::pair<int, int> MinSize(uint32_t w);
    // The functions word of _MOTIF_WM_HINTS; -1 when the hints leave the functions open.
    long MotifFunctions(uint32_t w);
    // Asks the owner of a selection ("CLIPBOARD") for one target ("image/png") as another
    // program would; the owner answers from its event loop, so poll SelectionData.
    void RequestSelection(const char* selection, const char* target);
    // True once the answer came, with its bytes (none when the owner refused the target).
    bool SelectionData(std::string& data);


private:
    struct _XDisplay* display_ = nullptr;
    unsigned long requestor_ = 0;  // the window the selection answers come to
    long pings_ = 0;
};
