#pragma once
// Window messages inside the process. A message is posted to (or sent to) a form, a
// windowed control or a message window and arrives at its WndProc; forms handle the few
// messages the program exchanges by overriding Dispatch. Messages of other processes reach
// the same road through the native-message hook (see SetForeignMessageHook).

#include <cstdint>
#include <functional>

class TWinControl;

// A window handle is the X11 window id of a form or message window, or a stable token of
// a child control; 0 means none.
using HWND = uint32_t;
using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// clang-format off
inline constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010, WM_QUERYENDSESSION = 0x0011, WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014, WM_ENDSESSION = 0x0016, WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A, WM_ACTIVATEAPP = 0x001C, WM_TIMECHANGE = 0x001E;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E, WM_COPYDATA = 0x004A;
inline constexpr UINT WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_HOTKEY = 0x0312, WM_USER = 0x0400, WM_APP = 0x8000;

// WM_SYSCOMMAND codes; the low four bits of wParam are the system's own and are masked off.
inline constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060, SC_RESTORE = 0xF120;
// clang-format on

// Delivered later, on the GUI thread, to the control's WndProc; false when hWnd is no
// window of this process and no foreign-message hook took it. Callable from any thread.
bool PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
bool PostMessage(TWinControl* control, UINT Msg, WPARAM wParam, LPARAM lParam);
// Delivered now, through the control's WndProc; 0 for unknown windows (GUI thread only).
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(TWinControl* control, UINT Msg, WPARAM wParam, LPARAM lParam);

// The windowed control (form, control or message window's owner) behind a handle of this
// process; null when none.
TWinControl* FindControl(HWND hWnd);
// True when hWnd names a window of this process.
bool IsOwnWindow(HWND hWnd);

// Messages to windows of other processes: platform/desktop installs the sender. It answers
// whether the message was sent.
using TForeignMessageSender = std::function<bool(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)>;
void SetForeignMessageSender(TForeignMessageSender sender);

// A message window: a never-mapped native window whose messages go to method. The handle
// is a real X11 window id, so other processes can address it.
using TWndMethod = std::function<void(TMessage& Message)>;
HWND AllocateHWnd(TWndMethod method);
void DeallocateHWnd(HWND hWnd);
// Delivers a message that arrived from another process (the native event filter of
// platform/desktop calls it) to a window of this process; false when hWnd is not ours.
bool DeliverForeignMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
