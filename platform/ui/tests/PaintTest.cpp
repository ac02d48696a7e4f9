// Painted controls keep an image: Canvas draws into it at any time, Paint repaints only what
// was invalidated (clipped to it), and pen modes act on the kept pixels.
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/GuiTest.h"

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

TEST_F(PaintFixture, AGrownControlPaintsItsNewArea) {
    const int paints = box->paints;
    box->SetWidth(60);
    ASSERT_TRUE(uitest::WaitUntil([&] { return box->paints > paints; }));
    EXPECT_EQ(box->lastClip, Rect(40, 0, 60, 30));
    EXPECT_EQ(PixelOnScreen(55, 10), clBlue);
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
    late->SetWidth(50);
    ASSERT_TRUE(uitest::WaitUntil([&] { return late->paints > paints; }));
    EXPECT_EQ(late->lastClip, Rect(40, 0, 50, 30));
    TBitmap shot;
    uitest::GrabControl(late, &shot);
    EXPECT_EQ(shot.GetPixel(45, 10), clBlue);
    EXPECT_EQ(shot.GetPixel(20, 10), clYellow) << "the part not repainted keeps its picture";
}

}  // namespace
