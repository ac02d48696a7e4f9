#include "hooks/mousehook/PointerMath.h"

#include "platform/desktop/InputHooks.h"

#include <gtest/gtest.h>

using namespace vthooks;

namespace {

TEST(PointerMath, InvertMirrorsAboutThePreviousPositionAndClamps) {
    const struct {
        uint16_t Value, Previous;
        bool NoClamp;
        uint16_t Expected;
    } rows[] = {
        {100, 40, false, 1},      // -20 wraps around and is clamped
        {100, 40, true, 65516},   // the wrapped value stays
        {40, 100, false, 160},
        {70, 40, false, 10},
        {41, 40, false, 39},
        {65000, 64000, false, 63000},
        {64000, 65000, false, 65534},  // 66000 wraps
        {64000, 65000, true, 464},
        {65000, 65534, false, 65534},  // 66068 wraps
        {500, 1000, false, 1500},
        {65535, 65535, false, 65534},  // unchanged, but never past the last unit
        {1, 1, false, 1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(InvertAxis(r.Value, r.Previous, r.NoClamp), r.Expected)
            << r.Value << " about " << r.Previous << (r.NoClamp ? " unclamped" : "");
}

TEST(PointerMath, InvertPointerTouchesYOnlyWhenItMoved) {
    PointerUnits p = InvertPointer(true, false, 100, 40, 500, 500, false);
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Y, 500);
    EXPECT_TRUE(p.Move);
    p = InvertPointer(false, true, 100, 40, 700, 500, false);
    EXPECT_EQ(p.X, 100) << "X only with DoX";
    EXPECT_EQ(p.Y, 300);
    EXPECT_TRUE(p.Move);
    p = InvertPointer(false, false, 100, 40, 500, 500, false);
    EXPECT_FALSE(p.Move);
}

TEST(PointerMath, WrapJumpsToTheOppositeEdge) {
    const struct {
        bool AtX, AtY;
        uint16_t X, Y;
        uint16_t ExpectX, ExpectY;
        bool Move;
    } rows[] = {
        {true, false, 0, 300, 65534, 300, true},
        {true, false, 65535, 300, 1, 300, true},
        {true, false, 65534, 300, 1, 300, true},
        {false, true, 200, 0, 200, 65534, true},
        {true, true, 65535, 0, 1, 65534, true},
        {false, false, 0, 0, 0, 0, false},
    };
    for (const auto& r : rows) {
        const PointerUnits p = WrapPointer(r.AtX, r.AtY, r.X, r.Y);
        EXPECT_EQ(p.X, r.ExpectX) << r.X;
        EXPECT_EQ(p.Y, r.ExpectY) << r.Y;
        EXPECT_EQ(p.Move, r.Move);
    }
}

TEST(PointerUnits, EveryPixelSurvivesTheRoundTrip) {
    for (int extent : {1, 7, 33, 800, 1366, 1920, 2161, 3840, 7680}) {
        SCOPED_TRACE(extent);
        for (int px = 0; px < extent; ++px) {
            const uint16_t units = desktop::PixelToPointerUnits(px, extent);
            ASSERT_EQ(desktop::PointerUnitsToPixel(units, extent), px) << "pixel " << px << " units " << units;
        }
        EXPECT_EQ(desktop::PixelToPointerUnits(0, extent), 0);
        EXPECT_EQ(desktop::PointerUnitsToPixel(65535, extent), extent - 1);
    }
}

TEST(PointerUnits, RoundsHalfToEvenAndClamps) {
    // 1 * 65535 / 2 = 32767.5 -> 32768 (even); 3 * 65535 / 2 = 98302.5 -> clamped.
    EXPECT_EQ(desktop::PixelToPointerUnits(1, 2), 32768);
    // 1 * 65535 / 6 = 10922.5 -> 10922 (even).
    EXPECT_EQ(desktop::PixelToPointerUnits(1, 6), 10922);
    EXPECT_EQ(desktop::PixelToPointerUnits(3, 2), 65535);
    EXPECT_EQ(desktop::PixelToPointerUnits(-5, 1920), 0);
    EXPECT_EQ(desktop::PixelToPointerUnits(5, 0), 0);
    EXPECT_EQ(desktop::PointerUnitsToPixel(1000, 0), 0);
}

}  // namespace
