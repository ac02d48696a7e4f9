#include "platform/imaging/IESoftShadow.h"

#include "platform/graphics/PictureMemory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
    // The alpha as it was, over the area: it casts the shadow (inside rect, moved by the offset)
    // and lies over it, while the pixels change tile by tile. Had before a pixel is written.
    std::vector<uint8_t> before = PictureVector<uint8_t>(size_t(aw) * size_t(ah), W, H);
    for (int y = 0; y < ah; ++y)
        std::memcpy(&before[size_t(y) * size_t(aw)], alpha->Scanline(area.Top + y) + area.Left, size_t(aw));
    const std::vector<double> k = Kernel(r);
    const bool grey = bitmap->PixelFormat() == ie8g;
    const int shadowGrey = (color.r * 299 + color.g * 587 + color.b * 114) / 1000;

    // A pixel under full alpha shows none of the shadow, so only tiles with another alpha are
    // shaded: around a whole opaque picture, its edge alone. Within a tile the separable blur
    // is the whole area's, term by term (zeros past the area and outside rect add nothing).
    constexpr int kTile = 128;
    std::vector<double> cast, across;
    for (int ty0 = 0; ty0 < ah; ty0 += kTile)
        for (int tx0 = 0; tx0 < aw; tx0 += kTile) {
            const int tx1 = std::min(tx0 + kTile, aw), ty1 = std::min(ty0 + kTile, ah), tw = tx1 - tx0;
            bool shows = false;
            for (int y = ty0; y < ty1 && !shows; ++y) {
                const uint8_t* row = &before[size_t(y) * size_t(aw)];
                shows = std::any_of(row + tx0, row + tx1, [](uint8_t a) { return a != 255; });
            }
            if (!shows) continue;
            const int ry0 = std::max(ty0 - r, 0), ry1 = std::min(ty1 + r, ah), cw = tw + 2 * r;
            across.assign(size_t(ry1 - ry0) * size_t(tw), 0.0);
            cast.assign(size_t(cw), 0.0);
            for (int y = ry0; y < ry1; ++y) {
                // The casting alpha of this row from r left of the tile to r right of it.
                const int sy = y + area.Top - offsetY;
                for (int i = 0; i < cw; ++i) {
                    const int tx = tx0 - r + i, sx = tx + area.Left - offsetX;
                    cast[size_t(i)] = tx >= 0 && tx < aw && sy >= src.Top && sy < src.Bottom && sx >= src.Left &&
                                              sx < src.Right
                                          ? before[size_t(sy - area.Top) * size_t(aw) + size_t(sx - area.Left)]
                                          : 0.0;
                }
                double* out = &across[size_t(y - ry0) * size_t(tw)];
                for (int x = 0; x < tw; ++x) {
                    double s = 0;
                    for (int i = 0; i <= 2 * r; ++i) s += k[size_t(i)] * cast[size_t(x + i)];
                    out[x] = s;
                }
            }
            for (int y = ty0; y < ty1; ++y) {
                uint8_t* row = bitmap->Scanline(area.Top + y);
                uint8_t* arow = alpha->Scanline(area.Top + y);
                for (int x = tx0; x < tx1; ++x) {
                    const uint8_t under = before[size_t(y) * size_t(aw) + size_t(x)];
                    if (under == 255) continue;
                    double s = 0;
                    for (int i = -r; i <= r; ++i)
                        if (y + i >= 0 && y + i < ah) s += k[size_t(i + r)] * across[size_t(y + i - ry0) * size_t(tw) + size_t(x - tx0)];
                    const double shade = s * std::clamp(intensity, 0, 100) / 100.0;
                    const int px = area.Left + x;
                    const double fa = under / 255.0, sh = shade / 255.0;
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
        }
    alpha->Full = false;
    return margin;
}

int IEAddSoftShadow(TIEBitmap* bitmap, double radius, int offsetX, int offsetY, int intensity, TRGB color) {
    if (!bitmap) return 0;
    return IEAddSoftShadowRect(bitmap, radius, offsetX, offsetY, intensity, color,
                               Rect(0, 0, bitmap->Width(), bitmap->Height()));
}
