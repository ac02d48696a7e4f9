#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct RgnDeleter {
    void operator()(TRegion* r) const { DeleteObject(r); }
};
using Rgn = std::unique_ptr<TRegion, RgnDeleter>;

}  // namespace

TEST(Region, CombineModes) {
    struct Case {
        int mode;
        int kind;
        TRect box;
        bool at2_2, at7_7, at12_12;
    };
    // a = (0,0)-(10,10), b = (5,5)-(15,15)
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, Rect(5, 5, 10, 10), false, true, false},
        {RGN_OR, COMPLEXREGION, Rect(0, 0, 15, 15), true, true, true},
        {RGN_XOR, COMPLEXREGION, Rect(0, 0, 15, 15), true, false, true},
        {RGN_DIFF, COMPLEXREGION, Rect(0, 0, 10, 10), true, false, false},
        {RGN_COPY, SIMPLEREGION, Rect(0, 0, 10, 10), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Rgn a(CreateRectRgn(0, 0, 10, 10)), b(CreateRectRgn(5, 5, 15, 15)), dest(CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(CombineRgn(dest.get(), a.get(), b.get(), c.mode), c.kind);
        TRect box;
        EXPECT_EQ(GetRgnBox(dest.get(), &box), c.kind);
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(PtInRegion(dest.get(), 2, 2), c.at2_2);
        EXPECT_EQ(PtInRegion(dest.get(), 7, 7), c.at7_7);
        EXPECT_EQ(PtInRegion(dest.get(), 12, 12), c.at12_12);
    }
    // The destination may be an operand.
    Rgn a(CreateRectRgn(0, 0, 10, 10)), b(CreateRectRgn(20, 0, 30, 10));
    EXPECT_EQ(CombineRgn(a.get(), a.get(), b.get(), RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(nullptr, a.get(), b.get(), RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(a.get(), a.get(), b.get(), 99), ERROR);
}

TEST(Region, EdgesOffsetsAndEmptyRegions) {
    Rgn r(CreateRectRgn(10, 20, 30, 40));
    EXPECT_TRUE(PtInRegion(r.get(), 10, 20));
    EXPECT_FALSE(PtInRegion(r.get(), 30, 20));
    EXPECT_FALSE(PtInRegion(r.get(), 10, 40));
    EXPECT_EQ(OffsetRgn(r.get(), -10, 5), SIMPLEREGION);
    TRect box;
    GetRgnBox(r.get(), &box);
    EXPECT_EQ(box, Rect(0, 25, 20, 45));
    EXPECT_TRUE(RectInRegion(r.get(), Rect(19, 44, 50, 50)));
    EXPECT_FALSE(RectInRegion(r.get(), Rect(20, 45, 50, 50)));

    Rgn empty(CreateRectRgn(0, 0, 0, 0));
    box = Rect(1, 1, 2, 2);
    EXPECT_EQ(GetRgnBox(empty.get(), &box), NULLREGION);
    EXPECT_EQ(box, TRect());
    EXPECT_EQ(GetRgnBox(nullptr, &box), ERROR);
    EXPECT_FALSE(PtInRegion(nullptr, 0, 0));
    EXPECT_FALSE(DeleteObject(nullptr));

    Rgn flipped(CreateRectRgn(30, 40, 10, 20));  // corners in any order
    EXPECT_TRUE(PtInRegion(flipped.get(), 15, 25));
    Rgn same(CreateRectRgn(10, 20, 30, 40));
    EXPECT_TRUE(EqualRgn(flipped.get(), same.get()));
}

TEST(Region, PolygonFillRules) {
    // A five-pointed star: its centre is enclosed twice, so only the winding rule fills it.
    const TPoint star[] = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
    Rgn winding(CreatePolygonRgn(star, WINDING)), alternate(CreatePolygonRgn(star, ALTERNATE));
    EXPECT_TRUE(PtInRegion(winding.get(), 50, 50));
    EXPECT_FALSE(PtInRegion(alternate.get(), 50, 50));
    EXPECT_TRUE(PtInRegion(alternate.get(), 50, 10));
    EXPECT_FALSE(PtInRegion(winding.get(), 5, 80));

    const TPoint line[] = {{0, 0}, {10, 10}};
    Rgn degenerate(CreatePolygonRgn(line, WINDING));
    EXPECT_TRUE(degenerate->IsEmpty());

    Rgn ellipse(CreateEllipticRgn(0, 0, 20, 10));
    EXPECT_TRUE(PtInRegion(ellipse.get(), 10, 5));
    EXPECT_FALSE(PtInRegion(ellipse.get(), 0, 0));
}
