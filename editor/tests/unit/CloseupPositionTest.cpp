// Where the magnifier scrolls and draws its crosshair for a pointer position, and when it
// must repaint: the top-left clamp, the far edges, truncation, and unchanged positions.
#include "editor/CloseupPosition.h"

#include <gtest/gtest.h>

namespace {

// A magnifier of 100 x 80 at 1000 % over an editor bitmap of 50 x 40.
TCloseupPlacement At(int bx, int by) { return PlaceCloseup(1000, bx, by, 100, 80, 50, 40); }

TEST(CloseupPosition, ScrollAndCrosshairAcrossTheImage) {
    struct Case {
        int bx, by;
        int viewX, viewY, crossX, crossY;
        bool clamped;
    };
    // vx = bx * 10 - 50, vy = by * 10 - 40, held in [-1, mx + 1] with mx = 390, my = 310; the
    // scroll is v + 10 and the crosshair int(b - v / 10) * 10.
    const Case cases[] = {
        {0, 0, 9, 9, 0, 0, true},          // top left: -50 and -40 clamp to -1
        {5, 4, 10, 10, 50, 40, false},      // v = 0 exactly
        {20, 10, 160, 70, 50, 40, false},   // inside
        {49, 39, 401, 321, 90, 70, true},   // bottom right: 440 and 350 stop at 391 and 311
        {44, 35, 400, 320, 50, 40, false},  // just below the far limit
    };
    for (const Case& c : cases) {
        const TCloseupPlacement p = At(c.bx, c.by);
        EXPECT_EQ(p.ViewX, c.viewX) << c.bx;
        EXPECT_EQ(p.ViewY, c.viewY) << c.by;
        EXPECT_EQ(p.CrossX, c.crossX) << c.bx;
        EXPECT_EQ(p.CrossY, c.crossY) << c.by;
        EXPECT_EQ(p.Clamped, c.clamped) << c.bx;
    }
}

TEST(CloseupPosition, FractionalZoomsCutTowardZero) {
    // 250 %: s = 2.5; vx = int(3 * 2.5 - 5) = 2, vy = int(1 * 2.5 - 2.5) = 0.
    const TCloseupPlacement p = PlaceCloseup(250, 3, 1, 10, 5, 100, 100);
    EXPECT_FALSE(p.Clamped);
    EXPECT_EQ(p.ViewX, 4);   // int(2 + 2.5)
    EXPECT_EQ(p.ViewY, 2);   // int(0 + 2.5)
    EXPECT_EQ(p.CrossX, 5);  // int(int(3 - 0.8) * 2.5) = int(2 * 2.5)
    EXPECT_EQ(p.CrossY, 2);  // int(int(1 - 0) * 2.5)
    // -1.5 cuts to -1: no clamp at the top edge.
    const TCloseupPlacement q = PlaceCloseup(250, 1, 0, 8, 3, 100, 100);
    EXPECT_EQ(q.ViewY, 1);  // int(-1 + 2.5)
    EXPECT_FALSE(q.Clamped);
}

TEST(CloseupPosition, RepaintsOnClampsAndOnACrosshairMoveWithoutScroll) {
    const TCloseupPlacement topLeft = At(0, 0);
    EXPECT_TRUE(CloseupNeedsRepaint(topLeft, topLeft.ViewX, topLeft.ViewY, topLeft.CrossX, topLeft.CrossY))
        << "a clamp repaints on every update";

    const TCloseupPlacement inside = At(20, 10);
    EXPECT_FALSE(CloseupNeedsRepaint(inside, inside.ViewX, inside.ViewY, inside.CrossX, inside.CrossY))
        << "nothing changed";
    EXPECT_FALSE(CloseupNeedsRepaint(inside, -1, -1, -1, -1)) << "a scroll repaints by itself";
    EXPECT_TRUE(CloseupNeedsRepaint(inside, inside.ViewX, inside.ViewY, inside.CrossX + 10, inside.CrossY))
        << "same scroll, the crosshair moved";
}

}  // namespace
