#pragma once
// Window messages inside the process. A message is posted to (or sent to) a form, a
// windowed control or a message window and arrives at its WndProc; forms handle the few
// messages the program exchanges by overriding Dispatch. Messages of other processes reach
// the same road through the native-message hook (see SetForeignMessageHook).

#include "platform/desktop/WindowTypes.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>

class TWinControl;

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// clang-format off
// WM_SYSCOMMAND codes; the low four bits of wParam are the system's own and are masked off.
inline constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060, SC_RESTORE = 0xF120;
// clang-format on

// A screen point in a message's lParam (WM_NCHITTEST and the like): x in the low 32 bits,
// y in the high ones, so no coordinate is cut to 16 bits.
inline LPARAM PointToLParam(const TPoint& p) {
    return LPARAM(uint64_t(uint32_t(p.x)) | uint64_t(uint32_t(p.y)) << 32);
}
inline TPoint LParamToPoint(LPARAM lParam) {
    return TPoint(int32_t(uint32_t(uint64_t(lParam))), int32_t(uint32_t(uint64_t(lParam) >> 32)));
}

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
