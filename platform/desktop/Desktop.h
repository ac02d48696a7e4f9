#pragma once
// The window system of other programs, as the program's code sees it: windows and their
// rectangles, titles, classes and parents, the foreground window, monitors and work areas,
// DPI, composition, the cursor, screen grabs, synthetic input, global hotkeys, window
// messages to other processes, and the keyboard's and pointer's state and mapping.
//
// A window handle (HWND) is the X11 id of a client window (the one carrying WM_STATE) or of
// a sub-window inside one; a window manager's frame and the root are never returned as
// anyone's window. Rectangles are screen (root) pixels, right and bottom edges outside.
//
// Desktop::Current() is the backend of the process: X11 when a display can be opened,
// else a fake one with a plain 1920 x 1080 monitor (also when PICTAVO_DESKTOP=fake), which
// tests set up and inspect through desktop::FakeDesktop. GUI thread only.

#include "platform/core/AnsiString.h"
#include "platform/desktop/WindowMessage.h"
#include "platform/desktop/WindowTypes.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Region.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBitmap;

namespace desktop {

struct MonitorInfo {
    TRect Bounds;
    TRect WorkArea;  // Bounds less the docks' reserved strips on this monitor
    bool Primary = false;
    AnsiString Name;
    friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

// The cursor's picture: premultiplied 0xAARRGGBB pixels, row by row; (HotX, HotY) is the
// pixel at the pointer position.
struct CursorImage {
    int Width = 0;
    int Height = 0;
    int HotX = 0;
    int HotY = 0;
    std::vector<uint32_t> Pixels;
};

enum class MouseButton { Left, Right, Middle, X1, X2 };

// Modifier flags of RegisterHotKey, with the Windows values the settings store.
inline constexpr uint32_t MOD_ALT = 0x1;
inline constexpr uint32_t MOD_CONTROL = 0x2;
inline constexpr uint32_t MOD_SHIFT = 0x4;
inline constexpr uint32_t MOD_WIN = 0x8;

// Why the latest RegisterHotKey answered false.
enum class HotKeyFailure {
    None,
    HeldElsewhere,  // another program holds the combination
    NotOnKeyboard,  // no key of the keyboard gives the virtual key
    NoDisplay
};

// The keys held down, by the server's key codes: bit (code % 8) of byte code / 8.
using KeyMap = std::array<uint8_t, 32>;

struct KeyboardLocks {
    bool CapsLock = false, NumLock = false, ScrollLock = false;
};

// Modifiers of IDesktop::LookupKeysym.
inline constexpr uint32_t kKeyModShift = 0x1;
inline constexpr uint32_t kKeyModCapsLock = 0x2;
inline constexpr uint32_t kKeyModControl = 0x4;
inline constexpr uint32_t kKeyModAlt = 0x8;
inline constexpr uint32_t kKeyModNumLock = 0x10;
inline constexpr uint32_t kKeyModLevel3 = 0x20;  // AltGr

// What GetWindow finds, with the Windows values.
inline constexpr UINT GW_HWNDNEXT = 2;  // the next sibling down the stacking order
inline constexpr UINT GW_CHILD = 5;     // the topmost sub-window

// A change on the desktop that WatchDesktop reports: the work area the window manager
// publishes, a client's reserved strips (struts), the active window, the list of clients,
// a client's states (_NET_WM_STATE), the screen's size (a new RandR mode: ScreenRect and
// the monitors answer the new one from then on). Window names the client for Struts and
// WindowState.
struct DesktopChange {
    enum Kind { WorkArea, Struts, ActiveWindow, ClientList, WindowState, ScreenSize } What = WorkArea;
    HWND Window = 0;
    friend bool operator==(const DesktopChange&, const DesktopChange&) = default;
};

// Hides until its windows are unmapped: how long WaitUntilUnmapped waits at most.
inline constexpr int kDefaultUnmapTimeoutMs = 500;

class IDesktop {
public:
    virtual ~IDesktop() = default;
    virtual const char* BackendName() const = 0;  // "x11" or "fake"

    // ---- Windows -------------------------------------------------------------------------
    virtual bool IsWindow(HWND wnd) = 0;
    // A client that is mapped or minimised; a sub-window mapped inside a visible client.
    virtual bool IsWindowVisible(HWND wnd) = 0;
    virtual bool IsIconic(HWND wnd) = 0;
    virtual bool IsZoomed(HWND wnd) = 0;  // maximised both ways
    // A client's owner (WM_TRANSIENT_FOR), else 0; a sub-window's X parent up to its client.
    virtual HWND GetParent(HWND wnd) = 0;
    // The client that holds a window (the window itself for a client); 0 when none.
    virtual HWND GetClientWindow(HWND wnd) = 0;
    // The client whose frame holds the point (a point on its decorations too), skipping
    // input-only windows and registered overlays; then the deepest viewable sub-window
    // there. 0 over the bare desktop.
    virtual HWND WindowFromPoint(const TPoint& p) = 0;
    // The class part of WM_CLASS ("" when none).
    virtual AnsiString GetClassName(HWND wnd) = 0;
    // _NET_WM_NAME, else WM_NAME, as UTF-8.
    virtual AnsiString GetWindowText(HWND wnd) = 0;
    // A client's geometry plus its frame extents; a sub-window's geometry.
    virtual bool GetWindowRect(HWND wnd, TRect& rect) = 0;
    // The window rectangle less the client-side decoration's invisible margins
    // (_GTK_FRAME_EXTENTS); false for sub-windows.
    virtual bool GetExtendedFrameBounds(HWND wnd, TRect& rect) = 0;
    // (0, 0, width, height) of the window itself.
    virtual bool GetClientRect(HWND wnd, TRect& rect) = 0;
    // Copies the window's shape into rgn, relative to the window rectangle's top-left
    // corner, and answers the region's kind; ERROR when the window has no shape of its own
    // (its bounding shape is not set) or rgn is null.
    virtual int GetWindowRgn(HWND wnd, HRGN rgn) = 0;
    // Client coordinates to screen coordinates.
    virtual bool ClientToScreen(HWND wnd, TPoint& p) = 0;
    // The desktop's own window (type _NET_WM_WINDOW_TYPE_DESKTOP): the one that stands
    // for the shell's desktop.
    virtual bool IsDesktopWindow(HWND wnd) = 0;
    // A dock (type _NET_WM_WINDOW_TYPE_DOCK): a panel or task bar.
    virtual bool IsDockWindow(HWND wnd) = 0;
    // The client covers its monitor in the full-screen state (_NET_WM_STATE_FULLSCREEN).
    virtual bool IsFullScreen(HWND wnd) = 0;
    // A window's sub-windows one by one: GW_CHILD its topmost one, GW_HWNDNEXT the one right
    // below a sub-window among its siblings. Only windows inside a client count (a client
    // has no siblings here, and a manager's frame is nobody's child); 0 when there is none.
    virtual HWND GetWindow(HWND wnd, UINT cmd) = 0;
    // The process behind the window's client: its _NET_WM_PID when WM_CLIENT_MACHINE names
    // this host, else the X-Resource extension's id of the X client that made it; 0 when
    // neither answers (a client on another host).
    virtual uint32_t GetWindowProcessId(HWND wnd) = 0;
    // Moves a client so that its window rectangle starts at (left, top), without resizing,
    // and raises it; waits briefly until the move shows.
    virtual bool MoveWindowDeluxe(HWND wnd, int left, int top) = 0;
    virtual HWND GetForegroundWindow() = 0;
    // Activates and raises the client that holds the window; waits briefly until it is
    // the foreground window and answers whether it became so.
    virtual bool SetForegroundWindow(HWND wnd) = 0;
    // Puts the window's frame (the window itself when it has none) at the top of the
    // screen's stacking order. A window manager keeps its frames below windows it does not
    // look after: the registered overlays above the frame are then put right below it.
    virtual bool RaiseAboveAll(HWND wnd) = 0;

    // ---- The program's own windows ----------------------------------------------------------
    // Overlays (highlight boxes, pick backdrops) that WindowFromPoint looks through.
    virtual void RegisterOverlayWindow(HWND wnd) = 0;
    virtual void UnregisterOverlayWindow(HWND wnd) = 0;
    // A round trip on the connection on which the program maps and unmaps its own windows;
    // the UI layer installs it. Runs before every wait for own windows.
    virtual void SetOwnConnectionSync(std::function<void()> sync) = 0;
    // After the program hid its windows: waits (bounded, without running the event loop)
    // until none of them nor its frame is mapped any more, one frame longer when a
    // compositing manager runs. False when one was still mapped at the deadline.
    virtual bool WaitUntilUnmapped(const std::vector<HWND>& windows,
                                   int timeoutMs = kDefaultUnmapTimeoutMs) = 0;
    // Renders one of the program's own windows into a bitmap; false for other windows.
    using OwnWindowPrinter = std::function<bool(HWND wnd, TBitmap& bitmap)>;
    virtual void SetOwnWindowPrinter(OwnWindowPrinter printer) = 0;
    // The window's own picture at the size of its window rectangle (a sub-window: its own
    // rectangle): own windows render themselves; other windows come from the compositing
    // manager's off-screen copy. False when there is none (the window is not redirected):
    // the caller then copies the screen.
    virtual bool PrintWindow(HWND wnd, TBitmap& bitmap) = 0;

    // ---- Screen -------------------------------------------------------------------------------
    // Monitors in the system's order; exactly one is primary.
    virtual std::vector<MonitorInfo> Monitors() = 0;
    // The same monitors with the work areas that every dock but wnd leaves: wnd's own
    // reserved strips do not count.
    virtual std::vector<MonitorInfo> MonitorsWithout(HWND wnd) = 0;
    // The root window's rectangle, followed as the screen changes size.
    virtual TRect ScreenRect() = 0;
    // The stamp of the latest change of the screen's size, taking in the changes the server
    // has made up to now (a round trip) although no dispatch has brought them yet; 0 before
    // any. No two changes of the process, of any backend, share a stamp: who keeps a monitor
    // list knows it is stale when the stamp moved, also after a wait that handled no events
    // (a capture's delay).
    virtual uint32_t ScreenChangeStamp() = 0;
    // The current virtual desktop's work area (_NET_WORKAREA), else the screen rectangle.
    virtual TRect WorkArea() = 0;
    // The X server's logical pixels per inch (Xft.dpi, else 96).
    virtual int ScreenDpi() = 0;
    // A compositing manager runs.
    virtual bool IsCompositionEnabled() = 0;
    // Any rectangle of the screen into bitmap, at the full requested size, pf32bit: what lies
    // outside the screen reads black, and the fourth byte of every pixel is 0; a size change
    // not yet dispatched counts already. False (and the bitmap empty) for an empty rectangle
    // or when the server refuses.
    virtual bool GrabScreen(const TRect& rect, TBitmap& bitmap) = 0;

    // ---- Pointer and input ---------------------------------------------------------------------
    virtual bool GetCursorPos(TPoint& p) = 0;
    virtual bool SetCursorPos(const TPoint& p) = 0;  // warps the pointer
    virtual bool GetCursorImage(CursorImage& image) = 0;
    // Synthetic input as from the devices; false for a key the keyboard map lacks.
    virtual bool KeyEvent(uint8_t virtualKey, bool down) = 0;
    virtual bool MouseMove(const TPoint& p) = 0;
    virtual bool MouseButtonEvent(MouseButton button, bool down) = 0;
    // Windows wheel units: 120 per notch, positive away from the user (or to the right).
    virtual bool MouseWheel(int delta, bool horizontal) = 0;
    virtual void Bell() = 0;

    // ---- Global hotkeys and messages ------------------------------------------------------------
    // Grabs the key with these MOD_* modifiers for the whole screen, whatever the lock keys
    // and on every key that gives it; false (nothing grabbed) when another program holds one
    // of the combinations or the key is not on the keyboard, LastHotKeyFailure says which.
    // Registering an id again replaces its key.
    virtual bool RegisterHotKey(int id, uint32_t modifiers, uint8_t virtualKey) = 0;
    virtual HotKeyFailure LastHotKeyFailure() = 0;
    virtual bool UnregisterHotKey(int id) = 0;
    // Called from DispatchEvents with the id of each hotkey pressed. A key held down is one
    // press: the keyboard's auto-repeat of it is not reported.
    virtual void SetHotKeyHandler(std::function<void(int id)> handler) = 0;
    // The descriptor to watch for incoming events (-1 when there is none); when it is
    // readable, and after every batch of the event loop, call DispatchEvents.
    virtual int EventFd() = 0;
    virtual void DispatchEvents() = 0;
    // A window message to a window of any process (ClientMessage of the message atom).
    virtual bool PostWindowMessage(HWND wnd, const WindowMessage& message) = 0;
    // Calls handler from DispatchEvents with every change of the desktop until
    // UnwatchDesktop(id); answers the watch's id (above 0). The changes of one batch come
    // after the batch, in their order.
    virtual int WatchDesktop(std::function<void(const DesktopChange&)> handler) = 0;
    virtual void UnwatchDesktop(int id) = 0;

    // ---- Keyboard and pointer state ----------------------------------------------------------
    // What the server holds now. Key codes are the server's (Linux input code + 8).
    virtual bool QueryKeymap(KeyMap& keys) = 0;
    // The buttons held, 1 << int(MouseButton) each (left, right, middle only), as the
    // pointer mapping reports them.
    virtual uint32_t QueryPointerButtons() = 0;
    virtual KeyboardLocks QueryKeyboardLocks() = 0;
    // The keyboard's active layout group (0..3) and the name of a group's layout, such as
    // "us" or "de(nodeadkeys)"; "" when unknown.
    virtual int KeyboardGroup() = 0;
    virtual AnsiString KeyboardLayoutName(int group) = 0;
    // A key that produces the keysym, one without modifiers first; 0 when none does.
    virtual uint8_t KeyCodeFromKeysym(uint32_t keysym) = 0;
    // The keysym the key gives in the group with these kKeyMod* modifiers; 0 when none.
    virtual uint32_t LookupKeysym(uint8_t keyCode, int group, uint32_t modifiers) = 0;
    // Hides the pointer on the whole screen, or shows it again; nested calls are the
    // caller's business. The server shows it again when the program ends. False when the
    // server refused (showing a pointer that this program did not hide).
    virtual bool ShowCursor(bool show) = 0;
    // Swaps the meaning of the left and right buttons for every program, or puts it back;
    // stays after the program ends. Answers whether they were swapped before.
    virtual bool SwapMouseButton(bool swap) = 0;
    // The left and right buttons are swapped now (the pointer mapping).
    virtual bool MouseButtonsSwapped() = 0;
};

struct Desktop {
    // The backend of the process, opened on first use.
    static IDesktop& Current();
    // A stamp for a change of the screen's size that no other change of the process has
    // (ScreenChangeStamp of the backends).
    static uint32_t NewScreenChangeStamp();
    // Replaces the backend (tests); null closes the current one so that the next call of
    // Current() chooses again. Returns the previous one.
    static std::unique_ptr<IDesktop> Replace(std::unique_ptr<IDesktop> backend);
    // Closes the backend (its X connection) before the program ends.
    static void Shutdown();
};

// Draws the cursor picture onto a pf32bit bitmap with its hot spot at (x, y), blending its
// premultiplied pixels; the fourth byte of the bitmap's pixels stays as it is.
void DrawCursorImage(const CursorImage& cursor, TBitmap& bitmap, int x, int y);

}  // namespace desktop
