// The block grid: shape operations, and bitmap ownership through clearing and copying.
#include "scrolling/CapBmpBlockArray.h"

#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace {

// A bitmap that counts its deletions.
int deleted = 0;
class CountedBitmap : public TBitmap {
public:
    CountedBitmap() : TBitmap(7, 3, pf24bit) {}
    ~CountedBitmap() override { ++deleted; }
};

class BlockGrid : public ::testing::Test {
protected:
    void SetUp() override { deleted = 0; }
};

TEST_F(BlockGrid, ShapeOperations) {
    TCapBmpBlockArray grid;
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.Cols(), 0);

    grid.EnsureSize(0, 0);
    ASSERT_EQ(grid.Rows(), 1);
    ASSERT_EQ(grid.Cols(), 1);
    const TCapBmpBlock& empty = grid.Row(0)[0];
    EXPECT_EQ(empty.Bitmap, nullptr);
    EXPECT_FALSE(empty.OwnsBitmap || empty.SameAsUpper || empty.SameAsLeft);
    EXPECT_EQ(empty.TweakX, 0);
    EXPECT_EQ(empty.TweakY, 0);
    EXPECT_TRUE(empty.Name.empty());

    grid.EnsureSize(0, 2);  // 1 x 3
    grid.Row(0)[2].TweakX = 5;
    grid.Row(0)[1].Name = "kept";
    grid.EnsureSize(2, 0);
    ASSERT_EQ(grid.Rows(), 3);
    ASSERT_EQ(grid.Cols(), 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(grid.Row(r).size(), 3u);
    EXPECT_EQ(grid.Row(0)[2].TweakX, 5);
    EXPECT_EQ(grid.Row(0)[1].Name, "kept");
    grid.EnsureSize(1, 1);  // already there: nothing changes
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 3);
}

TEST_F(BlockGrid, SharedBitmapIsFreedOnceByItsOwner) {
    {
        TCapBmpBlockArray grid;
        grid.EnsureSize(1, 1);
        auto* shared = new CountedBitmap;
        grid.Row(0)[0].Set(shared, true, false, false);
        grid.Row(0)[1].Set(shared, false, false, true);
        grid.Row(1)[0].Set(shared, false, true, false);
        auto* own = new CountedBitmap;
        grid.Row(1)[1].Set(own, true, false, false);
        grid.Clear();
        EXPECT_EQ(deleted, 2);
        EXPECT_EQ(grid.Rows(), 0);
    }
    EXPECT_EQ(deleted, 2);
}

TEST_F(BlockGrid, DestructorFreesNothing) {
    auto* bitmap = new CountedBitmap;
    {
        TCapBmpBlockArray grid;
        grid.EnsureSize(0, 0);
        grid.Row(0)[0].Set(bitmap, true, false, false);
    }
    EXPECT_EQ(deleted, 0);
    delete bitmap;
}

TEST_F(BlockGrid, CopyBorrowsAndClearingItFreesNothing) {
    TCapBmpBlockArray captured;
    captured.EnsureSize(2, 1);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            captured.Row(r)[size_t(c)].Set(new CountedBitmap, true, false, false);
            captured.Row(r)[size_t(c)].TweakY = r;
        }
    }
    captured.Row(2)[1].Name = "name";
    TCapBmpBlockArray visible;
    visible.CopyFrom(captured);
    ASSERT_EQ(visible.Rows(), 3);
    ASSERT_EQ(visible.Cols(), 2);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(visible.Row(r)[size_t(c)].Bitmap, captured.Row(r)[size_t(c)].Bitmap);
            EXPECT_FALSE(visible.Row(r)[size_t(c)].OwnsBitmap);
            EXPECT_TRUE(captured.Row(r)[size_t(c)].OwnsBitmap);
            EXPECT_EQ(visible.Row(r)[size_t(c)].TweakY, r);
        }
    }
    EXPECT_EQ(visible.Row(2)[1].Name, "name");

    TBitmap* formerRow2 = captured.Row(2)[0].Bitmap;
    visible.RemoveRow(1);
    EXPECT_EQ(visible.Rows(), 2);
    EXPECT_EQ(visible.Row(1)[0].Bitmap, formerRow2);
    EXPECT_EQ(deleted, 0);

    visible.Clear();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(captured.Row(0)[0].Bitmap->Width(), 7);

    captured.RemoveRow(0);  // owning blocks free what they own
    EXPECT_EQ(deleted, 2);
    captured.Clear();
    EXPECT_EQ(deleted, 6);
}

}  // namespace
