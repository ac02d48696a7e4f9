// The processor's effects that only the previews dialog offers: channel offsets, value
// equalisation, gamma and frequency filtering. They write inside the selection and leave
// alpha alone.
#include "platform/imaging/IEFFT.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"

#include <algorithm>
#include <cmath>

void TImageEnProc::IntensityRGBall(int r, int g, int b) {
    if (r == 0 && g == 0 && b == 0) return;
    PixelOp(IEProcCaption::RGB, [&](TIEBitmap* bmp, const IEProcArea& area) {
        uint8_t luts[3][256];
        const int offsets[3] = {std::clamp(b, -255, 255), std::clamp(g, -255, 255), std::clamp(r, -255, 255)};
        for (int c = 0; c < 3; ++c)
            for (int x = 0; x < 256; ++x) luts[c][x] = IEClampByte(x + offsets[c]);
        const uint8_t* const tables[3] = {luts[0], luts[1], luts[2]};
        IEMapChannels3(*bmp, area, tables);
    });
}

void TImageEnProc::HistAutoEqualize() {
    PixelOp(IEProcCaption::Equalize, [&](TIEBitmap* bmp, const IEProcArea& area) {
        uint64_t hist[256] = {};
        uint64_t n = 0;
        IEMapPixels(*bmp, area, [&](TRGB& c) { ++hist[std::max({c.r, c.g, c.b})], ++n; });
        // The classic mapping: the darkest value present stays 0, the cumulative share of
        // the others spreads them over 0..255.
        uint64_t cdf = 0, first = 0;
        for (uint64_t h : hist)
            if (h) {
                first = h;
                break;
            }
        uint8_t map[256];
        for (int v = 0; v < 256; ++v) {
            cdf += hist[v];
            map[v] = n > first ? uint8_t(std::lround(double(cdf > first ? cdf - first : 0) / double(n - first) * 255))
                               : uint8_t(v);
        }
        IEMapPixels(*bmp, area, [&](TRGB& c) {
            const int v = std::max({c.r, c.g, c.b});
            if (v == 0) return;
            const double f = double(map[v]) / v;
            c = TRGB{IEClampByte(int(std::lround(c.b * f))), IEClampByte(int(std::lround(c.g * f))),
                     IEClampByte(int(std::lround(c.r * f)))};
        });
    });
}

void TImageEnProc::GammaCorrect(double gamma) {
    if (!std::isfinite(gamma) || gamma == 1) return;
    gamma = std::clamp(gamma, 0.01, 100.0);
    PixelOp(IEProcCaption::Gamma, [&](TIEBitmap* bmp, const IEProcArea& area) {
        uint8_t lut[256];
        for (int x = 0; x < 256; ++x) lut[x] = IEClampByte(int(std::lround(255 * std::pow(x / 255.0, 1 / gamma))));
        IEMapChannels(*bmp, area, lut);
    });
}

void TImageEnProc::FFTFilter(const TIEFFTMask& mask) {
    PixelOp(IEProcCaption::FFT, [&](TIEBitmap* bmp, const IEProcArea& area) {
        const int w = bmp->Width(), h = bmp->Height(), n = bmp->PixelFormat() == ie8g ? 1 : 3;
        std::vector<float> plane(size_t(w) * size_t(h));
        for (int c = 0; c < n; ++c) {
            for (int y = 0; y < h; ++y) {
                const uint8_t* row = bmp->Scanline(y);
                for (int x = 0; x < w; ++x) plane[size_t(y) * size_t(w) + size_t(x)] = row[x * n + c];
            }
            if (!IEFFTFilterPlane(plane, w, h, mask)) return;
            IEForEachPixel(*bmp, area, [&](uint8_t* p, int x, int y) {
                p[c] = IEClampByte(int(std::lround(plane[size_t(y) * size_t(w) + size_t(x)])));
            });
        }
    });
}
