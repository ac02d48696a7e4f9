#pragma once
// What every backend's screen grab shares: the target bitmap at the full requested size,
// the part of the request that lies on the screen, and rows copied with the fourth byte 0.

#include "platform/graphics/Geometry.h"

#include <cstdint>

class TBitmap;

namespace desktop {

// Makes bitmap pf32bit at rect's size (reusing a buffer that fits) and sets onScreen to
// the part of rect on the screen, in screen coordinates; every pixel outside it is black,
// every pixel inside is left for the caller to write. False (bitmap emptied) for an empty
// rect.
bool PrepareGrabTarget(const TRect& rect, const TRect& screen, TBitmap& bitmap, TRect& onScreen);

// Copies width x height pixels of 32-bit B,G,R,X rows into bitmap at (x, y), setting the
// fourth byte to 0.
void CopyPixelRows(const uint8_t* source, int sourceStride, int width, int height, TBitmap& bitmap, int x, int y);

}  // namespace desktop
