#pragma once
// The Windows pointer functions on the desktop (Desktop::Current()): hiding the pointer,
// swapping its buttons, and synthetic pointer input. GUI thread only.
//
// Absolute pointer units are 0..65535 across the primary monitor, from its top-left corner
// (InputHooks.h converts them). X carries no extra information with synthetic input, so the
// dwExtraInfo of mouse_event reaches nobody: a caller that must recognise its own moves
// remembers where it moved the pointer.

#include "platform/graphics/Geometry.h"

#include <cstdint>

// clang-format off
inline constexpr uint32_t MOUSEEVENTF_MOVE = 0x0001, MOUSEEVENTF_LEFTDOWN = 0x0002, MOUSEEVENTF_LEFTUP = 0x0004;
inline constexpr uint32_t MOUSEEVENTF_RIGHTDOWN = 0x0008, MOUSEEVENTF_RIGHTUP = 0x0010;
inline constexpr uint32_t MOUSEEVENTF_MIDDLEDOWN = 0x0020, MOUSEEVENTF_MIDDLEUP = 0x0040;
inline constexpr uint32_t MOUSEEVENTF_WHEEL = 0x0800, MOUSEEVENTF_ABSOLUTE = 0x8000;
// clang-format on

// The display counter: the pointer is hidden while it is below 0, on the whole screen;
// answers the new count.
int ShowCursor(bool bShow);
// Swaps the left and right buttons for every program (true) or puts them back; answers
// whether they were swapped before.
bool SwapMouseButton(bool fSwap);
// A move (absolute units with MOUSEEVENTF_ABSOLUTE, else pixels relative to the pointer),
// then the button presses and releases, then a wheel turn of dwData (120 a notch).
void mouse_event(uint32_t dwFlags, uint32_t dx, uint32_t dy, uint32_t dwData, uintptr_t dwExtraInfo);

namespace desktop {

// The primary monitor's rectangle, the screen's when no monitor is primary.
TRect PrimaryMonitorBounds();
// The pixel of absolute pointer units.
TPoint PointerUnitsToScreen(uint32_t x, uint32_t y);

}  // namespace desktop
