// RotationJob of the processor's image: right angles move pixels exactly; other angles sample the
// source at the inverse-rotated position of every target pixel centre.
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Weights in 1/2048 per tap, one row of taps per 1/256 of a pixel of fractional position.
constexpr int kRotWeightBits = 11;
constexpr int kRotPhases = 256;
// Fixed-point source positions.
constexpr int kRotPosBits = 20;

double CatmullRom(double x) {
    x = std::fabs(x);
    if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
    if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
    return 0;
}

template <int Taps>
std::vector<std::array<int, Taps>> RotWeightTable() {
    std::vector<std::array<int, Taps>> table(kRotPhases);
    for (int p = 0; p < kRotPhases; ++p) {
        const double f = p / double(kRotPhases);
        std::array<double, Taps> w{};
        if constexpr (Taps == 2) w = {1 - f, f};
        else
            for (int i = 0; i < Taps; ++i) w[size_t(i)] = CatmullRom(i - 1 - f);
        int sum = 0, big = 0;
        for (int i = 0; i < Taps; ++i) {
            table[size_t(p)][size_t(i)] = int(std::lround(w[size_t(i)] * (1 << kRotWeightBits)));
            sum += table[size_t(p)][size_t(i)];
            if (std::abs(table[size_t(p)][size_t(i)]) > std::abs(table[size_t(p)][size_t(big)])) big = i;
        }
        // Whole rows of weights: flat areas stay exactly flat.
        table[size_t(p)][size_t(big)] += (1 << kRotWeightBits) - sum;
    }
    return table;
}

struct RotationJob {
    int w, h, nw, nh, bpp;
    double c, s;
    bool outAlpha;             // the target gets an alpha channel
    int bg[4];                 // background lanes B, G, R, A, premultiplied
    const TIEBitmap* src;
    const TIEBitmap* alpha;    // the source's alpha channel, null without one
};

// Premultiplied lanes of source pixel (x, y); the background outside the source.
inline void Fetch(const RotationJob& r, int x, int y, int v[4]) {
    if (x < 0 || y < 0 || x >= r.w || y >= r.h) {
        for (int k = 0; k < 4; ++k) v[k] = r.bg[k];
        return;
    }
    const uint8_t* p = r.src->Scanline(y) + x * r.bpp;
    const int a = r.alpha ? r.alpha->Scanline(y)[x] : 255;
    for (int k = 0; k < 3; ++k) {
        const int c = p[r.bpp == 1 ? 0 : k];
        v[k] = a == 255 ? c : (c * a + 127) / 255;
    }
    v[3] = a;
}

// Writes the target pixel from accumulated premultiplied lanes (scaled by 2^(2 kRotWeightBits)).
inline void StoreRotated(const RotationJob& r, const int acc[4], uint8_t* px, uint8_t* alpha) {
    constexpr int shift = 2 * kRotWeightBits, half = 1 << (shift - 1);
    int v[4];
    for (int k = 0; k < 4; ++k) v[k] = std::clamp((acc[k] + half) >> shift, 0, 255);
    if (r.outAlpha) {
        const int a = v[3];
        if (a == 0) v[0] = v[1] = v[2] = 0;
        else if (a < 255)
            for (int k = 0; k < 3; ++k) v[k] = std::min(255, (v[k] * 255 + a / 2) / a);
        *alpha = uint8_t(a);
    }
    if (r.bpp == 1) px[0] = uint8_t(v[0]);
    else px[0] = uint8_t(v[0]), px[1] = uint8_t(v[1]), px[2] = uint8_t(v[2]);
}

template <int Taps, int Bpp>
void SampleRotation(const RotationJob& r, TIEBitmap& out, TIEBitmap* outAlpha) {
    const auto table = RotWeightTable<Taps == 1 ? 2 : Taps>();
    const double cx = r.w / 2.0, cy = r.h / 2.0, ncx = r.nw / 2.0, ncy = r.nh / 2.0;
    const double scale = double(int64_t(1) << kRotPosBits);
    const auto stepX = int64_t(std::llround(r.c * scale)), stepY = int64_t(std::llround(r.s * scale));
    // Nearest picks the pixel whose centre is closest; the others start one tap to the left.
    const int64_t bias = Taps == 1 ? int64_t(1) << (kRotPosBits - 1) : 0;
    const int lead = Taps == 4 ? 1 : 0;
    const uint8_t* bits = r.src->Scanline(0);
    const ptrdiff_t stride = r.src->RowLen();
    constexpr int shift = 2 * kRotWeightBits;
    for (int y = 0; y < r.nh; ++y) {
        uint8_t* row = out.Scanline(y);
        uint8_t* arow = outAlpha ? outAlpha->Scanline(y) : nullptr;
        // Inverse of the counter-clockwise turn (y grows downward), at pixel centres.
        const double dx = 0.5 - ncx, dy = y + 0.5 - ncy;
        int64_t sx = std::llround((cx + dx * r.c - dy * r.s - 0.5) * scale) + bias;
        int64_t sy = std::llround((cy + dx * r.s + dy * r.c - 0.5) * scale) + bias;
        for (int x = 0; x < r.nw; ++x, sx += stepX, sy += stepY) {
            const int x0 = int(sx >> kRotPosBits) - lead, y0 = int(sy >> kRotPosBits) - lead;
            uint8_t* px = row + x * Bpp;
            uint8_t* pa = arow ? arow + x : nullptr;
            int acc[4] = {0, 0, 0, 0};
            if (x0 + Taps <= 0 || y0 + Taps <= 0 || x0 >= r.w || y0 >= r.h) {
                for (int k = 0; k < 4; ++k) acc[k] = r.bg[k] << shift;
            } else if constexpr (Taps == 1) {
                int v[4];
                Fetch(r, x0, y0, v);
                for (int k = 0; k < 4; ++k) acc[k] = v[k] << shift;
            } else {
                const auto& wx = table[size_t((sx >> (kRotPosBits - 8)) & (kRotPhases - 1))];
                const auto& wy = table[size_t((sy >> (kRotPosBits - 8)) & (kRotPhases - 1))];
                if (!r.alpha && x0 >= 0 && y0 >= 0 && x0 + Taps <= r.w && y0 + Taps <= r.h) {
                    // Every tap inside an opaque source: straight from the rows.
                    const uint8_t* base = bits + y0 * stride + x0 * Bpp;
                    for (int j = 0; j < Taps; ++j) {
                        const uint8_t* p = base + j * stride;
                        int line[Bpp] = {};
                        for (int i = 0; i < Taps; ++i)
                            for (int k = 0; k < Bpp; ++k) line[k] += wx[size_t(i)] * p[i * Bpp + k];
                        for (int k = 0; k < Bpp; ++k) acc[k] += wy[size_t(j)] * line[k];
                    }
                    if constexpr (Bpp == 1) acc[1] = acc[2] = acc[0];
                    acc[3] = 255 << shift;
                } else {
                    for (int j = 0; j < Taps; ++j) {
                        int line[4] = {0, 0, 0, 0};
                        for (int i = 0; i < Taps; ++i) {
                            int v[4];
                            Fetch(r, x0 + i, y0 + j, v);
                            for (int k = 0; k < 4; ++k) line[k] += wx[size_t(i)] * v[k];
                        }
                        for (int k = 0; k < 4; ++k) acc[k] += wy[size_t(j)] * line[k];
                    }
                }
            }
            StoreRotated(r, acc, px, pa);
        }
    }
}

template <int Taps>
void SampleRotation(const RotationJob& r, TIEBitmap& out, TIEBitmap* outAlpha) {
    if (r.bpp == 1) SampleRotation<Taps, 1>(r, out, outAlpha);
    else SampleRotation<Taps, 3>(r, out, outAlpha);
}

}  // namespace

void TImageEnProc::RotateImage(TIEBitmap& image, double angle, bool antialias, TIERotateQuality quality,
                               int32_t background) {
    // Read only: a picture that shares its pixels with another copies nothing for it.
    const TIEBitmap* bmp = &image;
    const int w = bmp->Width(), h = bmp->Height();
    const int bpp = bmp->PixelFormat() == ie8g ? 1 : 3;
    const TIEBitmap* srcAlpha = bmp->AlphaChannelOrNull();
    TIEBitmap out;

    if (std::fmod(angle, 90.0) == 0) {
        const int quarter = int(angle / 90) % 4;
        const int nw = quarter % 2 ? h : w, nh = quarter % 2 ? w : h;
        if (!out.Allocate(nw, nh, bmp->PixelFormat())) return;
        TIEBitmap* outAlpha = srcAlpha ? out.AlphaChannel() : nullptr;
        for (int y = 0; y < h; ++y) {
            const uint8_t* s = bmp->Scanline(y);
            const uint8_t* as = srcAlpha ? srcAlpha->Scanline(y) : nullptr;
            for (int x = 0; x < w; ++x) {
                int dx = x, dy = y;
                if (quarter == 1) dx = y, dy = w - 1 - x;  // counter-clockwise
                else if (quarter == 2) dx = w - 1 - x, dy = h - 1 - y;
                else if (quarter == 3) dx = h - 1 - y, dy = x;
                std::memcpy(out.Scanline(dy) + dx * bpp, s + x * bpp, size_t(bpp));
                if (outAlpha) outAlpha->Scanline(dy)[dx] = as[x];
            }
        }
        if (outAlpha) outAlpha->SyncFull();
        image.TakeOver(out);
        return;
    }

    RotationJob r{};
    const double a = angle * M_PI / 180;
    r.c = std::cos(a), r.s = std::sin(a);
    r.w = w, r.h = h, r.bpp = bpp;
    r.nw = int(std::ceil(std::abs(w * r.c) + std::abs(h * r.s) - 1e-6));
    r.nh = int(std::ceil(std::abs(w * r.s) + std::abs(h * r.c) - 1e-6));
    r.src = bmp, r.alpha = srcAlpha;
    const bool transparent = background == -1;
    r.outAlpha = transparent || srcAlpha;
    if (!out.Allocate(r.nw, r.nh, bmp->PixelFormat())) return;
    TIEBitmap* outAlpha = r.outAlpha ? out.AlphaChannel() : nullptr;
    if (!transparent) {
        const TColorRef bg = ColorToRGB(TColor(background));
        r.bg[0] = GetBValue(bg), r.bg[1] = GetGValue(bg), r.bg[2] = GetRValue(bg), r.bg[3] = 255;
        if (bpp == 1) r.bg[0] = r.bg[1] = r.bg[2] = IEGrey(r.bg[2], r.bg[1], r.bg[0]);
    }

    if (!antialias || quality == ierFast) SampleRotation<1>(r, out, outAlpha);
    else if (quality == ierBicubic) SampleRotation<4>(r, out, outAlpha);
    else SampleRotation<2>(r, out, outAlpha);
    if (outAlpha) outAlpha->SyncFull();
    image.TakeOver(out);
}

void TImageEnProc::Rotate(double angle, bool antialias, TIERotateQuality quality, int32_t background) {
    if (IEBitmap()->IsEmpty() || !std::isfinite(angle)) return;
    angle = std::fmod(angle, 360.0);
    if (angle < 0) angle += 360;
    if (angle == 0) return;
    const UndoStep undo(*this, IEProcCaption::Rotate);
    const int oldWidth = IEBitmap()->Width(), oldHeight = IEBitmap()->Height();
    WithPictureMemory(oldWidth, oldHeight, [&] { RotateImage(*IEBitmap(), angle, antialias, quality, background); });
    Reshaped(oldWidth, oldHeight);
}

void TImageEnProc::RotateAndCrop(double angle, bool antialias, TIERotateQuality quality, int32_t background) {
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty() || !std::isfinite(angle)) return;
    angle = std::fmod(angle, 360.0);
    if (angle < 0) angle += 360;
    if (angle == 0) return;
    const UndoStep undo(*this, IEProcCaption::Rotate);
    const int w = bmp->Width(), h = bmp->Height();
    // Turned and cut in a bitmap of its own, which the image takes over once both are done:
    // memory that cannot be had for either leaves the picture as it was.
    TIEBitmap turned;
    turned.Share(bmp);
    WithPictureMemory(w, h, [&] {
        RotateImage(turned, angle, antialias, quality, background);
        // A turned narrow strip can be smaller than the original in one direction: pad there.
        const bool transparent = background == -1;
        IERecanvas(turned, w, h, (w - turned.Width()) / 2, (h - turned.Height()) / 2,
                   transparent ? 0 : ColorToRGB(TColor(background)), transparent ? 0 : 255);
    });
    bmp->TakeOver(turned);
    Reshaped();
}
