#pragma once
// Screen copies of single windows for the object capture's one image per window.

#include "platform/desktop/WindowTypes.h"

class TBitmap;

// A 24-bit copy of the screen under the window's rectangle (a top-level window's visible
// frame), new and the caller's; null when the window has no area, is not visible, or is not
// the one on top at its own top-left corner (a sibling or a child covers it there).
TBitmap* CaptureHwndToBitmap(HWND window);
