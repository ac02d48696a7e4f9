// Where a watermark goes and at what size: the margin rule, the aspect fit, the largest
// scale, the ten positions with Tile's grid, and the sizes that place nothing.
#include "editor/WatermarkGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 200 x 100 watermark kept at its size (100 % at most) on a 1000 x 800 image.
WatermarkPlacement OnPage(int position) { return PlaceWatermark(1000, 800, 200, 100, 25, 100, position); }

TEST(WatermarkGeometry, SmallImagesHaveNoMargin) {
    const WatermarkPlacement whole = PlaceWatermark(25, 25, 10, 10, 100, 10000, 0);
    EXPECT_EQ(whole.Width, 25);
    EXPECT_EQ(whole.Height, 25);
    EXPECT_EQ(whole.Positions, std::vector<TPoint>{TPoint(0, 0)});
    const WatermarkPlacement corner = PlaceWatermark(25, 25, 10, 10, 25, 10000, 3);
    EXPECT_EQ(corner.Width, 6);
    EXPECT_EQ(corner.Positions, std::vector<TPoint>{TPoint(19, 19)});
    // 31 pixels in both directions: the margin of 10 comes back.
    EXPECT_EQ(PlaceWatermark(31, 31, 10, 10, 100, 10000, 0).Positions, std::vector<TPoint>{TPoint(10, 10)});
}

TEST(WatermarkGeometry, KeepsTheAspectAndTheLargestScale) {
    struct Case {
        int markWidth, markHeight, maxScale;
        int width, height;
    };
    // The image less its margins is 980 x 780; a quarter of it 245 x 195.
    const Case cases[] = {
        {400, 100, 10000, 245, 61},  // wide: the width stays, the height follows
        {100, 400, 10000, 48, 195},  // tall: the height stays, the width follows
        {20, 10, 100, 20, 10},       // it would grow 12-fold: held at its own size
        {20, 10, 150, 30, 15},       // held at 150 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.markWidth << "x" << c.markHeight << " at most " << c.maxScale);
        const WatermarkPlacement p = PlaceWatermark(1000, 800, c.markWidth, c.markHeight, 25, c.maxScale, 8);
        EXPECT_EQ(p.Width, c.width);
        EXPECT_EQ(p.Height, c.height);
    }
}

TEST(WatermarkGeometry, NinePlacesAndTheTile) {
    const TPoint expected[] = {{10, 10},   {790, 10},  {10, 690},  {790, 690}, {10, 350},
                               {400, 10},  {790, 350}, {400, 690}, {400, 350}};
    for (int position = 0; position < 9; ++position) {
        const WatermarkPlacement p = OnPage(position);
        EXPECT_EQ(p.Width, 200);
        EXPECT_EQ(p.Height, 100);
        EXPECT_EQ(p.Positions, std::vector<TPoint>{expected[position]}) << position;
    }
    // Column by column, margin apart, while a copy starts inside the image.
    std::vector<TPoint> tiles;
    for (int x : {10, 220, 430, 640, 850})
        for (int y : {10, 120, 230, 340, 450, 560, 670, 780}) tiles.emplace_back(x, y);
    EXPECT_EQ(OnPage(9).Positions, tiles);
}

TEST(WatermarkGeometry, NothingBelowOnePixel) {
    EXPECT_TRUE(PlaceWatermark(1000, 800, 0, 0, 25, 100, 8).Positions.empty()) << "no watermark";
    EXPECT_TRUE(PlaceWatermark(1000, 800, 200, 100, 0, 100, 8).Positions.empty()) << "0 %";
    EXPECT_TRUE(PlaceWatermark(1000, 800, 200, 100, 25, 0, 9).Positions.empty()) << "scaled to 0: no endless tile";
    EXPECT_TRUE(PlaceWatermark(1000, 800, 1, 5000, 25, 100, 8).Positions.empty()) << "0 pixels wide";
    EXPECT_FALSE(PlaceWatermark(20, 20, 10, 10, 25, 100, 8).Positions.empty()) << "a small image, 5 pixels";
    EXPECT_TRUE(OnPage(10).Positions.empty()) << "no such position";
    EXPECT_TRUE(OnPage(-1).Positions.empty());
}

}  // namespace
