// Colour depth of the processor's image: counting colours, palette reduction and black and
// white. The pixel format stays; only the values change (inside the selection).
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"
#include "platform/imaging/codecs/Quantize.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// The 8 x 8 Bayer matrix, values 0..63.
constexpr uint8_t kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

// Distinct colours of the bitmap, stopping early once more than limit were seen.
int CountColours(const TIEBitmap& bmp, int limit = 1 << 25) {
    std::vector<uint64_t> seen(size_t(1) << 18);
    int count = 0;
    const bool grey = bmp.PixelFormat() == ie8g;
    for (int y = 0; y < bmp.Height(); ++y) {
        const uint8_t* p = bmp.Scanline(y);
        for (int x = 0; x < bmp.Width(); ++x) {
            const uint32_t key = grey ? p[x] * 0x010101u
                                      : uint32_t(p[3 * x]) | uint32_t(p[3 * x + 1]) << 8 | uint32_t(p[3 * x + 2]) << 16;
            uint64_t& word = seen[key >> 6];
            const uint64_t bit = uint64_t(1) << (key & 63);
            if (word & bit) continue;
            word |= bit;
            if (++count > limit) return count;
        }
    }
    return count;
}

// Otsu's threshold: the level that best splits the histogram into two classes (grey above
// it is the light class).
int OtsuThreshold(const uint64_t hist[256]) {
    double total = 0, sumAll = 0;
    for (int i = 0; i < 256; ++i) total += double(hist[i]), sumAll += double(i) * double(hist[i]);
    double w0 = 0, sum0 = 0, best = -1;
    int level = 127;
    for (int t = 0; t < 255; ++t) {
        w0 += double(hist[t]), sum0 += double(t) * double(hist[t]);
        const double w1 = total - w0;
        if (w0 == 0 || w1 == 0) continue;
        const double m0 = sum0 / w0, m1 = (sumAll - sum0) / w1;
        const double between = w0 * w1 * (m0 - m1) * (m0 - m1);
        if (between > best) best = between, level = t;
    }
    return level;
}

inline void SetBW(uint8_t* p, int bpp, bool white) {
    const uint8_t v = white ? 255 : 0;
    for (int k = 0; k < bpp; ++k) p[k] = v;
}

}  // namespace

int TImageEnProc::CalcImageNumColors() {
    const TIEBitmap* bmp = IEBitmap();
    return bmp->IsEmpty() ? 0 : CountColours(*bmp);
}

void TImageEnProc::ConvertTo(int numColors, TIEDitherMethod dither) {
    PixelOp(IEProcCaption::ColorDepth, [&](TIEBitmap* bmp, const IEProcArea& area) {
        const int n = std::clamp(numColors, 2, 256);
        // An image with no more colours keeps them all.
        if (CountColours(*bmp, n) <= n) {
            return;
        }
        const IEPalettized q = IEQuantize(*bmp, n);
        const int entries = int(q.palette.size() / 3);
        // Nearest palette entry per cell of 6 bits a channel, found when first needed.
        std::vector<int16_t> nearest(size_t(1) << 18, -1);
        auto lookup = [&](int r, int g, int b) {
            const size_t cell = size_t(r >> 2) << 12 | size_t(g >> 2) << 6 | size_t(b >> 2);
            int16_t& e = nearest[cell];
            if (e < 0) {
                const int cr = (r & ~3) + 2, cg = (g & ~3) + 2, cb = (b & ~3) + 2;
                int best = 0, bestD = 1 << 30;
                for (int i = 0; i < entries; ++i) {
                    const int dr = q.palette[size_t(i) * 3] - cr, dg = q.palette[size_t(i) * 3 + 1] - cg,
                              db = q.palette[size_t(i) * 3 + 2] - cb;
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < bestD) bestD = d, best = i;
                }
                e = int16_t(best);
            }
            return &q.palette[size_t(e) * 3];
        };
        // The pattern spans the mean distance between neighbouring palette colours.
        double spread = 0;
        if (dither == ieOrdered && entries > 1) {
            for (int i = 0; i < entries; ++i) {
                int bestD = 1 << 30;
                for (int j = 0; j < entries; ++j) {
                    if (i == j) continue;
                    int d = 0;
                    for (int k = 0; k < 3; ++k)
                        d += (q.palette[size_t(i) * 3 + k] - q.palette[size_t(j) * 3 + k]) *
                             (q.palette[size_t(i) * 3 + k] - q.palette[size_t(j) * 3 + k]);
                    bestD = std::min(bestD, d);
                }
                spread += std::sqrt(double(bestD));
            }
            spread /= entries;
        }
        int offset[8][8];
        for (int i = 0; i < 64; ++i)
            offset[i / 8][i % 8] = int(std::lround(((kBayer8[i / 8][i % 8] + 0.5) / 64 - 0.5) * spread));
        const int bpp = bmp->PixelFormat() == ie8g ? 1 : 3;
        IEForEachPixel(*bmp, area, [&](uint8_t* px, int x, int y) {
            const int d = offset[y & 7][x & 7];
            const int b = px[0] + d, g = px[bpp == 1 ? 0 : 1] + d, r = px[bpp == 1 ? 0 : 2] + d;
            const uint8_t* e = lookup(IEClampByte(r), IEClampByte(g), IEClampByte(b));
            if (bpp == 1) px[0] = IEGrey(e[0], e[1], e[2]);
            else px[0] = e[2], px[1] = e[1], px[2] = e[0];
        });
    });
}

void TImageEnProc::ConvertToBWThreshold(int threshold) {
    PixelOp(IEProcCaption::ColorDepth, [&](TIEBitmap* bmp, const IEProcArea& area) {
        if (threshold < 0) {
            uint64_t hist[256];
            IEHistogram(*bmp, area, -1, hist);
            threshold = OtsuThreshold(hist);
        }
        IEMapPixels(*bmp, area, [threshold](TRGB& c) {
            c.r = c.g = c.b = IEGrey(c.r, c.g, c.b) > threshold ? 255 : 0;
        });
    });
}

void TImageEnProc::ConvertToBWOrdered() {
    PixelOp(IEProcCaption::ColorDepth, [&](TIEBitmap* bmp, const IEProcArea& area) {
        const int bpp = bmp->PixelFormat() == ie8g ? 1 : 3;
        IEForEachPixel(*bmp, area, [&](uint8_t* p, int x, int y) {
            const int g = bpp == 1 ? p[0] : IEGrey(p[2], p[1], p[0]);
            SetBW(p, bpp, g * 128 > (2 * kBayer8[y & 7][x & 7] + 1) * 255);
        });
    });
}

void TImageEnProc::ConvertToBW_FloydSteinberg() {
    PixelOp(IEProcCaption::ColorDepth, [&](TIEBitmap* bmp, const IEProcArea& area) {
        const int bpp = bmp->PixelFormat() == ie8g ? 1 : 3;
        const int bw = area.box.Width();
        // Errors of this row and the next, in sixteenths, with a guard pixel on each side.
        std::vector<int> cur(size_t(bw) + 2, 0), next(size_t(bw) + 2, 0);
        for (int y = area.box.Top; y < area.box.Bottom; ++y) {
            uint8_t* row = bmp->Scanline(y);
            const uint8_t* m = area.MaskRow(y);
            std::fill(next.begin(), next.end(), 0);
            for (int i = 0; i < bw; ++i) {
                const int x = area.box.Left + i;
                if (m && !m[x]) continue;  // unselected pixels neither change nor pass errors on
                uint8_t* p = row + x * bpp;
                const int g = (bpp == 1 ? p[0] : IEGrey(p[2], p[1], p[0])) + cur[size_t(i) + 1] / 16;
                const bool white = g >= 128;
                SetBW(p, bpp, white);
                const int e = g - (white ? 255 : 0);
                cur[size_t(i) + 2] += e * 7;
                next[size_t(i)] += e * 3;
                next[size_t(i) + 1] += e * 5;
                next[size_t(i) + 2] += e;
            }
            std::swap(cur, next);
        }
    });
}
