// The combine images dialog: its explanations and the captions of the resize choices, the
// files and images it refuses, the dropped pixels placed beside the edited image with the
// gap painted or transparent, and the objects following (also back through undo).
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "editor/CombineImagesForm.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Label.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/testing/GuiTest.h"
#include "storage/rsPropSaver.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int32_t kCurrentColour = 0x112233, kDroppedColour = 0x0000FF;  // 0x00BBGGRR

class CombineDialog : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartWithEmptyUndo();
        f_ = CombineImagesForm;
        OptionsForm->CheckBoxDontWarnResizeWithObjects->SetChecked(true);
        ShowImage(20, 10, kCurrentColour);
    }
    void TearDown() override {
        MainForm->Modified = false;
        EditorTest::TearDown();
    }
    // A PNG of width x height in the colour, in the test's folder.
    AnsiString Dropped(int width, int height, int32_t colour = kDroppedColour) {
        TImageEnIO io;
        io.IEBitmap()->Allocate(width, height);
        io.IEBitmap()->Fill(colour);
        const std::string path = dir_.File("dropped" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        io.SaveToFile(path.c_str());
        return path.c_str();
    }
    // Executes for the file with action inside the dialog, which OK closes.
    bool Combine(const AnsiString& file, const std::function<void()>& action) {
        uitest::WhenModal([&](TCustomForm*) {
            action();
            f_->ButtonOk->Click();
        });
        return MainForm->CombineWithImageFile(file);
    }
    TRect ObjRect(int hobj) {
        TRect r;
        Editor()->GetObjRect(hobj, r);
        return r;
    }
    static TRGB Rgb(int32_t colour) {
        return TRGB{uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    }

    TCombineImagesForm* f_ = nullptr;
};

TEST_F(CombineDialog, ExplainsTheSizesAndOffersTheResizeChoices) {
    struct Case {
        int currentW, currentH, droppedW, droppedH;
        TRadioButton* TCombineImagesForm::*side;
        TRadioButton* TCombineImagesForm::*resize;
        const char* info;
        const char* currentCaption;  // empty: the choices are hidden
        const char* droppedCaption;
        const char* sizes;
    };
    using F = TCombineImagesForm;
    const Case cases[] = {
        {80, 60, 40, 30, &F::RadioButtonPositionRight, &F::RadioButtonResizeCurrent,
         "The dropped image is shorter than the current image.  What should be resized?",
         "Resize current image (shrink it)", "Resize dropped image (enlarge it)",
         "Current file: 80x60\r\nDropped file: 40x30\r\nCombined size: 80x30"},
        {80, 60, 40, 30, &F::RadioButtonPositionRight, &F::RadioButtonResizeDropped, nullptr, nullptr, nullptr,
         "Current file: 80x60\r\nDropped file: 40x30\r\nCombined size: 160x60"},
        {80, 60, 40, 30, &F::RadioButtonPositionRight, &F::RadioButtonResizeCenter, nullptr, nullptr, nullptr,
         "Current file: 80x60\r\nDropped file: 40x30\r\nCombined size: 120x60"},
        {20, 10, 30, 40, &F::RadioButtonPositionLeft, &F::RadioButtonResizeCurrent,
         "The dropped image is taller than the current image.  What should be resized?",
         "Resize current image (enlarge it)", "Resize dropped image (shrink it)", nullptr},
        {20, 10, 10, 40, &F::RadioButtonPositionAbove, &F::RadioButtonResizeCurrent,
         "The dropped image is narrower than the current image.  What should be resized?",
         "Resize current image (shrink it)", "Resize dropped image (enlarge it)", nullptr},
        {20, 10, 30, 5, &F::RadioButtonPositionBelow, &F::RadioButtonResizeCurrent,
         "The dropped image is wider than the current image.  What should be resized?",
         "Resize current image (enlarge it)", "Resize dropped image (shrink it)", nullptr},
        {20, 10, 20, 6, &F::RadioButtonPositionAbove, &F::RadioButtonResizeCurrent,
         "The current image and the dropped image are the same width.", "", "",
         "Current file: 20x10\r\nDropped file: 20x6\r\nCombined size: 20x16"},
        {20, 10, 5, 10, &F::RadioButtonPositionLeft, &F::RadioButtonResizeCurrent,
         "The current image and the dropped image are the same height.", "", "", nullptr},
        {20, 10, 20, 10, &F::RadioButtonPositionRight, &F::RadioButtonResizeDropped,
         "The current image and the dropped image are exactly the same size, so no resizing is needed.", "", "",
         "Current file: 20x10\r\nDropped file: 20x10\r\nCombined size: 40x10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.droppedW << "x" << c.droppedH);
        ShowImage(c.currentW, c.currentH, kCurrentColour);
        (f_->*c.side)->SetChecked(true);
        (f_->*c.resize)->SetChecked(true);
        uitest::WhenModal([&](TCustomForm*) {
            if (c.info) {
                EXPECT_EQ(f_->LabelResizeInfo->Caption(), c.info);
            }
            if (c.currentCaption) {
                const bool shown = *c.currentCaption != 0;
                for (TRadioButton* choice :
                     {f_->RadioButtonResizeCurrent, f_->RadioButtonResizeDropped, f_->RadioButtonResizeCenter})
                    EXPECT_EQ(choice->Visible(), shown);
                if (shown) {
                    EXPECT_EQ(f_->RadioButtonResizeCurrent->Caption(), c.currentCaption);
                    EXPECT_EQ(f_->RadioButtonResizeDropped->Caption(), c.droppedCaption);
                    EXPECT_EQ(f_->RadioButtonResizeCenter->Caption(), "Don't resize; center smaller image");
                }
            }
            if (c.sizes) {
                EXPECT_EQ(f_->LabelResizeFinalSizeInfo->Caption(), c.sizes);
            }
            f_->ButtonCancel->Click();
        });
        EXPECT_FALSE(f_->Execute(Dropped(c.droppedW, c.droppedH)));
    }
    EXPECT_EQ(Editor()->ImageWidth(), 20) << "nothing combined";

    // Changing an option updates the texts; "Transparent" disables the colour.
    uitest::WhenModal([&](TCustomForm*) {
        f_->CheckGroupBoxAddGap->SetChecked(true);
        f_->acNumberEditGapSize->SetValue(10);
        EXPECT_EQ(f_->LabelResizeFinalSizeInfo->Caption(),
                  "Current file: 20x10\r\nDropped file: 20x10\r\nCombined size: 50x10");
        f_->CheckBoxUseTransparentBackground->SetChecked(true);
        EXPECT_FALSE(f_->ColorPickCombo_GapColor->Enabled());
        f_->CheckBoxUseTransparentBackground->SetChecked(false);
        EXPECT_TRUE(f_->ColorPickCombo_GapColor->Enabled());
        f_->ButtonCancel->Click();
    });
    EXPECT_FALSE(f_->Execute(Dropped(20, 10)));
}

TEST_F(CombineDialog, RefusesUnusableFilesAndAnEmptyImageWithAMessage) {
    const std::string empty = dir_.File("empty.ppm");
    WriteFileText(empty, "P6\n0 0\n255\n");
    const std::string text = dir_.File("notes.png");
    WriteFileText(text, "not an image");
    struct Case {
        AnsiString file;
        bool currentImage;
        AnsiString message;
    };
    const AnsiString missing = dir_.File("missing.png").c_str();
    const Case cases[] = {
        {missing, true, "ERROR: Failed to load image file '" + missing + "'."},
        {text.c_str(), true, "ERROR: Failed to load image file '" + AnsiString(text.c_str()) + "'."},
        {empty.c_str(), true, "ERROR: Image file '" + AnsiString(empty.c_str()) + "' was empty or corrupt."},
        {Dropped(5, 5), false, "ERROR: Current image file is empty or blank."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.c_str());
        if (!c.currentImage) Image()->FreeImage();
        uitest::ScriptMessageBoxes({mrOk});
        EXPECT_FALSE(f_->Execute(c.file));  // no dialog: an unexpected one fails the test
        ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, c.message);
    }
}

TEST_F(CombineDialog, PlacesTheDroppedPixelsAndPaintsTheGap) {
    f_->ColorPickCombo_GapColor->SetActiveColor(clLime);
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        ShowImage(20, 10, kCurrentColour);
        ASSERT_TRUE(Combine(Dropped(10, 10), [&] {
            f_->RadioButtonPositionRight->SetChecked(true);
            f_->RadioButtonResizeCenter->SetChecked(true);
            f_->CheckGroupBoxAddGap->SetChecked(true);
            f_->acNumberEditGapSize->SetValue(4);
            f_->CheckBoxUseTransparentBackground->SetChecked(transparent);
        }));
        ASSERT_EQ(Editor()->ImageWidth(), 34);
        ASSERT_EQ(Editor()->ImageHeight(), 10);
        EXPECT_EQ(Image()->GetPixels(19, 9), Rgb(kCurrentColour));
        EXPECT_EQ(Image()->GetAlpha(19, 9), 255);
        EXPECT_EQ(Image()->GetAlpha(21, 5), transparent ? 0 : 255) << "the gap";
        if (!transparent) {
            EXPECT_EQ(Image()->GetPixels(21, 5), (TRGB{0, 255, 0}));
        }
        for (const TPoint p : {TPoint{24, 0}, TPoint{33, 9}}) {
            EXPECT_EQ(Image()->GetPixels(p.x, p.y), Rgb(kDroppedColour));
            EXPECT_EQ(Image()->GetAlpha(p.x, p.y), 255) << "the dropped image is opaque";
        }
        EXPECT_TRUE(MainForm->Modified);
        EXPECT_TRUE(MainForm->ivec->IsEmpty()) << "the scratch copy is released";
    }

    // A dropped image scaled to the current image's height.
    ShowImage(20, 10, kCurrentColour);
    ASSERT_TRUE(Combine(Dropped(5, 5), [&] {
        f_->RadioButtonResizeDropped->SetChecked(true);
        f_->CheckGroupBoxAddGap->SetChecked(false);
    }));
    EXPECT_EQ(Editor()->ImageWidth(), 30);
    EXPECT_EQ(Image()->GetPixels(29, 9), Rgb(kDroppedColour));
}

// Above with a gap: the objects move down by the dropped height and the gap. Left: undo of
// the canvas growth moves them back exactly.
TEST_F(CombineDialog, TheObjectsFollowTheCurrentImageAndUndoPutsThemBack) {
    int box = AddBox(2, 2, 8, 8, clRed);
    ASSERT_TRUE(Combine(Dropped(20, 6), [&] {
        f_->RadioButtonPositionAbove->SetChecked(true);
        f_->CheckGroupBoxAddGap->SetChecked(true);
        f_->acNumberEditGapSize->SetValue(10);
    }));
    EXPECT_EQ(Editor()->ImageHeight(), 26);
    EXPECT_EQ(ObjRect(box), TRect(2, 18, 8, 24));
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(1), "Combining images");

    ShowImage(20, 10, kCurrentColour);
    StartWithEmptyUndo();
    box = AddBox(2, 2, 8, 8, clRed);
    ASSERT_TRUE(Combine(Dropped(10, 10), [&] {
        f_->RadioButtonPositionLeft->SetChecked(true);
        f_->CheckGroupBoxAddGap->SetChecked(false);
    }));
    EXPECT_EQ(Editor()->ImageWidth(), 30);
    EXPECT_EQ(ObjRect(box), TRect(12, 2, 18, 8));
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ImageWidth(), 20);
    EXPECT_EQ(ObjRect(box), TRect(2, 2, 8, 8));
    EXPECT_EQ(Image()->GetPixels(0, 0), Rgb(kCurrentColour));
}

// Scaled to the height of a 1-pixel strip, a 3-pixel wide image would have no width: refused
// with a beep before anything changes, the objects where they were.
TEST_F(CombineDialog, ASizeOfNoPixelsIsRefusedWithABeep) {
    ShowImage(3, 10, kCurrentColour);
    const int box = AddBox(1, 1, 2, 2, clRed);
    const int beeps = BeepCount(), steps = Editor()->Proc()->UndoCount();
    EXPECT_FALSE(Combine(Dropped(5, 1), [&] {
        f_->RadioButtonPositionLeft->SetChecked(true);
        f_->RadioButtonResizeCurrent->SetChecked(true);
    }));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(Editor()->ImageWidth(), 3);
    EXPECT_EQ(Editor()->ImageHeight(), 10);
    EXPECT_EQ(ObjRect(box), TRect(1, 1, 2, 2));
    EXPECT_EQ(Editor()->Proc()->UndoCount(), steps);
    EXPECT_FALSE(MainForm->Modified);
}

TEST_F(CombineDialog, RemembersItsChoicesInTheSettings) {
    f_->acNumberEditGapSize->SetValue(25);
    f_->CheckGroupBoxAddGap->SetChecked(true);
    f_->RadioButtonPositionBelow->SetChecked(true);
    f_->RadioButtonResizeCenter->SetChecked(true);
    f_->ColorPickCombo_GapColor->SetActiveColor(clRed);
    f_->rsPropSaver1->SaveValues();
    f_->acNumberEditGapSize->SetValue(10);
    f_->CheckGroupBoxAddGap->SetChecked(false);
    f_->RadioButtonPositionRight->SetChecked(true);
    f_->RadioButtonResizeCurrent->SetChecked(true);
    f_->ColorPickCombo_GapColor->SetActiveColor(clWhite);
    f_->rsPropSaver1->LoadValues();
    EXPECT_EQ(f_->acNumberEditGapSize->Value(), 25);
    EXPECT_TRUE(f_->CheckGroupBoxAddGap->Checked());
    EXPECT_EQ(f_->Side(), TCombineSide::Below);
    EXPECT_EQ(f_->ResizeChoice(), TCombineResize::None);
    EXPECT_EQ(f_->ColorPickCombo_GapColor->ActiveColor(), clRed);
    EXPECT_EQ(f_->rsPropSaver1->SkippedKeys()->Count(), 0);
}

}  // namespace
