// Where the combine dialog puts the two images: each side, each resize choice, the gap, the
// centring without resizing, and scaled edges that meet the target exactly.
#include "editor/CombineLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(CombineLayout, PlacesBothImagesForEachSideAndChoice) {
    struct Case {
        const char* what;
        int cw, ch, dw, dh;
        TCombineSide side;
        TCombineResize resize;
        int gap;
        double currentFactor, droppedFactor;
        int currentX, currentY, currentW, currentH;
        int droppedX, droppedY, droppedW, droppedH;
        int width, height;
    };
    using S = TCombineSide;
    using R = TCombineResize;
    const Case cases[] = {
        {"right, resize current", 800, 600, 400, 300, S::Right, R::Current, 0,  //
         0.5, 1, 0, 0, 400, 300, 400, 0, 400, 300, 800, 300},
        {"right, resize dropped", 800, 600, 400, 300, S::Right, R::Dropped, 0,  //
         1, 2, 0, 0, 800, 600, 800, 0, 800, 600, 1600, 600},
        {"right, no resize: the smaller centred", 800, 600, 400, 300, S::Right, R::None, 0,  //
         1, 1, 0, 0, 800, 600, 800, 150, 400, 300, 1200, 600},
        {"above, equal widths, gap", 400, 300, 400, 200, S::Above, R::Current, 10,  //
         1, 1, 0, 210, 400, 300, 0, 0, 400, 200, 400, 510},
        {"left, no resize, current smaller", 300, 200, 100, 400, S::Left, R::None, 5,  //
         1, 1, 105, 100, 300, 200, 0, 0, 100, 400, 405, 400},
        {"below, resize current, odd sizes", 9, 7, 3, 33, S::Below, R::Current, 1,  //
         1.0 / 3, 1, 0, 0, 3, 2, 0, 3, 3, 33, 3, 36},
        // 47 x (3 / 47) is just below 3 in floating point: the edge still meets exactly.
        {"right, resize dropped to an edge of 3", 33, 3, 94, 47, S::Right, R::Dropped, 0,  //
         1, 3.0 / 47, 0, 0, 33, 3, 33, 0, 6, 3, 39, 3},
        {"no size: factors stay 1", 0, 0, 10, 10, S::Left, R::Current, 0,  //
         1, 1, 10, 0, 0, 0, 0, 0, 10, 10, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TCombineLayout l = ComputeLayout(c.cw, c.ch, c.dw, c.dh, c.side, c.resize, c.gap);
        EXPECT_DOUBLE_EQ(l.CurrentFactor, c.currentFactor);
        EXPECT_DOUBLE_EQ(l.DroppedFactor, c.droppedFactor);
        EXPECT_EQ(l.CurrentX, c.currentX);
        EXPECT_EQ(l.CurrentY, c.currentY);
        EXPECT_EQ(l.CurrentScaledWidth, c.currentW);
        EXPECT_EQ(l.CurrentScaledHeight, c.currentH);
        EXPECT_EQ(l.DroppedX, c.droppedX);
        EXPECT_EQ(l.DroppedY, c.droppedY);
        EXPECT_EQ(l.DroppedScaledWidth, c.droppedW);
        EXPECT_EQ(l.DroppedScaledHeight, c.droppedH);
        EXPECT_EQ(l.CombinedWidth, c.width);
        EXPECT_EQ(l.CombinedHeight, c.height);
        EXPECT_EQ(l.Gap, c.gap);
    }
}

}  // namespace
