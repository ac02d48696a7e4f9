// What the editor's view, magnifier and navigator rely on: the view events and their kinds,
// the wheel in both directions, automatic fitting, the drawing events and gadgets, the view's
// cursors, a magnifier sharing another view's bitmap, and the navigator.
#include "platform/graphics/Canvas.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"
#include "ViewTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using viewtest::FillPattern;
using viewtest::ShownPicture;
using viewtest::ViewHost;

namespace {

TEST(ViewEvents, ChangingComesBeforeTheChangeWithTheSameKinds) {
    EXPECT_EQ(ievcScroll, 0);
    EXPECT_EQ(ievcZoom, 1);
    ViewHost<> host(80, 60);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 400, 300);
    v->ImageChange();
    std::vector<std::string> seen;
    auto note = [&](const char* what, int kind) {
        seen.push_back(std::string(what) + " " + std::to_string(kind) + " zoom " + std::to_string(int(v->Zoom())) +
                       " x " + std::to_string(v->ViewX()));
    };
    v->OnViewChanging = TIEViewChangeEvent::FromFunction([&](TObject*, int k) { note("changing", k); });
    v->OnViewChange = TIEViewChangeEvent::FromFunction([&](TObject*, int k) { note("change", k); });
    v->SetZoom(200);
    v->SetViewXY(30, 0);
    v->SetViewXY(30, 0);  // no move: no events
    EXPECT_EQ(seen, (std::vector<std::string>{"changing 1 zoom 100 x 0", "change 1 zoom 200 x 0",
                                              "changing 0 zoom 200 x 0", "change 0 zoom 200 x 30"}));
}

TEST(ViewWheel, TurnsZoomAndTiltsScrollSidewaysInBothDirections) {
    ViewHost<> host(80, 60, true);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 400, 300);
    v->ImageChange();
    v->SetViewXY(100, 100);
    v->MouseWheelZoomPercent = 25;
    uitest::HWheel(v, 120);
    EXPECT_EQ(v->ViewX(), 140) << "a tilt to the right scrolls right";
    EXPECT_DOUBLE_EQ(v->Zoom(), 100) << "and never zooms";
    uitest::HWheel(v, -240);
    EXPECT_EQ(v->ViewX(), 60);
    EXPECT_EQ(v->ViewY(), 100);
    EXPECT_DOUBLE_EQ(v->Zoom(), 100);
    uitest::Wheel(v, 120);
    EXPECT_DOUBLE_EQ(v->Zoom(), 125) << "the vertical wheel still zooms";
    uitest::Wheel(v, -120);
    EXPECT_DOUBLE_EQ(v->Zoom(), 100);

    // The handler may change the zoom the wheel asks for.
    v->OnZoomIn = TIEZoomEvent::FromFunction([](TObject*, double& z) { z = 300; });
    uitest::Wheel(v, 120);
    EXPECT_DOUBLE_EQ(v->Zoom(), 300);

    v->MouseWheelParams.Action = iemwNone;
    const int x = v->ViewX();
    uitest::Wheel(v, 120);
    uitest::HWheel(v, 120);
    EXPECT_DOUBLE_EQ(v->Zoom(), 300);
    EXPECT_EQ(v->ViewX(), x) << "iemwNone leaves the wheel alone";
}

TEST(ViewFit, AutoShrinkAndAutoStretchFitOnImageChangeAndResize) {
    ViewHost<> host(80, 60);
    TImageEnView* v = host.view;
    v->SetAutoShrink(true);
    FillPattern(v->IEBitmap(), 160, 60);
    v->ImageChange();
    EXPECT_DOUBLE_EQ(v->Zoom(), 50);
    FillPattern(v->IEBitmap(), 20, 15);
    v->ImageChange();
    EXPECT_DOUBLE_EQ(v->Zoom(), 100) << "shrink only: a small image at 100 %";
    v->SetAutoStretch(true);
    EXPECT_DOUBLE_EQ(v->Zoom(), 400);
    v->SetBounds(0, 0, 40, 60);
    EXPECT_DOUBLE_EQ(v->Zoom(), 200) << "refitted to the new size";
    v->SetAutoShrink(false);
    v->SetAutoStretch(false);
    v->SetZoom(100);
    v->SetCenter(false);
    EXPECT_EQ(v->OffsetX(), 0);
    v->CenterImage();
    EXPECT_EQ(v->OffsetX(), 10);
    EXPECT_EQ(v->OffsetY(), 22);
}

TEST(ViewCursors, TheViewsOwnArrowHandAndBrushAreRegistered) {
    ViewHost<> host(20, 20);
    EXPECT_EQ(host.view->Cursor(), crIEViewArrow);
    for (TCursor c : {crIEViewArrow, crIEGrabHand, crIEPaintBrush}) EXPECT_NE(Screen->Cursors(c), nullptr) << c;
    host.view->SetMouseInteract(TIEMouseInteract{miSelect});
    EXPECT_EQ(host.view->Cursor(), crCross);
    host.view->SetMouseInteract(TIEMouseInteract());
    EXPECT_EQ(host.view->Cursor(), crIEViewArrow);
}

TEST(ViewDrawing, GridFromFourHundredPercentAndTheDrawingEvents) {
    ViewHost<> host(40, 40, true);
    TImageEnView* v = host.view;
    v->IEBitmap()->Allocate(20, 20);
    v->IEBitmap()->Fill(clRed);
    v->ImageChange();
    v->SetDisplayGrid(true);
    v->SetZoom(300);
    EXPECT_EQ(ShownPicture(v)->GetPixels(3, 1), (TRGB{0, 0, 255})) << "no grid below 400 %";
    v->SetZoom(400);
    auto shown = ShownPicture(v);
    EXPECT_EQ(shown->GetPixels(4, 1), (TRGB{128, 128, 128})) << "a line at each pixel's left edge";
    EXPECT_EQ(shown->GetPixels(5, 1), (TRGB{0, 0, 255}));

    // OnDrawCanvas draws on the finished picture before the window shows it; a handled
    // OnDrawBackground replaces the background fill.
    v->SetDisplayGrid(false);
    v->SetZoom(100);
    v->SetBackground(clWhite);
    v->OnDrawCanvas = TIEDrawCanvasEvent::FromFunction([](TObject*, TCanvas* c, const TRect&) {
        c->Pen()->SetColor(clLime);
        c->MoveTo(0, 20);
        c->LineTo(40, 20);
    });
    v->OnDrawBackground = TIEDrawBackgroundEvent::FromFunction([](TObject*, TCanvas* c, const TRect& r, bool& handled) {
        c->Brush()->SetColor(clBlue);
        c->FillRect(r);
        handled = true;
    });
    v->Update();
    uitest::ProcessEvents();
    TBitmap grab;
    uitest::GrabControl(v, &grab);
    EXPECT_EQ(grab.GetPixel(2, 20), clLime) << "drawn over the background";
    EXPECT_EQ(grab.GetPixel(20, 20), clLime) << "drawn over the image";
    EXPECT_EQ(grab.GetPixel(2, 2), clBlue) << "the handler's background";
    EXPECT_EQ(grab.GetPixel(20, 15), clRed);
}

TEST(ViewDrawing, MarkOuterDarkensWhatIsNotSelected) {
    ViewHost<> host(20, 20);
    TImageEnView* v = host.view;
    v->IEBitmap()->Allocate(20, 20);
    v->IEBitmap()->Fill(RGB(200, 100, 40));
    v->ImageChange();
    v->SetSelectionBase(iesbBitmap);
    v->Select(5, 5, 15, 15);
    v->SetSelectionOptions(TIESelectionOptions{iesoMarkOuter});
    auto shown = ShownPicture(v);
    EXPECT_EQ(shown->GetPixels(10, 10), (TRGB{40, 100, 200}));
    EXPECT_EQ(shown->GetPixels(1, 1), (TRGB{20, 50, 100}));
}

// A magnifier shows the editor's own bitmap: changes in place show at once, and a bitmap the
// editor replaces stays alive, unchanged, in the magnifier until it is attached again.
TEST(Magnifier, SharesTheBitmapAndOutlivesItsReplacement) {
    ViewHost<> editor(80, 60), closeup(40, 40);
    FillPattern(editor.view->IEBitmap(), 30, 20);
    editor.view->ImageChange();
    TImageEnView* m = closeup.view;
    m->SetScrollBars(ssNone);
    m->SetCenter(false);
    m->SetExternalBitmap(editor.view->IEBitmapShared());
    m->SetZoom(1000);
    EXPECT_EQ(m->IEBitmap(), editor.view->IEBitmap()) << "no copy";
    EXPECT_EQ(ShownPicture(m)->GetPixels(15, 15), editor.view->IEBitmap()->GetPixels(1, 1));
    editor.view->IEBitmap()->SetPixels(1, 1, TRGB{9, 8, 7});
    EXPECT_EQ(ShownPicture(m)->GetPixels(15, 15), (TRGB{9, 8, 7}));

    // The editor takes another picture: new layers, new bitmaps.
    ViewHost<> other(80, 60);
    other.view->IEBitmap()->Allocate(50, 50);
    other.view->IEBitmap()->Fill(clWhite);
    editor.view->Assign(other.view);
    ASSERT_NE(m->IEBitmap(), editor.view->IEBitmap());
    EXPECT_EQ(m->IEBitmap()->Width(), 30);
    EXPECT_EQ(ShownPicture(m)->GetPixels(15, 15), (TRGB{9, 8, 7})) << "the old pixels, still alive";
    m->SetExternalBitmap(editor.view->IEBitmapShared());
    EXPECT_EQ(ShownPicture(m)->GetPixels(15, 15), (TRGB{255, 255, 255}));
    m->SetExternalBitmap(nullptr);
    EXPECT_TRUE(m->IsEmpty()) << "a bitmap of its own again";
}

TEST(Navigator, FollowsZoomAndScrollAndScrollsWhenItsMarkIsDragged) {
    ViewHost<> editor(80, 60, true), nav(40, 40, true);
    TImageEnView* e = editor.view;
    TImageEnView* n = nav.view;
    FillPattern(e->IEBitmap(), 200, 160);
    e->ImageChange();
    e->SetZoom(200);
    e->SetNavigator(n);
    EXPECT_EQ(e->Navigator(), n);
    EXPECT_DOUBLE_EQ(n->Zoom(), 20) << "the whole image";
    auto mark = [&] { return std::vector<int>{n->SelX1(), n->SelY1(), n->SelX2(), n->SelY2()}; };
    EXPECT_EQ(mark(), (std::vector<int>{0, 0, 39, 29})) << "the 40 x 30 pixels shown at 200 %";
    e->SetViewXY(100, 60);
    EXPECT_EQ(mark(), (std::vector<int>{50, 30, 89, 59}));
    e->SetZoom(400);
    EXPECT_EQ(mark()[2] - mark()[0] + 1, 20) << "a quarter of the view's width at 400 %";

    // Dragging the mark by 5 navigator pixels (25 image pixels) scrolls the editor with it.
    const int x = n->XBmp2Scr(n->SelX1()) + 1, y = n->YBmp2Scr(n->SelY1()) + 1;
    const int bx = e->XScr2Bmp(0), by = e->YScr2Bmp(0);
    uitest::MouseDown(n, x, y);
    uitest::MouseMove(n, x + 5, y + 3);
    uitest::MouseUp(n, x + 5, y + 3);
    EXPECT_EQ(e->XScr2Bmp(0), bx + 25);
    EXPECT_EQ(e->YScr2Bmp(0), by + 15);
    EXPECT_EQ(n->SelX1(), bx + 25) << "and the mark follows";

    e->SetNavigator(nullptr);
    EXPECT_FALSE(n->Selected());
    e->SetViewXY(0, 0);
    EXPECT_FALSE(n->Selected()) << "detached";
}

TEST(Navigator, EitherViewFreedDropsTheLink) {
    ViewHost<> editor(80, 60);
    auto* nav = new ViewHost<>(40, 40);
    FillPattern(editor.view->IEBitmap(), 200, 160);
    editor.view->ImageChange();
    editor.view->SetNavigator(nav->view);
    delete nav;
    EXPECT_EQ(editor.view->Navigator(), nullptr);
    editor.view->SetViewXY(50, 50);  // nothing to update any more
}

}  // namespace
