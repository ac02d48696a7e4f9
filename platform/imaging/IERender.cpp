#include "platform/imaging/IERender.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

inline int Clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

int Channel(TIERenderOperation op, int s, int d)
{
    switch (op) {
    case ielAdd: return Clamp(s + d);
    case ielSub: return Clamp(d - s);
    case ielDiv: return Clamp(d * 256 / (s + 1));
    case ielMul: return s * d / 255;
    case ielOR: return s | d;
    case ielAND: return s & d;
    case ielXOR: return s ^ d;
    case ielMAX: return std::max(s, d);
    case ielMIN: return std::min(s, d);
    case ielAverage: return (s + d) / 2;
    case ielScreen: return 255 - (255 - s) * (255 - d) / 255;
    case ielNegation: return 255 - std::abs(255 - s - d);
    case ielExclusion: return Clamp(s + d - 2 * s * d / 255);
    case ielOverlay: return d < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255;
    case ielHardLight: return s < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255;
    case ielSoftLight: {
        int mul = s * d / 255, scr = 255 - (255 - s) * (255 - d) / 255;
        return ((255 - d) * mul + d * scr) / 255;
    }
    case ielXFader: return (s * s + d * (255 - s)) / 255;  // the source's own level fades it in
    case ielColorEdge: return s == 255 ? 255 : Clamp(d * 255 / (255 - s));  // colour dodge
    case ielColorBurn: return s == 0 ? 0 : Clamp(255 - (255 - d) * 255 / s);
    case ielInverseDodge: return d == 255 ? 255 : Clamp(s * 255 / (255 - d));
    case ielInverseBurn: return d == 0 ? 0 : Clamp(255 - (255 - s) * 255 / d);
    case ielSoftDodge:
        if (s + d < 256) return s == 255 ? 255 : Clamp(d * 128 / (255 - s));
        return Clamp(255 - (255 - s) * 128 / std::max(d, 1));
    case ielSoftBurn:
        if (s + d < 256) return d == 255 ? 255 : Clamp(s * 128 / (255 - d));
        return Clamp(255 - (255 - d) * 128 / std::max(s, 1));
    case ielReflect: return s == 255 ? 255 : Clamp(d * d / (255 - s));
    case ielGlow: return d == 255 ? 255 : Clamp(s * s / (255 - d));
    case ielFreeze: return s == 0 ? 0 : Clamp(255 - (255 - d) * (255 - d) / s);
    case ielEat: return d == 0 ? 0 : Clamp(255 - (255 - s) * (255 - s) / d);
    case ielSubtractive: return Clamp(s + d - 255);
    case ielInterpolation: {
        auto c = [](int v) { return 64.0 - 64.0 * std::cos(M_PI * v / 255.0); };
        return Clamp(int(std::lround(c(s) + c(d))));
    }
    case ielStamp: return Clamp(d + 2 * s - 256);
    default: return s;
    }
}

// Non-separable modes in the usual HSL-like form on 0..1 values.
struct RGBf { double r, g, b; };
double Lum(RGBf c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }
RGBf ClipColor(RGBf c)
{
    double l = Lum(c), n = std::min({c.r, c.g, c.b}), x = std::max({c.r, c.g, c.b});
    if (n < 0) c = {l + (c.r - l) * l / (l - n), l + (c.g - l) * l / (l - n), l + (c.b - l) * l / (l - n)};
    if (x > 1) c = {l + (c.r - l) * (1 - l) / (x - l), l + (c.g - l) * (1 - l) / (x - l), l + (c.b - l) * (1 - l) / (x - l)};
    return c;
}
RGBf SetLum(RGBf c, double l)
{
    double dl = l - Lum(c);
    return ClipColor({c.r + dl, c.g + dl, c.b + dl});
}
double Sat(RGBf c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
RGBf SetSat(RGBf c, double s)
{
    double* v[3] = {&c.r, &c.g, &c.b};
    std::sort(v, v + 3, [](double* a, double* b) { return *a < *b; });
    if (*v[2] > *v[0]) {
        *v[1] = (*v[1] - *v[0]) * s / (*v[2] - *v[0]);
        *v[2] = s;
    } else {
        *v[1] = *v[2] = 0;
    }
    *v[0] = 0;
    return c;
}

}  // namespace

void IEBlendPixel(TIERenderOperation op, const uint8_t* s, const uint8_t* d, uint8_t* out)
{
    switch (op) {
    case ielRed: out[0] = d[0]; out[1] = d[1]; out[2] = s[2]; return;
    case ielGreen: out[0] = d[0]; out[1] = s[1]; out[2] = d[2]; return;
    case ielBlue: out[0] = s[0]; out[1] = d[1]; out[2] = d[2]; return;
    case ielHue: case ielSaturation: case ielColor: case ielLuminosity: {
        RGBf cs{s[2] / 255.0, s[1] / 255.0, s[0] / 255.0}, cd{d[2] / 255.0, d[1] / 255.0, d[0] / 255.0}, r;
        if (op == ielHue) r = SetLum(SetSat(cs, Sat(cd)), Lum(cd));
        else if (op == ielSaturation) r = SetLum(SetSat(cd, Sat(cs)), Lum(cd));
        else if (op == ielColor) r = SetLum(cs, Lum(cd));
        else r = SetLum(cd, Lum(cs));
        out[0] = uint8_t(Clamp(int(std::lround(r.b * 255)))); out[1] = uint8_t(Clamp(int(std::lround(r.g * 255))));
        out[2] = uint8_t(Clamp(int(std::lround(r.r * 255))));
        return;
    }
    default:
        for (int i = 0; i < 3; ++i) out[i] = uint8_t(Channel(op, s[i], d[i]));
        return;
    }
}
