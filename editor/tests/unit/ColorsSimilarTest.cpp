// The colour test of auto-adjust: similar strictly below the tolerance.
#include "app/MainForm.h"

#include "platform/imaging/IEBitmap.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorsSimilar, DistanceStrictlyBelowTheTolerance) {
    const TRGB grey{100, 100, 100};
    struct Case {
        const char* what;
        TRGB pixel;  // b, g, r
        bool similar;
    } cases[] = {
        {"distance 0", {100, 100, 100}, true},
        {"distance 24.94, the nearest below 25", {103, 117, 118}, true},
        {"distance 25 exactly", {100, 125, 100}, false},
        {"distance 25 over three channels", {100 - 9, 100 + 12, 100 + 20}, false},
        {"distance 26", {74, 100, 100}, false},
        {"one channel far off", {100, 100, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMainForm::ColorsSimilar(grey, c.pixel, 25), c.similar) << c.what;
        EXPECT_EQ(TMainForm::ColorsSimilar(c.pixel, grey, 25), c.similar) << c.what << ", swapped";
    }
    // Equal colours are similar whatever the tolerance.
    EXPECT_TRUE(TMainForm::ColorsSimilar(grey, grey, 0));
    EXPECT_FALSE(TMainForm::ColorsSimilar(grey, {101, 100, 100}, 1));
    EXPECT_TRUE(TMainForm::ColorsSimilar(grey, {101, 100, 100}, 2));
}

}  // namespace
