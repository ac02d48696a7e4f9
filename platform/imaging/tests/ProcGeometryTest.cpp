// The processor's geometry and neighbourhood operations on a bitmap of its own: invariants
// over odd sizes, sizes after each change, refusals, resampling filters, canvas placement,
// the soft shadow, flood fills and the automatic crop.
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/tests/ImageTestUtil.h"
#include "platform/imaging/tests/ProcTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>

namespace {

using namespace proctest;

struct Op {
    const char* name;
    std::function<void(TImageEnProc&, int w, int h)> run;
};

TEST(ProcInvariants, AConstantImageStaysConstant) {
    std::vector<Op> ops = {
        {"Blur 3", [](TImageEnProc& p, int, int) { p.Blur(3); }},
        {"Blur 0.4", [](TImageEnProc& p, int, int) { p.Blur(0.4); }},
        {"AutoSharp", [](TImageEnProc& p, int, int) { p.AutoSharp(68, 0.035); }},
        {"AutoSharp strong", [](TImageEnProc& p, int, int) { p.AutoSharp(300, 0); }},
        {"High pass", [](TImageEnProc& p, int, int) { p.ApplyFilterPreset(5); }},
        {"Rotate 0", [](TImageEnProc& p, int, int) { p.Rotate(0, true, ierBicubic); }},
        {"Rotate 90", [](TImageEnProc& p, int, int) { p.Rotate(90, true, ierBicubic); }},
        {"Rotate -270", [](TImageEnProc& p, int, int) { p.Rotate(-270, true, ierBilinear); }},
    };
    for (int f = rfNone; f <= rfProjectWB; ++f) {
        ops.push_back({"Resample up",
                       [f](TImageEnProc& p, int w, int h) { p.Resample(w * 3 + 1, h * 2 + 1, TResampleFilter(f)); }});
        ops.push_back({"Resample down", [f](TImageEnProc& p, int w, int h) {
                           p.Resample(std::max(1, w / 3), std::max(1, h / 4), TResampleFilter(f));
                       }});
    }
    const TRGB colour{222, 141, 37};  // 0xDE8D25 is R 0x25, G 0x8D, B 0xDE
    for (int size : {1, 7, 9, 33})
        for (const Op& op : ops) {
            Proc t;
            t.bmp.Allocate(size, size + 2);
            t.bmp.Fill(0xDE8D25);
            t.bmp.AlphaChannel()->Fill(90);
            op.run(t.p, size, size + 2);
            for (int y = 0; y < t.bmp.Height(); ++y)
                for (int x = 0; x < t.bmp.Width(); ++x) {
                    ASSERT_EQ(t.bmp.GetPixels(x, y), colour) << op.name << " size " << size << " at " << x << "," << y;
                    ASSERT_EQ(t.bmp.GetAlpha(x, y), 90) << op.name << " size " << size;
                }
        }
}

TEST(ProcInvariants, FlipTwiceIsTheIdentity) {
    for (int size : {1, 7, 9, 33})
        for (bool horizontal : {true, false}) {
            Proc t;
            imgtest::MakePattern(t.bmp, size, size + 4, true);
            TIEBitmap original;
            original.Assign(&t.bmp);
            t.p.Flip(horizontal);
            if (size > 1 || !horizontal) {
                EXPECT_FALSE(BitmapCompareXEx(&t.bmp, &original)) << size;
            }
            EXPECT_EQ(t.bmp.GetPixels(horizontal ? size - 1 : 0, horizontal ? 0 : size + 3), original.GetPixels(0, 0));
            t.p.Flip(horizontal);
            EXPECT_TRUE(BitmapCompareXEx(&t.bmp, &original)) << size << " " << horizontal;
        }
}

struct SizeCase {
    const char* name;
    std::function<bool(TImageEnProc&)> run;  // answers the operation's result (true when void)
    bool result;
    int w, h;  // expected size of the 9 x 7 fixture afterwards
};

TEST(ProcGeometry, SizesAfterEachChangeAndRefusals) {
    const SizeCase cases[] = {
        {"ImageResize", [](TImageEnProc& p) { return p.ImageResize(13, 8, iehCenter, ievBottom); }, true, 13, 8},
        {"ImageResize smaller", [](TImageEnProc& p) { return p.ImageResize(1, 1); }, true, 1, 1},
        {"Rotate 30", [](TImageEnProc& p) { return p.Rotate(30), true; }, true, 12, 11},  // ceil(9 cos + 7 sin)
        {"Rotate -90", [](TImageEnProc& p) { return p.Rotate(-90), true; }, true, 7, 9},
        {"RotateAndCrop 30", [](TImageEnProc& p) { return p.RotateAndCrop(30), true; }, true, 9, 7},
        {"RotateAndCrop 90", [](TImageEnProc& p) { return p.RotateAndCrop(90, true, ierFast, clRed), true; }, true, 9,
         7},
        {"Crop", [](TImageEnProc& p) { return p.Crop(2, 1, 5, 3); }, true, 4, 3},
        {"Crop swapped corners", [](TImageEnProc& p) { return p.Crop(5, 3, 2, 1); }, true, 4, 3},
        {"Crop beyond the edge", [](TImageEnProc& p) { return p.Crop(6, -4, 20, 2); }, true, 3, 3},
        {"Resample", [](TImageEnProc& p) { return p.Resample(4, 33, rfLanczos3); }, true, 4, 33},
        // Refused: nothing changes.
        {"Resample to no width", [](TImageEnProc& p) { return p.Resample(0, 5); }, false, 9, 7},
        {"Resample to negative", [](TImageEnProc& p) { return p.Resample(5, -1, rfBicubic); }, false, 9, 7},
        {"ImageResize to no height", [](TImageEnProc& p) { return p.ImageResize(5, 0); }, false, 9, 7},
        {"Crop outside", [](TImageEnProc& p) { return p.Crop(20, 20, 30, 30); }, false, 9, 7},
        {"CropSel without a view", [](TImageEnProc& p) { return p.CropSel(); }, false, 9, 7},
    };
    for (const SizeCase& c : cases) {
        Proc t;
        imgtest::MakePattern(t.bmp, 9, 7, true);
        TIEBitmap original;
        original.Assign(&t.bmp);
        EXPECT_EQ(c.run(t.p), c.result) << c.name;
        EXPECT_EQ(t.bmp.Width(), c.w) << c.name;
        EXPECT_EQ(t.bmp.Height(), c.h) << c.name;
        if (!c.result) {
            EXPECT_TRUE(BitmapCompareXEx(&t.bmp, &original)) << c.name;
        }
    }
    // Cropped pixels come from the rectangle's top-left corner.
    Proc t;
    imgtest::MakePattern(t.bmp, 9, 7, true);
    TIEBitmap original;
    original.Assign(&t.bmp);
    ASSERT_TRUE(t.p.Crop(2, 1, 5, 3));
    EXPECT_EQ(t.bmp.GetPixels(0, 0), original.GetPixels(2, 1));
    EXPECT_EQ(t.bmp.GetAlpha(3, 2), original.GetAlpha(5, 3));
    // An empty image does nothing.
    Proc empty;
    empty.p.Blur(3);
    empty.p.Rotate(30);
    EXPECT_FALSE(empty.p.Resample(3, 3));
    EXPECT_EQ(empty.p.AutoCrop(0, clWhite, true), Rect(0, 0, 0, 0));
    EXPECT_TRUE(empty.bmp.IsEmpty());
}

TEST(ProcGeometry, RotationQualitiesAndBackground) {
    // Without anti-aliasing, and with ierFast, only source colours (and the background) appear.
    for (auto [antialias, quality] : {std::pair{false, ierBicubic}, std::pair{true, ierFast}}) {
        Proc t;
        imgtest::MakePattern(t.bmp, 33, 9);
        std::set<uint32_t> colours;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 33; ++x) colours.insert(Key(t.bmp.GetPixels(x, y)));
        colours.insert(Key(TRGB{0, 255, 0}));
        t.p.Rotate(17, antialias, quality, clLime);
        for (int y = 0; y < t.bmp.Height(); ++y)
            for (int x = 0; x < t.bmp.Width(); ++x) ASSERT_TRUE(colours.count(Key(t.bmp.GetPixels(x, y))));
    }
    // Smooth qualities: the centre of a turned flat area keeps its colour, the corners are
    // transparent with -1, the smoothing produces in-between colours along edges.
    for (TIERotateQuality q : {ierBilinear, ierBicubic}) {
        Proc t;
        t.bmp.Allocate(33, 33);
        t.bmp.Fill(clWhite);
        t.bmp.FillRect(0, 0, 16, 32, clNavy);
        t.p.Rotate(10, true, q, -1);
        EXPECT_EQ(t.bmp.GetAlpha(0, 0), 0) << q;
        EXPECT_EQ(t.bmp.GetAlpha(t.bmp.Width() / 2, t.bmp.Height() / 2), 255) << q;
        EXPECT_EQ(t.bmp.GetPixels(t.bmp.Width() / 2 - 8, t.bmp.Height() / 2), (TRGB{128, 0, 0})) << q;
        std::set<uint32_t> colours;
        for (int y = 0; y < t.bmp.Height(); ++y)
            for (int x = 0; x < t.bmp.Width(); ++x)
                if (t.bmp.GetAlpha(x, y) == 255) colours.insert(Key(t.bmp.GetPixels(x, y)));
        EXPECT_GT(colours.size(), 4u) << q;
    }
}

TEST(ProcResample, ProjectFiltersKeepThinLinesAndNearestKeepsColours) {
    struct Case {
        TResampleFilter filter;
        int32_t background, line;
    };
    for (const Case& c : {Case{rfProjectBW, clWhite, clBlack}, Case{rfProjectWB, clBlack, clWhite}}) {
        Proc t;
        t.bmp.Allocate(36, 33);
        t.bmp.Fill(c.background);
        t.bmp.FillRect(0, 13, 35, 13, c.line);  // one row
        t.bmp.FillRect(22, 0, 22, 32, c.line);  // one column
        ASSERT_TRUE(t.p.Resample(9, 8, c.filter));
        const TRGB want = c.line == clBlack ? TRGB{0, 0, 0} : TRGB{255, 255, 255};
        for (int x = 0; x < 9; ++x) EXPECT_EQ(t.bmp.GetPixels(x, 13 * 8 / 33), want) << x;
        for (int y = 0; y < 8; ++y) EXPECT_EQ(t.bmp.GetPixels(22 * 9 / 36, y), want) << y;
    }
    // A smoothing filter greys the line out instead.
    Proc smooth;
    smooth.bmp.Allocate(36, 33);
    smooth.bmp.Fill(clWhite);
    smooth.bmp.FillRect(0, 13, 35, 13, clBlack);
    smooth.p.Resample(9, 8, rfLanczos3);
    for (int y = 0; y < 8; ++y) EXPECT_GT(smooth.bmp.GetPixels(4, y).r, 100);

    for (TResampleFilter f : {rfNone, rfNearest})
        for (auto [w, h] : {std::pair{5, 3}, std::pair{70, 41}, std::pair{1, 1}}) {
            Proc t;
            imgtest::MakePattern(t.bmp, 33, 9);
            std::set<uint32_t> colours;
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 33; ++x) colours.insert(Key(t.bmp.GetPixels(x, y)));
            ASSERT_TRUE(t.p.Resample(w, h, f));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) ASSERT_TRUE(colours.count(Key(t.bmp.GetPixels(x, y)))) << f << " " << w;
        }
}

TEST(ProcCanvas, ImageResizePlacesTheImageByEachAlignment) {
    const TIEHAlign hs[] = {iehLeft, iehCenter, iehRight};
    const TIEVAlign vs[] = {ievTop, ievCenter, ievBottom};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Proc t;
            imgtest::MakePattern(t.bmp, 7, 5);
            TIEBitmap original;
            original.Assign(&t.bmp);
            ASSERT_TRUE(t.p.ImageResize(12, 10, hs[i], vs[j], 128));
            // Offsets 0, (12 - 7) / 2 = 2, 5 and 0, (10 - 5) / 2 = 2, 5.
            const int ox = i == 0 ? 0 : (i == 1 ? 2 : 5), oy = j == 0 ? 0 : (j == 1 ? 2 : 5);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 12; ++x) {
                    const bool old = x >= ox && x < ox + 7 && y >= oy && y < oy + 5;
                    const TRGB want = old ? original.GetPixels(x - ox, y - oy) : TRGB{255, 255, 255};
                    ASSERT_EQ(t.bmp.GetPixels(x, y), want) << i << j << " at " << x << "," << y;
                    ASSERT_EQ(t.bmp.GetAlpha(x, y), old ? 255 : 128);
                }
        }
    // A smaller canvas cuts; an opaque fill adds no alpha channel.
    Proc t;
    imgtest::MakePattern(t.bmp, 9, 7);
    TIEBitmap original;
    original.Assign(&t.bmp);
    ASSERT_TRUE(t.p.ImageResize(4, 3, iehRight, ievBottom));
    EXPECT_FALSE(t.bmp.HasAlphaChannel());
    EXPECT_EQ(t.bmp.GetPixels(0, 0), original.GetPixels(5, 4));
}

TEST(ProcShadow, CanvasGrowthPositionAndShadow) {
    struct Case {
        double radius;
        int ox, oy, gx, gy;
    };
    for (const Case& c : {Case{5, 4, 4, 9, 9}, Case{5, -4, -3, 9, 8}, Case{2.7, 0, 6, 2, 8}}) {
        Proc t;
        imgtest::MakePattern(t.bmp, 9, 7);
        TIEBitmap original;
        original.Assign(&t.bmp);
        t.p.AddSoftShadow(c.radius, c.ox, c.oy, true, clBlack, 100);
        ASSERT_EQ(t.bmp.Width(), 9 + 2 * c.gx) << c.radius << c.ox;
        ASSERT_EQ(t.bmp.Height(), 7 + 2 * c.gy);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) {
                ASSERT_EQ(t.bmp.GetPixels(c.gx + x, c.gy + y), original.GetPixels(x, y))
                    << c.ox << " at " << x << "," << y;
                ASSERT_EQ(t.bmp.GetAlpha(c.gx + x, c.gy + y), 255);
            }
        // Past the image's far corner in the direction of the offset lies the shadow; the
        // opposite corner of the canvas stays transparent.
        const int sx = c.ox >= 0 ? c.gx + 9 + c.ox / 2 : c.gx - 1 + c.ox / 2;
        const int sy = c.oy >= 0 ? c.gy + 7 + c.oy / 2 : c.gy - 1 + c.oy / 2;
        EXPECT_GT(t.bmp.GetAlpha(sx, sy), 60) << c.ox;
        EXPECT_EQ(t.bmp.GetPixels(sx, sy), (TRGB{0, 0, 0}));
        EXPECT_EQ(t.bmp.GetAlpha(c.ox >= 0 ? 0 : t.bmp.Width() - 1, c.oy >= 0 ? 0 : t.bmp.Height() - 1), 0);
        t.bmp.RemoveAlphaChannel(true, 0xFFFFFF);
        EXPECT_LT(t.bmp.GetPixels(sx, sy).r, 200) << "darker than the white it lies on";
    }
    // Without growth the canvas keeps its size and an opaque image hides its shadow.
    Proc t;
    imgtest::MakePattern(t.bmp, 9, 7);
    TIEBitmap original;
    original.Assign(&t.bmp);
    t.p.AddSoftShadow(3, 2, 2, false);
    EXPECT_TRUE(BitmapCompareXEx(&t.bmp, &original));
    EXPECT_TRUE(t.bmp.HasAlphaChannel());
}

// The 4-connected region around (x, y) by breadth-first search, as a reference.
std::vector<uint8_t> ReferenceRegion(const std::vector<uint8_t>& v, int w, int h, int x, int y, int tolerance) {
    std::vector<uint8_t> in(v.size(), 0);
    std::vector<std::pair<int, int>> queue{{x, y}};
    in[size_t(y * w + x)] = 1;
    const int start = v[size_t(y * w + x)];
    for (size_t i = 0; i < queue.size(); ++i) {
        auto [px, py] = queue[i];
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : d) {
            const int nx = px + s[0], ny = py + s[1];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || in[size_t(ny * w + nx)]) continue;
            if (std::abs(v[size_t(ny * w + nx)] - start) > tolerance) continue;
            in[size_t(ny * w + nx)] = 1;
            queue.push_back({nx, ny});
        }
    }
    return in;
}

TEST(ProcFill, FloodFillsAreFourConnectedAndMatchTheTolerance) {
    // A diagonal wall: 8-connected the fill would pass between its pixels.
    for (bool alpha : {false, true}) {
        Proc t;
        t.bmp.Allocate(7, 7);
        t.bmp.Fill(clWhite);
        for (int i = 0; i < 7; ++i) {
            t.bmp.SetPixels(i, 6 - i, TRGB{0, 0, 0});
            t.bmp.SetAlpha(i, 6 - i, 10);
        }
        if (alpha) t.p.CastAlpha(0, 0, 77, 0);
        else t.p.CastColor(0, 0, clRed, 0);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool filled = x + y < 6;
                const TRGB colour = filled ? Rgb(255, 0, 0) : (x + y == 6 ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
                if (alpha) {
                    ASSERT_EQ(t.bmp.GetAlpha(x, y), filled ? 77 : (x + y == 6 ? 10 : 255)) << x << "," << y;
                } else {
                    ASSERT_EQ(t.bmp.GetPixels(x, y), colour) << x << "," << y;
                }
            }
    }
    // Random mazes of a few levels against the reference, tolerance 0 and 1.
    std::mt19937 rng(5);
    for (int round = 0; round < 20; ++round) {
        const int w = round % 2 ? 33 : 9, h = round % 3 ? 33 : 7;
        std::vector<uint8_t> v(size_t(w * h));
        for (uint8_t& p : v) p = uint8_t(100 + rng() % 3);
        const int sx = int(rng() % unsigned(w)), sy = int(rng() % unsigned(h)), tol = round % 2;
        for (bool alpha : {false, true}) {
            Proc t;
            t.bmp.Allocate(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t p = v[size_t(y * w + x)];
                    if (alpha) t.bmp.SetAlpha(x, y, p);
                    else t.bmp.SetPixels(x, y, TRGB{p, 50, p});
                }
            if (alpha) t.p.CastAlpha(sx, sy, 7, tol);
            else t.p.CastColor(sx, sy, clBlack, tol);
            const std::vector<uint8_t> ref = ReferenceRegion(v, w, h, sx, sy, tol);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool filled = alpha ? t.bmp.GetAlpha(x, y) == 7 : t.bmp.GetPixels(x, y) == TRGB{0, 0, 0};
                    ASSERT_EQ(filled, ref[size_t(y * w + x)] != 0)
                        << round << " alpha " << alpha << " at " << x << "," << y;
                }
        }
    }
    // A start outside the image does nothing.
    Proc t;
    imgtest::MakePattern(t.bmp, 9, 7);
    TIEBitmap original;
    original.Assign(&t.bmp);
    t.p.CastColor(9, 0, clRed);
    t.p.CastAlpha(-1, 3, 0);
    EXPECT_TRUE(BitmapCompareXEx(&t.bmp, &original));
}

TEST(ProcAutoCrop, TheContentRectangleByTolerance) {
    // A 33 x 9 image on a (200, 200, 200) border with content at (5, 2)-(27, 6) and border
    // pixels 3 and 6 levels off.
    auto make = [](TIEBitmap& b) {
        b.Allocate(33, 9);
        b.Fill(0xC8C8C8);
        b.FillRect(5, 2, 27, 6, 0x102030);
        b.SetPixels(1, 1, TRGB{203, 200, 200});
        b.SetPixels(31, 8, TRGB{200, 194, 200});
    };
    struct Case {
        int tolerance;
        TRect expected;
    };
    for (const Case& c : {Case{6, Rect(5, 2, 28, 7)}, Case{10, Rect(5, 2, 28, 7)}, Case{3, Rect(5, 2, 32, 9)},
                          Case{2, Rect(1, 1, 32, 9)}, Case{0, Rect(1, 1, 32, 9)}}) {
        for (bool crop : {false, true}) {
            Proc t;
            make(t.bmp);
            TIEBitmap original;
            original.Assign(&t.bmp);
            EXPECT_EQ(t.p.AutoCrop(c.tolerance, TColor(0xC8C8C8), crop), c.expected) << c.tolerance;
            if (crop) {
                EXPECT_EQ(t.bmp.Width(), c.expected.Width());
                EXPECT_EQ(t.bmp.Height(), c.expected.Height());
                EXPECT_EQ(t.bmp.GetPixels(0, 0), original.GetPixels(c.expected.Left, c.expected.Top));
            } else {
                EXPECT_TRUE(BitmapCompareXEx(&t.bmp, &original));
            }
        }
    }
    // Nothing is background: the whole image. Everything is: an empty rectangle, no crop.
    Proc t;
    make(t.bmp);
    EXPECT_EQ(t.p.AutoCrop(5, clBlue, true), Rect(0, 0, 33, 9));
    EXPECT_EQ(t.bmp.Width(), 33);
    t.bmp.Fill(0xC8C8C8);
    EXPECT_EQ(t.p.AutoCrop(0, TColor(0xC8C8C8), true), Rect(0, 0, 0, 0));
    EXPECT_EQ(t.bmp.Width(), 33);
    EXPECT_EQ(t.bmp.Height(), 9);
    // One pixel of content in a 1 x 1 image.
    Proc one;
    one.bmp.Allocate(1, 1);
    EXPECT_EQ(one.p.AutoCrop(0, clWhite, true), Rect(0, 0, 1, 1));
}

TEST(ProcCopyRect, SplicingRowsAndColumnsWithinOneBitmap) {
    // Rows 5..8 of a 9-row picture moved up to row 2 (a splice), alpha included.
    TIEBitmap b, original;
    imgtest::MakePattern(b, 7, 9, true);
    original.Assign(&b);
    b.CopyRectTo(&b, 0, 5, 0, 2, 7, 4);
    for (int y = 2; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            ASSERT_EQ(b.GetPixels(x, y), original.GetPixels(x, y + 3)) << x << "," << y;
            ASSERT_EQ(b.GetAlpha(x, y), original.GetAlpha(x, y + 3));
        }
    // Columns moved right over themselves, and a copy clipped at the destination's edge.
    b.Assign(&original);
    b.CopyRectTo(&b, 0, 0, 2, 0, 6, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 2; x < 7; ++x) ASSERT_EQ(b.GetPixels(x, y), original.GetPixels(x - 2, y)) << x << "," << y;
    TIEBitmap small;
    small.Allocate(3, 3);
    original.CopyRectTo(&small, 1, 1, 1, -1, 10, 10, true);
    EXPECT_EQ(small.GetPixels(1, 0), original.GetPixels(1, 2));
    EXPECT_EQ(small.GetAlpha(2, 1), original.GetAlpha(2, 3));
    EXPECT_EQ(small.GetPixels(0, 0), (TRGB{0, 0, 0}));
}

}  // namespace

namespace {

using namespace proctest;

// Arguments at the ends of their types change nothing they should not, and return.
TEST(ProcArguments, ExtremeValuesNeitherCrashNorHang) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const double nan = std::nan(""), huge = 1e300;
    const std::pair<const char*, std::function<void(TImageEnProc&)>> ops[] = {
        {"Blur", [&](TImageEnProc& p) { p.Blur(huge), p.Blur(-1), p.Blur(nan); }},
        {"AutoSharp", [](TImageEnProc& p) { p.AutoSharp(kMax, 0), p.AutoSharp(kMin, -5); }},
        {"Contrast", [&](TImageEnProc& p) { p.Contrast(huge), p.Contrast(nan), p.Contrast(-huge); }},
        {"HSV and HSL", [](TImageEnProc& p) { p.HSVvar(kMax, kMin, kMax), p.HSLvar(kMin, kMax, kMin); }},
        {"Crop", [](TImageEnProc& p) { p.Crop(kMin, kMin, kMax, kMax), p.Crop(kMax, kMax, kMax, kMax); }},
        {"ImageResize", [](TImageEnProc& p) { p.ImageResize(kMax, kMax, iehCenter, ievCenter, kMin); }},
        {"Resample", [](TImageEnProc& p) { p.Resample(kMax, 1), p.Resample(kMax, kMax, rfLanczos3); }},
        {"Rotate", [&](TImageEnProc& p) { p.Rotate(huge), p.Rotate(nan), p.RotateAndCrop(-huge, true, ierBicubic, kMin); }},
        {"Skew", [&](TImageEnProc& p) {
             p.SkewDetection(kMax, kMax, 1e-300, true), p.SkewDetectionFine(huge, -1, kMax, false);
             p.SkewDetectionFine(nan, nan, kMin, true), p.SkewDetection(kMin, kMin, nan, false);
         }},
        {"AutoCrop", [](TImageEnProc& p) { p.AutoCrop(kMax, clWhite, false), p.AutoCrop(kMin, clNone, true); }},
        {"Fills", [](TImageEnProc& p) { p.CastColor(2, 2, clRed, kMin), p.CastAlpha(3, 3, kMax, kMax); }},
        {"Shadow", [&](TImageEnProc& p) {
             p.AddSoftShadow(huge, kMax, kMin, true, clBlack, kMax), p.AddSoftShadow(huge, kMin, kMax, false, clRed, kMin);
             p.AddSoftShadow(nan, 1, 1);
         }},
        {"Corrections", [&](TImageEnProc& p) {
             p.AutoImageEnhance1(kMax, kMin, kMax, kMin), p.AutoImageEnhance1(kMin, kMax, kMin, kMax);
             p.AutoImageEnhance2(huge, kMax, huge, kMin, false), p.AutoImageEnhance2(-huge, kMin, -huge, kMax, true);
             p.AutoImageEnhance2(nan, 0, nan, 0, true);
         }},
        {"Colour depth", [](TImageEnProc& p) {
             p.ConvertTo(kMin), p.ConvertTo(kMax, ieThreshold), p.ConvertToBWThreshold(kMax), p.ConvertToBWThreshold(kMin);
         }},
        {"Filter preset", [](TImageEnProc& p) { p.ApplyFilterPreset(kMin), p.ApplyFilterPreset(kMax); }},
    };
    for (const auto& [name, run] : ops) {
        Proc t;
        imgtest::MakePattern(t.bmp, 9, 7, true);
        run(t.p);
        EXPECT_FALSE(t.bmp.IsEmpty()) << name;
    }
}

}  // namespace
