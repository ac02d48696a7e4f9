#include "platform/desktop/GrabTarget.h"

#include "platform/graphics/Bitmap.h"

#include <bit>
#include <cstring>

namespace desktop {

bool PrepareGrabTarget(const TRect& rect, const TRect& screen, TBitmap& bitmap, TRect& onScreen) {
    onScreen = TRect();
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        bitmap.SetSize(0, 0);
        return false;
    }
    if (bitmap.PixelFormat() != pf32bit) {
        bitmap.SetSize(0, 0);  // nothing to convert
        bitmap.SetPixelFormat(pf32bit);
    }
    // The grab writes every pixel on the screen and the black below every other one.
    bitmap.SetSizeUncleared(rect.Width(), rect.Height());
    const bool any = IntersectRect(onScreen, rect, screen);
    if (!any) {
        std::memset(bitmap.Bits(), 0, size_t(bitmap.Stride()) * size_t(bitmap.Height()));
        return true;
    }
    // Black outside: whole rows above and below, the strips left and right between.
    const int top = onScreen.Top - rect.Top, bottom = onScreen.Bottom - rect.Top;
    const int left = onScreen.Left - rect.Left, right = onScreen.Right - rect.Left;
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        if (y < top || y >= bottom) {
            std::memset(row, 0, size_t(bitmap.Width()) * 4);
            continue;
        }
        if (left > 0) std::memset(row, 0, size_t(left) * 4);
        if (right < bitmap.Width()) std::memset(row + size_t(right) * 4, 0, size_t(bitmap.Width() - right) * 4);
    }
    return true;
}

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

void CopyPixelRows(const uint8_t* source, int sourceStride, int width, int height, TBitmap& bitmap, int x, int y) {
    constexpr uint32_t kColour = 0x00FFFFFFu;  // the fourth byte is the word's top byte
    for (int row = 0; row < height; ++row) {
        const uint8_t* s = source + size_t(row) * size_t(sourceStride);
        uint8_t* d = bitmap.ScanLine(y + row) + size_t(x) * 4;
        int i = 0;
        // Four pixels at a time, which the compiler turns into one vector operation.
        for (; i + 4 <= width; i += 4) {
            uint32_t p[4];
            std::memcpy(p, s + size_t(i) * 4, sizeof p);
            p[0] &= kColour;
            p[1] &= kColour;
            p[2] &= kColour;
            p[3] &= kColour;
            std::memcpy(d + size_t(i) * 4, p, sizeof p);
        }
        for (; i < width; ++i) {
            uint32_t p;
            std::memcpy(&p, s + size_t(i) * 4, 4);
            p &= kColour;
            std::memcpy(d + size_t(i) * 4, &p, 4);
        }
    }
}

}  // namespace desktop
