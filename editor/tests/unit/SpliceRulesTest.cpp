// The splice's rules: the direction a selection's shape asks for, the gap's limits, the ragged
// edge's walk, the fade's levels and the blur's bands.
#include "editor/SpliceRules.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(SpliceRules, TheShapeChoosesTheDirectionOrAsks) {
    struct Case {
        int sw, sh, width, height, plain, deluxe;
        bool uncertain;
    };
    const Case cases[] = {
        {500, 10, 500, 500, 0, 0, false},   // a full-width strip: rows go
        {10, 500, 500, 500, 1, 1, false},   // a full-height one: columns go
        {100, 100, 500, 500, -1, 1, true},  // a square in a square: asked, or the larger guessed
        {300, 100, 400, 500, 0, 0, false},  // 0.2 of the height against 0.75 of the width
        {100, 300, 500, 400, 1, 1, false},
        {120, 100, 600, 200, -1, 1, true},  // wider, yet relatively taller: guessed vertical
        {499, 400, 500, 400, 0, 1, true},   // one short of the full width counts as full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " of " << c.width << "x" << c.height);
        EXPECT_EQ(splice::PlainDirection(c.sw, c.sh, c.width, c.height), c.plain);
        const splice::TGuess guess = splice::DeluxeDirection(c.sw, c.sh, c.width, c.height);
        EXPECT_EQ(guess.Direction, c.deluxe);
        EXPECT_EQ(guess.Uncertain, c.uncertain);
    }
}

TEST(SpliceRules, TheGapIsLimitedByTheStripAndTheEdges) {
    struct Case {
        int first, last, size, gap;
        bool shrink, effect;
        splice::TGapStrip strip;
    };
    const Case cases[] = {
        {100, 140, 500, 15, false, true, {115, 125, 15, false}},  // grow narrows the strip
        {100, 110, 500, 15, false, true, {105, 105, 5, false}},   // by half the strip at most
        {100, 140, 500, 15, true, true, {100, 140, 15, true}},
        {0, 90, 100, 15, false, true, {0, 90, 10, true}},          // at the top edge: shrink, edge distance
        {3, 499, 500, 15, false, true, {3, 499, 3, true}},         // at the bottom edge: the top's distance
        {0, 99, 100, 15, false, true, {0, 99, 15, true}},          // distances of 1 and 0 limit nothing
        {100, 140, 500, 15, false, false, {100, 140, 15, false}},  // no effect: the strip as selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        const splice::TGapStrip s = splice::LimitGap(c.first, c.last, c.size, c.gap, c.shrink, c.effect);
        EXPECT_EQ(s.First, c.strip.First);
        EXPECT_EQ(s.Last, c.strip.Last);
        EXPECT_EQ(s.Gap, c.strip.Gap);
        EXPECT_EQ(s.Shrink, c.strip.Shrink);
    }
}

TEST(SpliceRules, TheRaggedEdgeWalksInsideItsBand) {
    std::mt19937 engine(7);
    const splice::TRandom random = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(engine); };
    const int centre = 100, gap = 15;
    const std::vector<int> offsets = splice::RaggedEdgeOffsets(2000, centre, gap, 400, random);
    ASSERT_EQ(offsets.size(), 2000u);
    EXPECT_EQ(offsets[0], centre - gap / 2);
    int turns = 0, low = centre, high = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        ASSERT_GE(offsets[i], centre - gap) << i;
        ASSERT_LE(offsets[i], centre - 2) << i;
        if (i > 0) {
            ASSERT_LE(std::abs(offsets[i] - offsets[i - 1]), 2) << i;
        }
        if (i > 1 && (offsets[i] - offsets[i - 1]) * (offsets[i - 1] - offsets[i - 2]) < 0) ++turns;
        low = std::min(low, offsets[i]);
        high = std::max(high, offsets[i]);
    }
    EXPECT_GT(turns, 100) << "the edge is jagged";
    EXPECT_LE(low, centre - gap + 1);
    EXPECT_EQ(high, centre - 2);

    // A join at the image's last line may reach it.
    const std::vector<int> bottom = splice::RaggedEdgeOffsets(2000, 300, gap, 299, random);
    EXPECT_EQ(*std::max_element(bottom.begin(), bottom.end()), 300);

    // The same numbers, the same edge.
    const auto scripted = [](int a, int) { return a; };
    EXPECT_EQ(splice::RaggedEdgeOffsets(5, 50, 10, 400, scripted), (std::vector<int>{45, 45, 45, 45, 45}));
}

TEST(SpliceRules, TheFadeReachesTransparencyAtTheJoin) {
    const std::vector<int> levels = splice::FadeLevels(15);
    ASSERT_EQ(levels.size(), 31u);
    EXPECT_EQ(levels.front(), 238);
    EXPECT_EQ(levels[14], 0) << "the line before the join";
    EXPECT_EQ(levels[15], 0) << "the join";
    EXPECT_EQ(levels[16], 17);
    EXPECT_EQ(levels.back(), 255);
    for (size_t i = 1; i < 15; ++i) EXPECT_LT(levels[i], levels[i - 1]);
}

TEST(SpliceRules, TheBlurBandsNarrowTowardTheJoin) {
    using Bands = std::vector<std::pair<int, int>>;
    EXPECT_EQ(splice::BlurBands(85, 115),
              (Bands{{85, 115}, {88, 112}, {90, 110}, {92, 108}, {94, 106}, {96, 104}, {98, 102}, {100, 100}}));
    EXPECT_EQ(splice::BlurBands(10, 12), (Bands{{10, 12}}));
}

}  // namespace
