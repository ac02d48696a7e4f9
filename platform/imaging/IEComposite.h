#pragma once
// Internal: the one compositing routine behind every render call of TIEBitmap, over any row
// layout (8-bit grey, 24-bit, or 32-bit rows whose fourth byte is left alone).

#include "platform/imaging/IEBitmap.h"

#include <functional>

struct IERenderTarget {
    int width = 0, height = 0;
    int bytesPerPixel = 3;                // 1 (grey), 3 or 4 (B, G, R, untouched)
    std::function<uint8_t*(int)> row;
    TIEBitmap* alpha = nullptr;           // dest alpha channel, when it has one
};

struct IERenderRequest {
    int xDst, yDst, dxDst, dyDst, xSrc, ySrc, dxSrc, dySrc;
    bool enableAlpha = true;
    bool solidBackground = false;
    int32_t background = 0;
    int opacity = 255;
    TResampleFilter filter = rfNone;
    TIERenderOperation operation = ielNormal;
    bool replace = false;                 // StretchRectTo: copy instead of composite
};

void IERender(const TIEBitmap& source, IERenderTarget& target, IERenderRequest r);
