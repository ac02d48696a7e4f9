// Every render operation, composited through the bitmap's render call, against the plain
// per-pixel formula of that operation; the ordinals stored in files are pinned too.
#include "platform/imaging/IEBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

// Colours print as numbers in failure messages.
void PrintTo(const TRGB& c, std::ostream* os) { *os << int(c.r) << "," << int(c.g) << "," << int(c.b); }

namespace {

int C(int v) { return std::clamp(v, 0, 255); }

// Channel formulas (s: source, d: destination), integer arithmetic truncating.
using ChannelFormula = std::function<int(int s, int d)>;
struct Separable {
    TIERenderOperation op;
    const char* name;
    ChannelFormula f;
};

const Separable kSeparable[] = {
    {ielNormal, "Normal", [](int s, int) { return s; }},
    {ielAdd, "Add", [](int s, int d) { return C(s + d); }},
    {ielSub, "Sub", [](int s, int d) { return C(d - s); }},
    {ielDiv, "Div", [](int s, int d) { return C(d * 256 / (s + 1)); }},
    {ielMul, "Mul", [](int s, int d) { return s * d / 255; }},
    {ielOR, "OR", [](int s, int d) { return s | d; }},
    {ielAND, "AND", [](int s, int d) { return s & d; }},
    {ielXOR, "XOR", [](int s, int d) { return s ^ d; }},
    {ielMAX, "MAX", [](int s, int d) { return std::max(s, d); }},
    {ielMIN, "MIN", [](int s, int d) { return std::min(s, d); }},
    {ielAverage, "Average", [](int s, int d) { return (s + d) / 2; }},
    {ielScreen, "Screen", [](int s, int d) { return 255 - (255 - s) * (255 - d) / 255; }},
    {ielNegation, "Negation", [](int s, int d) { return 255 - std::abs(255 - s - d); }},
    {ielExclusion, "Exclusion", [](int s, int d) { return C(s + d - 2 * s * d / 255); }},
    {ielOverlay, "Overlay",
     [](int s, int d) { return d < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255; }},
    {ielHardLight, "HardLight",
     [](int s, int d) { return s < 128 ? 2 * s * d / 255 : 255 - 2 * (255 - s) * (255 - d) / 255; }},
    {ielSoftLight, "SoftLight",
     [](int s, int d) { return ((255 - d) * (s * d / 255) + d * (255 - (255 - s) * (255 - d) / 255)) / 255; }},
    {ielXFader, "XFader", [](int s, int d) { return (s * s + d * (255 - s)) / 255; }},
    {ielColorEdge, "ColorEdge", [](int s, int d) { return s == 255 ? 255 : C(d * 255 / (255 - s)); }},
    {ielColorBurn, "ColorBurn", [](int s, int d) { return s == 0 ? 0 : C(255 - (255 - d) * 255 / s); }},
    {ielInverseDodge, "InverseDodge", [](int s, int d) { return d == 255 ? 255 : C(s * 255 / (255 - d)); }},
    {ielInverseBurn, "InverseBurn", [](int s, int d) { return d == 0 ? 0 : C(255 - (255 - s) * 255 / d); }},
    {ielSoftDodge, "SoftDodge",
     [](int s, int d) {
         if (s + d < 256) return s == 255 ? 255 : C(d * 128 / (255 - s));
         return C(255 - (255 - s) * 128 / std::max(d, 1));
     }},
    {ielSoftBurn, "SoftBurn",
     [](int s, int d) {
         if (s + d < 256) return d == 255 ? 255 : C(s * 128 / (255 - d));
         return C(255 - (255 - d) * 128 / std::max(s, 1));
     }},
    {ielReflect, "Reflect", [](int s, int d) { return s == 255 ? 255 : C(d * d / (255 - s)); }},
    {ielGlow, "Glow", [](int s, int d) { return d == 255 ? 255 : C(s * s / (255 - d)); }},
    {ielFreeze, "Freeze", [](int s, int d) { return s == 0 ? 0 : C(255 - (255 - d) * (255 - d) / s); }},
    {ielEat, "Eat", [](int s, int d) { return d == 0 ? 0 : C(255 - (255 - s) * (255 - s) / d); }},
    {ielSubtractive, "Subtractive", [](int s, int d) { return C(s + d - 255); }},
    {ielInterpolation, "Interpolation",
     [](int s, int d) {
         const double cs = 64 - 64 * std::cos(M_PI * s / 255), cd = 64 - 64 * std::cos(M_PI * d / 255);
         return C(int(std::lround(cs + cd)));
     }},
    {ielStamp, "Stamp", [](int s, int d) { return C(d + 2 * s - 256); }},
};

// Non-separable operations: whole colours (r, g, b as 0..1).
struct RGBd {
    double r, g, b;
};
double Lum(RGBd c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }
RGBd Clip(RGBd c) {
    const double l = Lum(c), n = std::min({c.r, c.g, c.b}), x = std::max({c.r, c.g, c.b});
    auto f = [&](double v) {
        if (n < 0) v = l + (v - l) * l / (l - n);
        return v;
    };
    c = {f(c.r), f(c.g), f(c.b)};
    auto g = [&](double v) {
        if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
        return v;
    };
    return {g(c.r), g(c.g), g(c.b)};
}
RGBd WithLum(RGBd c, double l) {
    const double dl = l - Lum(c);
    return Clip({c.r + dl, c.g + dl, c.b + dl});
}
double Sat(RGBd c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
RGBd WithSat(RGBd c, double s) {
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    auto f = [&](double v) { return mx > mn ? (v - mn) * s / (mx - mn) : 0.0; };
    return {f(c.r), f(c.g), f(c.b)};
}

struct Whole {
    TIERenderOperation op;
    const char* name;
    std::function<RGBd(RGBd s, RGBd d)> f;
};

const Whole kWhole[] = {
    {ielRed, "Red", [](RGBd s, RGBd d) { return RGBd{s.r, d.g, d.b}; }},
    {ielGreen, "Green", [](RGBd s, RGBd d) { return RGBd{d.r, s.g, d.b}; }},
    {ielBlue, "Blue", [](RGBd s, RGBd d) { return RGBd{d.r, d.g, s.b}; }},
    {ielHue, "Hue", [](RGBd s, RGBd d) { return WithLum(WithSat(s, Sat(d)), Lum(d)); }},
    {ielSaturation, "Saturation", [](RGBd s, RGBd d) { return WithLum(WithSat(d, Sat(s)), Lum(d)); }},
    {ielColor, "Color", [](RGBd s, RGBd d) { return WithLum(s, Lum(d)); }},
    {ielLuminosity, "Luminosity", [](RGBd s, RGBd d) { return WithLum(d, Lum(s)); }},
};

// A pair of 11 x 9 pictures covering the extremes and the middle of every channel.
void MakePair(TIEBitmap& src, TIEBitmap& dst) {
    const int levels[] = {0, 1, 37, 64, 127, 128, 129, 200, 254, 255, 90};
    src.Allocate(11, 9);
    dst.Allocate(11, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x) {
            src.SetPixels(x, y, TRGB{uint8_t(levels[x]), uint8_t(levels[(x + y) % 11]), uint8_t(levels[(x * 3 + y) % 11])});
            dst.SetPixels(x, y, TRGB{uint8_t(levels[(y * 2 + 1) % 11]), uint8_t(levels[y]), uint8_t(levels[(x + 2 * y) % 11])});
        }
}

TEST(RenderOperations, NamedOrdinalsAreFixed) {
    const char* const names[] = {"Normal", "Add", "Sub", "Div", "Mul", "OR", "AND", "XOR", "MAX", "MIN", "Average",
                                 "Screen", "Negation", "Exclusion", "Overlay", "HardLight", "SoftLight", "XFader",
                                 "ColorEdge", "ColorBurn", "InverseDodge", "InverseBurn", "SoftDodge", "SoftBurn",
                                 "Reflect", "Glow", "Freeze", "Eat", "Subtractive", "Interpolation", "Stamp", "Red",
                                 "Green", "Blue", "Hue", "Saturation", "Color", "Luminosity"};
    for (const Separable& c : kSeparable) EXPECT_STREQ(names[c.op], c.name);
    for (const Whole& c : kWhole) EXPECT_STREQ(names[c.op], c.name);
    EXPECT_EQ(std::size(kSeparable) + std::size(kWhole), std::size(names)) << "every named operation has a formula";
    EXPECT_EQ(ieRenderOperationCount, 44);
}

class Render : public ::testing::TestWithParam<int> {};

TEST_P(Render, MatchesItsFormulaOnEveryPixel) {
    const auto op = TIERenderOperation(GetParam());
    TIEBitmap src, dst, original;
    MakePair(src, dst);
    original.Assign(&dst);
    src.RenderToTIEBitmap(&dst, 0, 0, 11, 9, 0, 0, 11, 9, true, false, 0, 255, rfNone, op);

    const Separable* sep = nullptr;
    for (const Separable& c : kSeparable)
        if (c.op == op) sep = &c;
    const Whole* whole = nullptr;
    for (const Whole& c : kWhole)
        if (c.op == op) whole = &c;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x) {
            const TRGB s = src.GetPixels(x, y), d = original.GetPixels(x, y), got = dst.GetPixels(x, y);
            TRGB want;
            if (sep) {
                want = TRGB{uint8_t(sep->f(s.b, d.b)), uint8_t(sep->f(s.g, d.g)), uint8_t(sep->f(s.r, d.r))};
            } else if (whole) {
                const RGBd r = whole->f({s.r / 255.0, s.g / 255.0, s.b / 255.0}, {d.r / 255.0, d.g / 255.0, d.b / 255.0});
                auto q = [](double v) { return uint8_t(C(int(std::lround(v * 255)))); };
                want = TRGB{q(r.b), q(r.g), q(r.r)};
            } else {
                want = s;  // the reserved ordinals blend as Normal
            }
            ASSERT_EQ(got, want) << "operation " << int(op) << " at (" << x << ", " << y << "): s=" << int(s.r) << ","
                                 << int(s.g) << "," << int(s.b) << " d=" << int(d.r) << "," << int(d.g) << "," << int(d.b);
        }
}

INSTANTIATE_TEST_SUITE_P(AllOrdinals, Render, ::testing::Range(0, ieRenderOperationCount),
                         [](const auto& info) { return "op" + std::to_string(info.param); });

// Opacity mixes the blended colour with what was there.
TEST(RenderOperations, OpacityMixesTheBlendedColour) {
    TIEBitmap src(1, 1), dst(1, 1);
    src.SetPixels(0, 0, TRGB{100, 100, 100});
    dst.SetPixels(0, 0, TRGB{200, 200, 200});
    src.RenderToTIEBitmap(&dst, 0, 0, 1, 1, 0, 0, 1, 1, true, false, 0, 128, rfNone, ielMul);
    const int blended = 100 * 200 / 255;
    EXPECT_NEAR(dst.GetPixels(0, 0).r, (blended * 128 + 200 * 127) / 255, 1);
}

}  // namespace
