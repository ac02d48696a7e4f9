#pragma once
// The desktop on an X server: one private Xlib connection on the GUI thread for other
// programs' windows, screen pixels, XTest and XShm; EWMH through the window manager.
// Window ids and atoms cross between this backend's files as 32-bit integers.

#include "platform/desktop/Desktop.h"
#include "platform/desktop/DesktopWatches.h"
#include "platform/desktop/x11/XConnection.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace desktop {

class ShmImage;

// The X11 backend, or null when no display can be opened.
std::unique_ptr<IDesktop> OpenX11Desktop();

class X11Desktop : public IDesktop {
public:
    X11Desktop();
    ~X11Desktop() override;
    bool Open();

    const char* BackendName() const override { return "x11"; }

    // Windows (X11Windows.cpp)
    bool IsWindow(HWND wnd) override;
    bool IsWindowVisible(HWND wnd) override;
    bool IsIconic(HWND wnd) override;
    bool IsZoomed(HWND wnd) override;
    HWND GetParent(HWND wnd) override;
    HWND GetClientWindow(HWND wnd) override;
    HWND WindowFromPoint(const TPoint& p) override;
    AnsiString GetClassName(HWND wnd) override;
    AnsiString GetWindowText(HWND wnd) override;
    bool GetWindowRect(HWND wnd, TRect& rect) override;
    bool GetExtendedFrameBounds(HWND wnd, TRect& rect) override;
    bool GetClientRect(HWND wnd, TRect& rect) override;
    int GetWindowRgn(HWND wnd, HRGN rgn) override;
    bool ClientToScreen(HWND wnd, TPoint& p) override;
    bool IsDesktopWindow(HWND wnd) override;
    bool IsDockWindow(HWND wnd) override;
    bool IsFullScreen(HWND wnd) override;
    HWND GetWindow(HWND wnd, UINT cmd) override;
    uint32_t GetWindowProcessId(HWND wnd) override;
    bool MoveWindowDeluxe(HWND wnd, int left, int top) override;
    HWND GetForegroundWindow() override;
    bool SetForegroundWindow(HWND wnd) override;
    bool RaiseAboveAll(HWND wnd) override;
    void RegisterOverlayWindow(HWND wnd) override { overlays_.insert(wnd); }
    void UnregisterOverlayWindow(HWND wnd) override { overlays_.erase(wnd); }
    void SetOwnConnectionSync(std::function<void()> sync) override { ownSync_ = std::move(sync); }
    bool WaitUntilUnmapped(const std::vector<HWND>& windows, int timeoutMs) override;

    // Screen (X11Screen.cpp)
    std::vector<MonitorInfo> Monitors() override { return MonitorsWithout(0); }
    std::vector<MonitorInfo> MonitorsWithout(HWND wnd) override;
    TRect ScreenRect() override;
    uint32_t ScreenChangeStamp() override;
    TRect WorkArea() override;
    int ScreenDpi() override;
    bool IsCompositionEnabled() override;

    // Pixels (X11Pixels.cpp)
    void SetOwnWindowPrinter(OwnWindowPrinter printer) override { printer_ = std::move(printer); }
    bool PrintWindow(HWND wnd, TBitmap& bitmap) override;
    bool GrabScreen(const TRect& rect, TBitmap& bitmap) override;
    bool GetCursorImage(CursorImage& image) override;

    // Input, hotkeys and messages (X11Input.cpp)
    bool GetCursorPos(TPoint& p) override;
    bool SetCursorPos(const TPoint& p) override;
    bool KeyEvent(uint8_t virtualKey, bool down) override;
    bool MouseMove(const TPoint& p) override;
    bool MouseButtonEvent(MouseButton button, bool down) override;
    bool MouseWheel(int delta, bool horizontal) override;
    void Bell() override;
    bool RegisterHotKey(int id, uint32_t modifiers, uint8_t virtualKey) override;
    HotKeyFailure LastHotKeyFailure() override { return hotKeyFailure_; }
    bool UnregisterHotKey(int id) override;
    void SetHotKeyHandler(std::function<void(int id)> handler) override { hotKeyHandler_ = std::move(handler); }
    int EventFd() override;
    void DispatchEvents() override;
    bool PostWindowMessage(HWND wnd, const WindowMessage& message) override;

    // Watching the desktop (X11Watch.cpp)
    int WatchDesktop(std::function<void(const DesktopChange&)> handler) override;
    void UnwatchDesktop(int id) override;

    // Keyboard and pointer state (X11Keyboard.cpp)
    bool QueryKeymap(KeyMap& keys) override;
    uint32_t QueryPointerButtons() override;
    KeyboardLocks QueryKeyboardLocks() override;
    int KeyboardGroup() override;
    AnsiString KeyboardLayoutName(int group) override;
    uint8_t KeyCodeFromKeysym(uint32_t keysym) override;
    uint32_t LookupKeysym(uint8_t keyCode, int group, uint32_t modifiers) override;
    bool ShowCursor(bool show) override;
    bool SwapMouseButton(bool swap) override;
    bool MouseButtonsSwapped() override;

    // Shared between the backend's files.
    struct Atoms {
        uint32_t WM_STATE, UTF8_STRING, _NET_WM_NAME, _NET_FRAME_EXTENTS, _GTK_FRAME_EXTENTS;
        uint32_t _NET_WM_STATE, _NET_WM_STATE_HIDDEN, _NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ;
        uint32_t _NET_ACTIVE_WINDOW, _NET_MOVERESIZE_WINDOW, _NET_RESTACK_WINDOW;
        uint32_t _NET_SUPPORTING_WM_CHECK, _NET_SUPPORTED, _NET_CLIENT_LIST;
        uint32_t _NET_WM_STRUT, _NET_WM_STRUT_PARTIAL, _NET_WORKAREA, _NET_CURRENT_DESKTOP;
        uint32_t _NET_WM_WINDOW_TYPE, _NET_WM_WINDOW_TYPE_DESKTOP, _NET_WM_PID;
        uint32_t _NET_WM_WINDOW_TYPE_DOCK, _NET_WM_STATE_FULLSCREEN;
        uint32_t CompositingManager;  // _NET_WM_CM_S<screen>
        uint32_t WindowMessage;       // the layer's message type
    };
    XConnection& Connection() { return connection_; }
    const Atoms& AtomTable() const { return atoms_; }
    uint32_t Root() const { return root_; }
    // 32-bit property values (CARDINAL, WINDOW, ATOM); empty when absent or of another type
    // (type 0: any).
    std::vector<uint32_t> Property32(uint32_t window, uint32_t property, uint32_t type, long maxItems = 4096);
    // 8-bit property bytes; false when absent or of another type.
    bool Property8(uint32_t window, uint32_t property, uint32_t type, std::string& bytes);
    bool HasWmState(uint32_t window);
    // What a search by point needs of a window: its attributes and its geometry.
    struct WindowFacts {
        bool Ok = false;  // the window exists
        bool Viewable = false;
        bool InputOnlyWindow = false;
        bool OverrideRedirect = false;
        int X = 0, Y = 0, Width = 0, Height = 0, Border = 0;
    };
    // The same questions about many windows, all sent before the first answer is awaited:
    // one round trip instead of one (or two) per window.
    std::vector<WindowFacts> FactsOf(const uint32_t* windows, size_t count);
    std::vector<bool> HaveWmState(const std::vector<uint32_t>& windows);
    // The X children of each window, one list after the other, in stacking order.
    std::vector<uint32_t> ChildrenOf(const std::vector<uint32_t>& windows);
    // The window's X parent; 0 on failure. Root children answer the root.
    uint32_t XParent(uint32_t window);
    // The root child that holds the window (the frame of a managed client).
    uint32_t TopLevelOf(uint32_t window);
    // A managed client below a frame (breadth first); 0 when none.
    uint32_t ClientBelow(uint32_t frame);
    // The clients of the window manager, else (no manager keeps a list) the top-level
    // windows.
    std::vector<uint32_t> ClientsOrTopLevels();
    // A window manager runs (it answers _NET_SUPPORTING_WM_CHECK).
    bool WindowManagerRunning();
    bool Supported(uint32_t atom);  // listed in the manager's _NET_SUPPORTED
    // The window's geometry on the root; false when it is gone.
    bool RootGeometry(uint32_t window, TRect& rect);
    // Extents of a property holding left, right, top, bottom, as a TRect of widths.
    TRect ExtentsProperty(uint32_t window, uint32_t property);
    // Sends an EWMH client message about window to the root.
    bool SendRootMessage(uint32_t window, uint32_t type, const long (&data)[5]);

private:
    // The client that holds wnd; inside tells whether wnd is a sub-window of it (a frame
    // or its decorations answer their client, not inside).
    uint32_t ClientOf(uint32_t wnd, bool* inside);
    // A top-level window that no manager looks after (override-redirect, or no manager).
    bool Unmanaged(uint32_t topLevel);
    // The deepest viewable sub-window of the client under the point.
    uint32_t DeepestAt(uint32_t client, const TPoint& p);
    bool Unmapped(uint32_t window);
    void ReleaseHotKey(int id);
    // The property watch: selects property changes on the root and on every client; turns
    // one property notification into the change it means (none for other properties).
    void SelectWatchedWindows(bool on);
    bool ChangeOfProperty(uint32_t window, uint32_t atom, DesktopChange& change);
    // Takes in the RandR size notifications the server has sent up to now (a round trip),
    // which the next DispatchEvents reports; true when the screen's rectangle changed.
    bool CatchUpWithScreenSize();

    XConnection connection_;
    Atoms atoms_{};
    uint32_t root_ = 0;
    int screen_ = 0;
    std::unique_ptr<ShmImage> shm_;
    std::set<HWND> overlays_;
    std::function<void()> ownSync_;
    OwnWindowPrinter printer_;

    struct HotKey {
        uint32_t Keysym = 0;
        unsigned Modifiers = 0;
        std::vector<int> KeyCodes;  // every key that gives the keysym
        std::vector<unsigned> Locks;  // the lock combinations grabbed with each
    };
    // Grabs every key code and lock combination, all or none.
    HotKeyFailure GrabHotKey(HotKey& key);
    void UngrabHotKey(HotKey& key);
    // After a keyboard mapping change: the keys and the lock modifiers may have moved.
    void RenewHotKeyGrabs();
    std::map<int, HotKey> hotKeys_;
    // Whether the key code belongs to a registered hotkey.
    bool IsHotKeyCode(int keyCode) const;
    // Key codes of hotkeys that are down: a press of one of them is its auto-repeat.
    std::set<int> hotKeyCodesDown_;
    // The server sends no release between a held key's repeated presses.
    bool detectableRepeat_ = false;
    HotKeyFailure hotKeyFailure_ = HotKeyFailure::None;
    std::function<void(int)> hotKeyHandler_;
    DesktopWatches watches_;
    std::set<uint32_t> watchedClients_;
    bool haveShm_ = false;
    bool haveComposite_ = false;
    bool haveFixes_ = false;
    bool haveTest_ = false;
    bool haveRandr_ = false;
    // The first RandR event code; -1 without the extension.
    int randrEvent_ = -1;
    // A size notification taken outside DispatchEvents, reported by the next one.
    bool screenSizeChanged_ = false;
    // The stamp of the latest size notification taken in, wherever.
    uint32_t screenChange_ = 0;
};

}  // namespace desktop
