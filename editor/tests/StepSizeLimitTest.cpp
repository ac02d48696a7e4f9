// Steps that would make the picture larger than the largest picture: each says what it did not
// do, the size the picture would have and the limit, and leaves the picture, its undo list and
// its modified mark as they were. The resize dialog stays open for another size.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "editor/ResizeForm.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int kSide = 100;  // the picture, and the limit: kSide x kSide pixels
constexpr int32_t kPaper = 0x336699;

class StepSizeLimit : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartForCommands();
        previousLimit_ = IEMaxImagePixels();
        IESetMaxImagePixels(int64_t(kSide) * kSide);
        OptionsForm->ShadowRadiusEdit->SetValue(5);
        OptionsForm->ShadowOffsetXEdit->SetValue(4);
        OptionsForm->ShadowOffsetYEdit->SetValue(4);
        OptionsForm->CheckBoxDontWarnResizeWithObjects->SetChecked(true);
    }
    void TearDown() override {
        IESetMaxImagePixels(previousLimit_);
        EditorTest::TearDown();
    }

    int64_t previousLimit_ = 0;
};

TEST_F(StepSizeLimit, AStepThePictureCannotTakeIsSaidAndChangesNothing) {
    TTBXItem preset(nullptr);
    preset.SetCaption("200x200");
    bool dialogStayed = false;
    const struct {
        const char* step;
        std::function<void()> run;
        const char* said;  // the box's text up to the size, which follows it
    } cases[] = {
        {"deluxe border", [] { MainForm->BorderBoxDeluxeImageItemClick(nullptr); },
         "The border was not added: the picture would be 120 x 120 pixels"},
        {"shadow", [] { MainForm->AddShadowItemClick(nullptr); },
         "The shadow was not added: the picture would be 118 x 118 pixels"},
        {"quick canvas", [] { MainForm->TBItemQuickExpandCanvasClick(nullptr); },
         "The canvas was not expanded: the picture would be 166 x 166 pixels"},
        {"preset size", [&] { MainForm->ResizePresetSizeRegion(&preset); },
         "The picture was not resized: the picture would be 200 x 200 pixels"},
        {"resize to the view",
         [] {
             MainForm->ImageEnWin->SetZoom(200);
             MainForm->ItemAdjustToViewClick(nullptr);
             MainForm->ImageEnWin->SetZoom(100);
         },
         "The picture was not resized to the view: the picture would be 200 x 200 pixels"},
        {"rotation", [] { MainForm->RotateImage(5, false); },
         "The picture was not rotated: the picture would be 109 x 109 pixels"},
        {"shadow box",
         [] {
             MainForm->ImageEnWin->Select(0, 0, kSide, kSide);
             RunCommand("EnhanceSelectionShadowboxClick");
         },
         "The shadow box was not added: the picture would be 108 x 108 pixels"},
        {"glow",
         [] {
             MainForm->ImageEnWin->Select(0, 0, kSide, kSide);
             RunCommand("TBItemAddGlowToSelectionClick");
         },
         "The glow was not added: the picture would be 116 x 116 pixels"},
        {"caption", [] { EXPECT_EQ(MainForm->AddAutoCaption(MainForm->ImageEnWin, false, "caption"), -1); },
         "The caption was not added: the picture would be "},
        {"resize dialog",
         [&] {
             uitest::WhenModal([&](TCustomForm*) {
                 ResizeForm->acNumberEdit_x->SetValue(2 * kSide);
                 ResizeForm->acNumberEdit_y->SetValue(2 * kSide);
                 ResizeForm->ButtonOk->Click();
                 dialogStayed = ResizeForm->Modal();
                 ResizeForm->ButtonCancel->Click();
             });
             ResizeForm->Execute(kSide, kSide);
         },
         "The picture was not resized: the picture would be 200 x 200 pixels"},
        {"canvas in the resize dialog",
         [] {
             ResizeForm->acCheckGroupBox_Resize->SetChecked(true);
             ResizeForm->NumberEdit_BorderPlusLeft->SetValue(1);
             ResizeForm->NumberEdit_BorderPlusRight->SetValue(0);
             ResizeForm->NumberEdit_BorderPlusTop->SetValue(0);
             ResizeForm->NumberEdit_BorderPlusBottom->SetValue(0);
             EXPECT_FALSE(ResizeForm->ApplyResize(MainForm->ImageEnWin, true));
             ResizeForm->acCheckGroupBox_Resize->SetChecked(false);
         },
         "The canvas was not expanded: the picture would be 101 x 100 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ShowImage(kSide, kSide, kPaper);
        const int box = AddBox(10, 10, 30, 30, clBlue);
        Editor()->DeSelect();
        Editor()->Proc()->ClearAllUndo();
        MainForm->Modified = false;
        uitest::ScriptMessageBoxes({mrOk});
        const size_t shown = uitest::ShownMessageBoxes().size();
        c.run();

        ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1) << "one box says why";
        const std::string text = uitest::ShownMessageBoxes().back().Text.str();
        EXPECT_EQ(text.rfind(c.said, 0), 0u) << text;
        EXPECT_NE(text.find(" pixels, more than the limit of 10,000 pixels (100 x 100)."), std::string::npos) << text;
        EXPECT_EQ(Editor()->ImageWidth(), kSide);
        EXPECT_EQ(Editor()->ImageHeight(), kSide);
        EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{0x33, 0x66, 0x99}));
        EXPECT_FALSE(Image()->HasAlphaChannel());
        TRect r;
        Editor()->GetObjRect(box, r);
        EXPECT_EQ(r, TRect(10, 10, 30, 30));
        EXPECT_EQ(Editor()->ObjectsCount(), 1);
        EXPECT_EQ(Editor()->Proc()->UndoCount(), 0) << "no step that did nothing";
        EXPECT_FALSE(MainForm->Modified);
    }
    EXPECT_TRUE(dialogStayed) << "the resize dialog stays open for another size";
}

// At the limit itself a step still runs: the refusal is for a size above it.
TEST_F(StepSizeLimit, AStepUpToTheLimitRuns) {
    ShowImage(kSide - 20, kSide - 20, kPaper);
    MainForm->BorderBoxDeluxeImageItemClick(nullptr);
    EXPECT_EQ(Editor()->ImageWidth(), kSide);
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_TRUE(MainForm->Modified);
}

}  // namespace
