// The selection effects through their menu entries: interlacing by image rows with its frame
// and one undo step, the band removal of the mask, the glow's grey frame only around a
// rectangle, which entries merge the transparency first, and the shadow box landing on its
// own content with one undo step.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/imaging/IEMask.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr TRGB kBlack{0, 0, 0}, kFrameGrey{128, 128, 128};

class SelectionEffects : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartForCommands();
        OptionsForm->CheckBoxMergeTransparencyWhenApplyingEffect->SetChecked(false);
        OptionsForm->ColorBackgroundSave->SetActiveColor(clWhite);
    }
    // The rows of the mask that hold a selected pixel.
    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        const TIEMask* m = Editor()->SelectionMask();
        for (int y = 0; y < m->Height(); ++y)
            if (m->GetPixel(2, y)) rows.push_back(y);
        return rows;
    }
};

// HSV value of mid grey (128, 50.2 %) plus or minus 25 points, back to levels.
TEST_F(SelectionEffects, InterlaceInsideBrightensEvenImageRowsAndDarkensOddOnes) {
    ShowImage(40, 30, 0x808080);
    Editor()->Select(5, 5, 25, 20);
    RunCommand("TBItemInterlaceSelectedRegionClick");
    const auto near = [](TRGB p, int level) { return std::abs(p.r - level) <= 1 && p.r == p.g && p.g == p.b; };
    for (int y = 6; y <= 18; ++y) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(near(Image()->GetPixels(12, y), y % 2 == 0 ? 192 : 64));
    }
    EXPECT_EQ(Image()->GetPixels(2, 6), (TRGB{128, 128, 128})) << "outside the selection";
    for (const auto& [x, y] : {std::pair{5, 10}, std::pair{24, 10}, std::pair{12, 5}, std::pair{12, 19}})
        EXPECT_EQ(Image()->GetPixels(x, y), kBlack) << "the frame at " << x << "," << y;
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Interlacing");
    EXPECT_EQ(Editor()->SelX1(), 5) << "the selection is back";
    EXPECT_EQ(Editor()->SelY2(), 19);
    MainForm->DoUndo();
    EXPECT_EQ(Image()->GetPixels(12, 6), (TRGB{128, 128, 128}));
}

// The blur radii start at 3 (at most 25): the blur inside softens the edge of a block there.
TEST_F(SelectionEffects, TheBlurInsideUsesItsOption) {
    EXPECT_EQ(OptionsForm->InsideBlurNumberEdit->Value(), 3);
    EXPECT_EQ(OptionsForm->OutsideBlurNumberEdit->Value(), 3);
    EXPECT_EQ(OptionsForm->InsideBlurNumberEdit->MaxValue(), 25);
    ShowImage(40, 30, 0xFFFFFF);
    Image()->FillRect(20, 0, 39, 29, 0);
    Editor()->Select(10, 5, 30, 25);
    RunCommand("BlurSelectedRegionHeavily1Click");
    const TRGB edge = Image()->GetPixels(19, 15);
    EXPECT_TRUE(edge.r > 0 && edge.r < 255) << int(edge.r);
    EXPECT_EQ(Image()->GetPixels(5, 15), (TRGB{255, 255, 255})) << "outside";
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Blur");
}

// A selection of one even row leaves nothing of the odd band: that shade must not fall on the
// whole image.
TEST_F(SelectionEffects, InterlacingARowOfOneBandLeavesTheOtherRowsAlone) {
    ShowImage(10, 10, 0x808080);
    Editor()->Select(0, 4, 10, 5);
    MainForm->InterlaceSelection(1, 25, -25, 0, false);
    EXPECT_GT(Image()->GetPixels(3, 4).r, 128);
    for (int y : {3, 5}) EXPECT_EQ(Image()->GetPixels(3, y), (TRGB{128, 128, 128})) << y;
}

TEST_F(SelectionEffects, InvertSelectionNeedsASelection) {
    ShowImage(10, 8, 0);
    uitest::ScriptMessageBoxes({mrOk});
    RunCommand("InvertSelectionClick");
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text, "You need to make a selection first.");
    EXPECT_FALSE(Editor()->Selected());
    Editor()->Select(0, 0, 4, 8);
    RunCommand("InvertSelectionClick");
    EXPECT_EQ(Editor()->SelX1(), 4);
    EXPECT_EQ(Editor()->SelX2(), 9);
}

TEST_F(SelectionEffects, MaskOutBandRemovesEveryOtherBandFromTheTop) {
    struct Case {
        int height, band;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {1, 0, {1, 3, 5, 7, 9}},
        {1, 1, {0, 2, 4, 6, 8}},
        {3, 0, {3, 4, 5, 9}},
        {3, 1, {0, 1, 2, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.height << " " << c.band);
        ShowImage(6, 10, 0);
        Editor()->Select(0, 0, 6, 10);
        MainForm->MaskOutBand(c.height, c.band);
        EXPECT_EQ(SelectedRows(), c.rows);
        // The selection's box is what remains.
        EXPECT_EQ(Editor()->SelY1(), c.rows.front());
        EXPECT_EQ(Editor()->SelY2(), c.rows.back());
    }
}

TEST_F(SelectionEffects, TheGlowFramesARectangleButNotAnEllipse) {
    ShowImage(80, 60, 0xFFFFFF);
    Editor()->Select(20, 15, 60, 45);
    RunCommand("TBItemAddGlowToSelectionClick");
    for (const auto& [x, y] : {std::pair{20, 30}, std::pair{59, 30}, std::pair{40, 15}, std::pair{40, 44}})
        EXPECT_EQ(Image()->GetPixels(x, y), kFrameGrey) << x << "," << y;
    EXPECT_NE(Image()->GetPixels(17, 30), (TRGB{255, 255, 255})) << "the glow lies around it";
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Adding glow");

    ShowImage(80, 60, 0xFFFFFF);
    Editor()->SelectEllipse(40, 30, 40, 30);
    const int left = Editor()->SelX1(), mid = (Editor()->SelY1() + Editor()->SelY2()) / 2;
    RunCommand("TBItemEnhanceGlowPopClick");
    EXPECT_NE(Image()->GetPixels(left, mid), kFrameGrey);
    EXPECT_NE(Image()->GetPixels(left + 1, mid), kFrameGrey);

    // At the image's corner the glow and the shadow box reach past its edges.
    for (const char* handler : {"TBItemAddGlowToSelectionClick", "EnhanceSelectionShadowboxClick"}) {
        ShowImage(30, 20, 0xFFFFFF);
        Editor()->Select(0, 0, 12, 12);
        RunCommand(handler);
        EXPECT_EQ(Editor()->ImageWidth(), 30) << handler;
    }
    EXPECT_EQ(Image()->GetPixels(0, 5), (TRGB{255, 255, 255})) << "the shadow box keeps its content";
}

// Which entries merge the transparency first when the option asks; every entry is one undo
// step with its own caption, the merge included, and one undo gives the picture back.
TEST_F(SelectionEffects, EachEntryIsOneStepWithTheMergeBeforeIt) {
    struct Case {
        const char* handler;
        bool merges;
        const char* caption;
    };
    const Case cases[] = {
        {"EnhanceSelectionBlurItemClick", true, "Blur"},
        {"EnhanceSelectionGreyOutside1Click", false, "Convert to gray"},
        {"EnhanceSelectionDimOutside1Click", false, "Contrast"},
        {"EnhanceSelectionShadowboxClick", false, "Adding shadowbox"},
        {"EnhanceSelectionBlurGreyDimOutsideClick", true, "Enhancing selection"},
        {"BlurSelectedRegionHeavily1Click", true, "Blur"},
        {"TBItemInterlaceOutsideClick", true, "Interlacing"},
        {"TBItemInterlaceSelectedRegionClick", true, "Interlacing"},
        {"TBItemMinBlackenSelectedRegionClick", true, "Interlacing"},
        {"TBItemMaxBlackenSelectedRegionClick", true, "Interlacing"},
        {"TBItemAddGlowToSelectionClick", false, "Adding glow"},
        {"TBItemEnhanceGlowPopClick", false, "Adding glow"},
    };
    for (const bool option : {true, false}) {
        OptionsForm->CheckBoxMergeTransparencyWhenApplyingEffect->SetChecked(option);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.handler << " option " << option);
            ShowImage(40, 30, 0xFFFFFF);
            PaintPattern(0, 0, 39, 29);
            Image()->SetAlpha(0, 0, 0);
            TIEBitmap before;
            before.Assign(Image());
            Editor()->Proc()->ClearAllUndo();
            Editor()->Select(15, 12, 30, 22);
            MainForm->Modified = false;
            RunCommand(c.handler);
            EXPECT_EQ(Image()->GetAlpha(0, 0), option && c.merges ? 255 : 0);
            EXPECT_TRUE(MainForm->Modified);
            ASSERT_EQ(Editor()->Proc()->UndoCount(), 1);
            EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), c.caption);
            MainForm->DoUndo();
            EXPECT_TRUE(BitmapCompareXEx(Image(), &before));
            EXPECT_EQ(Image()->GetAlpha(0, 0), 0);
        }
    }
}

TEST_F(SelectionEffects, TheShadowBoxLandsOnItsOwnContentAndIsOneStep) {
    ShowImage(60, 50, 0xFFFFFF);
    PaintPattern(20, 10, 39, 29);
    TIEBitmap before;
    before.Assign(Image());
    Editor()->Select(20, 10, 40, 30);
    RunCommand("EnhanceSelectionShadowboxClick");
    for (int y = 10; y < 30; ++y)
        for (int x = 20; x < 40; ++x) ASSERT_EQ(Image()->GetPixels(x, y), before.GetPixels(x, y)) << x << "," << y;
    const TRGB shade = Image()->GetPixels(41, 31);
    EXPECT_LT(shade.r, 255) << "the shadow falls below and to the right";
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Adding shadowbox");
    MainForm->DoUndo();
    EXPECT_TRUE(BitmapCompareXEx(Image(), &before));
}

}  // namespace
