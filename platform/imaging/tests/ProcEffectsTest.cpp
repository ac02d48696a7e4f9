// The effects of the previews dialog: channel offsets, value equalisation, gamma, and the
// frequency filter with its masks and spectrum.
#include "platform/imaging/IEFFT.h"
#include "platform/imaging/tests/ProcTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using proctest::Proc;
using proctest::Rgb;

namespace {

TEST(ProcEffects, RgbOffsetsAreClampedPerChannel) {
    Proc p(Rgb(250, 10, 128));
    p.p.IntensityRGBall(10, -20, 300);
    EXPECT_EQ(p.bmp.GetPixels(0, 0), Rgb(255, 0, 255));
    Proc grey;
    grey.bmp.Allocate(2, 1, ie8g);
    grey.bmp.Scanline(0)[0] = 100;
    grey.p.IntensityRGBall(5, 5, 5);
    EXPECT_EQ(grey.bmp.Scanline(0)[0], 105) << "equal offsets keep a grey bitmap's levels exact";
}

TEST(ProcEffects, EqualizationSpreadsTheValuesAndKeepsTheHue) {
    Proc p;
    p.bmp.Allocate(4, 1);
    // Values 100, 110, 120, 130 (the largest channel), each pixel with its own hue.
    const TRGB in[4] = {Rgb(100, 50, 0), Rgb(0, 110, 55), Rgb(60, 0, 120), Rgb(130, 130, 130)};
    for (int x = 0; x < 4; ++x) p.bmp.SetPixels(x, 0, in[x]);
    p.p.HistAutoEqualize();
    EXPECT_EQ(p.bmp.GetPixels(0, 0), Rgb(0, 0, 0)) << "the darkest value present goes to 0";
    EXPECT_EQ(p.bmp.GetPixels(1, 0), Rgb(0, 85, 43));
    EXPECT_EQ(p.bmp.GetPixels(2, 0), Rgb(85, 0, 170));
    EXPECT_EQ(p.bmp.GetPixels(3, 0), Rgb(255, 255, 255));
}

TEST(ProcEffects, GammaAboveOneLightens) {
    Proc p;
    p.bmp.Allocate(3, 1);
    p.bmp.SetPixels(0, 0, Rgb(0, 64, 255));
    p.p.GammaCorrect(2);
    EXPECT_EQ(p.bmp.GetPixels(0, 0), Rgb(0, 128, 255));
    p.p.GammaCorrect(0.5);
    EXPECT_EQ(p.bmp.GetPixels(0, 0), Rgb(0, 64, 255)) << "gamma 0.5 undoes gamma 2 here";
}

// Grey stripes across the picture: kx cycles from left to right around mid grey.
void Stripes(TIEBitmap& b, int w, int h, int kx, int amplitude) {
    b.Allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = uint8_t(std::lround(128 + amplitude * std::cos(2 * M_PI * kx * x / w)));
            b.SetPixels(x, y, TRGB{v, v, v});
        }
}

int Spread(const TIEBitmap& b) {
    int lo = 255, hi = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) lo = std::min<int>(lo, b.GetPixels(x, y).g), hi = std::max<int>(hi, b.GetPixels(x, y).g);
    return hi - lo;
}

TEST(ProcFFT, ForwardAndInverseWithoutAMaskGiveThePictureBackWithinOneLevel) {
    struct Case {
        int w, h;
        TIEPixelFormat pf;
    };
    for (const Case c : {Case{1, 1, ie24RGB}, Case{7, 9, ie24RGB}, Case{9, 7, ie8g}, Case{33, 33, ie24RGB},
                         Case{33, 1, ie8g}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Proc p;
        p.bmp.Allocate(c.w, c.h, c.pf);
        std::mt19937 rng(unsigned(c.w * c.h));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w * (c.pf == ie8g ? 1 : 3); ++x) p.bmp.Scanline(y)[x] = uint8_t(rng());
        TIEBitmap original;
        original.Assign(&p.bmp);
        p.p.FFTFilter(TIEFFTMask{});
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w * (c.pf == ie8g ? 1 : 3); ++x)
                ASSERT_LE(std::abs(p.bmp.Scanline(y)[x] - original.Scanline(y)[x]), 1) << x << "," << y;
    }
}

TEST(ProcFFT, RingsAndPaintingRemoveTheFrequenciesTheyCover) {
    // Stripes of 3 cycles on a picture of 64 x 8, masks made on a grid of 16 x 4 (a reduced
    // copy): the same 3 cycles per picture.
    struct Case {
        const char* name;
        TIEFFTMask mask;
        bool stripesStay;
    };
    TIEFFTMask low, high, wideLow, painted, paintedMirror;
    low.Mode = wideLow.Mode = ieffLowPass, high.Mode = ieffHighPass;
    for (TIEFFTMask* m : {&low, &high, &wideLow, &painted, &paintedMirror}) m->GridWidth = 16, m->GridHeight = 4;
    low.Radius = 0.25;     // 2 cycles across 16
    high.Radius = 0.5;     // 4 cycles
    wideLow.Radius = 0.5;  // keeps 3
    painted.Paint(8 + 3, 2, 0);
    paintedMirror.Paint(8 - 3, 2, 0);
    for (const Case& c : {Case{"low pass", low, false}, Case{"high pass", high, false}, Case{"wide low pass", wideLow, true},
                          Case{"painted", painted, false}, Case{"painted mirror", paintedMirror, false}}) {
        SCOPED_TRACE(c.name);
        Proc p;
        Stripes(p.bmp, 64, 8, 3, 60);
        p.p.FFTFilter(c.mask);
        if (c.stripesStay) {
            EXPECT_GE(Spread(p.bmp), 118);
        } else {
            EXPECT_LE(Spread(p.bmp), 1);
            EXPECT_NEAR(p.bmp.GetPixels(5, 5).g, 128, 1) << "the mean stays";
        }
    }
}

TEST(ProcFFT, TheSpectrumShowsFrequencyZeroInTheMiddle) {
    TIEBitmap b, s;
    Stripes(b, 32, 9, 5, 100);
    ASSERT_TRUE(IEFFTSpectrum(b, s));
    ASSERT_EQ(s.Width(), 32);
    ASSERT_EQ(s.Height(), 9);
    EXPECT_EQ(s.PixelFormat(), ie8g);
    EXPECT_EQ(s.Scanline(4)[16], 255) << "the mean is the strongest";
    // The stripes' two frequencies stand out; the rounding of their levels leaves faint
    // harmonics (the scale is logarithmic); rows of other vertical frequencies stay dark.
    for (int x = 0; x < 32; ++x) {
        if (x == 16) continue;
        if (x == 16 - 5 || x == 16 + 5) EXPECT_GT(s.Scanline(4)[x], 200) << x;
        else EXPECT_LT(s.Scanline(4)[x], 100) << x;
        EXPECT_EQ(s.Scanline(0)[x], 0) << x;
    }
}

TEST(ProcFFT, MasksKnowWhenTheyChangeNothing) {
    TIEFFTMask m;
    EXPECT_TRUE(m.IsIdentity());
    m.Mode = ieffLowPass;
    m.Radius = 0.9;
    EXPECT_FALSE(m.IsIdentity());
    m.Mode = ieffHighPass;
    m.Radius = 0;
    EXPECT_TRUE(m.IsIdentity());
    m.GridWidth = m.GridHeight = 5;
    m.Paint(2, 2, 1);
    EXPECT_FALSE(m.IsIdentity());
    m.Paint(2, 2, 1, false);
    EXPECT_TRUE(m.IsIdentity());
}

}  // namespace
