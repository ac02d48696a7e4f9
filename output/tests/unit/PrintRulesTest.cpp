// The page orientation and the printed size of a screenshot.
#include "output/PrintRules.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintRules, OrientationFollowsTheOption) {
    const struct {
        int option, width, height;
        TPrinterOrientation current, expected;
    } cases[] = {
        {0, 800, 600, poLandscape, poPortrait},   {1, 600, 800, poPortrait, poLandscape},
        {2, 800, 600, poPortrait, poLandscape},   {2, 600, 800, poLandscape, poPortrait},
        {2, 600, 600, poLandscape, poPortrait},   {3, 800, 600, poPortrait, poPortrait},
        {3, 600, 800, poLandscape, poLandscape},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintOrientationFor(c.option, c.width, c.height, c.current), c.expected)
            << "option " << c.option << ", " << c.width << " x " << c.height;
}

TEST(PrintRules, PhysicalSizeIsPixelsOverResolution) {
    EXPECT_DOUBLE_EQ(PrintLengthInches(1920, 192), 10.0);
    EXPECT_DOUBLE_EQ(PrintLengthInches(300, 300), 1.0);
    EXPECT_DOUBLE_EQ(PrintLengthInches(960, 0), 10.0) << "no resolution counts as 96";
    EXPECT_DOUBLE_EQ(PrintLengthInches(960, -72), 10.0);
}

}  // namespace
