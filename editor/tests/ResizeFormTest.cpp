// The resize dialog: the linked size edits driven by typing, presets and favourite sizes, the
// quick border and the edge amounts, the opening rule for the quick border, applying a
// canvas growth or a resample with the objects following (and refusing impossible sizes),
// the preview in the editor's place, undo of both, and the remembered settings.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "editor/ResizeForm.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/testing/GuiTest.h"
#include "storage/rsPropSaver.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

constexpr int32_t kResizePaper = 0x336699;  // 0x00BBGGRR

class ResizeDialog : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartWithEmptyUndo();
        f_ = ResizeForm;
        ShowImage(40, 30, kResizePaper);
    }
    void TearDown() override {
        MainForm->Modified = false;
        EditorTest::TearDown();
    }
    // Opens the dialog for a width x height image and runs action inside it; the action
    // closes it (Cancel when it does not).
    void Open(int width, int height, const std::function<void()>& action) {
        uitest::WhenModal([&](TCustomForm*) {
            action();
            if (f_->Modal()) f_->ButtonCancel->Click();
        });
        f_->Execute(width, height);
    }
    // What a user types into an edit, over its whole text.
    static void Type(TacNumberEdit* edit, const char* text) {
        uitest::KeyStroke(edit, 'A', TShiftState{ssCtrl});
        uitest::TypeText(edit, text);
    }
    void ChoosePreset(const char* text) {
        f_->ComboBoxPresetSizes->SetItemIndex(f_->ComboBoxPresetSizes->Items()->IndexOf(text));
        f_->ComboBoxPresetSizesChange(f_->ComboBoxPresetSizes);
    }
    void ExpectSizes(int x, int y, int xPercent, int yPercent) {
        EXPECT_EQ(f_->acNumberEdit_x->Value(), x);
        EXPECT_EQ(f_->acNumberEdit_y->Value(), y);
        EXPECT_EQ(f_->acNumberEdit_XPerc->Value(), xPercent);
        EXPECT_EQ(f_->acNumberEdit_YPerc->Value(), yPercent);
    }
    TRect ObjRect(int hobj) {
        TRect r;
        Editor()->GetObjRect(hobj, r);
        return r;
    }
    void SetEdges(int left, int right, int top, int bottom) {
        f_->acCheckGroupBox_Resize->SetChecked(true);
        f_->NumberEdit_BorderPlusLeft->SetValue(left);
        f_->NumberEdit_BorderPlusRight->SetValue(right);
        f_->NumberEdit_BorderPlusTop->SetValue(top);
        f_->NumberEdit_BorderPlusBottom->SetValue(bottom);
    }
    void SkipTheResizeWarning() { OptionsForm->CheckBoxDontWarnResizeWithObjects->SetChecked(true); }

    TResizeForm* f_ = nullptr;
};

TEST_F(ResizeDialog, TheSizeEditsFollowEachOtherAndTruncate) {
    Open(1000, 500, [&] {
        ExpectSizes(1000, 500, 100, 100);
        EXPECT_TRUE(f_->CheckBoxPreserveRatio->Checked());
        EXPECT_EQ(f_->ComboBoxPresetSizes->ItemIndex(), -1);

        Type(f_->acNumberEdit_XPerc, "50");
        ExpectSizes(500, 250, 50, 50);
        Type(f_->acNumberEdit_x, "333");
        ExpectSizes(333, 166, 33, 33);

        // Without the ratio the other dimension stays; checking it again makes the other
        // dimension follow the one typed last, also by an arrow step.
        f_->CheckBoxPreserveRatio->SetChecked(false);
        Type(f_->acNumberEdit_y, "100");
        ExpectSizes(333, 100, 33, 20);
        f_->CheckBoxPreserveRatio->SetChecked(true);
        ExpectSizes(200, 100, 20, 20);
        f_->CheckBoxPreserveRatio->SetChecked(false);
        uitest::KeyStroke(f_->acNumberEdit_XPerc, desktop::VK_UP);
        ExpectSizes(210, 100, 21, 20);
        f_->CheckBoxPreserveRatio->SetChecked(true);
        ExpectSizes(210, 105, 21, 21);
    });
    EXPECT_EQ(Editor()->ImageWidth(), 40) << "Cancel changes nothing";
}

TEST_F(ResizeDialog, PresetsSetBothSizesAndTheFavouritesFillTheList) {
    EXPECT_EQ(f_->ComboBoxPresetSizes->Items()->Count(), 8);
    Open(1000, 500, [&] {
        ChoosePreset("800x600");
        ExpectSizes(800, 600, 80, 120);
        EXPECT_FALSE(f_->CheckBoxPreserveRatio->Checked());
        EXPECT_EQ(f_->ComboBoxPresetSizes->ItemIndex(), 4) << "the preset's own sizes keep it chosen";
        Type(f_->acNumberEdit_x, "700");
        EXPECT_EQ(f_->ComboBoxPresetSizes->ItemIndex(), -1) << "typing clears it";
    });

    OptionsForm->MemoFavoriteSizes->Lines()->SetText("640x480\n/a comment\n\n50%\n");
    MainForm->RebuildPresetSizeLists();
    ASSERT_EQ(f_->ComboBoxPresetSizes->Items()->Count(), 2);
    EXPECT_EQ(f_->ComboBoxPresetSizes->Items()->Strings(0), "640x480");
    Open(1000, 500, [&] {
        ChoosePreset("50%");
        ExpectSizes(500, 250, 50, 50);
    });
}

TEST_F(ResizeDialog, TheQuickBorderFillsTheEdgesAndTypingASizeResamplesInstead) {
    Open(1000, 500, [&] {
        Type(f_->acNumberEditQuickBorder, "10");
        for (TacNumberEdit* edge : {f_->NumberEdit_BorderPlusLeft, f_->NumberEdit_BorderPlusRight,
                                    f_->NumberEdit_BorderPlusTop, f_->NumberEdit_BorderPlusBottom})
            EXPECT_EQ(edge->Value(), 10);
        EXPECT_TRUE(f_->acCheckGroupBox_Resize->Checked());
        EXPECT_FALSE(f_->CheckBoxPreserveRatio->Checked());
        ExpectSizes(1020, 520, 102, 104);

        Type(f_->NumberEdit_BorderPlusLeft, "30");
        ExpectSizes(1040, 520, 104, 104);
        EXPECT_TRUE(f_->acCheckGroupBox_Resize->Checked());
        Type(f_->acNumberEdit_x, "900");
        EXPECT_FALSE(f_->acCheckGroupBox_Resize->Checked());
    });
}

// The quick border goes to 0 as the dialog opens. When it held another amount, that change
// clears the edges, unchecks the ratio and checks the growth; otherwise the remembered edges
// and growth stay, and OK adds them although the sizes show the image's.
TEST_F(ResizeDialog, OpeningResetsTheQuickBorderWithItsConsequences) {
    f_->acNumberEditQuickBorder->SetValue(7);
    f_->acCheckGroupBox_Resize->SetChecked(false);
    f_->CheckBoxPreserveRatio->SetChecked(true);
    Open(40, 30, [&] {
        EXPECT_EQ(f_->acNumberEditQuickBorder->Value(), 0);
        for (TacNumberEdit* edge : {f_->NumberEdit_BorderPlusLeft, f_->NumberEdit_BorderPlusRight,
                                    f_->NumberEdit_BorderPlusTop, f_->NumberEdit_BorderPlusBottom})
            EXPECT_EQ(edge->Value(), 0);
        EXPECT_FALSE(f_->CheckBoxPreserveRatio->Checked());
        EXPECT_TRUE(f_->acCheckGroupBox_Resize->Checked());
        ExpectSizes(40, 30, 100, 100);
    });

    SetEdges(4, 0, 5, 0);
    Open(40, 30, [&] {
        EXPECT_EQ(f_->NumberEdit_BorderPlusLeft->Value(), 4);
        EXPECT_EQ(f_->NumberEdit_BorderPlusTop->Value(), 5);
        EXPECT_TRUE(f_->acCheckGroupBox_Resize->Checked());
        ExpectSizes(40, 30, 100, 100);
        f_->ButtonOk->Click();
    });
    EXPECT_EQ(Editor()->ImageWidth(), 44);
    EXPECT_EQ(Editor()->ImageHeight(), 35);
    EXPECT_TRUE(MainForm->Modified);
}

TEST_F(ResizeDialog, GrowingTheCanvasKeepsThePixelsAndMovesTheObjects) {
    SkipTheResizeWarning();
    f_->ColorPickCombo_ResizeColor->SetActiveColor(clYellow);
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        ShowImage(40, 30, kResizePaper);
        const int a = AddBox(2, 3, 12, 13, clRed), b = AddBox(20, 10, 30, 25, clBlue);
        f_->CheckBoxUseTransparentBackground->SetChecked(transparent);
        Open(40, 30, [&] {
            Type(f_->acNumberEditQuickBorder, "10");
            f_->ButtonOk->Click();
        });
        ASSERT_EQ(Editor()->ImageWidth(), 60);
        ASSERT_EQ(Editor()->ImageHeight(), 50);
        EXPECT_EQ(Image()->GetPixels(10, 10), Image()->GetPixels(49, 39)) << "the old pixels, moved as a whole";
        EXPECT_EQ(Image()->GetPixels(10, 10), (TRGB{0x33, 0x66, 0x99}));
        EXPECT_EQ(Image()->GetAlpha(10, 10), 255);
        for (const TPoint border : {TPoint{0, 0}, TPoint{59, 25}, TPoint{30, 49}}) {
            EXPECT_EQ(Image()->GetAlpha(border.x, border.y), transparent ? 0 : 255);
            if (!transparent) {
                EXPECT_EQ(Image()->GetPixels(border.x, border.y), (TRGB{0, 255, 255}));
            }
        }
        EXPECT_EQ(ObjRect(a), TRect(12, 13, 22, 23));
        EXPECT_EQ(ObjRect(b), TRect(30, 20, 40, 35));
    }
}

TEST_F(ResizeDialog, ResamplingScalesTheObjects) {
    SkipTheResizeWarning();
    const int box = AddBox(4, 6, 20, 12, clRed);
    Open(40, 30, [&] {
        Type(f_->acNumberEdit_XPerc, "50");
        f_->ButtonOk->Click();
    });
    EXPECT_EQ(Editor()->ImageWidth(), 20);
    EXPECT_EQ(Editor()->ImageHeight(), 15);
    EXPECT_EQ(ObjRect(box), TRect(2, 3, 10, 6));
}

// Declining the warning changes nothing, yet the document counts as modified.
TEST_F(ResizeDialog, DecliningTheWarningKeepsTheImageButMarksItModified) {
    OptionsForm->CheckBoxDontWarnResizeWithObjects->SetChecked(false);
    const int box = AddBox(4, 6, 20, 12, clRed);
    const int steps = Editor()->Proc()->UndoCount();
    Open(40, 30, [&] {
        Type(f_->acNumberEdit_XPerc, "50");
        uitest::WhenModal([](TCustomForm* warning) {
            static_cast<TButton*>(warning->FindComponent("btn1"))->Click();  // Cancel
        });
        f_->ButtonOk->Click();
    });
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(ObjRect(box), TRect(4, 6, 20, 12));
    EXPECT_EQ(Editor()->Proc()->UndoCount(), steps);
    EXPECT_TRUE(MainForm->Modified);
}

// The operations refuse a size of no pixels and change nothing; nothing else moves either.
TEST_F(ResizeDialog, ASizeOfNoPixelsIsRefusedWithABeep) {
    SkipTheResizeWarning();
    const int box = AddBox(4, 6, 20, 12, clRed);
    const int beeps = BeepCount(), steps = Editor()->Proc()->UndoCount();
    Open(40, 30, [&] {
        Type(f_->acNumberEdit_x, "0");
        f_->ButtonOk->Click();
    });
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(ObjRect(box), TRect(4, 6, 20, 12));
    EXPECT_EQ(BeepCount(), beeps + 1);

    SetEdges(-40, 0, 0, 0);
    EXPECT_FALSE(f_->ApplyResize(Editor(), true));
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(ObjRect(box), TRect(4, 6, 20, 12));
    EXPECT_EQ(Editor()->Proc()->UndoCount(), steps);
}

TEST_F(ResizeDialog, ThePreviewTakesTheEditorsPlaceUntilTheDialogCloses) {
    TImageEnView* scratch = MainForm->ImageEnView_Temp2;
    Open(40, 30, [&] {
        Type(f_->acNumberEdit_XPerc, "50");
        f_->ButtonApply->Click();
        EXPECT_TRUE(scratch->Visible());
        EXPECT_FALSE(Editor()->Visible());
        EXPECT_EQ(scratch->Parent(), Editor()->Parent());
        EXPECT_EQ(scratch->ImageWidth(), 20);
        EXPECT_EQ(scratch->ImageHeight(), 15);
        EXPECT_EQ(scratch->BackgroundStyle(), iebsDiagCrossHatch);
        EXPECT_EQ(scratch->Background(), TColor(RGB(192, 220, 192)));
        EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text(), "Done generating preview.");
        f_->ButtonCancel->Click();
    });
    EXPECT_FALSE(scratch->Visible());
    EXPECT_TRUE(Editor()->Visible());
    EXPECT_TRUE(scratch->IsEmpty());
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{0x33, 0x66, 0x99}));
    EXPECT_FALSE(MainForm->Modified);
}

// The expansion is one step, whatever edges grow; it keeps the moves it made, so one undo puts
// image, objects and active region back exactly, not by half the change of the canvas.
TEST_F(ResizeDialog, UndoPutsTheObjectsBackExactly) {
    SkipTheResizeWarning();
    const int box = AddBox(4, 6, 20, 12, clRed);
    MainForm->ActiveRegion[0] = 2, MainForm->ActiveRegion[1] = 3;
    MainForm->ActiveRegion[2] = 30, MainForm->ActiveRegion[3] = 20;
    SetEdges(7, 0, 0, 0);
    ASSERT_TRUE(f_->ApplyResize(Editor(), true));
    EXPECT_EQ(Editor()->ImageWidth(), 47);
    EXPECT_EQ(ObjRect(box), TRect(11, 6, 27, 12));
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(ObjRect(box), TRect(4, 6, 20, 12));

    SetEdges(7, 5, 3, 2);
    ASSERT_TRUE(f_->ApplyResize(Editor(), true));
    EXPECT_EQ(Editor()->ImageWidth(), 52);
    EXPECT_EQ(Editor()->ImageHeight(), 35);
    EXPECT_EQ(ObjRect(box), TRect(11, 9, 27, 15));
    ASSERT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Expanding canvas");
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(Editor()->ImageHeight(), 30);
    EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{0x33, 0x66, 0x99}));
    EXPECT_EQ(ObjRect(box), TRect(4, 6, 20, 12));
    const std::array<int, 4> region{MainForm->ActiveRegion[0], MainForm->ActiveRegion[1], MainForm->ActiveRegion[2],
                                    MainForm->ActiveRegion[3]};
    EXPECT_EQ(region, (std::array<int, 4>{2, 3, 30, 20}));

    f_->acCheckGroupBox_Resize->SetChecked(false);
    f_->acNumberEdit_x->SetValue(20);
    f_->acNumberEdit_y->SetValue(15);
    ASSERT_TRUE(f_->ApplyResize(Editor(), true));
    EXPECT_EQ(ObjRect(box), TRect(2, 3, 10, 6));
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(1), "Resizing objects");
    MainForm->DoUndo();
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(ObjRect(box), TRect(4, 6, 20, 12));
}

TEST_F(ResizeDialog, RemembersItsChoicesInTheSettings) {
    f_->CheckBoxPreserveRatio->SetChecked(false);
    f_->acLabeledComboBoxFilter->SetItemIndex(2);
    f_->ColorPickCombo_ResizeColor->SetActiveColor(clRed);
    f_->CheckBoxUseTransparentBackground->SetChecked(true);
    f_->rsPropSaver1->SaveValues();
    f_->CheckBoxPreserveRatio->SetChecked(true);
    f_->acLabeledComboBoxFilter->SetItemIndex(5);
    f_->ColorPickCombo_ResizeColor->SetActiveColor(clWhite);
    f_->CheckBoxUseTransparentBackground->SetChecked(false);
    f_->rsPropSaver1->LoadValues();
    EXPECT_FALSE(f_->CheckBoxPreserveRatio->Checked());
    EXPECT_EQ(f_->acLabeledComboBoxFilter->ItemIndex(), 2);
    EXPECT_EQ(f_->ColorPickCombo_ResizeColor->ActiveColor(), clRed);
    EXPECT_TRUE(f_->CheckBoxUseTransparentBackground->Checked());
    EXPECT_EQ(f_->rsPropSaver1->SkippedKeys()->Count(), 0);
}

}  // namespace
