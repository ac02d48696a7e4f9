// Rulers and angle objects: where the ticks, bars, values and arcs land, and the angle value.
#include "vector/tests/VectTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vtest::TestView;

namespace {

struct White : TIEBitmap {
    White(int w, int h) : TIEBitmap(w, h) { Fill(clWhite); }
};

bool Inked(TIEBitmap& b, int x, int y) {
    const TRGB p = b.GetPixels(x, y);
    return p.r + p.g + p.b < 600;
}

bool AnyInk(TIEBitmap& b, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (Inked(b, x, y)) return true;
    return false;
}

// Draws one object in bitmap coordinates, without smoothing, onto a white picture.
void Draw(TestView& v, int h, TIEBitmap& img) {
    v.SetObjAntialias(false);
    v.DrawObject(*v.GetObj(h), h, img.VclBitmap(), false, false, nullptr, 1, false, -1);
}

int Ruler(TestView& v, TRect r, TIEUnits unit, TIEVRulerType type) {
    const int h = v.AddNewObject(iekRULER, r, clBlack);
    v.SetObjRulerUnit(h, unit);
    v.SetObjRulerType(h, type);
    v.SetObjFontHeight(h, 12);
    return h;
}

// Columns of row y with ink, between x1 and x2.
std::vector<int> InkedColumns(TIEBitmap& b, int y, int x1, int x2) {
    std::vector<int> out;
    for (int x = x1; x <= x2; ++x)
        if (Inked(b, x, y)) out.push_back(x);
    return out;
}

// Every expected position has ink within a pixel, and every inked column lies within a
// pixel of an expected position.
void ExpectTicks(const std::vector<int>& inked, const std::vector<double>& expected) {
    for (double e : expected) {
        bool found = false;
        for (int x : inked) found = found || std::abs(x - e) <= 1;
        EXPECT_TRUE(found) << "no tick near " << e;
    }
    for (int x : inked) {
        bool near = false;
        for (double e : expected) near = near || std::abs(x - e) <= 1;
        EXPECT_TRUE(near) << "stray ink at " << x;
    }
}

}  // namespace

TEST(VectRuler, GraduatedScaleInInches) {
    // At 96 DPI a tenth of an inch is 9.6 pixels: short ticks every 9.6, middle ones every
    // 48 and long ones with a number every 96 pixels.
    TestView v;
    White img(280, 100);
    const int h = Ruler(v, TRect(10, 60, 250, 60), ieuINCHES, iertRULER);
    Draw(v, h, img);
    std::vector<double> all, fifth, tenth;
    for (int i = 0; i <= 25; ++i) {
        all.push_back(10 + 9.6 * i);
        if (i % 5 == 0) fifth.push_back(10 + 9.6 * i);
        if (i % 10 == 0) tenth.push_back(10 + 9.6 * i);
    }
    ExpectTicks(InkedColumns(img, 60 + 4, 0, 279), all);    // below the line: ticks only
    ExpectTicks(InkedColumns(img, 60 + 7, 0, 279), fifth);
    ExpectTicks(InkedColumns(img, 60 + 10, 0, 279), tenth);
    EXPECT_FALSE(AnyInk(img, 0, 74, 279, 99)) << "nothing beyond the long ticks below";
    // The numbers 0, 1, 2 stand above their long ticks, nothing above the ticks between.
    for (double x : tenth) EXPECT_TRUE(AnyInk(img, int(x) - 6, 15, int(x) + 6, 46)) << x;
    for (double x : {58.0, 154.0}) EXPECT_FALSE(AnyInk(img, int(x) - 6, 15, int(x) + 6, 46)) << x;
    const TRect b = v.GetObj(h)->DrawnBounds;
    EXPECT_LE(b.Top, 30) << "the bounds hold the numbers";
    EXPECT_GE(b.Bottom, 72);
}

TEST(VectRuler, FineUnits) {
    // In pixels the ticks lie a tenth of a pixel apart: a solid band along the ruler.
    TestView v;
    White img(200, 60);
    const int h = Ruler(v, TRect(20, 30, 120, 30), ieuPIXELS, iertRULER);
    Draw(v, h, img);
    EXPECT_EQ(InkedColumns(img, 34, 0, 199).size(), 101u);
    EXPECT_TRUE(Inked(img, 20, 34));
    EXPECT_TRUE(Inked(img, 120, 34));

    // Nanometres would ask for millions of ticks per pixel; the ruler is drawn all the same,
    // its first ticks on top of each other.
    TestView n;
    White img2(420, 60);
    const int nh = Ruler(n, TRect(10, 30, 410, 30), ieuNANOMETERS, iertRULER);
    Draw(n, nh, img2);
    EXPECT_TRUE(Inked(img2, 10, 34));
    EXPECT_TRUE(Inked(img2, 300, 30)) << "the line itself";
    EXPECT_FALSE(Inked(img2, 300, 34)) << "no tick reaches that far";

    // A ruler reaching far beyond the picture (a damaged file) is ticked where it shows.
    TestView f;
    White img3(300, 60);
    const int fh = Ruler(f, TRect(10, 30, 1000000000, 30), ieuPIXELS, iertRULER);
    Draw(f, fh, img3);
    EXPECT_EQ(InkedColumns(img3, 34, 0, 299).size(), 290u);

    // A damaged ruler: a font millions of pixels high and as wide a pen still draws at once.
    TestView d;
    White img4(48, 32);
    const int dh = Ruler(d, TRect(2, 7, 40, 67305746), ieuPIXELS, iertRULER);
    d.GetObj(dh)->Font->lfHeight = -184483328;
    d.SetObjPenWidth(dh, 16777216);
    Draw(d, dh, img4);
    EXPECT_TRUE(AnyInk(img4, 0, 0, 47, 31));
}

TEST(VectRuler, QuotedValueReadsUprightEitherWay) {
    struct Case {
        bool horizon;
        bool textBelow;  // where the text of a ruler drawn from right to left goes
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.horizon);
        TestView v;
        White img(300, 120);
        v.SetObjRulerQuoteHorizon(c.horizon);
        AnsiString shown;
        double value = 0;
        TIEVValType type = ievtAREA;
        v.OnPresentMeasure = TIEOnPresentMeasure::FromFunction([&](TObject*, AnsiString& t, double val, TIEVValType vt) {
            shown = t;
            value = val;
            type = vt;
        });
        const int h = Ruler(v, TRect(200, 60, 104, 60), ieuINCHES, iertQUOTEBEGIN);
        Draw(v, h, img);
        EXPECT_EQ(shown, "1.00 inches");
        EXPECT_DOUBLE_EQ(value, 1);
        EXPECT_EQ(type, ievtLENGTH);
        // Bars across both ends.
        EXPECT_TRUE(Inked(img, 104, 52) && Inked(img, 104, 68) && Inked(img, 200, 52) && Inked(img, 200, 68));
        EXPECT_EQ(AnyInk(img, 110, 63, 190, 85), c.textBelow);
        EXPECT_EQ(AnyInk(img, 110, 35, 190, 57), !c.textBelow);
    }
}

TEST(VectRuler, QuotePositionsAndTheApplicationsText) {
    // Begin, centre and end: the text starts at the left end, sits on the middle, or ends at
    // the right end of a left-to-right ruler.
    struct Case {
        TIEVRulerType type;
        int inkFrom, inkTo;  // the columns the text must cover
    };
    const Case cases[] = {{iertQUOTEBEGIN, 30, 60}, {iertQUOTECENTER, 130, 170}, {iertQUOTEEND, 240, 265}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        TestView v;
        White img(330, 100);
        v.OnPresentMeasure = TIEOnPresentMeasure::FromFunction(
            [](TObject*, AnsiString& t, double, TIEVValType) { t = "MMMMMMMMMM"; });
        const int h = Ruler(v, TRect(20, 40, 280, 40), ieuPIXELS, c.type);
        Draw(v, h, img);
        EXPECT_TRUE(AnyInk(img, c.inkFrom, 42, c.inkTo, 70));
        const TRect b = v.GetObj(h)->DrawnBounds;
        EXPECT_LE(b.Left, c.inkFrom);
        EXPECT_GE(b.Right, c.inkTo);
    }
}

TEST(VectAngle, Value) {
    struct Case {
        TPoint first, vertex, third;
        double degrees;
    };
    const Case cases[] = {
        {{10, 0}, {0, 0}, {0, -10}, 90},    // right, then up: a quarter turn as the user sees it
        {{10, 0}, {0, 0}, {0, 10}, 270},
        {{10, 0}, {0, 0}, {-10, 0}, 180},
        {{10, 0}, {0, 0}, {10, -10}, 45},
        {{0, -10}, {0, 0}, {10, 0}, 270},
    };
    TestView v;
    const int h = v.AddNewObject(iekANGLE, TRect(0, 0, 10, 10), clBlack);
    for (const Case& c : cases) {
        const TPoint pts[3] = {c.first, c.vertex, c.third};
        v.SetObjAnglePoints(h, pts);
        EXPECT_NEAR(v.GetAngleValue(h), c.degrees, 1e-9);
    }
    v.GetObj(h)->AnglePoints[2].x = IEV_UNSET;
    EXPECT_EQ(v.GetAngleValue(h), 0) << "not all points set";
    v.SetObjAngleShowSmall(true);
    v.GetObj(h)->AnglePoints[0] = TPoint(10, 0);
    v.GetObj(h)->AnglePoints[2] = TPoint(0, 10);
    EXPECT_NEAR(v.GetAngleValue(h), 270, 1e-9) << "the value is not flipped";
}

TEST(VectAngle, ArcTakesTheSideAsked) {
    for (bool small : {false, true}) {
        SCOPED_TRACE(small);
        TestView v;
        White img(160, 160);
        v.SetObjAngleShowSmall(small);
        const int h = v.AddNewObject(iekANGLE, TRect(0, 0, 10, 10), clBlack);
        const TPoint pts[3] = {{100, 50}, {50, 50}, {50, 100}};  // 270 degrees
        v.SetObjAnglePoints(h, pts);
        Draw(v, h, img);
        // The arc of radius 12 crosses the upper-left diagonal only on the large side.
        EXPECT_EQ(AnyInk(img, 39, 39, 43, 43), !small);
        EXPECT_TRUE(AnyInk(img, 52, 52, 90, 68)) << "the value at the vertex";
    }
}

TEST(VectAngle, TwoPointsDrawOneLine) {
    TestView v;
    White img(160, 160);
    const int h = v.AddNewObject(iekANGLE, TRect(0, 0, 10, 10), clBlack);
    TIEVObject& o = *v.GetObj(h);
    o.AnglePoints[0] = TPoint(100, 50);
    o.AnglePoints[1] = TPoint(50, 50);
    o.AnglePoints[2] = TPoint(IEV_UNSET, IEV_UNSET);
    Draw(v, h, img);
    EXPECT_TRUE(Inked(img, 75, 50));
    EXPECT_FALSE(AnyInk(img, 0, 53, 159, 159)) << "no value, no arc";
    EXPECT_FALSE(AnyInk(img, 0, 0, 159, 47));
}
