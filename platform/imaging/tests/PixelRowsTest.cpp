// Rows between the 24- and 32-bit layouts: every length from none to a few vector steps,
// at every byte offset, against the pixels one by one, and nothing written beside the row.
#include "platform/imaging/IEPixelRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kGuard = 64;
constexpr uint8_t kUntouched = 0xA5;

TEST(PixelRows, EveryLengthAndOffsetConvertsExactlyItsPixels) {
    for (int n = 0; n <= 70; ++n) {
        for (int offset = 0; offset < 4; ++offset) {
            // The source ends where the row ends: a read past it would reach the guard.
            std::vector<uint8_t> bgr(size_t(offset + n * 3));
            for (size_t i = 0; i < bgr.size(); ++i) bgr[i] = uint8_t(i * 37 + n);
            std::vector<uint32_t> xrgb(size_t(n + 2 * kGuard), 0xA5A5A5A5u);
            IEBgrToXrgb(bgr.data() + offset, xrgb.data() + kGuard, n);
            for (int i = 0; i < n; ++i) {
                const uint8_t* p = bgr.data() + offset + i * 3;
                ASSERT_EQ(xrgb[size_t(kGuard + i)], 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                    << "pixel " << i << " of " << n;
            }
            for (int i = 0; i < kGuard; ++i) {
                ASSERT_EQ(xrgb[size_t(i)], 0xA5A5A5A5u) << n;
                ASSERT_EQ(xrgb[size_t(kGuard + n + i)], 0xA5A5A5A5u) << n;
            }

            std::vector<uint32_t> from(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) from[size_t(i)] = 0x5A000000u | uint32_t(i * 2654435761u >> 8);
            std::vector<uint8_t> back(size_t(offset + n * 3 + kGuard), kUntouched);
            IEXrgbToBgr(from.data(), back.data() + offset, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(back[size_t(offset + i * 3 + c)], uint8_t(from[size_t(i)] >> (8 * c)))
                        << "pixel " << i << " of " << n;
            for (int i = 0; i < offset; ++i) ASSERT_EQ(back[size_t(i)], kUntouched) << n;
            for (size_t i = size_t(offset + n * 3); i < back.size(); ++i) ASSERT_EQ(back[i], kUntouched) << n;
        }
    }
}

}  // namespace
