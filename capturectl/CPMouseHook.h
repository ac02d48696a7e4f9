#pragma once
// TCPMouseHook: a non-visual component that watches the whole desktop's pointer through the
// mouse hook library (libVtMouseHk.so). Starting the hook loads the library and binds its
// exports; the library notifies the component's hidden message window of every move, button
// and wheel turn, and the component raises OnMouse with the event, on the GUI thread. The
// flags swallow the pointer or single buttons (after UpdateHook while the hook runs);
// HidePointer parks the pointer in the bottom-right corner, InvertPointer moves it opposite
// to the hand, WrapPointer carries it from one edge to the other. Moves of the program's own
// raise no OnMouse. Without the library (or one of its exports) the hook cannot start.
//
// Absolute pointer units (DX, DY) are 0..65535 across the primary monitor, from its top-left
// corner; a point off it counts as its nearest edge.

#include "platform/core/Component.h"
#include "platform/ui/Messages.h"

#include "capturectl/HookLibrary.h"

#include <cstdint>

inline constexpr UINT WM_MOUSEHOOKMSG = WM_USER + 200;

#pragma pack(push, 1)
struct TMouseStates {
    int32_t X, Y;     // screen pixels
    uint16_t DX, DY;  // the same point in absolute units
    HWND Wnd;         // the window under the pointer
    uint32_t HitTest;
    uint32_t ExtraInfo;
    uint32_t Msg;  // the mouse message
};
#pragma pack(pop)

using TMouseHookedEvent = TClosure<void(TObject* Sender, TMouseStates& AMouseStates)>;

class TCPMouseHook : public TComponent {
    PICTAVO_CLASS(TCPMouseHook)
public:
    explicit TCPMouseHook(TComponent* AOwner);
    ~TCPMouseHook() override;

    bool Start_MouseHook();
    bool Stop_MouseHook();
    bool UpdateHook();

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool) {}  // set by starting and stopping only
    bool HookLibLoaded() const { return library_.Loaded(); }
    HWND WindowHandle() const { return window_; }
    UINT UserHookMsg() const { return userHookMsg_; }
    void SetUserHookMsg(UINT v) { userHookMsg_ = v; }
    bool DisableMouse() const { return disableMouse_; }
    void SetDisableMouse(bool v) { disableMouse_ = v; }
    // Hides or shows the pointer at once.
    bool HidePointer() const { return hidePointer_; }
    void SetHidePointer(bool v);
    bool InvertPointer() const { return invertPointer_; }
    void SetInvertPointer(bool v) { invertPointer_ = v; }
    bool WrapPointer() const { return wrapPointer_; }
    void SetWrapPointer(bool v) { wrapPointer_ = v; }
    bool BlockLeftButton() const { return blockLeftButton_; }
    void SetBlockLeftButton(bool v) { blockLeftButton_ = v; }
    bool BlockRightButton() const { return blockRightButton_; }
    void SetBlockRightButton(bool v) { blockRightButton_ = v; }
    bool BlockMiddleButton() const { return blockMiddleButton_; }
    void SetBlockMiddleButton(bool v) { blockMiddleButton_ = v; }
    bool BlockWheel() const { return blockWheel_; }
    void SetBlockWheel(bool v) { blockWheel_ = v; }
    // Swaps the buttons for every program at once.
    bool SwapButtons() const { return swapButtons_; }
    void SetSwapButtons(bool v);
    // Absolute units per pixel of the primary monitor.
    double ScreenMickeyX() const;
    double ScreenMickeyY() const;

    TMouseHookedEvent OnMouse;

    // The last pointer position, shared by every TCPMouseHook.
    static int32_t LastX, LastY;
    static uint16_t LastDX, LastDY;

private:
    bool LoadHookLib();
    void UnloadHookLib();
    void WndProc(TMessage& Message);
    void HookMsg(TMessage& Message);
    uint32_t FlagWord1() const;
    uint32_t FlagWord2() const;

    THookLibrary library_;
    HWND window_ = 0;
    UINT userHookMsg_ = WM_MOUSEHOOKMSG;
    bool enabled_ = false;
    bool disableMouse_ = false;
    bool hidePointer_ = false;
    bool invertPointer_ = false;
    bool wrapPointer_ = false;
    bool blockLeftButton_ = false;
    bool blockRightButton_ = false;
    bool blockMiddleButton_ = false;
    bool blockWheel_ = false;
    bool swapButtons_ = false;
};
