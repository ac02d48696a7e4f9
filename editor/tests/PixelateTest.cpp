// Pixelation through its menu entries: the block size the options give for small and large
// selections, exact block averages (with the alpha rule), the grid in the average colour, and
// the outside mode that leaves the selected rectangle alone and outlines it.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"

#include <gtest/gtest.h>

namespace {

class Pixelate : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartForCommands();
        TOptionsForm* o = OptionsForm;
        o->acNumberEditPixelateMinSize->SetValue(5);
        o->acNumberEditPixelateMaxSize->SetValue(25);
        o->acNumberEditPixelateGridCountGoal->SetValue(10);
        o->CheckBoxPixelateGridmarks->SetChecked(true);
        o->CheckBoxPixelateUseAvgColor->SetChecked(true);
        o->CheckBoxMergeTransparencyWhenApplyingEffect->SetChecked(false);
    }
    void ShowPattern(int width, int height) {
        ShowImage(width, height, 0);
        PaintPattern(0, 0, width - 1, height - 1);
    }
    // The average of the pattern over the pixels of (x1, y1)-(x2, y2) that pass, by integer division.
    template <class Pass>
    static TRGB Average(int x1, int y1, int x2, int y2, Pass pass) {
        uint64_t r = 0, g = 0, b = 0, n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (pass(x, y)) {
                    const TRGB p = Pattern(x, y);
                    r += p.r, g += p.g, b += p.b, ++n;
                }
        return TRGB{uint8_t(b / n), uint8_t(g / n), uint8_t(r / n)};
    }
    static TRGB Average(int x1, int y1, int x2, int y2) {
        return Average(x1, y1, x2, y2, [](int, int) { return true; });
    }
};

// 100 x 40: the goal shrinks from 10 to 8 until the blocks reach 5 pixels; 20 x 8 blocks, no grid.
TEST_F(Pixelate, ASmallSelectionGetsBlocksOfTheSmallestSizeAndNoGrid) {
    ShowPattern(120, 50);
    Editor()->Select(10, 5, 110, 45);
    RunCommand("TBItemPixelateClick");
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 20; ++i) {
            const int x1 = 10 + 5 * i, y1 = 5 + 5 * j;
            const TRGB average = Average(x1, y1, x1 + 4, y1 + 4);
            for (int y = y1; y < y1 + 5; ++y)
                for (int x = x1; x < x1 + 5; ++x)
                    ASSERT_EQ(Image()->GetPixels(x, y), average) << "block " << i << "," << j;
        }
    EXPECT_EQ(Image()->GetPixels(9, 5), Pattern(9, 5)) << "outside";
    EXPECT_EQ(Image()->GetPixels(110, 45), Pattern(110, 45));
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Pixelating");
    EXPECT_TRUE(MainForm->Modified);
}

// 400 x 300: 300 / 10 = 30 is held at 25, so 16 x 12 blocks with lines in the average colour;
// the last lines fall on the last column and row.
TEST_F(Pixelate, ALargeSelectionGetsTheLargestBlocksAndAGrid) {
    ShowPattern(400, 300);
    const TRGB pen = Average(0, 0, 399, 299);
    Editor()->Select(0, 0, 400, 300);
    RunCommand("TBItemPixelateClick");
    for (int x : {0, 25, 200, 375, 399}) EXPECT_EQ(Image()->GetPixels(x, 137), pen) << "vertical line at " << x;
    for (int y : {0, 25, 275, 299}) EXPECT_EQ(Image()->GetPixels(137, y), pen) << "horizontal line at " << y;
    EXPECT_EQ(Image()->GetPixels(37, 37), Average(25, 25, 49, 49)) << "a block";
    EXPECT_EQ(Image()->GetPixels(390, 290), Average(375, 275, 399, 299)) << "the last block";
    EXPECT_NE(Image()->GetPixels(24, 137), pen);
}

TEST_F(Pixelate, OutsideLeavesTheRectangleAndOutlinesIt) {
    ShowPattern(400, 300);
    const auto outsideHole = [](int x, int y) { return x < 100 || x > 199 || y < 100 || y > 179; };
    const TRGB pen = Average(0, 0, 399, 299, outsideHole);
    Editor()->Select(100, 100, 200, 180);
    RunCommand("TBItemPixelateOutsideClick");
    for (int y = 101; y <= 178; ++y)
        for (int x = 101; x <= 198; ++x) ASSERT_EQ(Image()->GetPixels(x, y), Pattern(x, y)) << x << "," << y;
    for (const auto& [x, y] : {std::pair{100, 140}, std::pair{199, 140}, std::pair{150, 100}, std::pair{150, 179},
                               std::pair{125, 50}, std::pair{125, 250}})
        EXPECT_EQ(Image()->GetPixels(x, y), pen) << "outline or grid at " << x << "," << y;
    EXPECT_EQ(Image()->GetPixels(12, 12), Average(0, 0, 24, 24));
    // A block cut by the rectangle averages only its pixels outside it.
    EXPECT_EQ(Image()->GetPixels(180, 190), Average(175, 175, 199, 199, outsideHole));
}

// Three red columns and seven blue ones in blocks of 5 x 5; a pixel keeps full transparency,
// a translucent one turns opaque.
TEST_F(Pixelate, BlockAveragesAreExactAndOnlyVisiblePixelsTurnOpaque) {
    ShowImage(10, 10, 0xFF0000);
    Image()->FillRect(0, 0, 2, 9, 0x0000FF);
    Image()->SetAlpha(0, 0, 0);
    Image()->SetAlpha(1, 0, 10);
    Editor()->Select(0, 0, 10, 10);
    RunCommand("TBItemPixelateClick");
    EXPECT_EQ(Image()->GetPixels(4, 4), (TRGB{102, 0, 153})) << "15 red and 10 blue pixels";
    EXPECT_EQ(Image()->GetPixels(5, 0), (TRGB{255, 0, 0}));
    EXPECT_EQ(Image()->GetAlpha(0, 0), 0);
    EXPECT_EQ(Image()->GetAlpha(1, 0), 255);
    EXPECT_EQ(Image()->GetAlpha(9, 9), 255);
}

}  // namespace
