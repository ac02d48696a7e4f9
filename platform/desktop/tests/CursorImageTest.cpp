#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

uint32_t Pixel(const TBitmap& b, int x, int y) {
    const uint8_t* p = b.ScanLine(y) + 4 * x;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

TEST(CursorImage, BlendsPremultipliedPixelsAtTheHotSpotAndClips) {
    TBitmap target(7, 5, pf32bit);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            uint8_t* p = target.ScanLine(y) + 4 * x;
            p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 0;  // 0x003264C8
        }
    CursorImage cursor;
    cursor.Width = 3;
    cursor.Height = 2;
    cursor.HotX = 1;
    cursor.HotY = 1;
    cursor.Pixels = {
        0xFF000000, 0x00000000, 0x80400000,  // opaque black, clear, half red (premultiplied)
        0xFFFFFFFF, 0x80808080, 0x00000000,  // opaque white, half grey, clear
    };
    // Hot spot at (0,4): the cursor's first column lies left of the bitmap, its second row
    // on the bitmap's last row.
    DrawCursorImage(cursor, target, 0, 4);
    struct Case {
        int x, y;
        uint32_t expected;
    } cases[] = {
        {0, 3, 0x003264C8},  // clear
        {1, 3, 0x00593264},  // 0x40 + 50*127/255, 100*127/255, 200*127/255
        {0, 4, 0x0099B2E4},  // 0x80 + the same
        {1, 4, 0x003264C8},  // clear
        {2, 3, 0x003264C8},  // outside the cursor
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel(target, c.x, c.y), c.expected) << c.x << "," << c.y;
}

}  // namespace
}  // namespace desktop
