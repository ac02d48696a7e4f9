// Drawing annotation objects: every kind with its styles against small reference pictures,
// the view's own rendering against flattening, and the drawing rules that decide what is
// drawn and how.
#include "vector/tests/VectTestUtil.h"

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using vtest::TestView;

namespace {

std::string Reference(const std::string& name) {
    std::string path = VECTOR_REFERENCE_DIR;
    path.append("/").append(name).append(".png");
    return path;
}

// A white 24-bit picture.
struct White : TIEBitmap {
    White(int w, int h) : TIEBitmap(w, h) { Fill(clWhite); }
};

void ToTBitmap(TIEBitmap& ie, TBitmap& out) { ie.CopyToTBitmap(&out); }

int Ink(TIEBitmap& b, int x, int y) {
    const TRGB p = b.GetPixels(x, y);
    return 765 - (p.r + p.g + p.b);
}

// A form with a view of a known size, shown offscreen.
struct Host {
    Host(int w, int h) {
        form = CreateComponent<TForm>(Application);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, w, h);
        view = new TestViewOwned(form);
        view->SetParent(form);
        view->SetBounds(0, 0, w, h);
        form->Show();
    }
    ~Host() {
        form->Hide();
        form->Free();
    }
    struct TestViewOwned : TImageEnVect {
        using TImageEnVect::TImageEnVect;
        TIEBitmap* Work() { return workBitmap_.get(); }
        using TImageEnVect::Select;
        void Select(int h) { selected_.push_back(h); }
    };
    TForm* form;
    TestViewOwned* view;
};

using Scene = std::function<void(TImageEnVect&)>;

void Text(TImageEnVect& v, TIEVObjectKind kind, TRect r, const char* text, int height = -14) {
    const int h = v.AddNewObject(kind, r, clBlack);
    v.SetObjText(h, text);
    v.SetObjFontHeight(h, height);
}

}  // namespace

TEST(VectDraw, EveryKindMatchesItsReferencePicture) {
    struct Case {
        const char* name;
        Scene scene;
    };
    const Case cases[] = {
        {"lines-and-arrows",
         [](TImageEnVect& v) {
             int h = v.AddNewObject(iekLINE, TRect(10, 15, 100, 15), clBlue);
             v.SetObjEndShape(h, iesOUTARROW);
             v.SetObjPenWidth(h, 2);
             h = v.AddNewObject(iekLINE, TRect(10, 40, 100, 60), clRed);
             v.SetObjBeginShape(h, iesINARROW);
             v.SetObjEndShape(h, iesCircle);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clYellow);
             h = v.AddNewObject(iekLINE, TRect(110, 10, 110, 60), clGreen);
             v.SetObjPenStyle(h, psDash);
         }},
        {"boxes-ellipses-arcs",
         [](TImageEnVect& v) {
             int h = v.AddNewObject(iekBOX, TRect(5, 5, 40, 30), clNavy);
             v.SetObjPenWidth(h, 3);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clAqua);
             h = v.AddNewObject(iekBOX, TRect(50, 5, 80, 30), clMaroon);
             v.SetObjPenStyle(h, psDot);
             h = v.AddNewObject(iekELLIPSE, TRect(5, 38, 50, 65), clPurple);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clLime);
             v.SetObjTransparency(h, 128);
             h = v.AddNewObject(iekARC, TRect(60, 38, 110, 68), clBlack);
             v.SetObjArcStartingAngle(h, 0);
             v.SetObjArcEndingAngle(h, 3.14159 * 1.5);
         }},
        {"bitmaps-and-polylines",
         [](TImageEnVect& v) {
             TIEBitmap pic(4, 3);
             for (int y = 0; y < 3; ++y)
                 for (int x = 0; x < 4; ++x) pic.SetPixels(x, y, TRGB{uint8_t(x * 60), uint8_t(y * 100), 200});
             int h = v.AddNewObject(iekBITMAP, TRect(5, 5, 44, 34), clRed);
             v.SetObjBitmap(h, &pic);
             v.SetObjBitmapBorder(h, true);
             v.SetObjPenWidth(h, 2);
             h = v.AddNewObject(iekBITMAP, TRect(50, 5, 80, 34), clBlack);
             v.SetObjBitmap(h, nullptr);
             h = v.AddNewObject(iekPOLYLINE, TRect(), clBlue);
             const TPoint pts[] = {{5, 40}, {40, 68}, {70, 45}, {100, 66}};
             v.SetObjPolylinePoints(h, pts);
             h = v.AddNewObject(iekPOLYLINE, TRect(), clRed);
             const TPoint tri[] = {{90, 5}, {115, 30}, {85, 30}};
             v.SetObjPolylinePoints(h, tri);
             v.SetObjPolylineClosed(h, true);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clYellow);
         }},
        {"text-layout",
         [](TImageEnVect& v) {
             Text(v, iekTEXT, TRect(4, 4, 70, 24), "Left");
             int h = v.AddNewObject(iekTEXT, TRect(4, 28, 70, 48), clRed);
             v.SetObjText(h, "Right");
             v.SetObjFontHeight(h, -14);
             v.SetObjTextAlign(h, iejRight);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clYellow);
             h = v.AddNewObject(iekTEXT, TRect(4, 52, 70, 66), clBlue);
             v.SetObjText(h, "Box");
             v.SetObjFontHeight(h, 0);  // the box's height
             v.SetObjTextAlign(h, iejCenter);
             h = v.AddNewObject(iekTEXT, TRect(80, 10, 81, 11), clBlack);
             v.SetObjText(h, "Up");
             v.SetObjFontHeight(h, -13);
             v.SetObjFontAngle(h, 90);
             v.SetObjTextAutoSize(h, true);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clSilver);
             h = v.AddNewObject(iekTEXT, TRect(96, 6, 97, 7), clBlack);
             v.SetObjText(h, "Tilt");
             v.SetObjFontHeight(h, -13);
             v.SetObjFontAngle(h, -30);
             v.SetObjTextAutoSize(h, true);
             v.SetObjPenStyle(h, psClear);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clYellow);
         }},
        {"curved-text-and-labels",
         [](TImageEnVect& v) {
             int h = v.AddNewObject(iekTEXT, TRect(5, 5, 60, 40), clBlack);
             v.SetObjText(h, "curve");
             v.SetObjFontHeight(h, -12);
             v.GetObj(h)->Curve = {{0, 1}, {0.5, 0}, {1, 1}};
             h = v.AddNewObject(iekLINELABEL, TRect(70, 60, 110, 30), clBlue);
             v.SetObjText(h, "one**NL**two");
             v.SetObjFontHeight(h, -11);
             v.SetObjEndShape(h, iesOUTARROW);
             v.SetObjBeginShape(h, iesCircle);
             h = v.AddNewObject(iekLINELABEL, TRect(8, 44, 30, 50), clRed);
             v.SetObjText(h, "oval");
             v.SetObjFontHeight(h, -11);
             v.SetObjLabelBorder(h, ielEllipse);
             v.SetObjLabelBrushColor(h, clYellow);
             v.SetObjTextAlign(h, iejJustify);
         }},
        {"memo",
         [](TImageEnVect& v) {
             int h = v.AddNewObject(iekMEMO, TRect(5, 5, 110, 60), clNavy);
             v.SetObjText(h, "A memo that wraps over more than one line.");
             v.SetObjFontHeight(h, -12);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clCream);
             v.SetObjMemoBorderColor(h, clRed);
             v.SetObjMemoMarginLeft(h, 4);
             v.SetObjMemoMarginTop(h, 3);
             v.SetObjPenWidth(h, 2);
         }},
        {"memo-with-shadow",
         [](TImageEnVect& v) {
             int h = v.AddNewObject(iekMEMO, TRect(8, 6, 70, 50), clBlack);
             v.SetObjText(h, "Shadowed memo text");
             v.SetObjFontHeight(h, -12);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clWhite);
             v.SetObjMemoBorderColor(h, clBlue);
             v.GetObjSoftShadow(h)->Enabled = true;
             v.GetObjSoftShadow(h)->OffsetX = 4;
             v.GetObjSoftShadow(h)->OffsetY = 4;
             h = v.AddNewObject(iekMEMO, TRect(78, 10, 115, 60), clRed);
             v.SetObjText(h, "clear box");
             v.SetObjFontHeight(h, -12);
             v.GetObjSoftShadow(h)->Enabled = true;
             v.SetObjTransparency(h, 160);
         }},
        {"shadow-highlight-blend",
         [](TImageEnVect& v) {
             int h = v.AddNewObject(iekBOX, TRect(5, 5, 45, 35), clBlack);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clWhite);
             TIEVSoftShadow* s = v.GetObjSoftShadow(h);
             s->Enabled = true;
             s->Radius = 3;
             s->OffsetX = 4;
             s->OffsetY = 4;
             h = v.AddNewObject(iekBOX, TRect(0, 40, 119, 55), clBlack);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clBlue);
             h = v.AddNewObject(iekBOX, TRect(20, 45, 70, 68), clBlack);
             v.SetObjBoxHighLight(h, true);
             v.SetObjBrushColor(h, clYellow);
             h = v.AddNewObject(iekELLIPSE, TRect(60, 5, 115, 50), clRed);
             v.SetObjBrushStyle(h, bsSolid);
             v.SetObjBrushColor(h, clRed);
             v.SetObjBlendOperation(h, ielMul);
             h = v.AddNewObject(iekTEXT, TRect(75, 55, 119, 69), clBlack);
             v.SetObjText(h, "half");
             v.SetObjFontHeight(h, -12);
             v.SetObjTransparency(h, 110);
         }},
    };
    for (const Case& c : cases) {
        TestView v;
        c.scene(v);
        White img(120, 70);
        img.Fill(TColor(0xE8E8E8));
        v.DrawObjectsToBitmap(&img, true);
        TBitmap out;
        ToTBitmap(img, out);
        EXPECT_TRUE(uitest::MatchesReferencePicture(out, Reference(c.name), 40, 60)) << c.name;
    }
}

TEST(VectDraw, TheViewShowsWhatFlatteningDraws) {
    Host host(160, 110);
    TImageEnVect& v = *host.view;
    v.IEBitmap()->Allocate(120, 70);
    v.IEBitmap()->Fill(TColor(0xD0E0F0));
    v.ImageChange();
    int h = v.AddNewObject(iekBOX, TRect(5, 5, 50, 40), clRed);
    v.SetObjPenWidth(h, 3);
    h = v.AddNewObject(iekLINE, TRect(10, 60, 110, 20), clBlue);
    v.SetObjEndShape(h, iesOUTARROW);
    h = v.AddNewObject(iekELLIPSE, TRect(60, 10, 100, 50), clGreen);
    v.GetObjSoftShadow(h)->Enabled = true;
    Text(v, iekTEXT, TRect(60, 50, 118, 68), "text");

    TIEBitmap screen(160, 110);
    v.PaintToEx(&screen, nullptr, nullptr, true, false);
    TIEBitmap flat;
    flat.Assign(v.IEBitmap());
    v.DrawObjectsToBitmap(&flat, true, false, true);
    const int ox = v.XBmp2Scr(0), oy = v.YBmp2Scr(0);
    int bad = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 120; ++x) {
            const TRGB a = screen.GetPixels(ox + x, oy + y), b = flat.GetPixels(x, y);
            if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) ++bad;
        }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(Ink(flat, 5, 20), Ink(screen, ox + 5, oy + 20));
    EXPECT_GT(Ink(flat, 5, 20), 200) << "the box's edge is drawn";
}

// Beside the picture the view shows what it shows without objects, whether the objects
// follow the layers or not: a flattening holds nothing of an object past the picture's edges.
// The grips of a selected object are drawn wherever it reaches, so it can be taken there.
TEST(VectDraw, ObjectsShowOnlyOnThePicture) {
    for (const bool anchored : {true, false}) {
        SCOPED_TRACE(anchored);
        Host host(160, 110);
        Host::TestViewOwned& v = *host.view;
        v.LayerAnchored = anchored;
        v.IEBitmap()->Allocate(120, 70);
        v.IEBitmap()->Fill(TColor(0xD0E0F0));
        v.ImageChange();
        TIEBitmap plain(160, 110);
        v.PaintToEx(&plain, nullptr, nullptr, true, false);

        const int box = v.AddNewObject(iekBOX, TRect(90, 40, 150, 86), clRed);
        v.SetObjBrushStyle(box, bsSolid);
        v.SetObjBrushColor(box, clRed);
        v.GetObjSoftShadow(box)->Enabled = true;
        Text(v, iekMEMO, TRect(-30, 50, 60, 300), "a long text box that runs far below the picture");
        TIEBitmap screen(160, 110);
        v.PaintToEx(&screen, nullptr, nullptr, true, false);
        const int ox = v.XBmp2Scr(0), oy = v.YBmp2Scr(0);
        ASSERT_GT(ox, 0);
        ASSERT_GT(oy, 0);
        int beside = 0;
        for (int y = 0; y < 110; ++y)
            for (int x = 0; x < 160; ++x) {
                if (x >= ox && x < ox + 120 && y >= oy && y < oy + 70) continue;
                beside += screen.GetPixels(x, y) != plain.GetPixels(x, y);
            }
        EXPECT_EQ(beside, 0);
        EXPECT_EQ(screen.GetPixels(ox + 110, oy + 60), (TRGB{0, 0, 255})) << "the box shows on the picture";

        v.Select(box);
        v.PaintToEx(&screen, nullptr, nullptr, true, false);
        const TPoint grip(v.XBmp2Scr(120), v.YBmp2Scr(86));
        EXPECT_NE(screen.GetPixels(grip.x, grip.y), plain.GetPixels(grip.x, grip.y))
            << "the bottom grip, beside the picture";
    }
}

TEST(VectDraw, DrawEventsAndVisibility) {
    TestView v;
    const int a = v.AddNewObject(iekBOX, TRect(2, 2, 20, 20), clBlack);
    const int b = v.AddNewObject(iekBOX, TRect(30, 2, 50, 20), clBlack);
    std::vector<int> before, after;
    v.OnBeforeDrawObject = TIEDrawObjectEvent::FromFunction(
        [&](TObject*, int hobj, TBitmap*, TRect, bool, bool& handled) {
            before.push_back(hobj);
            handled = hobj == b;
        });
    v.OnAfterDrawObject = TIEDrawObjectEvent::FromFunction(
        [&](TObject*, int hobj, TBitmap*, TRect, bool, bool& handled) {
            after.push_back(hobj);
            EXPECT_EQ(handled, hobj == b);
        });
    White img(60, 30);
    v.DrawOneObjectToBitmap(b, &img, true);
    EXPECT_EQ(before, (std::vector<int>{b})) << "one object drawn alone gets its own handle";
    EXPECT_EQ(Ink(img, 30, 10), 0) << "the handler drew instead";
    v.DrawObjectsToBitmap(&img, true);
    EXPECT_EQ(after, (std::vector<int>{b, a, b}));
    EXPECT_GT(Ink(img, 2, 10), 100);

    TBitmap dest(60, 30, pf24bit);
    EXPECT_TRUE(v.DrawObject(*v.GetObj(a), a, &dest, false, false, nullptr, 1, false, -1));
    v.SetObjStyle(a, TIEVStyle{ievsSelectable});
    EXPECT_FALSE(v.DrawObject(*v.GetObj(a), a, &dest, false, false, nullptr, 1, false, -1)) << "not visible";
    v.SetAllObjectsHidden(true);
    EXPECT_FALSE(v.ObjIsVisible(b));
}

TEST(VectDraw, ShapeGeometry) {
    TestView v;
    White img(100, 80);
    TBitmap* dest = img.VclBitmap();
    const int line = v.AddNewObject(iekLINE, TRect(10, 20, 60, 20), clBlack);
    v.SetObjEndShape(line, iesOUTARROW);
    v.SetObjShapeWidth(line, 10);
    v.SetObjShapeHeight(line, 20);
    v.DrawObject(*v.GetObj(line), line, dest, false, false, nullptr, 1, false, -1);
    EXPECT_EQ(v.GetObj(line)->DrawnBounds, TRect(10, 15, 60, 25)) << "apex at the end, base 20 pixels inside";

    const int dot = v.AddNewObject(iekLINE, TRect(30, 50, 30, 50), clBlack);
    v.SetObjBeginShape(dot, iesOUTARROW);
    v.DrawObject(*v.GetObj(dot), dot, dest, false, false, nullptr, 1, false, -1);
    EXPECT_EQ(v.GetObj(dot)->DrawnBounds, TRect(25, 30, 35, 50)) << "a zero-length line points up";

    const int label = v.AddNewObject(iekLINELABEL, TRect(10, 10, 40, 30), clBlack);
    v.SetObjText(label, "a**NL**b");
    v.SetObjTextAlign(label, iejJustify);
    v.DrawObject(*v.GetObj(label), label, dest, false, false, nullptr, 1, false, -1);
    const TRect lr = v.GetObj(label)->LabelRect;
    EXPECT_EQ(lr.Left, 40) << "right of the end of a line running right and down";
    EXPECT_EQ(lr.Top, 30);
    TIECanvas probe(dest->Canvas());
    probe.Font()->SetName("Arial");
    probe.Font()->SetHeight(v.GetObjFontHeight(label));
    EXPECT_EQ(lr.Bottom - lr.Top, 2 * probe.TextHeight("a") + 10);

    // A bitmap object without a bitmap shows a crossed rectangle.
    const int none = v.AddNewObject(iekBITMAP, TRect(60, 40, 90, 70), clBlack);
    v.SetObjBitmap(none, nullptr);
    v.DrawObject(*v.GetObj(none), none, dest, false, false, nullptr, 1, false, -1);
    EXPECT_GT(Ink(img, 75, 55), 100);
    EXPECT_GT(Ink(img, 60, 55), 100);
}

TEST(VectDraw, WhatGoesThroughTheWorkBitmap) {
    struct Case {
        const char* what;
        std::function<void(TImageEnVect&, int)> setup;
        bool work;
    };
    const Case cases[] = {
        {"a translucent box carries its opacity in pen and brush", [](TImageEnVect& v, int h) {
             v.SetObjTransparency(h, 128);
         }, false},
        {"translucent text", [](TImageEnVect& v, int h) {
             v.SetObjKind(h, iekTEXT);
             v.SetObjText(h, "t");
             v.SetObjTransparency(h, 128);
         }, true},
        {"a shadow", [](TImageEnVect& v, int h) { v.GetObjSoftShadow(h)->Enabled = true; }, true},
        {"a blend operation", [](TImageEnVect& v, int h) { v.SetObjBlendOperation(h, ielAdd); }, true},
        {"a shadow while dragging fast", [](TImageEnVect& v, int h) {
             v.GetObjSoftShadow(h)->Enabled = true;
             v.FastDrag = true;
         }, false},
    };
    for (const Case& c : cases) {
        TestView v;
        const int h = v.AddNewObject(iekBOX, TRect(2, 2, 20, 20), clBlack);
        c.setup(v, h);
        White img(30, 30);
        img.SetLocation(ieTBitmap);
        v.DrawObjects(true, img.VclBitmap(), true, IEV_ALL, -1, nullptr);
        EXPECT_EQ(v.Work() != nullptr, c.work) << c.what;
    }
}

TEST(VectDraw, CurvedTextOnAnEmptyBoxEnds) {
    TestView v;
    const int h = v.AddNewObject(iekTEXT, TRect(10, 10, 10, 10), clBlack);
    v.SetObjText(h, "never ending");
    v.GetObj(h)->Curve = {{0, 0}, {1, 1}, {0.5, 0.5}};
    White img(30, 30);
    v.DrawObjectsToBitmap(&img, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(Ink(img, x, y), 0);
}

TEST(VectDraw, FlatteningKeepsThePixelFormat) {
    TestView v;
    const int h = v.AddNewObject(iekBOX, TRect(2, 2, 12, 12), clRed);
    v.SetObjBrushStyle(h, bsSolid);
    v.SetObjBrushColor(h, clRed);
    for (const bool trueColor : {true, false}) {
        TIEBitmap grey(16, 16, ie8g);
        grey.Fill(255);
        grey.SetLocation(ieTBitmap);
        v.DrawObjectsToBitmap(&grey, true, false, trueColor);
        EXPECT_EQ(grey.PixelFormat(), ie8g) << trueColor;
        EXPECT_LT(grey.GetPixels(7, 7).r, 200) << trueColor;
        EXPECT_EQ(grey.GetPixels(14, 14).r, 255) << trueColor;
    }
    // With an alpha target the objects' coverage goes into the alpha channel.
    White rgba(16, 16);
    rgba.AlphaChannel()->Fill(0);
    v.DrawObjectsToBitmap(&rgba, true, true, true);
    EXPECT_EQ(rgba.GetAlpha(7, 7), 255);
    EXPECT_EQ(rgba.GetAlpha(14, 14), 0);
    EXPECT_EQ(rgba.GetPixels(7, 7), (TRGB{0, 0, 255}));
}

TEST(VectDraw, FlatteningIntoTheView) {
    Host host(80, 60);
    auto& v = *host.view;
    v.IEBitmap()->Allocate(40, 30);
    v.IEBitmap()->Fill(clWhite);
    const int layer = v.LayersAdd();
    v.Layers(layer)->Bitmap()->Allocate(20, 20);
    v.Layers(layer)->Bitmap()->Fill(clWhite);
    int changes = 0;
    v.OnImageChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    const int a = v.AddNewObject(iekBOX, TRect(0, 0, 9, 9), clBlack);
    const int b = v.AddNewObject(iekBOX, TRect(0, 0, 9, 9), clBlack);
    v.SetObjLayer(b, layer);
    v.SetObjBrushStyle(b, bsSolid);
    v.SetObjBrushColor(b, clRed);

    v.CopyObjectToBack(IEV_SELECTED, true);
    EXPECT_EQ(changes, 1) << "nothing selected still reports a change";
    EXPECT_EQ(Ink(*v.Layers(0)->Bitmap(), 0, 5), 0);

    v.CopyObjectsToBack(true);
    EXPECT_GT(Ink(*v.Layers(0)->Bitmap(), 0, 5), 300) << "layer 0 got its own object";
    EXPECT_EQ(v.Layers(0)->Bitmap()->GetPixels(5, 5), (TRGB{255, 255, 255})) << "and not the other layer's";
    EXPECT_EQ(v.Layers(layer)->Bitmap()->GetPixels(5, 5), (TRGB{0, 0, 255}));
    EXPECT_EQ(v.ObjectsCount(), 2) << "flattening removes nothing";
    (void)a;
}

TEST(VectDraw, MemoFormattedText) {
    TestView v;
    const int h = v.AddNewObject(iekMEMO, TRect(0, 0, 40, 60), clBlack);
    v.SetObjText(h, "several words that wrap");
    v.SetObjFontHeight(h, -12);
    const AnsiString laid = v.GetMemoFormattedString(h);
    EXPECT_GT(laid.Pos("\r\n"), 0) << laid.c_str();
    EXPECT_EQ(v.GetMemoFormattedString(v.AddNewObject()), "") << "not a memo";
}
