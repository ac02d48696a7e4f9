// Selecting objects, hit testing by distance, grips, and creating, moving and resizing objects
// with the mouse.
#include "vector/tests/VectInteractUtil.h"

#include "platform/desktop/VirtualKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vtest::InteractHost;
using vtest::InteractView;

namespace {

int Box(TImageEnVect& v, TRect r, bool filled = true) {
    const int h = v.AddNewObject(iekBOX, r, clBlack);
    if (filled) v.SetObjBrushStyle(h, bsSolid);
    return h;
}

std::vector<int> Selection(const TImageEnVect& v) {
    std::vector<int> out;
    for (int i = 0; i < v.SelObjectsCount(); ++i) out.push_back(v.GetSelObjects(i));
    return out;
}

}  // namespace

TEST(VectSelect, ClickShiftClickAndEmptySpace) {
    InteractHost host;
    InteractView& v = *host.view;
    v.SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
    v.SelectDistanceLimit = 10;  // without a limit every click finds the nearest object
    const int a = Box(v, TRect(10, 10, 40, 40));
    const int b = Box(v, TRect(60, 10, 90, 40));
    std::vector<int> selectedEvents, deselectedEvents;
    int selectionChanges = 0;
    v.OnUserSelectObject = TIEUserSelectObject::FromFunction([&](TObject*, int h) { selectedEvents.push_back(h); });
    v.OnUserDeselectObject = TIEUserSelectObject::FromFunction([&](TObject*, int h) { deselectedEvents.push_back(h); });
    v.OnSelectObject = TNotifyEvent::FromFunction([&](TObject*) { ++selectionChanges; });

    v.Click(20, 20);
    EXPECT_EQ(Selection(v), std::vector<int>{a});
    v.Click(70, 20, TShiftState{ssShift});
    EXPECT_EQ(Selection(v), (std::vector<int>{a, b}));
    EXPECT_EQ(selectedEvents, (std::vector<int>{a, b}));
    v.Click(70, 20, TShiftState{ssShift});
    EXPECT_EQ(Selection(v), std::vector<int>{a}) << "Shift on a selected object deselects it";
    v.Click(70, 20);
    v.Click(20, 20);
    EXPECT_EQ(Selection(v), std::vector<int>{a}) << "a plain click keeps only the clicked object";
    deselectedEvents.clear();
    selectionChanges = 0;
    v.Down(150, 120);
    EXPECT_TRUE(Selection(v).empty()) << "a press on empty space clears the selection at once";
    EXPECT_EQ(deselectedEvents, std::vector<int>{a});
    EXPECT_GE(selectionChanges, 1);
    v.Up(150, 120);
}

TEST(VectSelect, RubberBandAndSelectAll) {
    InteractHost host;
    InteractView& v = *host.view;
    v.SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
    const int inside = Box(v, TRect(20, 20, 40, 40));
    const int across = Box(v, TRect(50, 20, 120, 40));
    v.Drag(TPoint(10, 10), TPoint(60, 60));
    EXPECT_EQ(Selection(v), std::vector<int>{inside}) << "only objects wholly inside the band";

    int fails = 0;
    v.OnObjectRegionSelectFail = TIEVObjectRegionSelectFail::FromFunction([&](int, int, int, int) { ++fails; });
    v.Drag(TPoint(130, 60), TPoint(190, 140));
    EXPECT_TRUE(Selection(v).empty());
    EXPECT_EQ(fails, 1) << "a band that caught nothing is reported";

    // Objects dragged past the left or top edge are selected by SelAllObjects too.
    const int outside = Box(v, TRect(-30, -10, 5, 5));
    const int fixed = Box(v, TRect(150, 100, 160, 110));
    v.SetObjStyle(fixed, TIEVStyle{ievsVisible});
    v.SelAllObjects();
    EXPECT_EQ(Selection(v), (std::vector<int>{inside, across, outside}));
    v.UnSelAllObjects();
    EXPECT_TRUE(Selection(v).empty());
}

TEST(VectSelect, HitTestingByDistance) {
    InteractHost host;
    InteractView& v = *host.view;
    double d;
    const int back = Box(v, TRect(10, 10, 60, 60));
    const int front = Box(v, TRect(30, 30, 80, 80));
    EXPECT_EQ(v.FindObjectAt(40, 40, d), front) << "equal distances: the frontmost wins";
    EXPECT_EQ(d, 0);
    EXPECT_EQ(v.FindObjectAt(15, 15, d), back);

    const int clear = Box(v, TRect(100, 10, 180, 90), false);
    EXPECT_EQ(v.FindObjectAt(140, 50, d), clear);
    EXPECT_EQ(d, 40) << "the middle of a clear box is measured to its outline";
    v.HitInsideClearShapes = true;
    EXPECT_EQ(v.FindObjectAt(140, 50, d), clear);
    EXPECT_EQ(d, 0);
    v.HitInsideClearShapes = false;

    // A line: the distance to the segment, less half a wide pen.
    const int line = v.AddNewObject(iekLINE, TRect(10, 120, 190, 120), clBlack);
    EXPECT_EQ(v.FindObjectAt(100, 124, d), line);
    EXPECT_DOUBLE_EQ(d, 4);
    v.SetObjPenWidth(line, 6);
    v.FindObjectAt(100, 124, d);
    EXPECT_DOUBLE_EQ(d, 1);
    v.FindObjectAt(100, 122, d);
    EXPECT_DOUBLE_EQ(d, 0);

    // A distance limit counts screen pixels: at 200 % 5 pixels are 2.5 bitmap pixels.
    v.SelectDistanceLimit = 5;
    v.SetZoom(200);
    const int bx = v.XBmp2Scr(100), by = v.YBmp2Scr(123);
    EXPECT_EQ(v.FindObjectAt(bx, by, d), line) << "0 bitmap pixels from the wide line";
    v.SetObjPenWidth(line, 1);
    EXPECT_EQ(v.FindObjectAt(bx, by, d), IEV_ALL) << "3 bitmap pixels away, beyond the limit";
}

TEST(VectSelect, TransparentBitmapPixelsLetTheClickThrough) {
    InteractHost host;
    InteractView& v = *host.view;
    const int behind = Box(v, TRect(0, 0, 100, 100));
    TIEBitmap pic(10, 10);
    pic.Fill(clRed);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) pic.SetAlpha(x, y, x < 5 ? 0 : 255);
    const int bmp = v.AddNewObject(iekBITMAP, TRect(0, 0, 99, 99), clBlack);
    v.SetObjBitmap(bmp, &pic);
    double d;
    EXPECT_EQ(v.FindObjectAt(20, 50, d), behind) << "a transparent pixel reports 1000";
    EXPECT_EQ(v.FindObjectAt(80, 50, d), bmp);
    v.BitmapAlphaHit = false;
    EXPECT_EQ(v.FindObjectAt(20, 50, d), bmp);
}

TEST(VectSelect, Grips) {
    InteractHost host;
    InteractView& v = *host.view;
    const int box = Box(v, TRect(40, 40, 100, 80));
    v.AddSelObject(box);
    struct Case {
        TPoint at;
        TIEVGripping grip;
    };
    const Case cases[] = {
        {{40, 40}, iegrTopLeft},  {{100, 80}, iegrBottomRight}, {{100, 40}, iegrTopRight}, {{40, 80}, iegrBottomLeft},
        {{44, 60}, iegrLeft},     {{100, 60}, iegrRight},       {{70, 36}, iegrUpper},     {{70, 84}, iegrBottom},
        {{60, 60}, iegrTranslation}, {{150, 120}, iegrNone},
    };
    for (const Case& c : cases) {
        TIEVGripping g;
        const int pos = v.FindSelGrip(c.at.x, c.at.y, g);
        EXPECT_EQ(g, c.grip) << c.at.x << "," << c.at.y;
        EXPECT_EQ(pos, c.grip == iegrNone ? IEV_ALL2 : 0);
    }
    TIEVGripping g;
    v.SetObjStyle(box, TIEVStyle{ievsSelectable, ievsMoveable, ievsVisible});
    v.FindSelGrip(40, 40, g);
    EXPECT_EQ(g, iegrTranslation) << "an object that cannot be sized is only moved";

    const int line = v.AddNewObject(iekLINE, TRect(20, 120, 120, 120), clBlack);
    v.UnSelAllObjects();
    v.AddSelObject(line);
    v.FindSelGrip(70, 120, g);
    EXPECT_EQ(g, iegrTranslation) << "a line has no side grips";

    const int angle = v.AddNewObject(iekANGLE, TRect(0, 0, 10, 10), clBlack);
    const TPoint pts[3] = {{150, 20}, {170, 60}, {190, 20}};
    v.SetObjAnglePoints(angle, pts);
    v.UnSelAllObjects();
    v.AddSelObject(angle);
    v.FindSelGrip(170, 60, g);
    EXPECT_EQ(g, iegrAngle1);
    v.FindSelGrip(5, 5, g);
    EXPECT_EQ(g, iegrTranslation) << "an angle moves from anywhere in its layer";
}

TEST(VectMouse, CreatingEachKind) {
    struct Case {
        TIEMouseInteractVtItems mode;
        TIEVObjectKind kind;
        TRect rect;  // from a drag (80, 70) -> (20, 30)
    };
    const Case cases[] = {
        {miPutLine, iekLINE, TRect(80, 70, 20, 30)},       {miPutLineLabel, iekLINELABEL, TRect(80, 70, 20, 30)},
        {miPutRuler, iekRULER, TRect(80, 70, 20, 30)},     {miPutBox, iekBOX, TRect(20, 30, 80, 70)},
        {miPutEllipse, iekELLIPSE, TRect(20, 30, 80, 70)}, {miPutBitmap, iekBITMAP, TRect(20, 30, 80, 70)},
        {miPutText, iekTEXT, TRect(20, 30, 80, 70)},       {miPutMemo, iekMEMO, TRect(20, 30, 80, 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        InteractHost host;
        InteractView& v = *host.view;
        v.EditTextOnCreate = false;
        v.SetMouseInteractVt(TIEMouseInteractVt{c.mode});
        std::vector<int> made;
        v.OnNewObject = TIEVNewObject::FromFunction([&](TObject*, int h) { made.push_back(h); });
        v.Drag(TPoint(80, 70), TPoint(20, 30));
        ASSERT_EQ(v.ObjectsCount(), 1);
        EXPECT_EQ(made, std::vector<int>{0});
        EXPECT_EQ(v.GetObjKind(0), c.kind);
        EXPECT_EQ(v.Rect(0), c.rect) << "lines keep their direction, others are ordered";
        EXPECT_EQ(Selection(v), std::vector<int>{0}) << "the new object is selected";
    }
}

TEST(VectMouse, CtrlConstraintsAndStamps) {
    InteractHost host;
    InteractView& v = *host.view;
    const TShiftState ctrl{ssCtrl};
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutLine});
    v.Drag(TPoint(10, 10), TPoint(110, 30), ctrl);
    EXPECT_EQ(v.Rect(IEV_LAST), TRect(10, 10, 110, 10)) << "nearly horizontal becomes horizontal";
    v.Drag(TPoint(10, 10), TPoint(110, 100), ctrl);
    EXPECT_EQ(v.Rect(IEV_LAST), TRect(10, 10, 110, 110)) << "near the diagonal becomes 45 degrees";

    v.SetMouseInteractVt(TIEMouseInteractVt{miPutBox});
    v.Drag(TPoint(10, 10), TPoint(60, 30), ctrl);
    EXPECT_EQ(v.Rect(IEV_LAST), TRect(10, 10, 60, 60)) << "Ctrl makes a square";

    // A template that cannot be sized is stamped at its own size.
    v.SetObjRect(IEV_TEMPLATE, TRect(0, 0, 20, 10));
    v.SetObjStyle(IEV_TEMPLATE, TIEVStyle{ievsSelectable, ievsMoveable, ievsVisible});
    v.Drag(TPoint(30, 30), TPoint(70, 60));
    EXPECT_EQ(v.Rect(IEV_LAST), TRect(70, 60, 90, 70)) << "a drag puts it at the release point";
    v.Click(100, 100);
    EXPECT_EQ(v.Rect(IEV_LAST), TRect(100, 100, 120, 110)) << "a click puts it at the press point";

    // After a leftward drag a click still puts the box right of and below the click; a line
    // keeps the way it was drawn.
    v.SetObjStyle(IEV_TEMPLATE, TIEVStyle{ievsSelectable, ievsMoveable, ievsSizeable, ievsVisible});
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutMemo});
    v.EditTextOnCreate = false;
    v.Drag(TPoint(150, 40), TPoint(50, 110));
    v.Click(20, 30);
    EXPECT_EQ(v.Rect(IEV_LAST), TRect(20, 30, 120, 100));
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutLine});
    v.Drag(TPoint(120, 40), TPoint(100, 50));
    v.Click(60, 60);
    EXPECT_EQ(v.Rect(IEV_LAST), TRect(60, 60, 40, 70));

    const int before = v.ObjectsCount();
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutBox, miUnStampMode});
    v.Click(50, 120);
    EXPECT_EQ(v.ObjectsCount(), before) << "with miUnStampMode a click makes nothing";
}

// On an image smaller than the view: a click beside it puts nothing (a stamp at its edge would
// lie mostly off the picture), a click on it stamps at the click, and a drag from beside it
// starts at its edge.
TEST(VectMouse, AClickBesideTheImagePutsNothing) {
    InteractHost host;
    InteractView& v = *host.view;
    v.IEBitmap()->Allocate(100, 80);
    v.IEBitmap()->Fill(clWhite);
    v.ImageChange();
    v.EditTextOnCreate = false;
    const int ox = v.XBmp2Scr(0), oy = v.YBmp2Scr(0);
    ASSERT_LT(ox + 120, v.ClientWidth());
    ASSERT_LT(oy + 100, v.ClientHeight());
    for (TIEMouseInteractVtItems mode : {miPutBox, miPutLineLabel, miPutMemo}) {
        SCOPED_TRACE(int(mode));
        v.RemoveAllObjects();
        v.SetMouseInteractVt(TIEMouseInteractVt{mode});
        v.Drag(TPoint(ox + 10, oy + 10), TPoint(ox + 40, oy + 30));
        ASSERT_EQ(v.ObjectsCount(), 1);
        for (const TPoint beside : {TPoint(ox + 120, oy + 100), TPoint(ox + 120, oy + 40), TPoint(ox + 50, oy - 5)})
            v.Click(beside.x, beside.y);
        EXPECT_EQ(v.ObjectsCount(), 1) << "clicks right of, below and above the image";
        v.Click(ox + 50, oy + 40);
        ASSERT_EQ(v.ObjectsCount(), 2);
        EXPECT_EQ(v.Rect(IEV_LAST), TRect(50, 40, 80, 60)) << "a click on the image stamps the last size there";
        v.Drag(TPoint(ox + 120, oy + 20), TPoint(ox + 60, oy + 50));
        ASSERT_EQ(v.ObjectsCount(), 3);
        EXPECT_EQ(v.Rect(IEV_LAST).Right, mode == miPutLineLabel ? 60 : 99);
    }
}

TEST(VectMouse, MovingAndResizing) {
    InteractHost host;
    InteractView& v = *host.view;
    v.SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
    const int box = Box(v, TRect(20, 20, 60, 40));
    std::vector<int> moved;
    v.OnObjectMoveResize = TIEVObjectMoveResizeEvent::FromFunction(
        [&](TObject*, int h, int, int&, int&) { moved.push_back(h); });
    v.Drag(TPoint(40, 30), TPoint(50, 45));
    EXPECT_EQ(v.Rect(box), TRect(30, 35, 70, 55));
    EXPECT_FALSE(moved.empty());

    v.MoveOutsideImage = false;
    v.Down(50, 45);
    v.Move(0, 45);
    v.Up(0, 45);
    EXPECT_EQ(v.Rect(box), TRect(30, 35, 70, 55)) << "the drag would leave the image";
    v.MoveOutsideImage = true;
    v.Drag(TPoint(50, 45), TPoint(10, 20));
    EXPECT_EQ(v.Rect(box), TRect(-10, 10, 30, 30)) << "objects may leave the image";

    // The right grip with the aspect ratio kept: the height follows the grip start rectangle.
    v.SetObjRect(box, TRect(20, 20, 60, 40));
    v.SetObjAspectRatio(box, true);
    v.Drag(TPoint(60, 30), TPoint(100, 30));
    EXPECT_EQ(v.Rect(box), TRect(20, 20, 100, 60));
    v.SetObjAspectRatio(box, false);

    // A box dragged by its top-left grip past its other corner is ordered again.
    v.SetObjRect(box, TRect(20, 20, 60, 40));
    v.Drag(TPoint(20, 20), TPoint(80, 60));
    EXPECT_EQ(v.Rect(box), TRect(60, 40, 80, 60));
}

TEST(VectMouse, PolylinesAndAngles) {
    InteractHost host;
    InteractView& v = *host.view;
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutPolyLine});
    v.PolylineClosing = iecmOnNearFinish;
    v.Click(20, 20);
    ASSERT_EQ(v.ObjectsCount(), 1) << "the polyline exists from the first press";
    v.Click(80, 20);
    v.Click(80, 80);
    v.DblClick(23, 22);
    EXPECT_EQ(v.GetObjPolylinePointsCount(0), 4);
    EXPECT_TRUE(v.GetObjPolylineClosed(0)) << "ended 3 pixels from its start";
    EXPECT_EQ(Selection(v), std::vector<int>{0});
    v.Click(120, 20);
    v.Click(160, 20);
    v.DblClick(125, 20);
    EXPECT_FALSE(v.GetObjPolylineClosed(1)) << "5 pixels away it stays open";

    // Point editing: Ctrl-click deletes a point but never below two; a click on a segment
    // inserts one.
    v.SetMouseInteractVt(TIEMouseInteractVt{miEditPolyline});
    v.UnSelAllObjects();
    v.AddSelObject(1);
    v.DrawNow();
    ASSERT_EQ(v.GetObjPolylinePointsCount(1), 3);
    v.Click(140, 20);
    EXPECT_EQ(v.GetObjPolylinePointsCount(1), 4) << "a point inserted on the first segment";
    EXPECT_EQ(v.GetObjPolylinePoints(1, 1), TPoint(140, 20));
    v.DrawNow();
    v.Click(140, 20, TShiftState{ssCtrl});
    v.DrawNow();
    v.Click(160, 20, TShiftState{ssCtrl});
    v.DrawNow();
    EXPECT_EQ(v.GetObjPolylinePointsCount(1), 2);
    v.Click(120, 20, TShiftState{ssCtrl});
    EXPECT_EQ(v.GetObjPolylinePointsCount(1), 2) << "two points stay";
    // Dragging a point moves it alone and refits the polyline's rectangle.
    const TPoint first = v.GetObjPolylinePoints(1, 0);
    v.DrawNow();
    v.Drag(first, TPoint(first.x, first.y + 30));
    EXPECT_EQ(v.GetObjPolylinePoints(1, 0), TPoint(first.x, first.y + 30));
    EXPECT_EQ(v.GetObjPolylinePoints(1, 1), TPoint(125, 20));
    EXPECT_EQ(v.Rect(1), TRect(120, 20, 125, 50));

    v.SetMouseInteractVt(TIEMouseInteractVt{miPutAngle});
    const int before = v.ObjectsCount();
    v.Click(100, 120);
    EXPECT_EQ(v.ObjectsCount(), before + 1) << "the angle exists after the first press";
    v.Click(140, 140);
    EXPECT_EQ(v.SelObjectsCount(), 0);
    v.Click(180, 120);
    EXPECT_EQ(v.ObjectsCount(), before + 1);
    EXPECT_EQ(v.GetObjKind(IEV_LAST), iekANGLE);
    EXPECT_EQ(v.GetObjAnglePoints(IEV_LAST, 1), TPoint(140, 140));
    EXPECT_EQ(v.GetObjAnglePoints(IEV_LAST, 2), TPoint(180, 120));
    EXPECT_EQ(Selection(v), std::vector<int>{v.ObjectsArrayCount() - 1}) << "selected after the third press";
}

TEST(VectMouse, GripsAndPreviewsAreDrawn) {
    InteractHost host;
    InteractView& v = *host.view;
    const int box = Box(v, TRect(40, 40, 100, 80), false);
    v.AddSelObject(box);
    TIEBitmap screen(v.ClientWidth(), v.ClientHeight());
    v.PaintToEx(&screen, nullptr, nullptr, true, false);
    const TRGB grip = screen.GetPixels(v.XBmp2Scr(70) + 2, v.YBmp2Scr(40) + 1);
    EXPECT_LT(grip.b, 240) << "a grip in the grip brush's yellow";
    EXPECT_GT(grip.r, 200);
    v.UnSelAllObjects();
    v.PaintToEx(&screen, nullptr, nullptr, true, false);
    EXPECT_NE(screen.GetPixels(v.XBmp2Scr(70) + 2, v.YBmp2Scr(40) + 1), grip);

    // The rubber band inverts what it covers; drawn again it is gone.
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutBox});
    TCanvas* c = v.Canvas();
    const TColor before = c->Pixels(160, 115);
    v.Down(120, 100);
    v.Move(160, 130);
    EXPECT_NE(c->Pixels(160, 115), before) << "the right edge of the preview";
    v.Move(170, 140);
    EXPECT_EQ(c->Pixels(160, 115), before) << "erased when the preview moved on";
    EXPECT_NE(c->Pixels(170, 115), before);
    v.Up(170, 140);
    EXPECT_EQ(v.Rect(IEV_LAST), TRect(120, 100, 170, 140));
}

TEST(VectMouse, ModesAndKeys) {
    InteractHost host;
    InteractView& v = *host.view;
    // One new mode at a time; the view's own modes and the object modes exclude each other.
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutBox});
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutBox, miPutLine, miUnStampMode});
    EXPECT_EQ(v.MouseInteractVt(), (TIEMouseInteractVt{miPutLine, miUnStampMode}));
    v.SetMouseInteract(TIEMouseInteract{miZoom});
    EXPECT_EQ(v.MouseInteractVt(), TIEMouseInteractVt{miUnStampMode});
    v.SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
    EXPECT_TRUE(v.MouseInteract().Empty());

    // Esc finishes a polyline built with clicks; ending at the release needs no double click.
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutPolyLine});
    v.Click(10, 10);
    v.Click(50, 10);
    Word esc = desktop::VK_ESCAPE;
    v.Key(esc);
    EXPECT_EQ(Selection(v), std::vector<int>{0});
    EXPECT_EQ(v.GetObjPolylinePointsCount(0), 2);
    v.PolylineEnding = ieemMouseUp;
    v.Drag(TPoint(10, 100), TPoint(60, 140));
    EXPECT_EQ(v.ObjectsCount(), 2);
    EXPECT_EQ(v.GetObjPolylinePointsCount(1), 3) << "freehand: press, move and release points";
    EXPECT_EQ(Selection(v), std::vector<int>{1});

    // A stamp centred on the click; clicks reach OnObjectClick in select mode.
    v.StampCentred = true;
    v.SetObjRect(IEV_TEMPLATE, TRect(0, 0, 20, 10));
    v.SetMouseInteractVt(TIEMouseInteractVt{miPutEllipse});
    v.Click(100, 100);
    EXPECT_EQ(v.Rect(IEV_LAST), TRect(90, 95, 110, 105));
    std::vector<int> clicked;
    v.OnObjectClick = TIEVObjectClickEvent::FromFunction([&](TObject*, int h) { clicked.push_back(h); });
    v.SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
    v.Click(100, 95);
    EXPECT_EQ(clicked, std::vector<int>{v.ObjectsArrayCount() - 1});
}

namespace {
// Records the input an extended object is given.
struct Recorder : TIEExtendedObject {
    static inline std::vector<std::string>* log = nullptr;
    void Note(const std::string& what) {
        if (log) log->push_back((hobj < 0 ? "template " : "") + what);
    }
    void MouseDown(TMouseButton, TShiftState, int, int) override { Note("down"); }
    void MouseUp(TMouseButton, TShiftState, int, int) override { Note("up"); }
    void MouseMove(TShiftState, int, int) override { Note("move"); }
    void MouseEnter() override { Note("enter"); }
    void MouseLeave() override { Note("leave"); }
    void KeyDown(Word&, TShiftState) override { Note("key"); }
};
}  // namespace

TEST(VectMouse, ExtendedObjectsGetTheirInput) {
    IEVRegisterExtendedObject<Recorder>("recorder");
    std::vector<std::string> log;
    Recorder::log = &log;
    {
        InteractHost host;
        InteractView& v = *host.view;
        v.SetExtendedObjectToPut("recorder");
        v.SetObjKind(IEV_TEMPLATE, iekEXTENDED);
        const int h = v.AddNewObject();
        v.SetObjRect(h, TRect(20, 20, 60, 60));
        v.SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
        v.Move(150, 120);
        v.Move(40, 40);
        v.Click(40, 40);
        Word key = 'A';
        v.Key(key);
        v.Move(150, 120);
    }
    Recorder::log = nullptr;
    IEVRemoveExtendedObjects();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "move", "down", "up", "key", "leave"}))
        << "the template's own instance gets nothing";
}
