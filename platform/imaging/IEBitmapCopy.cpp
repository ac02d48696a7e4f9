// Rectangle copies and the render call under its long name.
#include "platform/imaging/IEBitmap.h"

#include <algorithm>
#include <cstring>

void TIEBitmap::RenderToTIEBitmapEx(TIEBitmap* dest, int xDst, int yDst, int dxDst, int dyDst, int xSrc, int ySrc,
                                    int dxSrc, int dySrc, int transparency, TResampleFilter filter,
                                    TIERenderOperation operation) const {
    RenderToTIEBitmap(dest, xDst, yDst, dxDst, dyDst, xSrc, ySrc, dxSrc, dySrc, true, false, 0, transparency, filter,
                      operation);
}

void TIEBitmap::CopyRectTo(TIEBitmap* dest, int xSrc, int ySrc, int xDst, int yDst, int width, int height,
                           bool copyAlpha) const {
    if (!dest || IsEmpty() || dest->IsEmpty()) return;
    // Clip against the source, then the destination.
    auto clip = [](int& s, int& d, int& n, int srcLen, int dstLen) {
        if (s < 0) d -= s, n += s, s = 0;
        if (d < 0) s -= d, n += d, d = 0;
        n = std::min({n, srcLen - s, dstLen - d});
    };
    clip(xSrc, xDst, width, Width(), dest->Width());
    clip(ySrc, yDst, height, Height(), dest->Height());
    if (width <= 0 || height <= 0) return;
    const TIEBitmap* srcAlpha = alpha_.get();
    TIEBitmap* dstAlpha = copyAlpha && (srcAlpha || dest->HasAlphaChannel()) ? dest->AlphaChannel() : nullptr;
    // Rows go top-down or bottom-up so that a copy within one bitmap reads each row before
    // it is overwritten; memmove covers the overlap within a row.
    const bool up = dest == this && yDst > ySrc;
    const bool sameFormat = PixelFormat() == dest->PixelFormat();
    const int bpp = PixelFormat() == ie8g ? 1 : 3, dbpp = dest->PixelFormat() == ie8g ? 1 : 3;
    for (int i = 0; i < height; ++i) {
        const int r = up ? height - 1 - i : i;
        if (sameFormat) {
            std::memmove(dest->Scanline(yDst + r) + xDst * dbpp, Scanline(ySrc + r) + xSrc * bpp, size_t(width * bpp));
        } else {
            for (int x = 0; x < width; ++x) dest->SetPixels(xDst + x, yDst + r, GetPixels(xSrc + x, ySrc + r));
        }
        if (!dstAlpha) continue;
        uint8_t* a = dstAlpha->Scanline(yDst + r) + xDst;
        if (srcAlpha) std::memmove(a, srcAlpha->Scanline(ySrc + r) + xSrc, size_t(width));
        else std::memset(a, 255, size_t(width));
    }
    if (dstAlpha) dstAlpha->SyncFull();
}
