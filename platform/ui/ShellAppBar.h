#pragma once
// The shell's application-bar interface (SHAppBarMessage) on an X11 desktop, in the forms
// the window manager knows (EWMH):
// - ABM_NEW and ABM_REMOVE register a window and end that; nothing is sent.
// - ABM_SETPOS reserves the bar's strip: _NET_WM_STRUT and _NET_WM_STRUT_PARTIAL on the
//   bar's own window (the manager then keeps other windows out of it). Struts count from the
//   edges of the root window, so only a strip along a monitor edge that lies on the root's
//   outer edge can be reserved; elsewhere nothing is. Another edge than the four, or an
//   empty rectangle, releases the strip (both properties go).
// - ABM_QUERYPOS answers the rectangle within its monitor's work area as the other docks
//   leave it (the bar's own strip left out).
// - No edge has an auto-hide slot: ABM_GETAUTOHIDEBAR answers 0, ABM_SETAUTOHIDEBAR
//   succeeds. ABM_ACTIVATE and ABM_WINDOWPOSCHANGED send nothing.
// - Notices reach a registered bar's window as its callback message, posted: ABN_POSCHANGED
//   when the work areas the other docks leave change (the manager's _NET_WORKAREA or another
//   dock's struts); ABN_FULLSCREENAPP (lParam 1 or 0) when the active window on the bar's
//   monitor enters or leaves the full-screen state. ABN_WINDOWARRANGE never comes. All but
//   the struts need a window manager that speaks EWMH.
// GUI thread only.

#include "platform/desktop/WindowTypes.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>

struct APPBARDATA {
    uint32_t cbSize = sizeof(APPBARDATA);
    HWND hWnd = 0;
    UINT uCallbackMessage = 0;
    UINT uEdge = 0;
    TRect rc;
    LPARAM lParam = 0;
};

// clang-format off
inline constexpr UINT ABM_NEW = 0, ABM_REMOVE = 1, ABM_QUERYPOS = 2, ABM_SETPOS = 3, ABM_GETSTATE = 4;
inline constexpr UINT ABM_GETTASKBARPOS = 5, ABM_ACTIVATE = 6, ABM_GETAUTOHIDEBAR = 7, ABM_SETAUTOHIDEBAR = 8;
inline constexpr UINT ABM_WINDOWPOSCHANGED = 9;
inline constexpr WPARAM ABN_STATECHANGE = 0, ABN_POSCHANGED = 1, ABN_FULLSCREENAPP = 2, ABN_WINDOWARRANGE = 3;
inline constexpr UINT ABE_LEFT = 0, ABE_TOP = 1, ABE_RIGHT = 2, ABE_BOTTOM = 3;
// clang-format on

// Answers as the shell does: TRUE (1) or FALSE (0) for most messages, the bar's window for
// ABM_GETAUTOHIDEBAR (0 here).
uintptr_t SHAppBarMessage(UINT dwMessage, APPBARDATA* pData);

// The strip a registered bar reserves now, as struts from the root's edges (left, right,
// top, bottom and their spans, the order of _NET_WM_STRUT_PARTIAL); false when it reserves
// none. The same values whether or not a window manager honours them.
bool AppBarStruts(HWND hWnd, uint32_t (&struts)[12]);
