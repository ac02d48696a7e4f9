// The fine rotation dialog: the angle steps and their text, the dead zone around 0, the angle
// edit's keys and decimal comma, the reduced preview in the editor's place, Cancel and OK
// (after the skew detection, objects turning along), the detection on opening, and the
// cursor after a failed turn.
#include "editor/tests/EditorFixture.h"
#include "editor/tests/SkewedPage.h"

#include "editor/FormFineRotate.h"
#include "platform/core/Exceptions.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class FineRotate : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartForCommands();
        form_ = FormFineRotate;
        ASSERT_NE(form_, nullptr);
        // An editor view of a known size: the preview is reduced to 80 % of it.
        Editor()->SetAlign(alNone);
        Editor()->SetBounds(0, 0, 1000, 600);
    }
    void TearDown() override {
        fake_->HoldKey(desktop::VK_CONTROL, false);
        Editor()->OnImageChange = TNotifyEvent();
        Editor()->SetAlign(alClient);
        EditorTest::TearDown();
    }
    TImageEnView* Preview() { return MainForm->ImageEnView_Temp2; }
    // Opens the dialog and runs action while it shows; answers the modal result.
    TModalResult WhileOpen(const std::function<void()>& action) {
        uitest::WhenModal([&](TCustomForm*) { action(); });
        return form_->Execute();
    }
    std::string AngleText() { return form_->acEditAngle->Text().str(); }

    TFormFineRotate* form_ = nullptr;
};

TEST_F(FineRotate, StepsWriteShortAnglesAndTinyOnesLeaveThePreviewAlone) {
    ShowImage(120, 80, 0x808080);
    WhileOpen([&] {
        for (int i = 0; i < 3; ++i) uitest::Click(form_->ButtonRotateLeft);
        EXPECT_EQ(AngleText(), "0.15");
        uitest::Click(form_->ButtonRotateRightBig);
        EXPECT_EQ(AngleText(), "-0.35");
        EXPECT_GT(Preview()->IEBitmap()->Width(), 120) << "turned";

        form_->acEditAngle->SetText("0.00005");
        EXPECT_EQ(Preview()->IEBitmap()->Width(), 120);
        EXPECT_EQ(Preview()->IEBitmap()->Height(), 80);
        uitest::Click(form_->ButtonCancel);
    });
}

// Only digits, signs and the point can be typed; a comma already in the text is a decimal point.
TEST_F(FineRotate, TheAngleEditTakesNumbersAndReadsACommaAsAPoint) {
    ShowImage(120, 80, 0x808080);
    WhileOpen([&] {
        form_->acEditAngle->SetText("");
        uitest::TypeText(form_->acEditAngle, "1,a5");
        EXPECT_EQ(AngleText(), "15");
        form_->acEditAngle->SetText("0,5");
        EXPECT_DOUBLE_EQ(form_->GetAngle(), 0.5);
        EXPECT_GT(Preview()->IEBitmap()->Width(), 120) << "the preview follows the edit";
        form_->acEditAngle->SetText("abc");
        EXPECT_EQ(form_->GetAngle(), 0);
        uitest::Click(form_->ButtonCancel);
    });
}

// 4000 x 3000 in a view of 1000 x 600: R is 800 x 480; the width factor (0.2) is the larger,
// so the copy is 800 wide. A small image is shown whole. Both at 125 %, in the editor's place.
TEST_F(FineRotate, ThePreviewIsAReducedCopyInTheEditorsPlace) {
    struct Case {
        int width, height, previewWidth, previewHeight;
    };
    for (const Case& c : {Case{4000, 3000, 800, 600}, Case{300, 200, 300, 200}}) {
        SCOPED_TRACE(c.width);
        ShowImage(c.width, c.height, 0x406080);
        WhileOpen([&] {
            EXPECT_EQ(Preview()->IEBitmap()->Width(), c.previewWidth);
            EXPECT_EQ(Preview()->IEBitmap()->Height(), c.previewHeight);
            EXPECT_EQ(Preview()->Zoom(), 125);
            EXPECT_TRUE(Preview()->Visible());
            EXPECT_FALSE(Editor()->Visible());
            EXPECT_EQ(Preview()->Parent(), Editor()->Parent());
            EXPECT_EQ(Preview()->BackgroundStyle(), iebsDiagCrossHatch);
            uitest::Click(form_->ButtonCancel);
        });
        EXPECT_TRUE(Editor()->Visible());
        EXPECT_FALSE(Preview()->Visible());
    }
}

TEST_F(FineRotate, CancelLeavesTheImageAndItsMarkAlone) {
    ShowImage(120, 80, 0x808080);
    Image()->FillRect(10, 10, 30, 20, 0);
    TIEBitmap before;
    before.Assign(Image());
    MainForm->Modified = false;
    const TModalResult result = WhileOpen([&] {
        uitest::Click(form_->ButtonRotateLeftBig);
        uitest::Click(form_->ButtonCancel);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_TRUE(BitmapCompareXEx(Image(), &before));
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 0);
    EXPECT_TRUE(Editor()->Visible());
}

// The detection finds the page's 2 degrees; OK turns the full image straight, and an arrow
// drawn along the page's skew turns with it, in the same one step.
TEST_F(FineRotate, OkAfterTheDetectionStraightensThePage) {
    ShowImage(10, 10, 0);
    DrawSkewedPage(Image(), 300, 200, 2.0);
    const int arrow = Editor()->AddNewObject(iekLINELABEL, Rect(20, 100, 280, 100), clRed);
    Editor()->Update();
    const TModalResult result = WhileOpen([&] {
        uitest::Click(form_->ButtonAutoSkew);
        EXPECT_NEAR(std::abs(form_->GetAngle()), 2.0, 0.2);
        uitest::Click(form_->ButtonOk);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_NEAR(Editor()->Proc()->SkewDetection(0, 90, 0.1, true), 0, 0.2);
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Rotate");
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    TRect r;
    Editor()->GetObjRect(arrow, r);
    EXPECT_NEAR(std::abs(r.Bottom - r.Top), 260 * std::sin(2.0 * M_PI / 180), 1.5) << "the arrow turned too";
    EXPECT_TRUE(Editor()->Visible());
}

TEST_F(FineRotate, TheDetectionOnOpeningRunsOnce) {
    ShowImage(10, 10, 0);
    DrawSkewedPage(Image(), 300, 200, 2.0);
    form_->AutoSkewOnOpen = true;
    double seen = 0;
    WhileOpen([&] {
        seen = form_->GetAngle();
        uitest::Click(form_->ButtonCancel);
    });
    EXPECT_NEAR(std::abs(seen), 2.0, 0.2);
    EXPECT_FALSE(form_->AutoSkewOnOpen);
    WhileOpen([&] {
        EXPECT_EQ(form_->GetAngle(), 0) << "not again";
        uitest::Click(form_->ButtonCancel);
    });
}

TEST_F(FineRotate, AFailedTurnLeavesTheNormalCursor) {
    ShowImage(60, 40, 0x808080);
    form_->acEditAngle->SetText("3");
    Editor()->OnImageChange =
        TNotifyEvent::FromFunction([](TObject*) { throw Exception("no memory for the turned image"); });
    ::Screen->SetCursor(crDefault);
    EXPECT_THROW(form_->RotateOriginal(), Exception);
    EXPECT_EQ(::Screen->Cursor(), crDefault);
}

}  // namespace
