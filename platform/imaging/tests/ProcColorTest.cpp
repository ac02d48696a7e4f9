// The processor's colour operations, corrections, colour depth and skew detection on a bitmap
// of its own, against plain formulas and invariants.
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/tests/ImageTestUtil.h"
#include "platform/imaging/tests/ProcTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

namespace {

using namespace proctest;

TEST(ProcColour, ContrastGreyAndOffsetsAgainstTheFormulas) {
    struct ContrastCase {
        double c;
        int x, expected;
    };
    // 128 + (x - 128) (100 + c) / 100, truncated toward zero, clamped.
    for (const ContrastCase& k : {ContrastCase{50, 28, 0}, ContrastCase{50, 200, 236}, ContrastCase{50, 129, 129},
                                  ContrastCase{50, 127, 127}, ContrastCase{-50, 0, 64}, ContrastCase{-50, 255, 191},
                                  ContrastCase{-100, 17, 128}, ContrastCase{100, 64, 0}, ContrastCase{0, 77, 77},
                                  ContrastCase{-75, 10, 99}, ContrastCase{250, 140, 152}}) {
        Proc t(Rgb(k.x, k.x, 255 - k.x));
        t.p.Contrast(k.c);
        const int other =
            std::clamp(128 + int(std::trunc((127 - k.x) * (100 + std::clamp(k.c, -100.0, 100.0)) / 100)), 0, 255);
        EXPECT_EQ(t.bmp.GetPixels(0, 0), Rgb(k.expected, k.expected, other)) << k.c << " " << k.x;
    }
    struct ColourCase {
        TRGB in;
        int h, s, x;
        TRGB hsv, hsl;  // expected after HSVvar(h, s, x) and after HSLvar(h, s, x)
    };
    const ColourCase cases[] = {
        {Rgb(255, 0, 0), 120, 0, 0, Rgb(0, 255, 0), Rgb(0, 255, 0)},
        {Rgb(255, 0, 0), 0, 0, -50, Rgb(128, 0, 0), Rgb(0, 0, 0)},
        {Rgb(120, 120, 120), 0, 50, 0, Rgb(120, 60, 60), Rgb(180, 60, 60)},
        {Rgb(0, 255, 0), 300, 0, 0, Rgb(255, 255, 0), Rgb(255, 255, 0)},  // the hue wraps at 360
        {Rgb(200, 100, 50), -30, -20, 7, Rgb(218, 98, 118), Rgb(188, 98, 113)},
        {Rgb(100, 50, 50), 0, 0, 12, Rgb(131, 65, 65), Rgb(141, 70, 70)},
        {Rgb(30, 60, 90), 0, 0, 100, Rgb(85, 170, 255), Rgb(255, 255, 255)},  // lightness 100: white
        {Rgb(30, 60, 90), 0, 0, -100, Rgb(0, 0, 0), Rgb(0, 0, 0)},           // and -100: black
        {Rgb(200, 100, 50), 90, 10, -5, Rgb(55, 187, 28), Rgb(60, 191, 34)},
        {Rgb(10, 20, 30), 0, 0, 0, Rgb(10, 20, 30), Rgb(10, 20, 30)},
    };
    for (const ColourCase& k : cases) {
        Proc v(k.in), l(k.in);
        v.p.HSVvar(k.h, k.s, k.x);
        l.p.HSLvar(k.h, k.s, k.x);
        EXPECT_EQ(v.bmp.GetPixels(0, 0), k.hsv) << "HSV " << int(k.in.r) << "," << int(k.in.g) << "," << int(k.in.b)
                                                << " " << k.h << " " << k.s << " " << k.x;
        EXPECT_EQ(l.bmp.GetPixels(0, 0), k.hsl) << "HSL " << int(k.in.r) << "," << int(k.in.g) << "," << int(k.in.b)
                                                << " " << k.h << " " << k.s << " " << k.x;
    }
    for (TRGB c : {Rgb(255, 0, 0), Rgb(10, 20, 30), Rgb(0, 0, 255), Rgb(255, 255, 255), Rgb(1, 254, 3)}) {
        Proc t(c);
        t.p.ConvertToGray();
        const int y = Luma(c);
        EXPECT_EQ(t.bmp.GetPixels(0, 0), Rgb(y, y, y));
    }
}

TEST(ProcColour, NegativeTwiceIsTheIdentityAndAlphaIsLeftAlone) {
    for (TIEPixelFormat pf : {ie24RGB, ie8g})
        for (int size : {1, 7, 9, 33}) {
            Proc t;
            imgtest::MakePattern(t.bmp, size, 5, true, pf);
            TIEBitmap original;
            original.Assign(&t.bmp);
            t.p.Negative();
            EXPECT_EQ(t.bmp.GetPixels(size - 1, 4).g, 255 - original.GetPixels(size - 1, 4).g);
            t.p.Negative();
            EXPECT_TRUE(BitmapCompareXEx(&t.bmp, &original)) << size;
        }
}

TEST(ProcCorrections, SizesAndAlphaStay) {
    const std::pair<const char*, std::function<void(TImageEnProc&)>> ops[] = {
        {"AdjustGainOffset", [](TImageEnProc& p) { p.AdjustGainOffset(); }},
        {"AutoImageEnhance1", [](TImageEnProc& p) { p.AutoImageEnhance1(60, 20, 25, 2); }},
        {"AutoImageEnhance2", [](TImageEnProc& p) { p.AutoImageEnhance2(3, 2, 1.8, 200, true); }},
        {"AutoImageEnhance2 per channel", [](TImageEnProc& p) { p.AutoImageEnhance2(2, 3, 2, 255, false); }},
        {"WhiteBalance_AutoWhite", [](TImageEnProc& p) { p.WhiteBalance_AutoWhite(); }},
        {"ConvertTo", [](TImageEnProc& p) { p.ConvertTo(8); }},
        {"ConvertToBW_FloydSteinberg", [](TImageEnProc& p) { p.ConvertToBW_FloydSteinberg(); }},
    };
    for (const auto& [name, run] : ops)
        for (int size : {1, 7, 33}) {
            Proc t;
            imgtest::MakePattern(t.bmp, size, 9, true);
            TIEBitmap original;
            original.Assign(&t.bmp);
            run(t.p);
            ASSERT_EQ(t.bmp.Width(), size) << name;
            ASSERT_EQ(t.bmp.Height(), 9) << name;
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < size; ++x) ASSERT_EQ(t.bmp.GetAlpha(x, y), original.GetAlpha(x, y)) << name;
        }
}

TEST(ProcCorrections, GainStretchesARampAndWhiteBalanceNeutralisesACast) {
    Proc ramp;
    ramp.bmp.Allocate(33, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 33; ++x) {
            const int v = 100 + x * 50 / 32;
            ramp.bmp.SetPixels(x, y, Rgb(v, v - 20, v + 30));
        }
    ramp.p.AdjustGainOffset();
    for (int y = 0; y < 7; ++y) {
        EXPECT_EQ(ramp.bmp.GetPixels(0, y), Rgb(0, 0, 0));
        EXPECT_EQ(ramp.bmp.GetPixels(32, y), Rgb(255, 255, 255));
        for (int x = 1; x < 33; ++x) ASSERT_GE(ramp.bmp.GetPixels(x, y).r, ramp.bmp.GetPixels(x - 1, y).r);
    }

    // Paper under a yellowish light with a grey card on it: the card comes out neutral.
    Proc cast;
    cast.bmp.Allocate(33, 33);
    cast.bmp.Fill(int32_t(RGB(255, 240, 220)));
    cast.bmp.FillRect(10, 10, 20, 20, int32_t(RGB(128, 120, 110)));
    cast.bmp.FillRect(0, 25, 32, 32, int32_t(RGB(40, 37, 34)));
    cast.p.WhiteBalance_AutoWhite();
    const TRGB card = cast.bmp.GetPixels(15, 15), paper = cast.bmp.GetPixels(2, 2);
    EXPECT_LE(std::max({card.r, card.g, card.b}) - std::min({card.r, card.g, card.b}), 1)
        << int(card.r) << " " << int(card.g) << " " << int(card.b);
    EXPECT_EQ(paper, Rgb(255, 255, 255));
}

// A faded scan: light paper, grey text lines, a dull photo gradient.
void FadedScan(TIEBitmap& b) {
    b.Allocate(99, 77);
    b.Fill(int32_t(RGB(214, 212, 208)));
    for (int line = 0; line < 4; ++line) b.FillRect(6, 6 + line * 9, 90, 9 + line * 9, int32_t(RGB(140, 138, 135)));
    for (int y = 45; y < 72; ++y)
        for (int x = 6; x < 93; ++x) b.SetPixels(x, y, Rgb(110 + x * 60 / 93, 120 + y % 9, 100 + (x + y) % 40));
}

double LumaSpread(const TIEBitmap& b) {
    double sum = 0, sq = 0;
    const double n = double(b.Width()) * b.Height();
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const double v = Luma(b.GetPixels(x, y));
            sum += v, sq += v * v;
        }
    return std::sqrt(sq / n - (sum / n) * (sum / n));
}

TEST(ProcCorrections, TheProgramsEnhanceCallsImproveAFadedScan) {
    Proc one, two;
    FadedScan(one.bmp);
    FadedScan(two.bmp);
    const double before = LumaSpread(one.bmp);
    const int textBefore = Luma(one.bmp.GetPixels(40, 7)), paperBefore = Luma(one.bmp.GetPixels(2, 2));

    one.p.AutoImageEnhance1(60, 20, 25, 2);
    EXPECT_GT(LumaSpread(one.bmp), before * 1.3);
    EXPECT_GT(Luma(one.bmp.GetPixels(2, 2)) - Luma(one.bmp.GetPixels(40, 7)), (paperBefore - textBefore) * 3 / 2);
    // More saturated: the photo's channels lie further apart.
    auto chroma = [](const TRGB& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    EXPECT_GT(chroma(one.bmp.GetPixels(80, 60)), chroma(two.bmp.GetPixels(80, 60)));

    two.p.AutoImageEnhance2(3, 2, 1.8, 200, true);
    EXPECT_GE(Luma(two.bmp.GetPixels(2, 2)), 250) << "a dull paper turns white";
    EXPECT_LT(Luma(two.bmp.GetPixels(40, 7)), textBefore - 20) << "the text gets darker";
    EXPECT_GE(Luma(two.bmp.GetPixels(40, 7)), int(textBefore / 1.8) - 1) << "by at most the gain";
    EXPECT_GT(LumaSpread(two.bmp), before * 1.2);
}

// Four colours in quadrants of a 9 x 7 picture.
void FourColours(TIEBitmap& b) {
    b.Allocate(9, 7);
    b.FillRect(0, 0, 4, 3, int32_t(RGB(220, 30, 30)));
    b.FillRect(5, 0, 8, 3, int32_t(RGB(20, 20, 120)));
    b.FillRect(0, 4, 4, 6, int32_t(RGB(200, 200, 200)));
    b.FillRect(5, 4, 8, 6, int32_t(RGB(60, 160, 60)));
}

std::set<uint32_t> Colours(const TIEBitmap& b) {
    std::set<uint32_t> s;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const TRGB c = b.GetPixels(x, y);
            s.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    return s;
}

TEST(ProcColourDepth, CountsPalettesAndBlackAndWhite) {
    Proc four;
    FourColours(four.bmp);
    EXPECT_EQ(four.p.CalcImageNumColors(), 4);
    Proc pattern;
    imgtest::MakePattern(pattern.bmp, 33, 33);
    EXPECT_EQ(pattern.p.CalcImageNumColors(), int(Colours(pattern.bmp).size()));
    EXPECT_GT(pattern.p.CalcImageNumColors(), 16);

    const std::pair<const char*, std::function<void(TImageEnProc&)>> bw[] = {
        {"FloydSteinberg", [](TImageEnProc& p) { p.ConvertToBW_FloydSteinberg(); }},
        {"Ordered", [](TImageEnProc& p) { p.ConvertToBWOrdered(); }},
        {"Otsu", [](TImageEnProc& p) { p.ConvertToBWThreshold(-1); }},
        {"Threshold 100", [](TImageEnProc& p) { p.ConvertToBWThreshold(100); }},
    };
    for (const auto& [name, run] : bw) {
        Proc t;
        FourColours(t.bmp);
        run(t.p);
        const std::set<uint32_t> got = Colours(t.bmp);
        EXPECT_EQ(got, (std::set<uint32_t>{0, 0xFFFFFF})) << name;
        EXPECT_EQ(t.p.CalcImageNumColors(), 2) << name;
    }
    // Otsu puts the light grey quadrant on the white side and the dark blue on the black.
    Proc otsu;
    FourColours(otsu.bmp);
    otsu.p.ConvertToBWThreshold(-1);
    EXPECT_EQ(otsu.bmp.GetPixels(1, 5), Rgb(255, 255, 255));
    EXPECT_EQ(otsu.bmp.GetPixels(7, 1), Rgb(0, 0, 0));

    // Palettes: a picture within the count keeps its colours; others get at most the count.
    Proc kept;
    FourColours(kept.bmp);
    TIEBitmap original;
    original.Assign(&kept.bmp);
    kept.p.ConvertTo(16);
    EXPECT_TRUE(BitmapCompareXEx(&kept.bmp, &original));
    for (TIEDitherMethod d : {ieOrdered, ieThreshold})
        for (int n : {16, 2, 1, -5}) {
            Proc t;
            imgtest::MakePattern(t.bmp, 33, 33);
            t.p.ConvertTo(n, d);
            EXPECT_LE(t.p.CalcImageNumColors(), std::max(n, 2)) << n << " " << d;
            EXPECT_GE(t.p.CalcImageNumColors(), 2) << n << " " << d;
        }

    Proc grey;
    imgtest::MakePattern(grey.bmp, 33, 7);
    grey.p.ConvertToGray();
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 33; ++x) {
            const TRGB c = grey.bmp.GetPixels(x, y);
            ASSERT_TRUE(c.r == c.g && c.g == c.b);
        }
}

// A page of text-like lines: words of dark strokes on white, every 24 rows.
void TextPage(TIEBitmap& b, int w, int h) {
    b.Allocate(w, h);
    b.Fill(clWhite);
    std::mt19937 rng(11);
    for (int y = 40; y + 10 < h - 40; y += 24)
        for (int x = 50; x < w - 120;) {
            const int len = 20 + int(rng() % 70);
            for (int cx = x; cx < x + len; cx += 6)
                b.FillRect(cx, y, cx + 3 + int(rng() % 2), y + 9 - int(rng() % 3), clBlack);
            x += len + 10 + int(rng() % 12);
        }
}

TEST(ProcSkew, DetectsTheAngleOfTextLines) {
    for (double angle : {3.0, -1.5, 2.37}) {
        Proc t;
        TextPage(t.bmp, 700, 560);
        t.p.Rotate(angle, true, ierBicubic, clWhite);
        const double standard = t.p.SkewDetection(600, 90, 0.1, true);
        EXPECT_NEAR(standard, -angle, 0.2) << angle;
        EXPECT_NEAR(t.p.SkewDetection(0, 90, 0.1, false), -angle, 0.2) << angle << " dark pixels";
        EXPECT_NEAR(t.p.SkewDetectionFine(0, 0.1, 15, true), -angle, 0.1) << angle;
        // Rotating by the answer straightens the page.
        t.p.Rotate(standard, true, ierBicubic, clWhite);
        EXPECT_NEAR(t.p.SkewDetection(0, 10, 0.1, true), 0, 0.2) << angle;
    }
    Proc blank;
    blank.bmp.Allocate(33, 9);
    blank.bmp.Fill(clWhite);
    EXPECT_EQ(blank.p.SkewDetection(600, 90, 0.1, true), 0);
    EXPECT_EQ(blank.p.SkewDetectionFine(2.5, 0.1, 30, true), 2.5);
}

}  // namespace
