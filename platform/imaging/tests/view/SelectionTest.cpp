// Region selection: masks from rectangles and polygons, the magic wand, the vectoriser, the
// copy of the selected pixels, and the plane geometry that drawing and hit tests rely on.
#include "platform/imaging/IEGeometry.h"
#include "platform/imaging/IEVectorize.h"
#include "platform/imaging/ImageEnView.h"
#include "ViewTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using viewtest::FillPattern;
using viewtest::ViewHost;

namespace {

std::vector<std::string> Rows(const TIEMask& m) { return viewtest::MaskRows(m); }

TIEMask MaskOf(const std::vector<std::string>& rows) {
    TIEMask m;
    m.AllocateBits(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x)
            if (rows[size_t(y)][size_t(x)] == '#') m.SetPixel(x, y, 1);
    return m;
}

TEST(Selection, RectanglesAndPolygonsMakeTheMaskAndItsBox) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 8, 6);
    v->SetSelectionBase(iesbBitmap);
    int changes = 0;
    v->OnSelectionChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });

    v->Select(1, 1, 4, 3);  // right and bottom one past the last pixel
    EXPECT_EQ(Rows(*v->SelectionMask()), (std::vector<std::string>{"........", ".###....", ".###....", "........",
                                                                     "........", "........"}));
    EXPECT_EQ(v->SelX1(), 1);
    EXPECT_EQ(v->SelY1(), 1);
    EXPECT_EQ(v->SelX2(), 3);
    EXPECT_EQ(v->SelY2(), 2);
    v->Select(5, 4, 8, 6, iespAdd);
    EXPECT_EQ(v->PolySelCount(), 9) << "two rectangles and the break between them";
    EXPECT_EQ(v->PolySelPoints(4).x, IESELBREAK);
    EXPECT_EQ(v->SelX2(), 7);
    EXPECT_EQ(v->SelY2(), 5);

    // A triangle drawn point by point covers the pixels whose centres lie inside.
    v->AddSelPoint(0, 0);
    v->AddSelPoint(6, 0);
    v->AddSelPoint(0, 6);
    EXPECT_TRUE(v->Selecting());
    v->EndSelect();
    EXPECT_FALSE(v->Selecting());
    EXPECT_EQ(Rows(*v->SelectionMask()),
              (std::vector<std::string>{"#####...", "####....", "###.....", "##......", "#.......", "........"}));
    v->DeSelect();
    EXPECT_FALSE(v->Selected());
    EXPECT_EQ(v->SelX2(), 0);
    EXPECT_EQ(changes, 4);
}

TEST(Selection, SelectCustomTakesTheMaskAsWritten) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 7, 5);
    v->SetSelectionBase(iesbBitmap);
    // An empty selection begun point by point, then written pixel by pixel.
    v->AddSelPoint(0, 0);
    v->EndSelect();
    v->AddSelPoint(0, 0);
    TIEMask* m = v->SelectionMask();
    ASSERT_EQ(m->Width(), 7);
    m->SetPixel(0, 0, 0);
    for (const TPoint p : {Point(2, 1), Point(3, 1), Point(5, 3)}) m->SetPixel(p.x, p.y, 1);
    v->SelectCustom();
    EXPECT_FALSE(v->Selecting());
    EXPECT_EQ(v->PolySelCount(), 0);
    EXPECT_EQ(Rows(*v->SelectionMask()), (std::vector<std::string>{".......", "..##...", ".......", ".....#.", "......."}));
    EXPECT_EQ(v->SelX1(), 2);
    EXPECT_EQ(v->SelY2(), 3);
    // A cleared pixel shrinks the box; nothing left is no selection.
    v->Select(1, 1, 4, 3);
    for (int x = 1; x < 4; ++x) m->SetPixel(x, 1, 0);
    v->SelectCustom();
    EXPECT_EQ(v->SelY1(), 2);
    m->Empty();
    v->SelectCustom();
    EXPECT_FALSE(v->Selected());
}

TEST(Selection, ClientRectanglesSelectTheBitmapPixelsTheyCover) {
    ViewHost<> host(80, 60);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 100, 100);
    v->ImageChange();
    v->SetZoom(200);
    v->SetViewXY(10, 20);
    v->Select(0, 0, 9, 4);  // screen pixels 0..8 and 0..3 show bitmap 5..9 and 10..11
    EXPECT_EQ(v->SelX1(), 5);
    EXPECT_EQ(v->SelX2(), 9);
    EXPECT_EQ(v->SelY1(), 10);
    EXPECT_EQ(v->SelY2(), 11);
}

TEST(Selection, MagicWandTakesTheConnectedSimilarRegion) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    TIEBitmap* b = v->IEBitmap();
    b->Allocate(7, 5);
    b->Fill(RGB(100, 100, 100));
    b->FillRect(3, 0, 3, 4, clBlack);      // a wall
    b->SetPixels(1, 1, TRGB{110, 95, 100});  // within the tolerance
    v->MagicWandTolerance = 15;
    v->SelectMagicWand(0, 0);
    EXPECT_EQ(Rows(*v->SelectionMask()), (std::vector<std::string>{"###....", "###....", "###....", "###....", "###...."}));
    EXPECT_EQ(v->PolySelCount(), 4) << "the inclusive wand selects its outline as a polygon";
    v->MagicWandMode = iewExclusive;
    v->SelectMagicWand(6, 0, iespAdd);
    EXPECT_EQ(v->SelX2(), 6);
    EXPECT_EQ(v->SelectionMask()->GetPixel(3, 2), 0);
    EXPECT_EQ(v->SelectionMask()->GetPixel(1, 1), 1) << "the first region stays";
    EXPECT_TRUE(v->PolySel().empty()) << "an exclusive wand selection is a mask only";

    const std::vector<TPoint> outline = MakeMagicWandPoints(b, 4, 4, false, 15);
    EXPECT_EQ(outline, (std::vector<TPoint>{{4, 0}, {7, 0}, {7, 5}, {4, 5}}));
    EXPECT_TRUE(MakeMagicWandPoints(b, 9, 9, false, 15).empty());
}

TEST(Selection, CopyTakesTheBoxWithAlphaFromTheMask) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 9, 7);
    v->SetSelectionBase(iesbBitmap);
    v->AddSelPoint(2, 1);
    v->AddSelPoint(8, 1);
    v->AddSelPoint(2, 7);
    v->EndSelect();
    TIEBitmap part;
    ASSERT_TRUE(v->CopySelectionToIEBitmap(&part, true));
    EXPECT_EQ(part.Width(), v->SelX2() - v->SelX1() + 1);
    EXPECT_EQ(part.GetPixels(0, 0), v->IEBitmap()->GetPixels(2, 1));
    EXPECT_EQ(part.GetAlpha(0, 0), 255);
    EXPECT_EQ(part.GetAlpha(part.Width() - 1, part.Height() - 1), 0);
    v->DeSelect();
    EXPECT_FALSE(v->CopySelectionToIEBitmap(&part, true));
}

// ---- vectoriser -----------------------------------------------------------------------------

std::vector<std::vector<TPoint>> Polygons(const std::vector<TPoint>& list) {
    std::vector<std::vector<TPoint>> out;
    for (const TPoint& p : list) {
        if (p.x == IEPOLYGONMARK) out.emplace_back();
        else out.back().push_back(p);
    }
    return out;
}

TEST(Vectorize, OutlinesFollowPixelCornersAndRefillTheSameMask) {
    const std::vector<std::vector<std::string>> masks = {
        {".....", ".###.", ".###.", "....."},
        {"#####", "#...#", "#.#.#", "#...#", "#####"},            // a hole with an island
        {"##...", "##...", "..###", "..###", "....."},            // touching at a corner
        {"#....#", "......", "..##..", ".####.", "..##.."},       // three islands
    };
    for (const auto& rows : masks) {
        const TIEMask m = MaskOf(rows);
        const std::vector<TPoint> list = IEVectorize(m, Rect(0, 0, m.Width() - 1, m.Height() - 1), 1);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0].x, IEPOLYGONMARK) << "each polygon begins with the marker";
        // Filling the outer outlines and cutting the holes (even-odd) rebuilds the mask.
        TIEMask back;
        back.AllocateBits(m.Width(), m.Height());
        for (const auto& poly : Polygons(list)) {
            TIEMask one;
            one.AllocateBits(m.Width(), m.Height());
            one.DrawPolygon(1, poly);
            for (int y = 0; y < m.Height(); ++y)
                for (int x = 0; x < m.Width(); ++x)
                    if (one.GetPixel(x, y)) back.SetPixel(x, y, !back.GetPixel(x, y));
        }
        EXPECT_EQ(Rows(back), rows);
    }
    const TIEMask square = MaskOf(masks[0]);
    EXPECT_EQ(IEVectorize(square, Rect(0, 0, 4, 3), 1),
              (std::vector<TPoint>{{IEPOLYGONMARK, IEPOLYGONMARK}, {1, 1}, {4, 1}, {4, 3}, {1, 3}}));
    EXPECT_EQ(Polygons(IEVectorize(MaskOf(masks[3]), Rect(0, 0, 5, 4), 1)).size(), 3u);
}

TEST(Vectorize, MinimumSegmentThinsStaircases) {
    std::vector<std::string> rows(20, std::string(20, '.'));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x <= y; ++x) rows[size_t(y)][size_t(x)] = '#';
    const TIEMask m = MaskOf(rows);
    const size_t fine = Polygons(IEVectorize(m, Rect(0, 0, 19, 19), 1))[0].size();
    const size_t coarse = Polygons(IEVectorize(m, Rect(0, 0, 19, 19), 4))[0].size();
    EXPECT_GT(fine, 30u);
    EXPECT_LT(coarse, fine / 2);
    EXPECT_GE(coarse, 3u);
}

// ---- geometry -------------------------------------------------------------------------------

TEST(Geometry, AnglesFollowTheScreensCounterClockwiseSense) {
    struct Case {
        int x1, y1, x2, y2, x3, y3;
        double angle, angle2, angle3;  // degrees
    };
    const Case cases[] = {
        // vertex, toward (x2, y2), toward (x3, y3) for IEAngle; line (x1,y1)->(x2,y2) for IEAngle2;
        // first, vertex, third for IEAngle3.
        {0, 0, 10, 0, 0, -10, 90, 0, 315},
        {5, 5, 5, -5, 15, 5, 90, 90, 45},
        {0, 0, -10, 0, 0, 10, 90, 180, 315},
        {0, 0, 10, 10, 10, 0, 45, 315, 315},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(IEAngle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3) * 180 / M_PI, c.angle, 1e-9);
        EXPECT_NEAR(IEAngle2(c.x1, c.y1, c.x2, c.y2) * 180 / M_PI, c.angle2, 1e-9);
        EXPECT_NEAR(IEAngle3(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3) * 180 / M_PI, c.angle3, 1e-9);
    }
    // A right angle measured from the other ray is the rest of the turn.
    EXPECT_NEAR(IEAngle3(10, 0, 0, 0, 0, -10) + IEAngle3(0, -10, 0, 0, 10, 0), 2 * M_PI, 1e-9);
}

TEST(Geometry, DistancesAreZeroOnFilledShapesAndMeasureToOutlines) {
    EXPECT_DOUBLE_EQ(IEDistPoint2Seg(5, 3, 0, 0, 10, 0), 3);
    EXPECT_DOUBLE_EQ(IEDistPoint2Seg(13, 4, 0, 0, 10, 0), 5) << "past the end: to the end point";
    EXPECT_DOUBLE_EQ(IEDistPoint2Rect(5, 5, 0, 0, 10, 10, 1, true), 0);
    EXPECT_DOUBLE_EQ(IEDistPoint2Rect(5, 4, 0, 0, 10, 10, 1, false), 4);
    EXPECT_DOUBLE_EQ(IEDistPoint2Rect(5, 4, 0, 0, 10, 10, 3, false), 2) << "the pen reaches inward";
    EXPECT_DOUBLE_EQ(IEDistPoint2Rect(13, 14, 0, 0, 10, 10, 1, true), 5);
    EXPECT_DOUBLE_EQ(IEDistPoint2Ellipse(10, 5, 0, 0, 20, 10, 1, true), 0);
    EXPECT_NEAR(IEDistPoint2Ellipse(10, 5, 0, 0, 20, 10, 1, false), 5, 1e-3);
    EXPECT_NEAR(IEDistPoint2Ellipse(25, 5, 0, 0, 20, 10, 1, false), 5, 1e-3);
    const std::vector<TPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(IEPointInPolygon(square, 5, 5));
    EXPECT_FALSE(IEPointInPolygon(square, 11, 5));
    EXPECT_DOUBLE_EQ(IEDistPoint2Polyline(1, 5, square, false, 1), 5) << "open: no closing side";
    EXPECT_DOUBLE_EQ(IEDistPoint2Polyline(1, 5, square, true, 1), 1);
}

TEST(Geometry, CtrlConstraintSnapsToAxesAndDiagonals) {
    struct Case {
        int x, y, wantX, wantY;
    };
    // Anchor (100, 100).
    const Case cases[] = {
        {200, 120, 200, 100},  // mostly horizontal
        {120, 200, 100, 200},  // mostly vertical
        {190, 200, 200, 200},  // right and below: the shorter distance grows
        {10, 20, 20, 20},      // left and above: the longer distance shrinks
        {20, 190, 10, 190},    // left and below: the shorter grows away
        {190, 20, 190, 10},    // right and above
        {120, 100, 120, 100},  // on the anchor's row to the right: unchanged
        {100, 120, 100, 120},  // on its column below: unchanged
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        CastPolySelCC(100, 100, x, y);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
    }
}

}  // namespace
