#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>

namespace desktop {

void DrawCursorImage(const CursorImage& cursor, TBitmap& bitmap, int x, int y) {
    const int bytes = bitmap.PixelFormat() == pf32bit ? 4 : bitmap.PixelFormat() == pf24bit ? 3 : 0;
    if (!bytes || bitmap.Empty() || cursor.Width <= 0 || cursor.Height <= 0 ||
        cursor.Pixels.size() < size_t(cursor.Width) * size_t(cursor.Height))
        return;
    const int left = x - cursor.HotX, top = y - cursor.HotY;
    const int x0 = std::max(0, -left), x1 = std::min(cursor.Width, bitmap.Width() - left);
    const int y0 = std::max(0, -top), y1 = std::min(cursor.Height, bitmap.Height() - top);
    for (int cy = y0; cy < y1; ++cy) {
        uint8_t* row = bitmap.ScanLine(top + cy);
        const uint32_t* src = cursor.Pixels.data() + size_t(cy) * size_t(cursor.Width);
        for (int cx = x0; cx < x1; ++cx) {
            const uint32_t p = src[cx];
            const uint32_t a = p >> 24;
            if (a == 0 && (p & 0xFFFFFF) == 0) continue;
            uint8_t* d = row + size_t(left + cx) * size_t(bytes);
            const uint32_t keep = 255 - a;
            // Premultiplied: source channel plus what shows through of the bitmap.
            for (int c = 0; c < 3; ++c) {
                const uint32_t s = (p >> (8 * c)) & 0xFF;
                const uint32_t v = s + (d[c] * keep + 127) / 255;
                d[c] = uint8_t(std::min<uint32_t>(v, 255));
            }
        }
    }
    bitmap.PixelsChanged();
}

}  // namespace desktop
