#pragma once
// Internal: reduces a 24-bit bitmap to a palette of at most maxColors entries. Pictures
// with few colours (most screenshots) keep them exactly; others get a median-cut palette
// refined once toward the colours' means, mapped to the nearest entry without dithering.

#include "platform/imaging/IEBitmap.h"

#include <cstdint>
#include <vector>

struct IEPalettized {
    std::vector<uint8_t> palette;  // R, G, B triples
    std::vector<uint8_t> indices;  // width * height, top-down
};

IEPalettized IEQuantize(const TIEBitmap& bitmap, int maxColors);
