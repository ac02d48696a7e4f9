// The thumbnail maker's fitting rule: the box, the aspect, enlarging, the stretch tolerance,
// a box without a width limit, sides that would vanish, and the box left once border and
// shadow are taken off.
#include "app/ThumbnailFitRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ThumbnailFitRules, FitsTheImageIntoTheBox) {
    struct Case {
        const char* name;
        double w, h, boxW, boxH;
        bool aspect, enlarge;
        double stretch;
        bool resampled;
        int newW, newH;
    };
    const Case cases[] = {
        {"same aspect as the box", 800, 600, 160, 120, true, false, 10, true, 160, 120},
        {"wide: the width limits", 1000, 500, 160, 120, true, false, 10, true, 160, 80},
        {"tall: the height limits", 300, 600, 160, 120, true, false, 10, true, 60, 120},
        {"94.1 is truncated", 170, 100, 160, 120, true, false, 10, true, 160, 94},
        {"smaller, not enlarged, even within the stretch", 155, 117, 160, 120, true, false, 10, false, 0, 0},
        {"smaller and enlarged", 80, 60, 160, 120, true, true, 10, true, 160, 120},
        {"without the aspect the box is filled", 800, 600, 160, 100, false, false, 10, true, 160, 100},
        {"exactly the box: nothing to do", 160, 120, 160, 120, true, false, 10, false, 0, 0},
        {"the stretch snaps a near side to the box", 800, 560, 160, 120, true, false, 10, true, 160, 120},
        {"a side beyond the stretch keeps the aspect", 800, 520, 160, 120, true, false, 10, true, 160, 104},
        {"no width limit: the height limits", 800, 600, 0, 120, true, false, 10, true, 160, 120},
        {"no width limit, wide image", 1000, 200, 0, 120, true, false, 0, true, 600, 120},
        {"no height limit", 800, 600, 160, 0, true, false, 0, true, 160, 120},
        {"no limit at all", 800, 600, 0, 0, true, false, 10, false, 0, 0},
        {"a side below one pixel becomes one", 4000, 3, 160, 120, true, false, 10, true, 160, 1},
        {"a tall thin image keeps a column", 2, 5000, 160, 120, true, false, 10, true, 1, 120},
        {"an empty image stays", 0, 600, 160, 120, true, true, 10, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        EXPECT_EQ(thumbrules::FitToBox(c.w, c.h, c.boxW, c.boxH, {c.aspect, c.enlarge, c.stretch}, w, h),
                  c.resampled);
        if (c.resampled) {
            EXPECT_EQ(w, c.newW);
            EXPECT_EQ(h, c.newH);
        }
    }
}

TEST(ThumbnailFitRules, TheBoxLessBorderAndShadowKeepsAPixelAndNoLimitStaysNoLimit) {
    EXPECT_EQ(thumbrules::ReducedLimit(160, 14), 146);
    EXPECT_EQ(thumbrules::ReducedLimit(12, 14), 1);
    EXPECT_EQ(thumbrules::ReducedLimit(14, 14), 1);
    EXPECT_EQ(thumbrules::ReducedLimit(0, 14), 0);

    // A limit of one pixel still makes a thumbnail, never the source's size.
    int w = 0, h = 0;
    ASSERT_TRUE(thumbrules::FitToBox(800, 600, thumbrules::ReducedLimit(12, 14), thumbrules::ReducedLimit(12, 14),
                                     {}, w, h));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

}  // namespace
