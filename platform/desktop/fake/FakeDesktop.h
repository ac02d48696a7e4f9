#pragma once
// A desktop made of data, for tests without a display: windows, monitors, the pointer, the
// screen's pixels and the grabs are set up by the test and the backend's effects (moves,
// activation, synthetic input, hotkeys, messages, the bell) can be read back.

#include "platform/desktop/Desktop.h"
#include "platform/desktop/DesktopWatches.h"
#include "platform/desktop/WorkAreas.h"
#include "platform/graphics/Bitmap.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace desktop {

struct FakeWindow {
    HWND Id = 0;      // 0: AddWindow assigns one
    HWND Parent = 0;  // a sub-window's window; 0 for a client
    HWND Owner = 0;   // a client's transient-for owner
    TRect Rect;       // on the screen: a client's client area, a sub-window's rectangle
    TRect FrameExtents;  // widths (left, top, right, bottom) of the manager's frame
    TRect GtkExtents;    // invisible margins inside a client-side decorated client
    AnsiString ClassName;
    AnsiString Title;
    bool Visible = true;
    bool Iconic = false;
    bool Zoomed = false;
    bool InputOnly = false;
    bool DesktopType = false;
    bool DockType = false;
    bool FullScreen = false;
    // The strips it reserves along the screen's edges; they cut the monitors' work areas.
    std::optional<Strut> Struts;
    uint32_t ProcessId = 0;
    // What PrintWindow answers for it (a redirected window); none when null.
    std::shared_ptr<TBitmap> Content;
    // Its shape, relative to the window rectangle's top-left corner; none when unset.
    std::optional<TRegion> Shape;
};

struct FakeInput {
    enum Kind { Key, Move, Button, Wheel, Warp } What = Key;
    int Code = 0;  // virtual key, MouseButton, wheel delta
    bool Down = false;  // keys and buttons; horizontal for the wheel
    TPoint Where;
    friend bool operator==(const FakeInput&, const FakeInput&) = default;
};

class FakeDesktop : public IDesktop {
public:
    // One primary 1920 x 1080 monitor at 0,0, 96 DPI, no composition, a black screen.
    FakeDesktop();
    ~FakeDesktop() override;

    // ---- Setting up ------------------------------------------------------------------------
    // Adds the window above its siblings; its id (given or assigned).
    HWND AddWindow(FakeWindow window);
    // Removes the window and its sub-windows.
    void RemoveWindow(HWND wnd);
    FakeWindow* Window(HWND wnd);
    void Raise(HWND wnd);  // to the top of its siblings
    // Also makes the screen their bounding rectangle (the screen's picture is cleared).
    void SetMonitors(std::vector<MonitorInfo> monitors);
    // A change of the screen's size as the server makes it: ScreenChangeStamp moves at once.
    void SetScreenRect(const TRect& rect);
    void SetWorkArea(const TRect& rect) { workArea_ = rect; }
    void SetDpi(int dpi) { dpi_ = dpi; }
    void SetComposition(bool on) { composition_ = on; }
    // The screen's picture: pf32bit, ScreenRect's size, pixel (0,0) at its top-left.
    TBitmap& ScreenPixels() { return screen_; }
    void SetCursorImage(CursorImage image) { cursor_ = std::move(image); }
    // Another program holds this key combination: RegisterHotKey of it fails.
    void HoldHotKeyElsewhere(uint32_t modifiers, uint8_t virtualKey);
    // The user presses a key combination; DispatchEvents reports a registered one.
    void PressKeys(uint32_t modifiers, uint8_t virtualKey);
    // The keyboard is a US one (FakeKeyboard.cpp). Holds a key down or lets it go; false
    // for a virtual key the keyboard lacks.
    bool HoldKey(uint8_t virtualKey, bool down);
    void SetKeyboardLocks(KeyboardLocks locks) { locks_ = locks; }
    void SetPointerButtons(uint32_t buttons) { buttons_ = buttons; }
    // Gives a key other keysyms: unshifted and shifted (a dead key, a layout's letter).
    void SetKeysyms(uint8_t keyCode, uint32_t plain, uint32_t shifted);
    // A change of the desktop, reported to the watches by the next DispatchEvents.
    void NotifyDesktopChange(const DesktopChange& change) { changes_.push_back(change); }

    // ---- Reading back ----------------------------------------------------------------------
    const std::vector<FakeInput>& Input() const { return input_; }
    void ClearInput() { input_.clear(); }
    int BellCount() const { return bells_; }
    int GrabCount() const { return grabs_; }
    const std::vector<TRect>& GrabRects() const { return grabRects_; }  // in their order
    std::map<int, std::pair<uint32_t, uint8_t>> HotKeys() const { return hotKeys_; }
    const std::vector<std::pair<HWND, WindowMessage>>& PostedMessages() const { return messages_; }
    const std::set<HWND>& Overlays() const { return overlays_; }
    bool CursorHidden() const { return cursorHidden_; }
    bool ButtonsSwapped() const { return buttonsSwapped_; }
    // Windows from the top of the stacking order down (clients and sub-windows alike).
    std::vector<HWND> StackingOrder() const;

    // ---- IDesktop --------------------------------------------------------------------------
    const char* BackendName() const override { return "fake"; }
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
    void SetOwnConnectionSync(std::function<void()> sync) override { sync_ = std::move(sync); }
    bool WaitUntilUnmapped(const std::vector<HWND>& windows, int timeoutMs) override;
    void SetOwnWindowPrinter(OwnWindowPrinter printer) override { printer_ = std::move(printer); }
    bool PrintWindow(HWND wnd, TBitmap& bitmap) override;
    // The monitors as set, their work areas cut further by the windows' struts.
    std::vector<MonitorInfo> Monitors() override { return MonitorsWithout(0); }
    std::vector<MonitorInfo> MonitorsWithout(HWND wnd) override;
    TRect ScreenRect() override { return screenRect_; }
    uint32_t ScreenChangeStamp() override { return screenChange_; }
    TRect WorkArea() override { return workArea_; }
    int ScreenDpi() override { return dpi_; }
    bool IsCompositionEnabled() override { return composition_; }
    bool GrabScreen(const TRect& rect, TBitmap& bitmap) override;
    bool GetCursorPos(TPoint& p) override;
    bool SetCursorPos(const TPoint& p) override;
    bool GetCursorImage(CursorImage& image) override;
    bool KeyEvent(uint8_t virtualKey, bool down) override;
    bool MouseMove(const TPoint& p) override;
    bool MouseButtonEvent(MouseButton button, bool down) override;
    bool MouseWheel(int delta, bool horizontal) override;
    void Bell() override { ++bells_; }
    bool RegisterHotKey(int id, uint32_t modifiers, uint8_t virtualKey) override;
    HotKeyFailure LastHotKeyFailure() override { return hotKeyFailure_; }
    bool UnregisterHotKey(int id) override;
    void SetHotKeyHandler(std::function<void(int id)> handler) override { hotKeyHandler_ = std::move(handler); }
    int EventFd() override { return -1; }
    void DispatchEvents() override;
    bool PostWindowMessage(HWND wnd, const WindowMessage& message) override;
    int WatchDesktop(std::function<void(const DesktopChange&)> handler) override {
        return watches_.Add(std::move(handler));
    }
    void UnwatchDesktop(int id) override { watches_.Remove(id); }
    bool QueryKeymap(KeyMap& keys) override;
    uint32_t QueryPointerButtons() override { return buttons_; }
    KeyboardLocks QueryKeyboardLocks() override { return locks_; }
    int KeyboardGroup() override { return 0; }
    AnsiString KeyboardLayoutName(int group) override { return group == 0 ? "us" : ""; }
    uint8_t KeyCodeFromKeysym(uint32_t keysym) override;
    uint32_t LookupKeysym(uint8_t keyCode, int group, uint32_t modifiers) override;
    bool ShowCursor(bool show) override;
    bool SwapMouseButton(bool swap) override;
    bool MouseButtonsSwapped() override { return buttonsSwapped_; }

private:
    FakeWindow* Find(HWND wnd);
    bool Shown(const FakeWindow& w);  // mapped, with every window it sits in
    HWND DeepestAt(HWND parent, const TPoint& p);
    void MoveTree(HWND wnd, int dx, int dy);

    std::vector<FakeWindow> windows_;  // bottom of the stacking order first
    HWND nextId_ = 0x400001;
    std::vector<MonitorInfo> monitors_;
    TRect screenRect_;
    uint32_t screenChange_ = 0;  // the latest SetScreenRect's stamp
    TRect workArea_;
    TBitmap screen_;
    int dpi_ = 96;
    bool composition_ = false;
    HWND foreground_ = 0;
    TPoint cursorPos_;
    CursorImage cursor_;
    std::set<HWND> overlays_;
    std::function<void()> sync_;
    OwnWindowPrinter printer_;
    std::vector<FakeInput> input_;
    int bells_ = 0;
    int grabs_ = 0;
    std::vector<TRect> grabRects_;
    std::map<int, std::pair<uint32_t, uint8_t>> hotKeys_;
    std::set<std::pair<uint32_t, uint8_t>> heldElsewhere_;
    HotKeyFailure hotKeyFailure_ = HotKeyFailure::None;
    std::vector<std::pair<uint32_t, uint8_t>> pressed_;
    std::function<void(int)> hotKeyHandler_;
    std::vector<std::pair<HWND, WindowMessage>> messages_;
    KeyMap keysDown_{};
    KeyboardLocks locks_;
    uint32_t buttons_ = 0;
    std::map<uint8_t, std::pair<uint32_t, uint32_t>> keysyms_;  // SetKeysyms
    bool cursorHidden_ = false;
    bool buttonsSwapped_ = false;
    DesktopWatches watches_;
    std::vector<DesktopChange> changes_;
};

}  // namespace desktop
