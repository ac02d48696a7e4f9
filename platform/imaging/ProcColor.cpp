// Colour operations of the processor: grey, contrast, HSV and HSL offsets, negative. They
// write inside the selection and leave alpha alone.
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"

#include <algorithm>
#include <cmath>

namespace {

// Hue in degrees 0..360, the other components 0..100.
struct HSX {
    double h, s, x;
};

HSX ToHSV(const TRGB& c) {
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0;
    if (d > 0) {
        if (mx == r) h = 60 * std::fmod((g - b) / d + 6, 6.0);
        else if (mx == g) h = 60 * ((b - r) / d + 2);
        else h = 60 * ((r - g) / d + 4);
    }
    return {h, mx > 0 ? d / mx * 100 : 0, mx * 100};
}

HSX ToHSL(const TRGB& c) {
    const HSX v = ToHSV(c);
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    const double l = (mx + mn) / 2;
    const double s = d > 0 ? d / (1 - std::fabs(2 * l - 1)) : 0;
    return {v.h, s * 100, l * 100};
}

// Chroma c at hue h plus m in every channel, as levels rounded to the nearest.
TRGB FromChroma(double h, double c, double m) {
    const double hp = h / 60, x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (std::clamp(int(hp), 0, 5)) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    auto level = [m](double v) { return IEClampByte(int(std::lround((v + m) * 255))); };
    return TRGB{level(b), level(g), level(r)};
}

TRGB FromHSV(const HSX& v) {
    const double val = v.x / 100, c = val * v.s / 100;
    return FromChroma(v.h, c, val - c);
}

TRGB FromHSL(const HSX& v) {
    const double l = v.x / 100, c = (1 - std::fabs(2 * l - 1)) * v.s / 100;
    return FromChroma(v.h, c, l - c / 2);
}

HSX ShiftHsx(HSX v, int h, int s, int x) {
    v.h = std::fmod(v.h + h, 360.0);
    if (v.h < 0) v.h += 360;
    v.s = std::clamp(v.s + s, 0.0, 100.0);
    v.x = std::clamp(v.x + x, 0.0, 100.0);
    return v;
}

}  // namespace

void TImageEnProc::ConvertToGray() {
    PixelOp(IEProcCaption::ConvertToGray, [&](TIEBitmap* bmp, const IEProcArea& area) {
        IEMapPixels(*bmp, area, [](TRGB& c) { c.r = c.g = c.b = IEGrey(c.r, c.g, c.b); });
    });
}

void TImageEnProc::Contrast(double c) {
    if (!std::isfinite(c)) return;
    PixelOp(IEProcCaption::Contrast, [&](TIEBitmap* bmp, const IEProcArea& area) {
        c = std::clamp(c, -100.0, 100.0);
        uint8_t lut[256];
        for (int x = 0; x < 256; ++x) lut[x] = IEClampByte(128 + int(std::trunc((x - 128) * (100 + c) / 100)));
        IEMapChannels(*bmp, area, lut);
    });
}

void TImageEnProc::HSVvar(int h, int s, int v) {
    PixelOp(IEProcCaption::HSV, [&](TIEBitmap* bmp, const IEProcArea& area) {
        IEMapPixels(*bmp, area, [&](TRGB& c) { c = FromHSV(ShiftHsx(ToHSV(c), h, s, v)); });
    });
}

void TImageEnProc::HSLvar(int h, int s, int l) {
    PixelOp(IEProcCaption::HSL, [&](TIEBitmap* bmp, const IEProcArea& area) {
        IEMapPixels(*bmp, area, [&](TRGB& c) { c = FromHSL(ShiftHsx(ToHSL(c), h, s, l)); });
    });
}

void TImageEnProc::Negative() {
    PixelOp(IEProcCaption::Negative, [&](TIEBitmap* bmp, const IEProcArea& area) {
        uint8_t lut[256];
        for (int x = 0; x < 256; ++x) lut[x] = uint8_t(255 - x);
        IEMapChannels(*bmp, area, lut);
    });
}
