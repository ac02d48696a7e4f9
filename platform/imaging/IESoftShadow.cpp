#include "platform/imaging/IESoftShadow.h"

#include "platform/graphics/PictureMemory.h"

#include <algorithm>
#include <cmath>
#include <vector>

void TIEVSoftShadow::Assign(const TIEVSoftShadow* source) {
    if (!source) return;
    Enabled = source->Enabled, Radius = source->Radius, OffsetX = source->OffsetX, OffsetY = source->OffsetY;
    Intensity = source->Intensity, ShadowColor = source->ShadowColor;
}

namespace {

// Normalised Gaussian weights for a half width of r pixels (sigma r / 2).
std::vector<double> Kernel(int r) {
    std::vector<double> k(size_t(2 * r + 1));
    const double sigma = std::max(r / 2.0, 0.5);
    double sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[size_t(i + r)] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double& v : k) v /= sum;
    return k;
}

}  // namespace

int IEAddSoftShadowRect(TIEBitmap* bitmap, double radius, int offsetX, int offsetY, int intensity, TRGB color,
                        const TRect& rect) {
    if (!bitmap || bitmap->IsEmpty()) return 0;
    const int r = std::max(0, int(std::ceil(radius)));
    const int margin = r + std::max(std::abs(offsetX), std::abs(offsetY));
    const int W = bitmap->Width(), H = bitmap->Height();
    TRect src = NormalizeRect(rect);
    if (!IntersectRect(src, src, Rect(0, 0, W, H))) return margin;
    // The area the shadow may reach.
    TRect area = src;
    InflateRect(area, margin, margin);
    IntersectRect(area, area, Rect(0, 0, W, H));
    const int aw = area.Width(), ah = area.Height();

    TIEBitmap* alpha = bitmap->AlphaChannel();
    // Source alpha inside rect only, laid out over the area and moved by the offset.
    // The largest buffers of a shadow: had before a pixel is written.
    std::vector<double> a = PictureVector<double>(size_t(aw) * size_t(ah), W, H),
                        tmp = PictureVector<double>(a.size(), W, H);
    for (int y = src.Top; y < src.Bottom; ++y)
        for (int x = src.Left; x < src.Right; ++x) {
            const int tx = x + offsetX - area.Left, ty = y + offsetY - area.Top;
            if (tx >= 0 && ty >= 0 && tx < aw && ty < ah) a[size_t(ty) * aw + tx] = alpha->Scanline(y)[x];
        }
    const std::vector<double> k = Kernel(r);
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
            auto mix = [&](uint8_t& c, int sc) { c = uint8_t(std::clamp(std::lround((c * fa + sc * sh * (1 - fa)) / na), 0L, 255L)); };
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
    alpha->Full = false;
    return margin;
}

int IEAddSoftShadow(TIEBitmap* bitmap, double radius, int offsetX, int offsetY, int intensity, TRGB color) {
    if (!bitmap) return 0;
    return IEAddSoftShadowRect(bitmap, radius, offsetX, offsetY, intensity, color,
                               Rect(0, 0, bitmap->Width(), bitmap->Height()));
}
