// The search for line steps per grid step, fed with scripted overlaps: where it stops and
// which step count it answers.
#include "scrolling/RowMultiplierSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RowMultiplierSearch, ScriptedOverlaps) {
    struct Case {
        const char* name;
        std::vector<int> overlaps;  // measured at steps 2, 3, ...
        int taken;                  // overlaps taken until the search ended
        int result;
    };
    constexpr int kBlock = 440;
    for (const Case& c : {
             Case{"80 to 100 ends it", {400, 300, 190, 95, 50}, 4, 5},
             Case{"no nearer than the best ends it", {360, 120, 80, 60}, 3, 3},
             Case{"the overlap stops shrinking", {400, 300, 300, 200}, 3, 3},
             Case{"six failures in a row", {-1, 0, kBlock, -1, -1, -1, 200}, 6, -1},
             Case{"five failures are survived", {300, -1, -1, 0, -1, -1, 150, 90}, 8, 9},
             Case{"below 24 counts as measured, not as a result", {20, 10, 15}, 3, -1},
             Case{"the same small overlap twice fails", {20, 20, 20, 20, 20, 20, 20}, 7, -1},
         }) {
        SCOPED_TRACE(c.name);
        TRowMultiplierSearch search(kBlock);
        int taken = 0;
        for (int overlap : c.overlaps) {
            ++taken;
            if (!search.Take(TRowMultiplierSearch::kFirstMeasuredStep + taken - 1, overlap)) break;
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(search.Result(), c.result);
    }
}

}  // namespace
