// Every writable format: save and load back at odd sizes, with and without alpha.
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/tests/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

enum AlphaMode { kNoAlpha, kFullAlpha, kBinaryAlpha };

struct FormatCase {
    const char* ext;
    double meanTolerance;  // average channel difference a lossy format may leave (0: exact)
    AlphaMode alpha;
    bool grey;             // the format stores grey levels only
};

void PrintTo(const FormatCase& f, std::ostream* os) { *os << f.ext; }

const FormatCase kFormats[] = {
    {"png", 0, kFullAlpha, false},
    {"bmp", 0, kNoAlpha, false},
    {"jpg", 20, kNoAlpha, false},  // chroma subsampling blurs the 4-pixel checks
    {"tif", 0, kFullAlpha, false},
    {"gif", 3, kBinaryAlpha, false},
    {"pcx", 0, kNoAlpha, false},
    {"dcx", 0, kNoAlpha, false},
    {"tga", 0, kFullAlpha, false},
    {"ppm", 0, kNoAlpha, false},
    {"pxm", 0, kNoAlpha, false},
    {"pgm", 0, kNoAlpha, true},
    {"jp2", 0, kFullAlpha, false},
    {"j2k", 0, kFullAlpha, false},
};

class RoundTrip : public ::testing::TestWithParam<std::tuple<FormatCase, int, bool>> {};

TEST_P(RoundTrip, SavedImageLoadsBack)
{
    auto [fmt, size, withAlpha] = GetParam();
    TIEBitmap original;
    imgtest::MakePattern(original, size, size + 2, withAlpha);
    std::string path = imgtest::TempDir() + "/img." + fmt.ext;

    TImageEnIO out(&original);
    out.Params.JPEG_Quality = 95;
    out.SaveToFile(path.c_str());

    TIEBitmap loaded;
    TImageEnIO in(&loaded);
    ASSERT_TRUE(in.LoadFromFile(path.c_str())) << in.LastError();
    EXPECT_FALSE(in.Aborting());
    ASSERT_EQ(loaded.Width(), size);
    ASSERT_EQ(loaded.Height(), size + 2);
    EXPECT_EQ(in.Params.FileType, IEFileTypeOfName(path.c_str()));

    EXPECT_EQ(IEFileTypeKeepsAlpha(IEFileTypeOfName(path.c_str())), fmt.alpha != kNoAlpha);
    bool alphaKept = withAlpha && fmt.alpha != kNoAlpha;
    EXPECT_EQ(loaded.HasAlphaChannel(), alphaKept);
    double sum = 0;
    int worst = 0, counted = 0;
    for (int y = 0; y < size + 2; ++y)
        for (int x = 0; x < size; ++x) {
            int a = alphaKept ? original.GetAlpha(x, y) : 255;
            if (fmt.alpha == kBinaryAlpha && alphaKept) a = a < 128 ? 0 : 255;
            ASSERT_EQ(loaded.GetAlpha(x, y), a) << "alpha at " << x << "," << y;
            if (a == 0) continue;
            TRGB e = original.GetPixels(x, y), g = loaded.GetPixels(x, y);
            if (fmt.grey) e.r = e.g = e.b = uint8_t((e.r * 77 + e.g * 150 + e.b * 29 + 128) >> 8);
            for (int d : {std::abs(e.r - g.r), std::abs(e.g - g.g), std::abs(e.b - g.b)}) {
                sum += d;
                worst = std::max(worst, d);
                ++counted;
            }
        }
    double mean = counted ? sum / counted : 0;
    if (fmt.meanTolerance == 0) EXPECT_EQ(worst, 0) << fmt.ext << " must be lossless";
    else EXPECT_LE(mean, fmt.meanTolerance) << fmt.ext;
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::Values(1, 7, 9, 33),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).ext) + "_" +
                                    std::to_string(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) ? "_alpha" : "");
                         });

// A JPEG load tells the quality the file was written with.
TEST(JpegQuality, ReadBackFromTheTables)
{
    TIEBitmap original;
    imgtest::MakePattern(original, 9, 7, false);
    const std::string path = imgtest::TempDir() + "/quality.jpg";
    // Below about 25 the tables reach their limit of 255 and say less.
    for (int quality : {30, 37, 50, 75, 95}) {
        TImageEnIO out(&original);
        out.Params.JPEG_Quality = quality;
        out.SaveToFile(path.c_str());
        TIEBitmap loaded;
        TImageEnIO in(&loaded);
        ASSERT_TRUE(in.LoadFromFile(path.c_str()));
        EXPECT_NEAR(in.Params.JPEG_Quality, quality, 1);
    }
}

}  // namespace
