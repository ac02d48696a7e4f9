// The processor's one-click corrections: levels stretch, automatic enhancement, white balance.
// They write inside the selection, measure the selected pixels and leave alpha alone.
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"

#include <algorithm>
#include <cmath>

namespace {

// Linear stretch of low..high onto 0..255 (identity when the range is empty).
void StretchTable(int low, int high, uint8_t lut[256]) {
    for (int v = 0; v < 256; ++v) lut[v] = high > low ? IEClampByte((v - low) * 255 / (high - low)) : uint8_t(v);
}

}  // namespace

void TImageEnProc::AdjustGainOffset() {
    TIEBitmap* bmp = IEBitmap();
    const IEProcArea area(*bmp, Selection());
    if (area.Empty()) return;
    StoreUndo(IEProcCaption::Gain);
    uint8_t tables[3][256];
    for (int ch = 0; ch < 3; ++ch) {
        uint64_t hist[256];
        IEHistogram(*bmp, area, ch, hist);
        int low, high;
        IEHistogramTails(hist, 0.005, low, high);
        StretchTable(low, high, tables[ch]);
    }
    const uint8_t* luts[3] = {tables[0], tables[1], tables[2]};
    IEMapChannels3(*bmp, area, luts);
    Changed();
}

void TImageEnProc::AutoImageEnhance1(int contrast, int saturation, int brightness, int clipTails) {
    TIEBitmap* bmp = IEBitmap();
    const IEProcArea area(*bmp, Selection());
    if (area.Empty()) return;
    StoreUndo(IEProcCaption::Enhance);
    uint64_t hist[256];
    IEHistogram(*bmp, area, -1, hist);
    int low, high;
    IEHistogramTails(hist, std::clamp(clipTails, 0, 49) / 100.0, low, high);
    // The contrast part of the curve, then the gamma that brings its mean to mid grey.
    const double a = std::clamp(contrast, 0, 100) / 100.0;
    double curve[256], sum = 0, count = 0;
    for (int v = 0; v < 256; ++v) {
        const double stretched = high > low ? std::clamp((v - low) * 255.0 / (high - low), 0.0, 255.0) : v;
        curve[v] = v + (stretched - v) * a;
        sum += curve[v] * double(hist[v]), count += double(hist[v]);
    }
    const double mean = count > 0 ? sum / count / 255 : 0.5;
    double gamma = mean > 0.01 && mean < 0.99 ? std::clamp(std::log(0.5) / std::log(mean), 0.5, 2.0) : 1.0;
    gamma = 1 + (gamma - 1) * std::clamp(brightness, 0, 100) / 100.0;
    uint8_t lut[256];
    for (int v = 0; v < 256; ++v) lut[v] = IEClampByte(int(std::lround(255 * std::pow(curve[v] / 255, gamma))));
    IEMapChannels(*bmp, area, lut);
    if (saturation != 0) {
        const double k = 1 + std::max(saturation, -100) / 100.0;
        IEMapPixels(*bmp, area, [k](TRGB& c) {
            const int y = IEGrey(c.r, c.g, c.b);
            auto sat = [&](uint8_t v) { return IEClampByte(int(std::lround(y + (v - y) * k))); };
            c = TRGB{sat(c.b), sat(c.g), sat(c.r)};
        });
    }
    Changed();
}

void TImageEnProc::AutoImageEnhance2(int tiles, int clipLimit, double maxGain, int whiteLevel, bool keepColours) {
    TIEBitmap* bmp = IEBitmap();
    const IEProcArea area(*bmp, Selection());
    if (area.Empty() || !std::isfinite(maxGain)) return;
    StoreUndo(IEProcCaption::Enhance);
    const TRect& b = area.box;
    const int bw = b.Width(), bh = b.Height();
    const bool grey = bmp->PixelFormat() == ie8g;
    auto lum = [&](int x, int y) {
        const uint8_t* p = bmp->Scanline(y);
        return grey ? p[x] : IEGrey(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
    };
    // Square tiles, `tiles` of them across the shorter side.
    const int side = std::max(1, (std::min(bw, bh) + std::max(tiles, 1) - 1) / std::max(tiles, 1));
    const int nx = (bw + side - 1) / side, ny = (bh + side - 1) / side;
    std::vector<uint8_t> maps(size_t(nx) * size_t(ny) * 256);
    for (int ty = 0; ty < ny; ++ty)
        for (int tx = 0; tx < nx; ++tx) {
            const int x0 = b.Left + tx * side, y0 = b.Top + ty * side;
            const int x1 = std::min(x0 + side, b.Right), y1 = std::min(y0 + side, b.Bottom);
            double hist[256] = {};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) hist[lum(x, y)] += 1;
            // Clip the histogram and spread what was cut evenly: the slope of the mapping
            // stays below clipLimit times that of a plain stretch.
            const double n = double(x1 - x0) * (y1 - y0), limit = std::max(clipLimit, 1) * n / 256;
            double excess = 0;
            for (double& h : hist)
                if (h > limit) excess += h - limit, h = limit;
            double cdf = 0;
            uint8_t* map = &maps[(size_t(ty) * size_t(nx) + size_t(tx)) * 256];
            for (int v = 0; v < 256; ++v) {
                cdf += hist[v] + excess / 256;
                map[v] = IEClampByte(int(std::lround(cdf * 255 / n)));
            }
        }
    const double gain = std::max(maxGain, 1.0);
    for (int y = b.Top; y < b.Bottom; ++y) {
        uint8_t* row = bmp->Scanline(y);
        const uint8_t* m = area.MaskRow(y);
        // Neighbouring tile centres and the weights between them.
        const double fy = std::clamp((y - b.Top + 0.5) / side - 0.5, 0.0, double(ny - 1));
        const int ty0 = int(fy), ty1 = std::min(ty0 + 1, ny - 1);
        const double wy = fy - ty0;
        for (int x = b.Left; x < b.Right; ++x) {
            if (m && !m[x]) continue;
            const double fx = std::clamp((x - b.Left + 0.5) / side - 0.5, 0.0, double(nx - 1));
            const int tx0 = int(fx), tx1 = std::min(tx0 + 1, nx - 1);
            const double wx = fx - tx0;
            auto map = [&](int v) {
                auto at = [&](int tx, int ty) { return double(maps[(size_t(ty) * size_t(nx) + size_t(tx)) * 256 + size_t(v)]); };
                const double top = at(tx0, ty0) * (1 - wx) + at(tx1, ty0) * wx;
                const double bottom = at(tx0, ty1) * (1 - wx) + at(tx1, ty1) * wx;
                double out = top * (1 - wy) + bottom * wy;
                out = std::clamp(out, v / gain, v * gain);
                // Paper stays paper, fading in over the 32 levels below the white level.
                const double keep = std::clamp((whiteLevel - v) / 32.0, 0.0, 1.0);
                return v + (out - v) * keep;
            };
            if (grey) {
                row[x] = IEClampByte(int(std::lround(map(row[x]))));
                continue;
            }
            uint8_t* p = row + 3 * x;
            if (keepColours) {
                const int level = IEGrey(p[2], p[1], p[0]);
                if (level == 0) continue;  // black stays black: the gain limit keeps it there
                const double k = map(level) / level;
                for (int c = 0; c < 3; ++c) p[c] = IEClampByte(int(std::lround(p[c] * k)));
            } else {
                for (int c = 0; c < 3; ++c) p[c] = IEClampByte(int(std::lround(map(p[c]))));
            }
        }
    }
    Changed();
}

void TImageEnProc::WhiteBalance_AutoWhite() {
    TIEBitmap* bmp = IEBitmap();
    const IEProcArea area(*bmp, Selection());
    if (area.Empty()) return;
    StoreUndo(IEProcCaption::WhiteBalance);
    uint64_t hist[256];
    IEHistogram(*bmp, area, -1, hist);
    uint64_t total = 0;
    for (uint64_t h : hist) total += h;
    // The lightest 1 % (at least one pixel): every pixel from this grey level up.
    uint64_t acc = 0;
    int from = 255;
    while (from > 0 && (acc += hist[from]) * 100 < total) --from;
    double sum[3] = {0, 0, 0}, n = 0;
    for (int y = area.box.Top; y < area.box.Bottom; ++y)
        for (int x = area.box.Left; x < area.box.Right; ++x) {
            if (!area.In(x, y)) continue;
            const TRGB c = bmp->GetPixels(x, y);
            if (IEGrey(c.r, c.g, c.b) < from) continue;
            sum[0] += c.b, sum[1] += c.g, sum[2] += c.r, n += 1;
        }
    if (n > 0) {
        const double top = std::max({sum[0], sum[1], sum[2]}) / n;
        uint8_t tables[3][256];
        for (int ch = 0; ch < 3; ++ch) {
            const double mean = sum[ch] / n;
            const double k = mean >= 1 ? top / mean : 1.0;
            for (int v = 0; v < 256; ++v) tables[ch][v] = IEClampByte(int(std::lround(v * k)));
        }
        const uint8_t* luts[3] = {tables[0], tables[1], tables[2]};
        IEMapChannels3(*bmp, area, luts);
    }
    Changed();
}
