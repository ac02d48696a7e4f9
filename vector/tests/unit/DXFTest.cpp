// DXF import: fitting a drawing into the image, the three entity kinds, and damaged files.
#include "vector/IEDXFReader.h"
#include "vector/tests/VectTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>

using vtest::TestView;

namespace {

constexpr double kPi = std::numbers::pi;

// A drawing from group pairs: "code value" per entry.
std::string Dxf(std::initializer_list<std::pair<int, const char*>> groups, const char* eol = "\n") {
    std::string s;
    for (const auto& [code, value] : groups) s += std::to_string(code) + eol + value + eol;
    return s;
}

std::string Entities(const std::string& body) {
    return Dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + body + Dxf({{0, "ENDSEC"}, {0, "EOF"}});
}

std::string Line(const char* x1, const char* y1, const char* x2, const char* y2) {
    return Dxf({{0, "LINE"}, {8, "0"}, {10, x1}, {20, y1}, {30, "0"}, {11, x2}, {21, y2}, {31, "0"}});
}

std::string Header(const char* minX, const char* minY, const char* maxX, const char* maxY) {
    return Dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {9, "$EXTMIN"}, {10, minX},
                {20, minY}, {30, "0"}, {9, "$EXTMAX"}, {10, maxX}, {20, maxY}, {30, "0"}, {0, "ENDSEC"}});
}

TRect Rect(TImageEnVect& v, int h) {
    TRect r;
    v.GetObjRect(h, r);
    return r;
}

}  // namespace

TEST(VectDXF, FitsTheDrawingIntoTheImage) {
    TestView v;
    v.IEBitmap()->Allocate(500, 500);
    // Without extents the drawing is taken as (0, 0)-(1000, 1000): s = 500 / 1001, y offset 1.
    ASSERT_TRUE(v.ImportDXFText(Entities(Line("0", "0", "1000", "1000"))));
    ASSERT_EQ(v.ObjectsCount(), 1);
    const int h = v.GetObjFromIndex(0);
    EXPECT_EQ(v.GetObjKind(h), iekLINE);
    EXPECT_EQ(Rect(v, h), TRect(0, 499, 499, 0)) << "y grows upward in the drawing";
    EXPECT_EQ(v.GetObjBeginShape(h), iesNONE);
    EXPECT_EQ(v.GetObjPenWidth(h), 1);

    // Extents: (100, 200)-(300, 300) into 500 x 500 gives s = min(500/101, 500/201).
    TestView w;
    w.IEBitmap()->Allocate(500, 500);
    ASSERT_TRUE(w.ImportDXFText(Header("100", "200", "300", "300") + Entities(Line("100", "200", "300", "300"))));
    const double s = 500.0 / 201;
    const int yOff = 500 - int(100 * s);
    EXPECT_EQ(Rect(w, w.GetObjFromIndex(0)), TRect(0, 500 - 0 - yOff, int(200 * s), 500 - int(100 * s) - yOff));
}

TEST(VectDXF, CirclesAndArcs) {
    TestView v;
    v.IEBitmap()->Allocate(1001, 1001);  // s = 1
    const std::string body =
        Dxf({{0, "CIRCLE"}, {10, "100"}, {20, "100"}, {40, "10"}}) +
        Dxf({{0, "ARC"}, {10, "500.5"}, {20, "500"}, {40, "50"}, {50, "0"}, {51, "90"}}) +
        Dxf({{0, "POINT"}, {10, "1"}, {20, "1"}}) + Dxf({{0, "TEXT"}, {1, "skipped"}});
    ASSERT_TRUE(v.ImportDXFText(Entities(body)));
    ASSERT_EQ(v.ObjectsCount(), 2) << "points and texts are skipped";
    const int circle = v.GetObjFromIndex(0), arc = v.GetObjFromIndex(1);
    EXPECT_EQ(v.GetObjKind(circle), iekELLIPSE);
    const TRect c = Rect(v, circle);
    EXPECT_EQ(c.Right - c.Left, 20);
    EXPECT_EQ(c.Bottom - c.Top, 20);
    EXPECT_LE(c.Left, c.Right) << "in order";
    EXPECT_EQ(c.Left, 90);
    EXPECT_EQ(c.Top, 1000 - 110);

    EXPECT_EQ(v.GetObjKind(arc), iekARC);
    EXPECT_NEAR(v.GetObjArcStartingAngle(arc), 2 * kPi, 1e-12);
    EXPECT_NEAR(v.GetObjArcEndingAngle(arc), 1.5 * kPi, 1e-12);
    EXPECT_EQ(Rect(v, arc), TRect(450, 450, 550, 550));
}

TEST(VectDXF, TextForms) {
    // CR LF line ends, blanks around codes and values, an exponent, a leading plus, and a
    // code that is no number all read.
    TestView v;
    v.IEBitmap()->Allocate(1001, 1001);
    const std::string body = Dxf({{0, "LINE"}}, "\r\n") + "  10\r\n 1e1 \r\n" + "x9\r\n99\r\n" +
                             Dxf({{20, "+20"}, {11, "30."}, {21, ".5e2"}}, "\r\n");
    ASSERT_TRUE(v.ImportDXFText(Dxf({{0, "SECTION"}, {2, "ENTITIES"}}, "\r\n") + body));
    ASSERT_EQ(v.ObjectsCount(), 1);
    EXPECT_EQ(Rect(v, v.GetObjFromIndex(0)), TRect(10, 980, 30, 950));
}

TEST(VectDXF, DamagedFiles) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        int objects;
        const char* error;  // part of the message
    };
    const std::string good = Line("0", "0", "10", "10");
    const Case cases[] = {
        {"empty", "", true, 0, ""},
        {"a code without its value", "0\n", true, 0, ""},
        {"comma decimal keeps what came before", Entities(good + Line("1,5", "0", "1", "1") + good), false, 1,
         "not a number"},
        {"not a number at all", Entities(Line("abc", "0", "1", "1")), false, 0, "not a number"},
        {"empty value", Entities(Line("", "0", "1", "1")), false, 0, "not a number"},
        {"nan", Entities(Line("nan", "0", "1", "1")), false, 0, "out of range"},
        {"infinity", Entities(Line("0", "inf", "1", "1")), false, 0, "out of range"},
        {"overflowing exponent", Entities(Line("1e400", "0", "1", "1")), false, 0, "out of range"},
        {"beyond 32 bits after fitting", Entities(good + Line("0", "0", "1e12", "0")), false, 1, "coordinate"},
        {"non-finite extents", Header("nan", "0", "1", "1") + Entities(good), false, 0, "out of range"},
        {"an entity cut off by the end of the file", Entities(good) + Dxf({{0, "SECTION"}, {2, "ENTITIES"},
                                                                           {0, "LINE"}, {10, "1"}, {20, "1"}}),
         true, 1, ""},
        {"a section without its name", Dxf({{0, "SECTION"}, {9, "ENTITIES"}}) + good, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestView v;
        v.IEBitmap()->Allocate(1001, 1001);
        EXPECT_EQ(v.ImportDXFText(c.text), c.ok);
        EXPECT_EQ(v.ObjectsCount(), c.objects);
        EXPECT_NE(v.LastObjectsError().str().find(c.error), std::string::npos) << v.LastObjectsError().c_str();
        if (!c.ok) {
            EXPECT_NE(v.LastObjectsError().str().find("line "), std::string::npos);
        }
    }
}

TEST(VectDXF, ExtentsThatCannotFitFallBackToTheDefault) {
    // Empty drawings store inverted extents; a denominator of 0 and a span too wide for a
    // scale are no better. Each falls back to (0, 0)-(1000, 1000), so the line below spans
    // the image.
    const char* extents[][4] = {{"1e20", "1e20", "-1e20", "-1e20"},
                                {"0", "0", "-1", "-1"},
                                {"5", "5", "4", "100"},
                                {"-1e308", "-1e308", "1e308", "1e308"}};
    for (const auto& e : extents) {
        SCOPED_TRACE(std::string(e[0]) + " " + e[2]);
        TestView v;
        v.IEBitmap()->Allocate(500, 500);
        ASSERT_TRUE(v.ImportDXFText(Header(e[0], e[1], e[2], e[3]) + Entities(Line("0", "0", "1000", "1000"))));
        ASSERT_EQ(v.ObjectsCount(), 1);
        EXPECT_EQ(Rect(v, v.GetObjFromIndex(0)), TRect(0, 499, 499, 0));
    }
}

TEST(VectDXF, FromAFile) {
    const std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string path = dir + "/pictavo-dxf-test.dxf";
    std::ofstream(path, std::ios::binary) << Entities(Line("0", "0", "1000", "1000"));
    TestView v;
    v.IEBitmap()->Allocate(500, 500);
    EXPECT_TRUE(v.ImportDXF(path.c_str()));
    EXPECT_EQ(v.ObjectsCount(), 1);
    std::remove(path.c_str());

    EXPECT_FALSE(v.ImportDXF((dir + "/no-such-drawing.dxf").c_str()));
    EXPECT_FALSE(v.LastObjectsError().IsEmpty());
    EXPECT_EQ(v.ObjectsCount(), 1) << "objects already there stay";
}

TEST(VectDXF, ReaderStandsAlone) {
    const TIEDXFResult r = IEReadDXF(Entities(Line("0", "0", "1000", "1000")), 1001, 1001);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Entities.size(), 1u);
    EXPECT_EQ(r.Entities[0].x2, 1000);
    EXPECT_EQ(r.Entities[0].y2, 0);
}
