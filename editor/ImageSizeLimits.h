#pragma once
// Whether the image operations accept a size: at least one pixel each way and no more pixels
// than the largest image. A command checks before it changes anything, since a refused
// operation changes nothing and nothing else may move for it.

#include "platform/imaging/IEBitmap.h"

#include <cstdint>

inline bool IsImageSizeAllowed(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width * height <= IEMaxImagePixels();
}
