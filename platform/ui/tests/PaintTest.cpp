// Painted controls keep an image: Canvas draws into it at any time, Paint repaints only what
// was invalidated (clipped to it), a new size invalidates all of it, and pen modes act on
// the kept pixels.
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Form.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/qt/UiPrivate.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtGui/QRegion>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {

class TPaintBox : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int paints = 0;
    bool draws = true;
    TRect lastClip;

protected:
    void Paint() override {
        ++paints;
        if (!draws) return;
        lastClip = Canvas()->ClipRect();
        Canvas()->Brush()->SetColor(clBlue);
        Canvas()->FillRect(Rect(0, 0, Width(), Height()));
    }
};

struct PaintFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 120, 80);
        box = new TPaintBox(form);
        box->SetParent(form);
        box->SetBounds(10, 10, 40, 30);
        form->Show();
        ASSERT_TRUE(uitest::WaitUntil([&] { return box->paints > 0; }));
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    TColor PixelOnScreen(int x, int y) {
        TBitmap shot;
        uitest::GrabControl(box, &shot);
        return shot.GetPixel(x, y);
    }
    TForm* form = nullptr;
    TPaintBox* box = nullptr;
};

TEST_F(PaintFixture, CanvasDrawsOutsidePaintWithoutRepainting) {
    const int paints = box->paints;
    box->Canvas()->Pixels(0, 0);
    box->Canvas()->SetPixel(5, 5, clRed);
    uitest::ProcessEvents();
    EXPECT_EQ(box->paints, paints) << "drawing is not an invalidation";
    EXPECT_EQ(PixelOnScreen(5, 5), clRed);
    EXPECT_EQ(PixelOnScreen(6, 5), clBlue);
}

TEST_F(PaintFixture, InvalidateRepaintsThroughPaint) {
    box->Canvas()->SetPixel(5, 5, clRed);
    box->Invalidate();
    ASSERT_TRUE(uitest::WaitUntil([&] { return box->paints > 1; }));
    EXPECT_EQ(box->lastClip, Rect(0, 0, 40, 30));
    EXPECT_EQ(PixelOnScreen(5, 5), clBlue);
}

TEST_F(PaintFixture, XorTwiceRestoresTheKeptPixels) {
    TCanvas* c = box->Canvas();
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetMode(pmXor);
    c->MoveTo(0, 3);
    c->LineTo(20, 3);
    EXPECT_EQ(c->Pixels(4, 3), TColor(0x00FFFF)) << "blue xor white is yellow";
    c->MoveTo(0, 3);
    c->LineTo(20, 3);
    EXPECT_EQ(c->Pixels(4, 3), clBlue);
}

// A new size repaints the whole control, grown or shrunk, and what was drawn outside a paint
// goes with the old picture.
TEST_F(PaintFixture, AResizedControlPaintsWholly) {
    for (const TRect& bounds : {Rect(10, 10, 70, 40), Rect(10, 10, 45, 33)}) {
        box->Canvas()->SetPixel(5, 5, clRed);
        const int paints = box->paints;
        box->SetBoundsRect(bounds);
        ASSERT_TRUE(uitest::WaitUntil([&] { return box->paints > paints; }, 10000));
        EXPECT_EQ(box->lastClip, Rect(0, 0, bounds.Width(), bounds.Height()));
        EXPECT_EQ(PixelOnScreen(bounds.Width() - 3, 10), clBlue);
        EXPECT_EQ(PixelOnScreen(5, 5), clBlue);
    }
}

// A canvas first asked for inside a paint is clipped to what that paint repaints.
TEST_F(PaintFixture, ACanvasFirstUsedInAPaintIsClippedToIt) {
    auto* late = new TPaintBox(form);
    late->draws = false;
    late->SetParent(form);
    late->SetBounds(60, 10, 40, 30);
    late->SetColor(clYellow);
    ASSERT_TRUE(uitest::WaitUntil([&] { return late->paints > 0; }));
    late->draws = true;
    const int paints = late->paints;
    ui_detail::ControlAccess::Surface(late)->Invalid = QRegion(30, 0, 10, 30);
    late->Widget()->update();
    ASSERT_TRUE(uitest::WaitUntil([&] { return late->paints > paints; }));
    EXPECT_EQ(late->lastClip, Rect(30, 0, 40, 30));
    TBitmap shot;
    uitest::GrabControl(late, &shot);
    EXPECT_EQ(shot.GetPixel(35, 10), clBlue);
    EXPECT_EQ(shot.GetPixel(20, 10), clYellow) << "the part not repainted keeps its picture";
}

// A plain container shows its colour; one taking its parent's follows that parent through
// changes and moves, and one with a colour of its own keeps it, even one equal to its
// parent's at first.
TEST_F(PaintFixture, ContainersShowTheirParentsColourOrTheirOwn) {
    const auto container = [this](TWinControl* parent, int left, TColor colour) {
        auto* c = new TWinControl(form);
        c->SetParent(parent);
        c->SetBounds(left, 0, 30, 30);
        c->SetColor(colour);
        return c;
    };
    const auto shows = [](TControl* c) {
        uitest::ProcessEvents();
        TBitmap shot;
        uitest::GrabControl(c, &shot);
        return shot.GetPixel(c->Width() / 2, c->Height() / 2);
    };
    box->SetVisible(false);
    TWinControl* outer = container(form, 0, clRed);
    outer->SetBounds(0, 0, 120, 40);
    TWinControl* other = container(form, 0, clBlue);
    other->SetBounds(0, 40, 120, 40);
    TWinControl* own = container(outer, 40, clRed);
    outer->SetColor(clLime);
    auto* taking = new TWinControl(form);
    taking->SetParentColor(true);
    taking->SetParent(outer);
    taking->SetBounds(0, 0, 30, 30);

    EXPECT_EQ(shows(taking), clLime);
    EXPECT_EQ(shows(own), clRed) << "keeps its own colour, its parent's when it was given";
    outer->SetColor(clRed);
    EXPECT_EQ(shows(taking), clRed) << "follows its parent";
    taking->SetParent(other);
    EXPECT_EQ(shows(taking), clBlue) << "takes its new parent's";
    taking->SetColor(clYellow);
    other->SetColor(clRed);
    EXPECT_EQ(shows(taking), clYellow) << "a colour of its own ends the taking";
    taking->SetParentColor(true);
    EXPECT_EQ(shows(taking), clRed);
}

}  // namespace
