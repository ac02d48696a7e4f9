// The reference-picture helper: written on request, compared within a tolerance, and the
// pictures kept for a look when they differ.
#include "platform/graphics/Bitmap.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

void Fill(TBitmap& b, TColor c) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, c);
}

TEST(ReferencePicture, WrittenOnRequestThenComparedWithinTheTolerance) {
    const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/refpics";
    const std::string ref = dir + "/sample.png";
    std::filesystem::remove_all(dir);
    TBitmap b(7, 9, pf32bit);
    Fill(b, RGB(100, 150, 200));

    EXPECT_FALSE(uitest::MatchesReferencePicture(b, ref)) << "no reference yet";
    setenv("PICTAVO_UPDATE_REFERENCE_PICTURES", "1", 1);
    EXPECT_TRUE(uitest::MatchesReferencePicture(b, ref));
    unsetenv("PICTAVO_UPDATE_REFERENCE_PICTURES");
    ASSERT_TRUE(std::filesystem::exists(ref));

    b.SetPixel(3, 3, RGB(105, 150, 200));
    EXPECT_TRUE(uitest::MatchesReferencePicture(b, ref, 8)) << "within the tolerance";
    b.SetPixel(4, 4, RGB(0, 0, 0));
    EXPECT_TRUE(uitest::MatchesReferencePicture(b, ref, 8, 1)) << "one bad pixel allowed";
    const ::testing::AssertionResult r = uitest::MatchesReferencePicture(b, ref, 8, 0);
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("1 pixels differ"), std::string::npos) << r.message();
    TBitmap wrongSize(8, 9, pf32bit);
    EXPECT_FALSE(uitest::MatchesReferencePicture(wrongSize, ref));
}

}  // namespace
