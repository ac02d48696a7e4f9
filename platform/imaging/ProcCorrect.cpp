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
    PixelOp(IEProcCaption::Gain, [&](TIEBitmap* bmp, const IEProcArea& area) {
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
    });
}

void TImageEnProc::AutoImageEnhance1(int contrast, int saturation, int brightness, int clipTails) {
    PixelOp(IEProcCaption::Enhance, [&](TIEBitmap* bmp, const IEProcArea& area) {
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
        double gamma = mean > 0.01 && mean < 0.99 ? std::clamp(std::log(0.5) / std::log(mean), 2 / 3.0, 1.5) : 1.0;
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
    });
}

void TImageEnProc::AutoImageEnhance2(double contrast, int clipTails, double maxGain, int whiteLevel, bool keepColours) {
    if (!std::isfinite(contrast) || !std::isfinite(maxGain)) return;
    PixelOp(IEProcCaption::Enhance, [&](TIEBitmap* bmp, const IEProcArea& area) {
        uint64_t hist[256];
        IEHistogram(*bmp, area, -1, hist);
        int black, white;
        IEHistogramTails(hist, std::clamp(clipTails, 0, 49) / 100.0, black, white);
        white = std::min(white, std::clamp(whiteLevel, 1, 255));
        if (white <= black) black = 0, white = 255;
        // Sigmoid of the given steepness through mid grey, scaled to run from 0 to 1.
        const double k = std::max(contrast, 0.001);
        auto sigmoid = [k](double u) { return 1 / (1 + std::exp(-k * (u - 0.5))); };
        const double s0 = sigmoid(0), s1 = sigmoid(1);
        const double gain = std::max(maxGain, 1.0);
        double curve[256];
        for (int v = 0; v < 256; ++v) {
            const double u = std::clamp(double(v - black) / (white - black), 0.0, 1.0);
            curve[v] = std::clamp(255 * (sigmoid(u) - s0) / (s1 - s0), v / gain, v * gain);
        }
        if (keepColours) {
            IEMapPixels(*bmp, area, [&](TRGB& c) {
                const int y = IEGrey(c.r, c.g, c.b);
                if (y == 0) return;  // black stays black: the gain limit keeps it there
                const double f = curve[y] / y;
                auto scale = [f](uint8_t v) { return IEClampByte(int(std::lround(v * f))); };
                c = TRGB{scale(c.b), scale(c.g), scale(c.r)};
            });
        } else {
            uint8_t lut[256];
            for (int v = 0; v < 256; ++v) lut[v] = IEClampByte(int(std::lround(curve[v])));
            IEMapChannels(*bmp, area, lut);
        }
    });
}

void TImageEnProc::WhiteBalance_AutoWhite() {
    PixelOp(IEProcCaption::WhiteBalance, [&](TIEBitmap* bmp, const IEProcArea& area) {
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
    });
}
