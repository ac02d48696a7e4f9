// Polyline and selection measures, point reduction, objects from the selection, rotation
// and text curves.
#include "vector/tests/VectTestUtil.h"

#include "platform/imaging/IEGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using vtest::TestView;

namespace {

int Polyline(TImageEnVect& v, std::vector<TPoint> pts) {
    const int h = v.AddNewObject();
    v.SetObjKind(h, iekPOLYLINE);
    v.SetObjPolylinePoints(h, pts);
    return h;
}

std::vector<TPoint> Points(TImageEnVect& v, int h) {
    std::vector<TPoint> out;
    for (int i = 0; i < v.GetObjPolylinePointsCount(h); ++i) out.push_back(v.GetObjPolylinePoints(h, i));
    return out;
}

}  // namespace

TEST(VectGeometry, LengthsAreasAndCentroids) {
    struct Case {
        const char* name;
        std::vector<TPoint> pts;
        double length, area;
        TPoint centroid;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 30, 100, {5, 5}},
        {"open path", {{0, 0}, {3, 4}, {3, 10}}, 11, 9, {2, 4}},
        {"triangle left of and above the origin truncates toward zero", {{0, 0}, {-10, 0}, {0, -10}}, 10 + std::hypot(10, 10),
         50, {-3, -3}},
        {"clockwise and counter-clockwise measure alike", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 30, 100, {5, 5}},
        {"a flat polyline has no centroid", {{0, 0}, {10, 0}, {20, 0}}, 20, 0, {0, 0}},
    };
    TestView v;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int h = Polyline(v, c.pts);
        EXPECT_NEAR(v.GetPolylineLen(h), c.length, 1e-9);
        EXPECT_NEAR(v.GetPolylineArea(h), c.area, 1e-9);
        EXPECT_EQ(v.GetPolylineCentroid(h), c.centroid);
    }
    const int box = v.AddNewObject(iekBOX, TRect(0, 0, 9, 9), clBlack);
    EXPECT_NEAR(v.GetObjDiagLen(box), std::hypot(10, 10), 1e-9);
    EXPECT_EQ(v.GetPolylineLen(box), 0) << "not a polyline";
    EXPECT_EQ(v.GetPolylineArea(box), 0);
    EXPECT_EQ(v.GetPolylineCentroid(12345), TPoint(0, 0));
}

TEST(VectGeometry, MeasuresFollowTheRectangleUnitAndScale) {
    TestView v;
    const int h = Polyline(v, {{0, 0}, {96, 0}});
    v.SetObjRect(h, TRect(50, 20, 242, 20));  // moved and stretched to twice the width
    EXPECT_NEAR(v.GetPolylineLen(h), 192, 1e-9);
    v.SetMUnit(ieuCENTIMETERS);
    EXPECT_NEAR(v.GetPolylineLen(h), 2 * 2.54, 1e-9) << "at 96 DPI";
    v.SetScale(2);
    EXPECT_NEAR(v.GetPolylineLen(h), 4 * 2.54, 1e-9);

    const int sq = Polyline(v, {{0, 0}, {96, 0}, {96, 96}, {0, 96}});
    v.SetScale(1);
    v.SetMUnit(ieuINCHES);
    EXPECT_NEAR(v.GetPolylineArea(sq), 1, 1e-9);
    EXPECT_EQ(v.GetPolylineCentroid(sq), TPoint(48, 48)) << "centroids stay in pixels";
    v.SetDPIX(192);
    EXPECT_NEAR(v.GetPolylineArea(sq), 0.5, 1e-9) << "x and y take their own resolution";
}

TEST(VectGeometry, CoefficientsPerUnit) {
    struct Case {
        TIEUnits unit;
        double perInch;
    };
    const Case cases[] = {{ieuINCHES, 1},          {ieuKM, 2.54e-5},   {ieuMETERS, 0.0254},
                          {ieuCENTIMETERS, 2.54},  {ieuMILLIMETERS, 25.4}, {ieuMICRONS, 25400},
                          {ieuNANOMETERS, 2.54e7}, {ieuFEET, 1.0 / 12},    {ieuYARDS, 1.0 / 36},
                          {ieuMILES, 1.0 / 63360}};
    TestView v;
    v.SetDPIX(100);
    v.SetDPIY(50);
    v.SetScale(3);
    for (const Case& c : cases) {
        double cx, cy;
        v.CalcCoef(cx, cy, c.unit);
        EXPECT_NEAR(cx / (c.perInch * 3 / 100), 1, 1e-12) << int(c.unit);
        EXPECT_NEAR(cy / (c.perInch * 3 / 50), 1, 1e-12) << int(c.unit);
    }
    double cx, cy;
    v.CalcCoef(cx, cy, ieuPIXELS);
    EXPECT_EQ(cx, 3);
    EXPECT_EQ(cy, 3) << "pixels ignore the resolution";
}

TEST(VectGeometry, SelectionAreaAndCentroid) {
    TestView v;
    v.IEBitmap()->Allocate(40, 40);
    // Two polygons: a 10 x 10 square and a 4 x 5 rectangle.
    v.SetSelection({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {IESELBREAK, 0}, {20, 20}, {24, 20}, {24, 25}, {20, 25}});
    EXPECT_NEAR(v.GetSelectionArea(), 120, 1e-9);
    EXPECT_EQ(v.GetSelectionCentroid(), TPoint(5, 5)) << "the first polygon only";
    v.SetMUnit(ieuINCHES);
    EXPECT_NEAR(v.GetSelectionArea(), 120.0 / 96 / 96, 1e-12);
    v.SetMUnit(ieuPIXELS);

    // A mask selection counts its pixels.
    TIEMask mask;
    mask.AllocateBits(40, 40, 1);
    mask.FillRect(2, 3, 6, 5, 1);  // 5 x 3 pixels
    v.SetSelection({}, &mask);
    EXPECT_NEAR(v.GetSelectionArea(), 15, 1e-9);
    EXPECT_EQ(v.GetSelectionCentroid(), TPoint(5, 5)) << "mean (4, 4) shifted by one";

    v.DeSelect();
    EXPECT_EQ(v.GetSelectionArea(), 0);
    EXPECT_EQ(v.GetSelectionCentroid(), TPoint(0, 0));
}

TEST(VectGeometry, SimplifyPolygon) {
    TestView v;
    // Duplicates and points on a straight line go even when the limit is not reached.
    const int line = Polyline(v, {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 10}});
    v.SimplifyPolygon(line, 100);
    EXPECT_EQ(Points(v, line), (std::vector<TPoint>{{0, 0}, {10, 0}, {10, 10}}));

    // A circle of 72 points comes down to the limit, keeping both ends.
    std::vector<TPoint> circle;
    for (int i = 0; i < 72; ++i)
        circle.emplace_back(int(std::lround(100 + 80 * std::cos(i * std::numbers::pi / 36))),
                            int(std::lround(100 + 80 * std::sin(i * std::numbers::pi / 36))));
    for (int limit : {40, 12, 5, 2}) {
        const int h = Polyline(v, circle);
        v.SimplifyPolygon(h, limit);
        const std::vector<TPoint> got = Points(v, h);
        EXPECT_LE(int(got.size()), limit);
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got.front(), circle.front()) << limit;
        EXPECT_EQ(got.back(), circle.back()) << limit;
    }

    // Limits below two points cannot be met: the polyline stays as it is.
    const int keep = Polyline(v, circle);
    for (int limit : {1, 0, -5}) {
        v.SimplifyPolygon(keep, limit);
        EXPECT_EQ(v.GetObjPolylinePointsCount(keep), 72) << limit;
    }
    const int box = v.AddNewObject(iekBOX, TRect(0, 0, 10, 10), clBlack);
    v.SimplifyPolygon(box, 2);
    EXPECT_EQ(v.GetObjKind(box), iekBOX);
}

TEST(VectGeometry, JaggedEdges) {
    // A right triangle whose long side is a staircase of two pixels across, one down.
    std::vector<TPoint> stairs{{0, 0}, {40, 0}};
    for (int x = 40, y = 0; x > 0;) {
        stairs.emplace_back(x, ++y);
        stairs.emplace_back(x -= 2, y);
    }
    TestView v;
    for (bool repeatFirst : {false, true}) {
        SCOPED_TRACE(repeatFirst);
        std::vector<TPoint> input = stairs;
        if (repeatFirst) input.push_back(input.front());
        const int h = Polyline(v, input);
        ASSERT_TRUE(v.RemovePolygonJaggedEdges(h));
        const std::vector<TPoint> got = Points(v, h);
        EXPECT_GE(got.size(), 3u);
        EXPECT_LE(got.size(), 6u) << "three sides, the staircase straightened";
        EXPECT_EQ(got.front() == got.back(), repeatFirst) << "a closing repetition is kept";
        for (const TPoint& p : got)
            EXPECT_LE(IEDistPoint2Polyline(p.x, p.y, stairs, true, 0), 0.5) << p.x << "," << p.y;
    }

    struct Refused {
        const char* name;
        std::vector<TPoint> pts;
    };
    const Refused refused[] = {
        {"slanted sides are no staircase", {{0, 0}, {10, 10}, {0, 10}}},
        {"two points", {{0, 0}, {10, 0}}},
        {"one point", {{3, 3}}},
        {"a rectangle has no staircase: its corners stay", {{5, 5}, {25, 5}, {25, 15}, {5, 15}}},
    };
    for (const Refused& r : refused) {
        const int h = Polyline(v, r.pts);
        EXPECT_FALSE(v.RemovePolygonJaggedEdges(h)) << r.name;
        EXPECT_EQ(Points(v, h).size(), r.pts.size()) << r.name;
    }
    EXPECT_FALSE(v.RemovePolygonJaggedEdges(v.AddNewObject(iekBOX, TRect(0, 0, 9, 9), clBlack)));
}

TEST(VectGeometry, PolylineBox) {
    TestView v;
    const int h = Polyline(v, {{10, 10}, {20, 10}, {20, 30}});
    v.SetObjRect(h, TRect(0, 0, 20, 40));  // twice the size, moved to the origin
    TIEVObject& o = *v.GetObj(h);
    o.PolyPoints.push_back(TPoint(30, 30));  // beyond the base box
    v.RecalcPolylineBox(o);
    EXPECT_EQ(TRect(o.x1, o.y1, o.x2, o.y2), TRect(0, 0, 40, 40)) << "the points as they were shown";
    EXPECT_EQ(o.PolyBaseRect, TRect(10, 10, 30, 30));
}

TEST(VectGeometry, PolygonsFromSelection) {
    TestView v;
    v.IEBitmap()->Allocate(60, 40);
    TIEMask mask;
    mask.AllocateBits(60, 40, 1);
    mask.FillRect(5, 5, 14, 14, 1);
    mask.FillRect(30, 10, 49, 29, 1);
    mask.FillRect(40, 15, 44, 24, 0);  // a hole
    v.SetSelection({}, &mask);
    const int before = v.ObjectsCount();
    const int made = v.CreatePolygonsFromSelection();
    EXPECT_EQ(made, 3) << "two islands and a hole";
    EXPECT_EQ(v.ObjectsCount(), before + made);
    std::vector<TRect> boxes;
    for (int i = 0; i < made; ++i) {
        const int h = v.GetObjFromIndex(before + i);
        EXPECT_EQ(v.GetObjKind(h), iekPOLYLINE);
        EXPECT_TRUE(v.GetObjPolylineClosed(h));
        EXPECT_GE(v.GetObjPolylinePointsCount(h), 3);
        TRect r;
        v.GetObjRect(h, r);
        boxes.push_back(r);
    }
    // Outlines run along pixel corners.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), TRect(5, 5, 15, 15)), boxes.end());
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), TRect(30, 10, 50, 30)), boxes.end());

    v.DeSelect();
    EXPECT_EQ(v.CreatePolygonsFromSelection(), 0);
}

TEST(VectGeometry, PolygonFromEdge) {
    TestView v;
    v.IEBitmap()->Allocate(50, 40);
    v.IEBitmap()->Fill(clWhite);
    v.IEBitmap()->FillRect(10, 8, 29, 21, clBlack);
    const int layer = v.LayersCurrent();
    const int h = v.CreatePolygonFromEdge(v.VXBmp2Scr(15, layer), v.VYBmp2Scr(12, layer), false, 10);
    ASSERT_GE(h, 0);
    EXPECT_EQ(v.GetObjKind(h), iekPOLYLINE);
    const std::vector<TPoint> pts = Points(v, h);
    ASSERT_GE(pts.size(), 5u);
    EXPECT_EQ(pts.front(), pts.back()) << "closed by repeating its first point";
    TRect r;
    v.GetObjRect(h, r);
    EXPECT_LE(std::abs(r.Left - 10) + std::abs(r.Top - 8), 2) << "around the black region";
    EXPECT_LE(std::abs(r.Right - 30) + std::abs(r.Bottom - 22), 2);
    EXPECT_EQ(v.CreatePolygonFromEdge(v.VXBmp2Scr(500, layer), v.VYBmp2Scr(12, layer), false, 10), -1)
        << "outside the image";
}

TEST(VectGeometry, ImageFromSelectedArea) {
    TestView v;
    v.IEBitmap()->Allocate(40, 30);
    v.IEBitmap()->Fill(0x00336699);
    v.SetSelectionBase(iesbBitmap);
    v.TImageEnView::Select(10, 5, 30, 25);  // 20 x 20 pixels
    struct Case {
        int feather;
        std::vector<int> rowFromLeft;  // alpha of the first pixels of the middle row
    };
    const Case cases[] = {
        {0, {255, 255, 255, 255, 255}},
        {4, {64, 128, 192, 255, 255}},
        {1, {255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        const int h = v.CreateImageFromSelectedArea(c.feather, false);
        ASSERT_GE(h, 0);
        EXPECT_EQ(v.GetObjKind(h), iekBITMAP);
        TRect r;
        v.GetObjRect(h, r);
        EXPECT_EQ(r, TRect(v.SelX1(), v.SelY1(), v.SelX2(), v.SelY2()));
        TIEBitmap* bmp = v.GetObjBitmap(h);
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(bmp->Width(), 20);
        EXPECT_EQ(bmp->GetPixels(10, 10), (TRGB{0x33, 0x66, 0x99}));
        std::vector<int> row;
        for (int x = 0; x < 5; ++x) row.push_back(bmp->GetAlpha(x, 10));
        EXPECT_EQ(row, c.rowFromLeft) << "feather " << c.feather;
    }

    // Smoothing softens a slanted edge; without it the alpha is all or nothing.
    v.SetSelection({{10, 5}, {30, 5}, {10, 25}});
    auto partial = [&](bool smooth) {
        TIEBitmap* bmp = v.GetObjBitmap(v.CreateImageFromSelectedArea(0, smooth));
        int n = 0;
        for (int y = 0; y < bmp->Height(); ++y)
            for (int x = 0; x < bmp->Width(); ++x) n += bmp->GetAlpha(x, y) % 255 != 0;
        return n;
    };
    EXPECT_EQ(partial(false), 0);
    EXPECT_GT(partial(true), 10);
    v.DeSelect();
    EXPECT_EQ(v.CreateImageFromSelectedArea(0, false), -1);
}

TEST(VectRotate, ObjectsTurnAroundTheirCentre) {
    TestView v;
    const int box = v.AddNewObject(iekBOX, TRect(100, 100, 200, 120), clBlack);
    v.RotateObject(box, 90, ierObject);
    TRect r;
    v.GetObjRect(box, r);
    EXPECT_EQ(r, TRect(140, 60, 160, 160)) << "20 wide, 100 high, same centre, in order";

    const int line = v.AddNewObject(iekLINE, TRect(0, 0, 10, 0), clBlack);
    v.RotateObject(line, 90, ierObject);
    v.GetObjRect(line, r);
    EXPECT_EQ(r, TRect(5, 5, 5, -5)) << "a line keeps its direction: turned counter-clockwise it points up";

    const int text = v.AddNewObject(iekTEXT, TRect(0, 0, 40, 10), clBlack);
    v.RotateObject(text, 30, ierObject);
    EXPECT_EQ(v.GetObj(text)->Font->lfEscapement, 300);
    v.RotateObject(text, -12.55, ierObject);
    EXPECT_EQ(v.GetObj(text)->Font->lfEscapement, 175) << "tenths truncated toward zero";

    const int poly = Polyline(v, {{0, 0}, {10, 0}, {10, 4}});
    v.RotateObject(poly, 180, ierObject);
    EXPECT_EQ(Points(v, poly), (std::vector<TPoint>{{10, 4}, {0, 4}, {0, 0}}));

    const int angle = v.AddNewObject(iekANGLE, TRect(0, 0, 10, 10), clBlack);
    const TPoint pts[3] = {{20, 10}, {10, 10}, {10, IEV_UNSET}};
    v.GetObj(angle)->AnglePoints[0] = pts[0];
    v.GetObj(angle)->AnglePoints[1] = pts[1];
    v.GetObj(angle)->AnglePoints[2] = pts[2];
    v.RotateObject(angle, 90, ierObject);
    EXPECT_EQ(v.GetObjAnglePoints(angle, 0), TPoint(10, -10));
    EXPECT_EQ(v.GetObjAnglePoints(angle, 1), TPoint(10, 0));
    EXPECT_EQ(v.GetObjAnglePoints(angle, 2).x, IEV_UNSET) << "a point not set yet stays unset";
}

TEST(VectRotate, SelectionAllAndImageCentre) {
    TestView v;
    v.IEBitmap()->Allocate(200, 100);
    const int a = v.AddNewObject(iekBOX, TRect(0, 0, 20, 10), clBlack);
    const int b = v.AddNewObject(iekBOX, TRect(50, 50, 70, 60), clBlack);
    v.RotateObject(IEV_SELECTED, 90, ierObject);
    TRect r;
    v.GetObjRect(a, r);
    EXPECT_EQ(r, TRect(0, 0, 20, 10)) << "nothing selected, nothing turns";

    v.Select(b);
    v.RotateObject(IEV_SELECTED, 90, ierObject);
    v.GetObjRect(b, r);
    EXPECT_EQ(r, TRect(55, 45, 65, 65));
    v.GetObjRect(a, r);
    EXPECT_EQ(r, TRect(0, 0, 20, 10));

    // Turning the image by 90 degrees: a point (x, y) goes to (y, W - x).
    v.RotateObject(a, 90, ierImage);
    v.GetObjRect(a, r);
    EXPECT_EQ(r, TRect(0, 180, 10, 200));
    v.RotateAllObjects(270, ierImage);  // (x, y) -> (H - y, x)
    v.GetObjRect(a, r);
    EXPECT_EQ(r, TRect(-100, 0, -80, 10));
}

TEST(VectRotate, BitmapsTurnWithoutTouchingSharedCopies) {
    TestView v;
    TIEBitmap pic(30, 10);
    pic.Fill(0x0000FF);
    const int a = v.AddNewObject(iekBITMAP, TRect(0, 0, 29, 9), clBlack);
    v.SetObjBitmap(a, &pic);
    const int b = v.AddNewObject(iekBITMAP, TRect(50, 0, 79, 9), clBlack);
    v.SetObjBitmap(b, &pic);
    ASSERT_EQ(v.GetObj(a)->BitmapIdx, v.GetObj(b)->BitmapIdx) << "shared";
    v.RotateObject(a, 90, ierObject);
    EXPECT_EQ(v.GetObjBitmap(a)->Width(), 10);
    EXPECT_EQ(v.GetObjBitmap(a)->Height(), 30);
    EXPECT_EQ(v.GetObjBitmap(b)->Width(), 30) << "the other object keeps its picture";
    EXPECT_EQ(v.GetBitmapRefCount(v.GetObj(b)->BitmapIdx), 1);

    v.RotateObject(b, 45, ierObject);
    TIEBitmap* turned = v.GetObjBitmap(b);
    EXPECT_GT(turned->Height(), 25) << "30 x 10 turned by 45 degrees is about 29 x 29";
    EXPECT_EQ(turned->GetAlpha(0, 0), 0) << "opened corners are transparent";
    EXPECT_EQ(turned->GetAlpha(turned->Width() / 2, turned->Height() / 2), 255);
}

TEST(VectCurve, Shapes) {
    TestView v;
    const int h = v.AddNewObject(iekTEXT, TRect(0, 0, 100, 100), clBlack);
    auto curve = [&] { return v.GetObj(h)->Curve; };
    auto near = [](const TIEVCurvePoint& p, double x, double y) {
        return std::abs(p.x - x) < 1e-6 && std::abs(p.y - y) < 1e-6;
    };

    v.SetObjTextCurveShape(h, iecEllipse, 0, false);
    ASSERT_EQ(curve().size(), 361u);
    EXPECT_TRUE(near(curve()[0], 0.5, 1)) << "bottom centre";
    EXPECT_TRUE(near(curve()[90], 1, 0.5));
    EXPECT_TRUE(near(curve()[180], 0.5, 0));

    v.SetObjTextCurveShape(h, iecEllipse, 90, true);
    ASSERT_EQ(curve().size(), 361u);
    EXPECT_TRUE(near(curve()[0], 1, 0.5));
    EXPECT_TRUE(near(curve()[90], 0.5, 1)) << "reverse runs the other way";

    v.SetObjTextCurveShape(h, iecArc, 0, false);
    ASSERT_EQ(curve().size(), 181u);
    EXPECT_TRUE(near(curve().front(), 0, 0.5));
    EXPECT_TRUE(near(curve()[90], 0.5, 1));

    v.SetObjTextCurveShape(h, iecCosine, 0, true);
    ASSERT_EQ(curve().size(), 361u);
    EXPECT_TRUE(near(curve().front(), 1.0 / 360, 1));
    EXPECT_NEAR(curve().back().x, 361.0 / 360, 1e-9);

    v.SetObjTextCurveShape(h, iecVertical, 0, false);
    ASSERT_EQ(curve().size(), 2u);
    EXPECT_TRUE(near(curve()[0], 0.5, 1) && near(curve()[1], 0.5, 0));
    v.SetObjTextCurveShape(h, iecHorizontal, 0, true);
    EXPECT_TRUE(near(curve()[0], 0, 0.5) && near(curve()[1], 1, 0.5));
    v.SetObjTextCurveShape(h, iecNone, 0, false);
    EXPECT_TRUE(curve().empty());

    v.SetObjTextCurve(h, 0.25, 0.75);
    ASSERT_EQ(curve().size(), 1u);
    EXPECT_TRUE(near(curve()[0], 0.25, 0.75));
}

TEST(VectCurve, FromPolyline) {
    TestView v;
    const int text = v.AddNewObject(iekTEXT, TRect(0, 0, 100, 100), clBlack);
    const int poly = Polyline(v, {{10, 20}, {30, 60}, {50, 20}});
    ASSERT_TRUE(v.SetObjTextCurveFromPolyline(text, poly));
    const auto& c = v.GetObj(text)->Curve;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_DOUBLE_EQ(c[1].x, 0.5);
    EXPECT_DOUBLE_EQ(c[1].y, 1);
    EXPECT_DOUBLE_EQ(c[2].x, 1);

    // A flat polyline has no box to normalise by, and a box is no polyline.
    const int flat = Polyline(v, {{0, 5}, {40, 5}});
    const int box = v.AddNewObject(iekBOX, TRect(0, 0, 10, 10), clBlack);
    for (int bad : {flat, box, 999}) {
        EXPECT_FALSE(v.SetObjTextCurveFromPolyline(text, bad)) << bad;
        EXPECT_EQ(v.GetObj(text)->Curve.size(), 3u) << "curve unchanged";
    }
}
