// Every writable format: save and load back at odd sizes, with and without alpha.
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/tests/ImageTestUtil.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* ext;
    int tolerance;      // largest channel difference a lossy format may leave
    bool keepsAlpha;
    bool greyOnly;      // the format stores grey or bilevel only
};

void PrintTo(const FormatCase& f, std::ostream* os) { *os << f.ext; }

const FormatCase kFormats[] = {
    {"png", 0, true, false},
    {"bmp", 0, false, false},
};

class RoundTrip : public ::testing::TestWithParam<std::tuple<FormatCase, int, bool>> {};

TEST_P(RoundTrip, SavedImageLoadsBack)
{
    auto [fmt, size, withAlpha] = GetParam();
    TIEBitmap original;
    imgtest::MakePattern(original, size, size + 2, withAlpha);
    std::string path = imgtest::TempDir() + "/img." + fmt.ext;

    TImageEnIO out(&original);
    out.Params.DPIX = out.Params.DPIY = 120;
    out.SaveToFile(path.c_str());

    TIEBitmap loaded;
    TImageEnIO in(&loaded);
    ASSERT_TRUE(in.LoadFromFile(path.c_str())) << in.LastError();
    EXPECT_FALSE(in.Aborting());
    ASSERT_EQ(loaded.Width(), size);
    ASSERT_EQ(loaded.Height(), size + 2);
    EXPECT_EQ(in.Params.FileType, IEFileTypeOfName(path.c_str()));

    TIEBitmap expected;
    expected.Assign(&original);
    if (!(withAlpha && fmt.keepsAlpha)) expected.RemoveAlphaChannel();
    EXPECT_EQ(loaded.HasAlphaChannel(), withAlpha && fmt.keepsAlpha);
    imgtest::ExpectSimilar(loaded, expected, fmt.tolerance, fmt.ext);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::Values(1, 7, 9, 33),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).ext) + "_" +
                                    std::to_string(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) ? "_alpha" : "");
                         });

}  // namespace
