// Splicing a strip out of the image: the direction from the selection's shape or the user's
// answer, the blurred seam, the deluxe effects (ragged edge, fade) with their gap limits, the
// edge effects of a crop, and undo with a paint layer and with objects.
#include "editor/tests/EditorFixture.h"

#include "editor/SpliceForm.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpinEdit.h"
#include "util/Hxutils.h"
#include "util/ui/RtColorPicker.h"
#include "util/ui/UserDlg.h"

#include <gtest/gtest.h>

namespace {

constexpr TRGB kSpliceBlack{0, 0, 0}, kSpliceWhite{255, 255, 255}, kSpliceRed{0, 0, 255};

class Splice : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartForCommands();
        // The dialog's first-start settings.
        SpliceForm->ComboBoxGapEffect->SetItemIndex(1);
        SpliceForm->SpinEditGapSize->SetValue(15);
        SpliceForm->ComboBoxGapIntrusionMode->SetItemIndex(0);
        SpliceForm->CheckBoxAutoApplyShadow->SetChecked(false);
        SpliceForm->ColorPickComboGap->SetActiveColor(clBlack);
    }
    // Rows first..last (inclusive) of the image in one colour.
    void FillRows(int first, int last, TRGB colour) {
        for (int y = first; y <= last; ++y)
            for (int x = 0; x < Image()->Width(); ++x) Image()->SetPixels(x, y, colour);
    }
    // The splice dialog, once shown: set runs in it, then OK or Cancel closes it.
    static void AnswerSplice(bool ok, std::function<void()> set = {}) {
        uitest::WhenModal([ok, set](TCustomForm* form) {
            EXPECT_EQ(form, SpliceForm);
            if (set) set();
            (ok ? SpliceForm->ButtonOk : SpliceForm->ButtonCancel)->Click();
        });
    }
    static void Effect(int effect, int gap, int intrusion) {
        SpliceForm->ComboBoxGapEffect->SetItemIndex(effect);
        SpliceForm->SpinEditGapSize->SetValue(gap);
        SpliceForm->ComboBoxGapIntrusionMode->SetItemIndex(intrusion);
    }
    TImageEnProc* Undo() { return Editor()->Proc(); }
};

TEST_F(Splice, AFullWidthStripGoesWithoutAQuestion) {
    ShowImage(40, 30, 0);
    PaintPattern(0, 0, 39, 29);
    Editor()->Select(0, 10, 40, 15);
    RunCommand("MenuItemSpliceOutClick");
    ASSERT_EQ(Editor()->ImageHeight(), 25);
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(Image()->GetPixels(7, 9), Pattern(7, 9));
    EXPECT_EQ(Image()->GetPixels(7, 10), Pattern(7, 15)) << "the rows below close the gap";
    EXPECT_FALSE(Editor()->Selected());
    EXPECT_TRUE(MainForm->Modified);
    ASSERT_EQ(Undo()->UndoCount(), 1);
    EXPECT_EQ(Undo()->UndoCaptions(0), "Spliced out strip");
}

TEST_F(Splice, ASquareInASquareAsksAndCancelKeepsEverything) {
    ShowImage(40, 40, 0);
    PaintPattern(0, 0, 39, 39);
    const auto answer = [](int button) {
        uitest::WhenModal([button](TCustomForm* form) {
            EXPECT_EQ(form->Caption(), "What kind of Splice?");
            const TUserDlg* dlg = MainForm->UserDlgOther;
            EXPECT_EQ(dlg->Message()->Strings(0), "What kind of splice do you want to perform?");
            ASSERT_EQ(dlg->Buttons()->Count(), 3);
            EXPECT_EQ(dlg->Buttons()->Strings(0), "Horizontal");
            EXPECT_EQ(dlg->Buttons()->Strings(1), "Vertical");
            EXPECT_EQ(dlg->Buttons()->Strings(2), "Cancel");
            static_cast<TButton*>(form->FindComponent(("btn" + std::to_string(button)).c_str()))->Click();
        });
    };
    Editor()->Select(10, 10, 20, 20);
    answer(2);
    RunCommand("MenuItemSpliceOutClick");
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(Editor()->ImageHeight(), 40);
    EXPECT_EQ(Undo()->UndoCount(), 0) << "Cancel stores nothing";

    answer(1);
    RunCommand("MenuItemSpliceOutClick");
    EXPECT_EQ(Editor()->ImageWidth(), 30) << "Vertical: columns go";
    EXPECT_EQ(Image()->GetPixels(10, 3), Pattern(20, 3));
}

TEST_F(Splice, TheBlurredSpliceBlursOnlyTheTwoRowsBeforeTheJoin) {
    ShowImage(12, 500, 0);
    FillRows(0, 99, kSpliceBlack);
    FillRows(100, 109, kSpliceRed);
    FillRows(110, 499, kSpliceWhite);
    Editor()->Select(0, 100, 12, 110);
    RunCommand("MenuItemSpliceOutBlurClick");
    ASSERT_EQ(Editor()->ImageHeight(), 490);
    for (int y = 0; y < 490; ++y) {
        const TRGB p = Image()->GetPixels(5, y);
        if (y == 98 || y == 99)
            EXPECT_FALSE(p == kSpliceBlack || p == kSpliceWhite) << y;
        else
            EXPECT_EQ(p, y < 98 ? kSpliceBlack : kSpliceWhite) << y;
    }
}

// The strip touches the top: it shrinks whatever the dialog says, and the gap keeps within the
// 10 rows below the strip.
TEST_F(Splice, ADeluxeStripAtTheTopShrinksAndItsGapKeepsToTheEdge) {
    ShowImage(200, 100, 0);
    FillRows(0, 99, kSpliceWhite);
    Editor()->Select(0, 0, 200, 91);
    AnswerSplice(true, [] {
        EXPECT_TRUE(SpliceForm->RadioGroupSpliceDirection->Visible());
        EXPECT_FALSE(SpliceForm->GroupBoxWhichSides->Visible());
        EXPECT_EQ(SpliceForm->RadioGroupSpliceDirection->ItemIndex(), 0);
        EXPECT_EQ(SpliceForm->RadioGroupSpliceDirection->Font()->Color(), clWindowText) << "a sure guess";
        Effect(2, 15, 0);
    });
    RunCommand("MenuItemSpliceOutDeluxeClick");
    ASSERT_EQ(Editor()->ImageHeight(), 10);
    EXPECT_EQ(Image()->GetAlpha(3, 0), 0) << "the join";
    EXPECT_EQ(Image()->GetAlpha(3, 9), 229) << "a gap of 10: 9 steps of 25.5 up";
    EXPECT_EQ(Undo()->UndoCaptions(0), "Splicing out strip");
}

TEST_F(Splice, AnUncertainDirectionShowsRedAndCancelStoresNothing) {
    ShowImage(60, 60, 0);
    Editor()->Select(20, 20, 40, 40);
    AnswerSplice(false, [] {
        EXPECT_EQ(SpliceForm->RadioGroupSpliceDirection->ItemIndex(), 1);
        EXPECT_EQ(SpliceForm->RadioGroupSpliceDirection->Font()->Color(), clRed);
    });
    RunCommand("MenuItemSpliceOutDeluxeClick");
    EXPECT_EQ(Editor()->ImageWidth(), 60);
    EXPECT_EQ(Undo()->UndoCount(), 0);
}

TEST_F(Splice, TheFadeIsTransparentAtTheJoinAndGoneFifteenLinesAway) {
    ShowImage(20, 200, 0);
    FillRows(0, 199, kSpliceWhite);
    Editor()->Select(0, 80, 20, 100);
    AnswerSplice(true, [] { Effect(2, 15, 1); });
    RunCommand("MenuItemSpliceOutDeluxeClick");
    // The strip as the selection reports it, 80 .. 99, less its last row.
    ASSERT_EQ(Editor()->ImageHeight(), 181);
    for (int x : {0, 9, 19}) {
        EXPECT_EQ(Image()->GetAlpha(x, 79), 0);
        EXPECT_EQ(Image()->GetAlpha(x, 80), 0);
        EXPECT_EQ(Image()->GetAlpha(x, 64), 255) << "15 rows above the join";
        EXPECT_EQ(Image()->GetAlpha(x, 95), 255) << "15 rows below it";
        EXPECT_EQ(Image()->GetAlpha(x, 65), 238);
        EXPECT_EQ(Image()->GetAlpha(x, 87), 119);
    }
}

// Each column: the edge colour, then gap - 1 transparent pixels, then the edge colour again.
TEST_F(Splice, TheRaggedEdgeIsATransparentGapBetweenColouredLines) {
    const int gap = 6;
    const auto run = [&] {
        ShowImage(30, 100, 0);
        FillRows(0, 99, kSpliceWhite);
        Editor()->Select(0, 40, 30, 61);
        AnswerSplice(true, [] {
            Effect(1, gap, 1);
            SpliceForm->ColorPickComboGap->SetActiveColor(clRed);
        });
        HX_SeedRandom(42);
        RunCommand("MenuItemSpliceOutDeluxeClick");
        std::vector<int> tops;
        for (int x = 0; x < 30; ++x) {
            int first = -1, count = 0;
            for (int y = 0; y < Editor()->ImageHeight(); ++y)
                if (Image()->GetAlpha(x, y) == 0) {
                    if (first < 0) first = y;
                    ++count;
                }
            EXPECT_EQ(count, gap - 1) << x;
            EXPECT_EQ(Image()->GetPixels(x, first - 1), kSpliceRed) << x;
            EXPECT_EQ(Image()->GetPixels(x, first + gap - 1), kSpliceRed) << x;
            tops.push_back(first);
        }
        return tops;
    };
    const std::vector<int> tops = run();
    EXPECT_EQ(Editor()->ImageHeight(), 80);
    EXPECT_NE(*std::min_element(tops.begin(), tops.end()), *std::max_element(tops.begin(), tops.end()))
        << "the edge is ragged";
    EXPECT_EQ(run(), tops) << "a seed repeats the edge";
}

// Nothing selected: the whole image, all four sides offered; each side's edge gets the effect
// and nothing is cut, while the walk reaches past the image's edges. All four sides are one
// step: one undo gives the image back whole.
TEST_F(Splice, TheBorderEffectTearsEveryEdgeOfTheWholeImage) {
    ShowImage(40, 30, 0);
    FillRows(0, 29, kSpliceWhite);
    Editor()->DeSelect();
    AnswerSplice(true, [] {
        EXPECT_FALSE(SpliceForm->RadioGroupSpliceDirection->Visible());
        EXPECT_TRUE(SpliceForm->GroupBoxWhichSides->Visible());
        Effect(1, 8, 0);
    });
    RunCommand("ItemBorder_SpliceStyleClick");
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(Editor()->ImageHeight(), 30);
    ASSERT_EQ(Undo()->UndoCount(), 1);
    EXPECT_EQ(Undo()->UndoCaptions(0), "Adding border effect");
    const auto transparentAt = [this](int x0, int y0, int dx, int dy, int n) {
        int count = 0;
        for (int i = 0; i < n; ++i) count += Image()->GetAlpha(x0 + i * dx, y0 + i * dy) == 0;
        return count;
    };
    EXPECT_GT(transparentAt(0, 0, 1, 0, 40), 20) << "the top row";
    EXPECT_GT(transparentAt(0, 29, 1, 0, 40), 10) << "the bottom row";
    EXPECT_GT(transparentAt(0, 0, 0, 1, 30), 10) << "the left column";
    EXPECT_GT(transparentAt(39, 0, 0, 1, 30), 10) << "the right column";
    EXPECT_EQ(Image()->GetAlpha(20, 15), 255) << "the middle stays";
    MainForm->DoUndo();
    EXPECT_EQ(transparentAt(0, 0, 1, 0, 40), 0);
    EXPECT_EQ(transparentAt(39, 0, 0, 1, 30), 0);
}

// The paint layer is cut with the image; the step holds it, so undo brings it back whole.
TEST_F(Splice, ThePaintLayerIsSplicedAlongAndComesBackOnUndo) {
    ShowImage(40, 30, 0);
    TIELayer* paint = AddPaintLayer();
    for (int x = 0; x < 40; ++x) {
        paint->Bitmap()->SetPixels(x, 12, kSpliceRed);
        paint->Bitmap()->SetAlpha(x, 12, 255);
        paint->Bitmap()->SetPixels(x, 20, kSpliceRed);
        paint->Bitmap()->SetAlpha(x, 20, 255);
    }
    Editor()->Select(0, 10, 40, 15);
    RunCommand("MenuItemSpliceOutClick");
    paint = Editor()->Layers(MainForm->PaintLayerIndex);
    ASSERT_EQ(paint->Bitmap()->Height(), 25);
    EXPECT_EQ(paint->Bitmap()->GetAlpha(5, 15), 255) << "row 20 moved up by 5";
    EXPECT_EQ(paint->Bitmap()->GetAlpha(5, 12), 0) << "row 12 went with the strip";

    MainForm->DoUndo();
    paint = Editor()->Layers(MainForm->PaintLayerIndex);
    ASSERT_EQ(Editor()->ImageHeight(), 30);
    ASSERT_EQ(paint->Bitmap()->Height(), 30);
    EXPECT_EQ(paint->Bitmap()->GetAlpha(5, 12), 255);
    EXPECT_EQ(paint->Bitmap()->GetAlpha(5, 20), 255);
}

// The objects close up with the image: below a strip they move up by its height, right of a
// vertical one left by its width, one across it keeps its ends on their content, one inside it
// comes whole to the join, one above or left of it stays; one undo puts them back and redo
// moves them again.
TEST_F(Splice, ObjectsCloseUpWithTheImageAndUndoPutsThemBack) {
    struct Case {
        const char* name;
        bool deluxe;
        TRect selection;  // right and bottom outside
        TRect removed;    // the lines that go, right and bottom outside
    };
    const Case cases[] = {
        {"rows", false, TRect(0, 5, 60, 10), TRect(0, 5, 60, 10)},
        // The deluxe splice without an effect takes the strip as the selection reports it.
        {"columns, deluxe", true, TRect(10, 0, 15, 50), TRect(10, 0, 14, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowImage(60, 50, 0);
        FillRows(0, 49, kSpliceWhite);
        Undo()->ClearAllUndo();
        const bool rows = c.removed.Width() == 60;
        const int size = rows ? c.removed.Height() : c.removed.Width();
        const int below = AddBox(20, 20, 30, 30, clBlue);
        const int above = AddBox(0, 0, 4, 4, clBlue);
        const int across = Editor()->AddNewObject(iekLINE, TRect(2, 2, 40, 40), clRed);
        const int inside = AddBox(11, 6, 13, 9, clBlue);
        const TRect moved = rows ? TRect(20, 20 - size, 30, 30 - size) : TRect(20 - size, 20, 30 - size, 30);
        const TRect shortened = rows ? TRect(2, 2, 40, 40 - size) : TRect(2, 2, 40 - size, 40);
        const TRect atJoin = rows ? TRect(11, 5, 13, 8) : TRect(10, 6, 12, 9);
        const auto expectRects = [&](const TRect& b, const TRect& line, const TRect& in) {
            TRect r;
            Editor()->GetObjRect(inside, r);
            EXPECT_EQ(r, in);
            Editor()->GetObjRect(below, r);
            EXPECT_EQ(r, b);
            Editor()->GetObjRect(across, r);
            EXPECT_EQ(r, line);
            Editor()->GetObjRect(above, r);
            EXPECT_EQ(r, TRect(0, 0, 4, 4));
        };
        Editor()->Select(c.selection.Left, c.selection.Top, c.selection.Right, c.selection.Bottom);
        if (c.deluxe) {
            AnswerSplice(true, [] { Effect(0, 15, 0); });
            RunCommand("MenuItemSpliceOutDeluxeClick");
        } else {
            RunCommand("MenuItemSpliceOutClick");
        }
        ASSERT_EQ(rows ? Editor()->ImageHeight() : Editor()->ImageWidth(), (rows ? 50 : 60) - size);
        expectRects(moved, shortened, atJoin);
        ASSERT_EQ(Undo()->UndoCount(), 1);
        MainForm->DoUndo();
        expectRects(TRect(20, 20, 30, 30), TRect(2, 2, 40, 40), TRect(11, 6, 13, 9));
        MainForm->DoRedo();
        expectRects(moved, shortened, atJoin);
    }
}

// The edge effects move the objects and the active region by what went at the top and the
// left, side by side; the crop is one step, so one undo puts them back exactly.
TEST_F(Splice, UndoOfTheEdgeEffectsPutsTheObjectsBackExactly) {
    ShowImage(60, 50, 0);
    FillRows(0, 49, kSpliceWhite);
    const int box = AddBox(20, 20, 30, 30, clBlue);
    MainForm->ActiveRegion[0] = 10, MainForm->ActiveRegion[1] = 12;
    MainForm->ActiveRegion[2] = 40, MainForm->ActiveRegion[3] = 30;
    TRect r;

    // Top and left with the fade, right and bottom cut plainly.
    Editor()->Select(6, 4, 50, 40);
    AnswerSplice(true, [] {
        Effect(2, 3, 1);
        SpliceForm->CheckBoxEffectTopSide->SetChecked(true);
        SpliceForm->CheckBoxEffectLeftSide->SetChecked(true);
        SpliceForm->CheckBoxEffectRightSide->SetChecked(false);
        SpliceForm->CheckBoxEffectBottomSide->SetChecked(false);
    });
    RunCommand("CroptoSelectionItemWithEffectsClick");
    EXPECT_EQ(Editor()->ImageWidth(), 44);
    EXPECT_EQ(Editor()->ImageHeight(), 36);
    Editor()->GetObjRect(box, r);
    EXPECT_EQ(r, TRect(14, 16, 24, 26));
    EXPECT_EQ(MainForm->ActiveRegion[0], 4);
    ASSERT_EQ(Undo()->UndoCount(), 1);
    EXPECT_EQ(Undo()->UndoCaptions(0), "Cropping with border effects");
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ImageWidth(), 60);
    EXPECT_EQ(Editor()->ImageHeight(), 50);
    Editor()->GetObjRect(box, r);
    EXPECT_EQ(r, TRect(20, 20, 30, 30));
    EXPECT_EQ(MainForm->ActiveRegion[0], 10);
    EXPECT_EQ(MainForm->ActiveRegion[1], 12);
    EXPECT_EQ(MainForm->ActiveRegion[2], 40);
    EXPECT_EQ(MainForm->ActiveRegion[3], 30);
}

// The shadow the deluxe splice adds afterwards belongs to its step.
TEST_F(Splice, TheDeluxeSpliceWithItsShadowIsOneStep) {
    ShowImage(60, 50, 0);
    FillRows(0, 49, kSpliceWhite);
    SpliceForm->CheckBoxAutoApplyShadow->SetChecked(true);
    Editor()->Select(0, 20, 60, 25);
    AnswerSplice(true, [] { Effect(0, 15, 0); });
    RunCommand("MenuItemSpliceOutDeluxeClick");
    ASSERT_GT(Editor()->ImageWidth(), 60) << "the shadow grew the canvas";
    ASSERT_EQ(Undo()->UndoCount(), 1);
    EXPECT_EQ(Undo()->UndoCaptions(0), "Splicing out strip");
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ImageWidth(), 60);
    EXPECT_EQ(Editor()->ImageHeight(), 50);
}

}  // namespace
