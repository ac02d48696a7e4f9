// The selection tools with the mouse (ellipse, lasso, polygon closed on its first point, the
// magic wand's three modes), the selection stack and inversion, a mask handed to another
// view, and the marching outline.
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/testing/GuiTest.h"
#include "ViewTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using viewtest::FillPattern;
using viewtest::MaskRows;
using viewtest::ViewHost;

namespace {

// A 60 x 50 picture in a shown 100 x 80 view, at zoom 100 (centred) or 200 (at the top left).
class ToolsAtZoom : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        host = std::make_unique<ViewHost<>>(100, 80, true);
        v = host->view;
        FillPattern(v->IEBitmap(), 60, 50);
        v->ImageChange();
        v->SetZoom(GetParam());
        uitest::ProcessEvents();
    }
    // The client point at the top-left corner of bitmap pixel (x, y).
    TPoint At(int x, int y) const { return Point(v->XBmp2Scr(x), v->YBmp2Scr(y)); }
    TIEMask Triangle(const std::vector<TPoint>& points) const {
        TIEMask m;
        m.AllocateBits(60, 50);
        m.DrawPolygon(1, points);
        return m;
    }
    std::unique_ptr<ViewHost<>> host;
    TImageEnView* v = nullptr;
};

TEST_P(ToolsAtZoom, EllipseDragSelectsThePixelsInsideTheDraggedBox) {
    v->SetMouseInteract(TIEMouseInteract{miSelectCircle});
    const TPoint a = At(4, 4), b = At(24, 18);
    int changing = 0, changed = 0;
    v->OnSelectionChanging = TNotifyEvent::FromFunction([&](TObject*) { ++changing; });
    v->OnSelectionChange = TNotifyEvent::FromFunction([&](TObject*) { ++changed; });
    uitest::MouseDown(v, a.x, a.y);
    uitest::MouseMove(v, (a.x + b.x) / 2, (a.y + b.y) / 2);
    uitest::MouseMove(v, b.x, b.y);
    uitest::MouseUp(v, b.x, b.y);
    EXPECT_EQ(changing, 2) << "each move of the drag";
    EXPECT_EQ(changed, 1) << "once, when the mouse is released";
    // Centre (14, 11) at a pixel corner, radii 10 and 7: well inside selected, well outside not.
    const TIEMask* m = v->SelectionMask();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
            const double dx = (x + 0.5 - 14) / 10, dy = (y + 0.5 - 11) / 7, d = dx * dx + dy * dy;
            if (d < 0.8) {
                EXPECT_EQ(m->GetPixel(x, y), 1) << x << "," << y;
            } else if (d > 1.2) {
                EXPECT_EQ(m->GetPixel(x, y), 0) << x << "," << y;
            }
        }
    EXPECT_EQ(v->SelY1(), 4);
    EXPECT_EQ(v->SelY2(), 17);
}

TEST_P(ToolsAtZoom, LassoSelectsThePolygonTheMouseDrew) {
    v->SetMouseInteract(TIEMouseInteract{miSelectLasso});
    const std::vector<TPoint> points{{5, 5}, {30, 8}, {12, 30}};
    uitest::MouseDown(v, At(5, 5).x, At(5, 5).y);
    uitest::MouseMove(v, At(30, 8).x, At(30, 8).y);
    uitest::MouseMove(v, At(12, 30).x, At(12, 30).y);
    uitest::MouseUp(v, At(12, 30).x, At(12, 30).y);
    EXPECT_FALSE(v->Selecting());
    EXPECT_EQ(MaskRows(*v->SelectionMask()), MaskRows(Triangle(points)));
}

TEST_P(ToolsAtZoom, PolygonClosesOnAClickOnItsFirstPoint) {
    v->SetMouseInteract(TIEMouseInteract{miSelectPolygon});
    for (const TPoint& p : {At(5, 5), At(30, 8), At(12, 30)}) uitest::Click(v, p.x, p.y);
    EXPECT_TRUE(v->Selecting());
    uitest::Click(v, At(5, 5).x + 1, At(5, 5).y + 2);  // near enough to the first point
    EXPECT_FALSE(v->Selecting());
    EXPECT_EQ(v->PolySelCount(), 3) << "the closing click adds no point";
    EXPECT_EQ(MaskRows(*v->SelectionMask()), MaskRows(Triangle({{5, 5}, {30, 8}, {12, 30}})));
}

INSTANTIATE_TEST_SUITE_P(View, ToolsAtZoom, ::testing::Values(100.0, 200.0),
                         [](const auto& info) { return "zoom" + std::to_string(int(info.param)); });

// Grey background, a blue square with a red hole, one blue pixel at the tolerance's edge
// inside the square, and a separate blue patch with one pixel just past the tolerance.
void WandFixture(TIEBitmap* b) {
    const std::vector<std::string> rows = {
        "............", ".BBBBB......", ".BRRRB..BB..", ".BRRRB..Bb..", ".BBBbB......", ".BBBBB......",
        "............", "............"};
    b->Allocate(12, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            b->SetPixels(x, y, c == 'B' ? TRGB{200, 40, 40} : c == 'R' ? TRGB{30, 30, 220} : TRGB{128, 128, 128});
        }
    b->SetPixels(4, 4, TRGB{215, 25, 40});  // every channel 15 away: the same colour
    b->SetPixels(9, 3, TRGB{216, 40, 40});  // 16 away: another colour
}

TEST(MagicWand, InclusiveKeepsTheHoleExclusiveLeavesItGlobalTakesThePatch) {
    struct Case {
        TIEMagicWandMode mode;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {iewInclusive, {"............", ".#####......", ".#####......", ".#####......", ".#####......",
                        ".#####......", "............", "............"}},
        {iewExclusive, {"............", ".#####......", ".#...#......", ".#...#......", ".#####......",
                        ".#####......", "............", "............"}},
        {iewGlobal, {"............", ".#####......", ".#...#..##..", ".#...#..#...", ".#####......",
                     ".#####......", "............", "............"}},
    };
    for (const Case& c : cases) {
        ViewHost<> host(40, 30);
        TImageEnView* v = host.view;
        WandFixture(v->IEBitmap());
        v->ImageChange();
        EXPECT_EQ(v->MagicWandTolerance, 15);
        v->MagicWandMode = c.mode;
        v->SelectMagicWand(1, 1);
        EXPECT_EQ(MaskRows(*v->SelectionMask()), c.want) << "mode " << int(c.mode);
    }
}

TEST(MagicWand, ClickAddsWithShiftToAnyKindOfSelection) {
    ViewHost<> host(48, 32, true);
    TImageEnView* v = host.view;
    WandFixture(v->IEBitmap());
    v->ImageChange();
    v->SetZoom(400);
    v->MagicWandMode = iewExclusive;
    v->SetMouseInteract(TIEMouseInteract{miSelectMagicWand});
    uitest::Click(v, v->XBmp2Scr(8) + 1, v->YBmp2Scr(2) + 1);
    EXPECT_EQ(v->SelX1(), 8);
    uitest::Click(v, v->XBmp2Scr(1) + 1, v->YBmp2Scr(1) + 1, mbLeft, TShiftState{ssShift});
    EXPECT_EQ(v->SelX1(), 1);
    EXPECT_EQ(v->SelX2(), 9) << "the patch stays";
    // A rectangle dragged with Shift joins the mask-only selection.
    v->SetMouseInteract(TIEMouseInteract{miSelect});
    uitest::MouseDown(v, v->XBmp2Scr(10) + 1, v->YBmp2Scr(6) + 1, mbLeft, TShiftState{ssShift});
    uitest::MouseMove(v, v->XBmp2Scr(11) + 1, v->YBmp2Scr(7) + 1, TShiftState{ssShift});
    uitest::MouseUp(v, v->XBmp2Scr(11) + 1, v->YBmp2Scr(7) + 1, mbLeft, TShiftState{ssShift});
    EXPECT_EQ(v->SelectionMask()->GetPixel(2, 1), 1) << "the wand's pixels stay";
    EXPECT_EQ(v->SelectionMask()->GetPixel(11, 7), 1);
    EXPECT_EQ(v->SelectionMask()->GetPixel(3, 3), 0) << "the hole stays out";
}

TEST(SelectionStack, SaveRestoreAndInvert) {
    ViewHost<> host(40, 30);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 10, 6);
    v->ImageChange();
    v->SetSelectionBase(iesbBitmap);
    EXPECT_FALSE(v->RestoreSelection()) << "nothing saved";
    v->Select(1, 1, 3, 3);
    v->SaveSelection();
    v->Select(5, 2, 9, 5);
    v->SaveSelection();
    v->DeSelect();
    ASSERT_TRUE(v->RestoreSelection());
    EXPECT_EQ(v->SelX1(), 5);
    ASSERT_TRUE(v->RestoreSelection());
    EXPECT_EQ(v->SelX1(), 1);
    EXPECT_EQ(v->SelX2(), 2);
    EXPECT_FALSE(v->RestoreSelection());

    v->InvertSelection();
    EXPECT_EQ(MaskRows(*v->SelectionMask()),
              (std::vector<std::string>{"##########", "#..#######", "#..#######", "##########", "##########",
                                        "##########"}));
    EXPECT_TRUE(v->PolySel().empty());
    const TPoint in = Point(v->XBmp2Scr(0), v->YBmp2Scr(0)), out = Point(v->XBmp2Scr(1), v->YBmp2Scr(1));
    EXPECT_TRUE(v->IsPointInsideSelection(in.x, in.y));
    EXPECT_FALSE(v->IsPointInsideSelection(out.x, out.y));
    EXPECT_FALSE(v->IsPointInsideSelection(-5, -5)) << "outside the image";
    v->DeSelect();
    v->InvertSelection();
    EXPECT_EQ(v->SelX1(), 0);
    EXPECT_EQ(v->SelY2(), 5) << "nothing inverted is everything";
}

// The editor's way of giving another view its selection: the box, then the mask itself.
TEST(SelectionTransfer, AMaskAssignedToAnotherViewIsItsSelection) {
    ViewHost<> a(40, 30), b(40, 30);
    WandFixture(a.view->IEBitmap());
    WandFixture(b.view->IEBitmap());
    a.view->ImageChange();
    b.view->ImageChange();
    a.view->MagicWandMode = iewExclusive;
    a.view->SelectMagicWand(1, 1);
    TImageEnView* t = b.view;
    t->SetSelectionBase(iesbBitmap);
    t->Select(a.view->SelX1(), a.view->SelY1(), a.view->SelX2() + 1, a.view->SelY2() + 1);
    t->SelectionMask()->Assign(a.view->SelectionMask());
    EXPECT_EQ(MaskRows(*t->SelectionMask()), MaskRows(*a.view->SelectionMask()));
    EXPECT_EQ(t->SelX2(), 5);
    EXPECT_FALSE(t->IsPointInsideSelection(t->XBmp2Scr(3), t->YBmp2Scr(3))) << "the hole";
    // The outline shown runs around the hole too.
    const auto shown = viewtest::ShownPicture(t);
    const TRGB edge = shown->GetPixels(t->XBmp2Scr(2), t->YBmp2Scr(1));
    EXPECT_TRUE(edge == (TRGB{0, 0, 0}) || edge == (TRGB{255, 255, 255})) << "outline at the hole's rim";
    EXPECT_EQ(shown->GetPixels(t->XBmp2Scr(3), t->YBmp2Scr(3)), (TRGB{30, 30, 220})) << "inside the hole: the image";
}

// Half of a large picture selected: a step of the marching outline repaints only the band
// around the outline and moves its dashes.
class TClipRecordingView : public TImageEnView {
public:
    using TImageEnView::TImageEnView;
    std::vector<TRect> clips;
    void PaintToEx(TIEBitmap* bitmap, uint8_t** rows, const TRect* r, bool bg, bool gadgets) override {
        if (r) clips.push_back(*r);
        TImageEnView::PaintToEx(bitmap, rows, r, bg, gadgets);
    }
};

TEST(MarchingOutline, StepRepaintsOnlyTheBandAndMovesTheDashes) {
    ViewHost<TClipRecordingView> host(300, 200, true);
    TClipRecordingView* v = host.view;
    FillPattern(v->IEBitmap(), 300, 200);
    v->ImageChange();
    v->SetSelectionBase(iesbBitmap);
    v->Select(20, 20, 170, 120);
    v->SetSelectionOptions(TIESelectionOptions{iesoAnimated});
    v->Update();
    uitest::ProcessEvents();
    TBitmap before;
    uitest::GrabControl(v, &before);
    v->clips.clear();
    v->StepSelectionAnimation();
    uitest::ProcessEvents();
    TBitmap after;
    uitest::GrabControl(v, &after);
    ASSERT_FALSE(v->clips.empty());
    int64_t area = 0;
    for (const TRect& r : v->clips) area += int64_t(r.Width()) * r.Height();
    EXPECT_LT(area, 300 * 200 / 4) << "only the band around the outline";
    int moved = 0;
    for (int x = 20; x < 170; ++x) moved += before.GetPixel(x, 20) != after.GetPixel(x, 20);
    EXPECT_GT(moved, 10) << "the dashes moved along the top edge";
    EXPECT_EQ(before.GetPixel(90, 70), after.GetPixel(90, 70)) << "inside: unchanged";

    v->DeSelect();
    uitest::ProcessEvents();
    v->clips.clear();
    v->StepSelectionAnimation();
    uitest::ProcessEvents();
    EXPECT_TRUE(v->clips.empty()) << "nothing to animate";
}

}  // namespace
