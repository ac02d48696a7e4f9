// The soft shadow shades only where the alpha lets it show: every pixel comes out as the
// straightforward shadow over the whole area gives it (a Gaussian of the casting alpha over
// every pixel, then the mix), for pictures of odd sizes with opaque, clear and half-clear
// parts, grey and colour, offsets both ways, radii around the tile size, and a part of the
// picture as the caster.
#include "platform/imaging/IESoftShadow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The shadow as one blur over the whole area.
void ReferenceShadow(TIEBitmap* bitmap, double radius, int offsetX, int offsetY, int intensity, TRGB color,
                     const TRect& rect) {
    const int r = std::max(0, int(std::ceil(radius)));
    const int margin = r + std::max(std::abs(offsetX), std::abs(offsetY));
    const int W = bitmap->Width(), H = bitmap->Height();
    TRect src = NormalizeRect(rect);
    if (!IntersectRect(src, src, Rect(0, 0, W, H))) return;
    TRect area = src;
    InflateRect(area, margin, margin);
    IntersectRect(area, area, Rect(0, 0, W, H));
    const int aw = area.Width(), ah = area.Height();
    TIEBitmap* alpha = bitmap->AlphaChannel();
    std::vector<double> a(size_t(aw) * size_t(ah)), tmp(a.size());
    for (int y = src.Top; y < src.Bottom; ++y)
        for (int x = src.Left; x < src.Right; ++x) {
            const int tx = x + offsetX - area.Left, ty = y + offsetY - area.Top;
            if (tx >= 0 && ty >= 0 && tx < aw && ty < ah) a[size_t(ty) * aw + tx] = alpha->Scanline(y)[x];
        }
    std::vector<double> k(size_t(2 * r + 1));
    const double sigma = std::max(r / 2.0, 0.5);
    double sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[size_t(i + r)] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double& v : k) v /= sum;
    for (int y = 0; y < ah; ++y)
        for (int x = 0; x < aw; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                if (x + i >= 0 && x + i < aw) s += k[size_t(i + r)] * a[size_t(y) * aw + x + i];
            tmp[size_t(y) * aw + x] = s;
        }
    for (int y = 0; y < ah; ++y)
        for (int x = 0; x < aw; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                if (y + i >= 0 && y + i < ah) s += k[size_t(i + r)] * tmp[size_t(y + i) * aw + x];
            a[size_t(y) * aw + x] = s * std::clamp(intensity, 0, 100) / 100.0;
        }
    const bool grey = bitmap->PixelFormat() == ie8g;
    const int shadowGrey = (color.r * 299 + color.g * 587 + color.b * 114) / 1000;
    for (int y = 0; y < ah; ++y) {
        uint8_t* row = bitmap->Scanline(area.Top + y);
        uint8_t* arow = alpha->Scanline(area.Top + y);
        for (int x = 0; x < aw; ++x) {
            const int px = area.Left + x;
            const double fa = arow[px] / 255.0, sh = a[size_t(y) * aw + x] / 255.0;
            const double na = fa + sh * (1 - fa);
            if (na <= 0) continue;
            auto mix = [&](uint8_t& c, int sc) {
                c = uint8_t(std::clamp(std::lround((c * fa + sc * sh * (1 - fa)) / na), 0L, 255L));
            };
            if (grey) {
                mix(row[px], shadowGrey);
            } else {
                mix(row[px * 3], color.b);
                mix(row[px * 3 + 1], color.g);
                mix(row[px * 3 + 2], color.r);
            }
            arow[px] = uint8_t(std::clamp(std::lround(na * 255), 0L, 255L));
        }
    }
}

// Noise in the colours; the alpha opaque in a block, clear around it, noisy in a stripe.
void Fill(TIEBitmap& b, int width, int height, TIEPixelFormat format, unsigned seed) {
    b.Allocate(width, height, format);
    std::mt19937 random(seed);
    const int bpp = format == ie8g ? 1 : 3;
    TIEBitmap* alpha = b.AlphaChannel();
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b.Scanline(y);
        uint8_t* arow = alpha->Scanline(y);
        for (int x = 0; x < width * bpp; ++x) row[x] = uint8_t(random());
        for (int x = 0; x < width; ++x) {
            const bool block = x >= width / 5 && x < 4 * width / 5 && y >= height / 6 && y < 5 * height / 6;
            arow[x] = y % 37 == 3 ? uint8_t(random()) : block ? 255 : 0;
        }
    }
}

TEST(SoftShadow, EveryPixelIsTheWholeAreasShadow) {
    const struct {
        int width, height;
        TIEPixelFormat format;
        double radius;
        int offsetX, offsetY, intensity;
        TRect rect;  // empty: the whole picture
    } cases[] = {
        {1, 1, ie24RGB, 3, 2, 2, 100, {}},
        {7, 9, ie24RGB, 0, 0, 0, 100, {}},
        {33, 7, ie8g, 5, -4, 3, 60, {}},
        {300, 170, ie24RGB, 5, 4, 4, 100, {}},
        {261, 259, ie24RGB, 9.5, -12, 7, 100, Rect(40, 30, 200, 180)},
        {257, 140, ie8g, 130, 3, -2, 80, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " r" + std::to_string(c.radius));
        TIEBitmap shaded, expected;
        Fill(shaded, c.width, c.height, c.format, unsigned(c.width * 31 + c.height));
        Fill(expected, c.width, c.height, c.format, unsigned(c.width * 31 + c.height));
        const TRect rect = c.rect.Width() > 0 ? c.rect : Rect(0, 0, c.width, c.height);
        IEAddSoftShadowRect(&shaded, c.radius, c.offsetX, c.offsetY, c.intensity, TRGB{10, 200, 30}, rect);
        ReferenceShadow(&expected, c.radius, c.offsetX, c.offsetY, c.intensity, TRGB{10, 200, 30}, rect);
        const int bpp = c.format == ie8g ? 1 : 3;
        for (int y = 0; y < c.height; ++y) {
            ASSERT_TRUE(std::equal(shaded.Scanline(y), shaded.Scanline(y) + c.width * bpp, expected.Scanline(y)))
                << "row " << y;
            ASSERT_TRUE(std::equal(shaded.AlphaChannel()->Scanline(y), shaded.AlphaChannel()->Scanline(y) + c.width,
                                   expected.AlphaChannel()->Scanline(y)))
                << "alpha row " << y << " " << [&] {
                       std::string d;
                       for (int x = 0; x < c.width; ++x)
                           if (shaded.AlphaChannel()->Scanline(y)[x] != expected.AlphaChannel()->Scanline(y)[x])
                               d += std::to_string(x) + ":" + std::to_string(shaded.AlphaChannel()->Scanline(y)[x]) + "/" +
                                    std::to_string(expected.AlphaChannel()->Scanline(y)[x]) + " ";
                       return d;
                   }();
        }
    }
}

}  // namespace
