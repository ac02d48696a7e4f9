// The borders around the image and the drop shadow: sizes and ring colours of every kind, the
// selection, objects and active region moving with the image by the growth on the left and top
// (their sizes kept), border kind 0, undo putting the objects back, and the shadow keeping the
// selected content under the selection.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/SpinEdit.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr int32_t kContent = 0x808080;
constexpr TColor kBorder = clRed;
constexpr TRGB kRed{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0}, kGrey{128, 128, 128};

class BordersShadow : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartForCommands();
        OptionsForm->BorderWidthEdit->SetValue(2);
        OptionsForm->BorderColorPickCombo->SetActiveColor(kBorder);
        OptionsForm->CheckBoxFlattenBackgroundAlways->SetChecked(false);
    }

    // A 200 x 100 image with the region (10, 10)-(20, 20) selected, a box at (30, 30)-(60, 50)
    // and the active region (40, 40)-(80, 70).
    int ShowScene() {
        ShowImage(200, 100, kContent);
        Editor()->Select(10, 10, 21, 21);
        MainForm->ActiveRegion[0] = 40, MainForm->ActiveRegion[1] = 40;
        MainForm->ActiveRegion[2] = 80, MainForm->ActiveRegion[3] = 70;
        MainForm->Modified = false;
        return AddBox(30, 30, 60, 50, clBlue);
    }
    TRect BoxRect(int hobj) {
        TRect r;
        Editor()->GetObjRect(hobj, r);
        return r;
    }
    // The colours of the row through the image's middle, from the left edge inwards: 'c' the
    // border colour, 'w' white, 'b' black, 'i' the image.
    std::string LeftEdge(int count) {
        std::string s;
        const int y = Image()->Height() / 2;
        for (int x = 0; x < count; ++x) {
            const TRGB p = Image()->GetPixels(x, y);
            s += p == kRed ? 'c' : p == kWhite ? 'w' : p == kBlack ? 'b' : p == kGrey ? 'i' : '?';
        }
        return s;
    }
};

TEST_F(BordersShadow, EachKindGrowsPaintsAndMovesWhatLiesOnTheImage) {
    struct Case {
        int kind;  // 8: the one-pixel border to the bottom and right, reached from its entry only
        int width, height;
        std::string edge;  // the left edge, outside in, up to the first image pixel
        int shift;         // of selection, objects and active region
    };
    const Case cases[] = {
        {1, 200, 100, "cci", 0},
        {2, 204, 104, "cci", 2},
        {3, 220, 120, "ccccwwwwwci", 10},
        {4, 220, 120, "wwwwcccccwi", 10},
        {5, 201, 101, "bi", 1},
        {6, 230, 130, "wwwwwwwccwwwwwwi", 15},
        {7, 230, 130, "bbbbbbbccbbbbbbi", 15},
        {8, 201, 101, "i", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int box = ShowScene();
        Editor()->Proc()->ClearAllUndo();
        if (c.kind == 8)
            MainForm->TBItemOnePixelBottomRightClick(nullptr);
        else
            MainForm->AddBorderByType(c.kind);
        EXPECT_EQ(Editor()->ImageWidth(), c.width);
        EXPECT_EQ(Editor()->ImageHeight(), c.height);
        EXPECT_EQ(LeftEdge(int(c.edge.size())), c.edge);
        // Select(10 + g, 10 + g, 21 + g, 21 + g): the same 11 x 11 pixels.
        EXPECT_EQ(Editor()->SelX1(), 10 + c.shift);
        EXPECT_EQ(Editor()->SelY1(), 10 + c.shift);
        EXPECT_EQ(Editor()->SelX2(), 20 + c.shift);
        EXPECT_EQ(Editor()->SelY2(), 20 + c.shift);
        EXPECT_EQ(BoxRect(box), Rect(30 + c.shift, 30 + c.shift, 60 + c.shift, 50 + c.shift));
        const std::array<int, 4> region{MainForm->ActiveRegion[0], MainForm->ActiveRegion[1],
                                        MainForm->ActiveRegion[2], MainForm->ActiveRegion[3]};
        EXPECT_EQ(region, (std::array<int, 4>{40 + c.shift, 40 + c.shift, 80 + c.shift, 70 + c.shift}))
            << "the region keeps its size";
        EXPECT_TRUE(MainForm->Modified);
        // However many rings: one command, one step.
        ASSERT_EQ(Editor()->Proc()->UndoCount(), 1);
        EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Adding Border");
    }
    // The one-pixel borders leave the far sides alone, or draw there.
    ShowScene();
    MainForm->TBItemOnePixelBottomRightClick(nullptr);
    EXPECT_EQ(Image()->GetPixels(200, 50), kBlack);
    EXPECT_EQ(Image()->GetPixels(100, 100), kBlack);
    ShowScene();
    MainForm->AddBorderByType(5);
    EXPECT_EQ(Image()->GetPixels(200, 50), kGrey);
    EXPECT_EQ(Image()->GetPixels(50, 0), kBlack);
}

// The middle line stands out from the rings around it whatever the border colour.
TEST_F(BordersShadow, TheThinMiddleLineAvoidsTheColourOfItsRings) {
    OptionsForm->BorderColorPickCombo->SetActiveColor(clWhite);
    ShowScene();
    MainForm->AddBorderByType(6);
    EXPECT_EQ(LeftEdge(16), "wwwwwwwbbwwwwwwi");
    OptionsForm->BorderColorPickCombo->SetActiveColor(clBlack);
    ShowScene();
    MainForm->AddBorderByType(7);
    EXPECT_EQ(LeftEdge(16), "bbbbbbbwwbbbbbbi");
}

TEST_F(BordersShadow, KindZeroChangesNothing) {
    ShowScene();
    MainForm->AddBorderByType(0);
    EXPECT_EQ(Editor()->ImageWidth(), 200);
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 0);
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_EQ(Editor()->SelX1(), 10);
}

// The rings' moves add up on the border's one step: one undo brings image and objects back
// exactly, and the inside border is one captioned step.
TEST_F(BordersShadow, UndoPutsTheObjectsBack) {
    const int box = ShowScene();
    MainForm->BorderBoxDeluxeImageItemClick(nullptr);
    ASSERT_EQ(Editor()->Proc()->UndoCount(), 1);
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ImageWidth(), 200);
    EXPECT_EQ(Editor()->ImageHeight(), 100);
    EXPECT_EQ(Image()->GetPixels(0, 0), kGrey);
    EXPECT_EQ(BoxRect(box), Rect(30, 30, 60, 50));
    EXPECT_EQ(MainForm->ActiveRegion[0], 40);
    EXPECT_EQ(MainForm->ActiveRegion[3], 70);

    Editor()->Proc()->ClearAllUndo();
    MainForm->AddBorderItemInsideClick(nullptr);
    ASSERT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Adding Border");
    MainForm->DoUndo();
    EXPECT_EQ(Image()->GetPixels(0, 0), kGrey);
}

// The image and the selection move by half the growth; the selected pixels are the same, and
// so are the objects' places on them, also after undo.
TEST_F(BordersShadow, TheShadowKeepsTheSelectedContentUnderTheSelection) {
    ShowImage(60, 40, 0);
    PaintPattern(0, 0, 59, 39);
    TIEBitmap before;
    before.Assign(Image());
    Editor()->Select(10, 8, 30, 20);
    const int box = AddBox(5, 5, 25, 15, clBlue);
    OptionsForm->ShadowRadiusEdit->SetValue(5);
    OptionsForm->ShadowOffsetXEdit->SetValue(4);
    OptionsForm->ShadowOffsetYEdit->SetValue(4);
    MainForm->AddShadowItemClick(nullptr);

    const int g = 9;  // radius + offset on each side
    ASSERT_EQ(Editor()->ImageWidth(), 60 + 2 * g);
    ASSERT_EQ(Editor()->ImageHeight(), 40 + 2 * g);
    EXPECT_EQ(Editor()->SelX1(), 10 + g);
    EXPECT_EQ(Editor()->SelY1(), 8 + g);
    EXPECT_EQ(Editor()->SelX2(), 29 + g) << "the selection keeps its last column";
    EXPECT_EQ(Editor()->SelY2(), 19 + g) << "and its last row";
    for (int y = Editor()->SelY1(); y <= Editor()->SelY2(); ++y)
        for (int x = Editor()->SelX1(); x <= Editor()->SelX2(); ++x)
            ASSERT_EQ(Image()->GetPixels(x, y), before.GetPixels(x - g, y - g)) << x << "," << y;
    EXPECT_EQ(BoxRect(box), Rect(5 + g, 5 + g, 25 + g, 15 + g));
    EXPECT_TRUE(MainForm->ShadowAdded);
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_EQ(Image()->GetAlpha(0, 0), 0) << "the new corner is transparent";

    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ImageWidth(), 60);
    EXPECT_EQ(BoxRect(box), Rect(5, 5, 25, 15));

    // Flattened at once when the options say so: the merge clears the flag.
    OptionsForm->CheckBoxFlattenBackgroundAlways->SetChecked(true);
    OptionsForm->ColorBackgroundSave->SetActiveColor(clWhite);
    MainForm->AddShadowItemClick(nullptr);
    EXPECT_FALSE(Image()->HasAlphaChannel());
    EXPECT_EQ(Image()->GetPixels(0, 0), kWhite);
    EXPECT_FALSE(MainForm->ShadowAdded);
    ASSERT_EQ(Editor()->Proc()->UndoCount(), 1) << "the merge is part of the shadow's step";
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ImageWidth(), 60);
    EXPECT_EQ(BoxRect(box), Rect(5, 5, 25, 15));
}

}  // namespace
