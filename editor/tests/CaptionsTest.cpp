// Captions at 96 pixels per inch with the Liberation fonts: the text's lines, the font size's
// limits and fitting, how the canvas grows by border option and location, the caption object's
// properties, the dialog's replacing and its template, a printout's copy, and undo.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "editor/AddCaptionForm.h"
#include "platform/imaging/IESoftShadow.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/SpinEdit.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

namespace {

constexpr TRGB kCaptionRed{0, 0, 255};

class Captions : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ppi_ = ScreenPixelsPerInch();
        SetScreenPixelsPerInch(96);
        StartForCommands();
        OptionsForm->ComboBoxWhenCaptionsWrap->SetItemIndex(0);
        OptionsForm->ColorBackgroundSave->SetActiveColor(clWhite);
    }
    void TearDown() override {
        SetScreenPixelsPerInch(ppi_);
        EditorTest::TearDown();
    }
    // A caption of the text with the given layout, inner colour on, no border, no shadow.
    int Add(const AnsiString& text, int size = 20, int border = 2, int location = 1) {
        return MainForm->AddCaptionToView(Editor(), text, true, size, border, location, 1, "Arial", clBlack, clWhite,
                                          clBlack, 255, 1, false, false, false);
    }
    // The caption dialog, once shown: set runs in it, then OK or Cancel closes it.
    static void AnswerDialog(bool ok, std::function<void()> set = {}) {
        uitest::WhenModal([ok, set](TCustomForm* form) {
            EXPECT_EQ(form, AddCaptionForm);
            if (set) set();
            (ok ? AddCaptionForm->ButtonOk : AddCaptionForm->ButtonCancel)->Click();
        });
    }
    int ppi_ = 96;
};

TEST_F(Captions, TheTextsLinesAndTheBandsHeight) {
    struct Case {
        const char* text;
        const char* shown;
        int strip;  // 20 pixels a line and 10
    };
    const Case cases[] = {
        {"a\r\n\r\nb", "a\nb", 50},  // CR LF to LF, then the doubled LF halved
        {"a\\nb", "a\nb", 50},       // the two characters backslash and n
        {"a\n\n\nb", "a\n\nb", 70},  // one pass: three line feeds become two; the empty line counts
        {"  x \n", "x", 30},         // trimmed
        {"", "", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShowImage(300, 40, 0x808080);
        const int h = Add(c.text);
        ASSERT_GE(h, 0);
        EXPECT_EQ(Editor()->GetObjText(h), c.shown);
        EXPECT_EQ(Editor()->GetObjHeight(h), c.strip);
        EXPECT_EQ(Editor()->ImageHeight(), 40 + c.strip);
    }
}

TEST_F(Captions, TheFontSizeStaysWithin6And600) {
    for (const auto& [asked, used] : {std::pair{3, 6}, std::pair{1000, 600}}) {
        ShowImage(50, 20, 0);
        const int h = Add("x", asked);
        EXPECT_EQ(Editor()->GetObjFontHeight(h), used);
        EXPECT_EQ(Editor()->GetObjHeight(h), used + 10);
    }
}

// Measured for real: a line too long for the image shrinks the font, except on an image of 110
// pixels or less; at the smallest size the line takes more lines.
TEST_F(Captions, LongLinesShrinkTheFontUnlessTheImageIsNarrow) {
    OptionsForm->ComboBoxWhenCaptionsWrap->SetItemIndex(2);
    const AnsiString text = "A caption line much too long for the picture";
    ShowImage(110, 20, 0);
    int h = Add(text, 50);
    EXPECT_EQ(Editor()->GetObjFontHeight(h), 50);
    EXPECT_EQ(Editor()->GetObjHeight(h), 60);

    ShowImage(400, 20, 0);
    h = Add(text, 50);
    const int size = Editor()->GetObjFontHeight(h);
    EXPECT_LT(size, 38) << "shrunk below 41, by 1 from there";
    EXPECT_GT(size, 8);
    EXPECT_EQ(Editor()->GetObjHeight(h), size + 10);

    ShowImage(140, 20, 0);
    h = Add(text, 50);
    EXPECT_EQ(Editor()->GetObjFontHeight(h), 8);
    EXPECT_GE(Editor()->GetObjHeight(h), 2 * 8 + 10) << "still too long at 8: more lines";
}

// The old picture's place, the band's top and the objects' move, by border option and location.
TEST_F(Captions, TheCanvasGrowsByBorderOptionAndLocation) {
    struct Case {
        int border, location;
        int width, height;  // a 40 x 30 picture and a band of 30
        int dx, dy;         // where the picture's top-left corner went
        int top;            // the band's top
    };
    const Case cases[] = {
        {0, 1, 100, 90, 30, 30, 60}, {0, 0, 100, 90, 30, 30, 0}, {1, 1, 40, 90, 0, 30, 60}, {2, 0, 40, 60, 0, 30, 0},
        {2, 1, 40, 60, 0, 0, 30},    {3, 1, 40, 30, 0, 0, 0},    {3, 0, 40, 30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.border << ", location " << c.location);
        ShowImage(40, 30, 0x808080);
        Image()->SetPixels(0, 0, kCaptionRed);
        const int box = AddBox(5, 5, 10, 10, clBlue);
        Editor()->Proc()->ClearAllUndo();
        const int h = Add("x", 20, c.border, c.location);
        ASSERT_EQ(Editor()->ImageWidth(), c.width);
        ASSERT_EQ(Editor()->ImageHeight(), c.height);
        EXPECT_EQ(Image()->GetPixels(c.dx, c.dy), kCaptionRed);
        EXPECT_EQ(Editor()->GetObjTop(h), c.top);
        EXPECT_EQ(Editor()->GetObjLeft(h), 0);
        EXPECT_EQ(Editor()->GetObjWidth(h), c.width);
        TRect r;
        Editor()->GetObjRect(box, r);
        EXPECT_EQ(r.Left, 5 + c.dx);
        EXPECT_EQ(r.Top, 5 + c.dy);
        // Without border space only the text's step is stored.
        ASSERT_EQ(Editor()->Proc()->UndoCount(), c.border == 3 ? 1 : 2);
        EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Adding Caption - Adding Text");
        if (c.border != 3) {
            EXPECT_EQ(Editor()->Proc()->UndoCaptions(1), "Adding Caption - Expanding Canvas");
        }
    }
}

TEST_F(Captions, TheObjectCarriesTheSettings) {
    ShowImage(200, 40, 0);
    MainForm->CheckBox_Shadow_Text->SetChecked(true);
    OptionsForm->ShadowRadiusEdit->SetValue(5);
    OptionsForm->ShadowOffsetXEdit->SetValue(4);
    OptionsForm->ShadowOffsetYEdit->SetValue(3);
    AnswerDialog(true, [] {
        AddCaptionForm->MemoCaption->Lines()->SetText("Hello");
        AddCaptionForm->acNumberEditCaptionHeight->SetValue(16);
        AddCaptionForm->RadioGroupCaptionAlign->SetItemIndex(0);
        AddCaptionForm->CheckBox_UseBorder->SetChecked(true);
        AddCaptionForm->CheckBox_UseInner->SetChecked(false);
        AddCaptionForm->CaptionColorPickCombo_Border->SetActiveColor(clGreen);
        AddCaptionForm->CaptionColorPickCombo_Inner_Text->SetActiveColor(clYellow);
        AddCaptionForm->CaptionColorPickCombo_Text->SetActiveColor(clNavy);
        AddCaptionForm->pvFontComboBoxAutoCaption->SetFontName("Arial");
    });
    RunCommand("TBItemAddImageCaptionClick");
    const int h = MainForm->FindCaptionObject();
    ASSERT_GE(h, 0);
    TImageEnVideoView* v = Editor();
    EXPECT_EQ(v->GetObjName(h), "caption");
    EXPECT_EQ(v->GetObjKind(h), iekMEMO);
    EXPECT_EQ(v->GetObjText(h), "Hello");
    EXPECT_EQ(v->GetObjFontName(h), "Arial");
    EXPECT_EQ(v->GetObjFontHeight(h), 16);
    EXPECT_EQ(v->GetObjFontStyles(h), TFontStyles{});
    EXPECT_TRUE(v->GetObjFontLocked(h));
    EXPECT_EQ(v->GetObjTextAlign(h), iejLeft);
    EXPECT_EQ(v->GetObjPenColor(h), clNavy);
    EXPECT_EQ(v->GetObjPenWidth(h), 1);
    EXPECT_EQ(v->GetObjMemoBorderStyle(h), psSolid);
    EXPECT_EQ(v->GetObjMemoBorderColor(h), clGreen);
    EXPECT_EQ(v->GetObjBrushColor(h), clYellow);
    EXPECT_EQ(v->GetObjBrushStyle(h), bsClear) << "the inner colour is off";
    EXPECT_EQ(v->GetObjMemoCharsBrushStyle(h), bsClear);
    EXPECT_EQ(v->GetObjTransparency(h), 255);
    EXPECT_DOUBLE_EQ(v->GetObjMemoMarginLeft(h), 2);
    EXPECT_DOUBLE_EQ(v->GetObjMemoMarginBottom(h), 2);
    const TIEVSoftShadow* shadow = v->GetObjSoftShadow(h);
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->Enabled);
    EXPECT_DOUBLE_EQ(shadow->Radius, 5);
    EXPECT_EQ(shadow->OffsetX, 4);
    EXPECT_EQ(shadow->OffsetY, 3);
    // The inner colour off: the band is transparent.
    EXPECT_EQ(Image()->GetAlpha(100, v->ImageHeight() - 1), 0);
    EXPECT_TRUE(MainForm->Modified);
    MainForm->CheckBox_Shadow_Text->SetChecked(false);
}

// A printout's copy without the inner colour gets black text; no copy keeps undo steps.
TEST_F(Captions, APrintoutWithoutInnerColourGetsBlackText) {
    TImageEnVect* copy = MainForm->ivec;
    OptionsForm->CheckBox_CaptionUseInner->SetChecked(false);
    OptionsForm->CaptionColorPickCombo_Text->SetActiveColor(clWhite);
    OptionsForm->EditImageCaption->SetText("printed");
    for (const bool printing : {true, false}) {
        SCOPED_TRACE(printing);
        copy->RemoveAllObjects();
        copy->IEBitmap()->Allocate(120, 40);
        const int undoBefore = Editor()->Proc()->UndoCount();
        const int h = MainForm->AddAutoCaption(copy, printing, "");
        ASSERT_GE(h, 0);
        EXPECT_EQ(copy->GetObjText(h), "printed") << "an empty text takes the option's";
        EXPECT_EQ(copy->GetObjPenColor(h), printing ? TColor(0) : clWhite);
        EXPECT_EQ(copy->Proc()->UndoCount(), 0);
        EXPECT_EQ(Editor()->Proc()->UndoCount(), undoBefore);
        EXPECT_GT(copy->ImageHeight(), 40);
    }
    copy->RemoveAllObjects();
    copy->IEBitmap()->FreeImage();
    OptionsForm->CheckBox_CaptionUseInner->SetChecked(true);
}

// The dialog on an image with a caption shows that caption and replaces it; afterwards it holds
// its own template again.
TEST_F(Captions, TheDialogShowsAndReplacesThePresentCaption) {
    ShowImage(200, 40, 0x808080);
    AddCaptionForm->RadioGroupBorder->SetItemIndex(2);
    AddCaptionForm->RadioGroupCaptionLocation->SetItemIndex(1);
    AddCaptionForm->acNumberEditCaptionHeight->SetValue(20);
    AnswerDialog(true, [] { AddCaptionForm->MemoCaption->Lines()->SetText("first"); });
    RunCommand("TBItemAddImageCaptionClick");
    ASSERT_EQ(Editor()->ImageHeight(), 70);

    AddCaptionForm->MemoCaption->Lines()->SetText("%quickfield%-%resolution%");
    AnswerDialog(false, [] { EXPECT_EQ(AddCaptionForm->MemoCaption->Lines()->Text().Trim(), "first"); });
    RunCommand("TBItemAddImageCaptionClick");
    EXPECT_EQ(AddCaptionForm->MemoCaption->Lines()->Text().Trim(), "%quickfield%-%resolution%");

    AnswerDialog(true, [] { AddCaptionForm->MemoCaption->Lines()->SetText("second\nline"); });
    RunCommand("TBItemAddImageCaptionClick");
    int captions = 0;
    for (int i = 0; i < Editor()->ObjectsCount(); ++i)
        captions += Editor()->GetObjName(Editor()->GetObjFromIndex(i)) == "caption";
    EXPECT_EQ(captions, 1) << "the old caption went";
    EXPECT_EQ(Editor()->GetObjText(MainForm->FindCaptionObject()), "second\nline");
    EXPECT_EQ(Editor()->ImageHeight(), 40 + 50) << "and its band with it";
    EXPECT_EQ(AddCaptionForm->MemoCaption->Lines()->Text().Trim(), "%quickfield%-%resolution%")
        << "the template comes back";
}

// Two undos: the text box, then the band, with the other objects back where they were.
TEST_F(Captions, TwoUndosTakeBackTheTextThenTheBand) {
    for (const int location : {1, 0}) {
        SCOPED_TRACE(location);
        ShowImage(60, 40, 0x808080);
        const int box = AddBox(10, 10, 20, 20, clBlue);
        Editor()->Proc()->ClearAllUndo();
        AnswerDialog(true, [location] {
            AddCaptionForm->MemoCaption->Lines()->SetText("x");
            AddCaptionForm->acNumberEditCaptionHeight->SetValue(20);
            AddCaptionForm->RadioGroupBorder->SetItemIndex(location == 1 ? 0 : 2);
            AddCaptionForm->RadioGroupCaptionLocation->SetItemIndex(location);
        });
        RunCommand("TBItemAddImageCaptionClick");
        TRect moved;
        Editor()->GetObjRect(box, moved);
        EXPECT_EQ(moved.Top, 10 + 30) << "the band of 30 lies above the picture";
        EXPECT_EQ(Editor()->ObjectsCount(), 2);

        MainForm->DoUndo();
        EXPECT_EQ(Editor()->ObjectsCount(), 1) << "the text box went first";
        EXPECT_NE(Editor()->ImageHeight(), 40);
        MainForm->DoUndo();
        EXPECT_EQ(Editor()->ImageWidth(), 60);
        EXPECT_EQ(Editor()->ImageHeight(), 40);
        TRect r;
        Editor()->GetObjRect(box, r);
        EXPECT_EQ(r, TRect(10, 10, 20, 20));
    }
}

// The band's step holds the paint layer: undo gives it back its size and its strokes.
TEST_F(Captions, UndoBringsThePaintLayerBack) {
    ShowImage(60, 40, 0x808080);
    TIELayer* paint = AddPaintLayer();
    paint->Bitmap()->SetPixels(5, 5, kCaptionRed);
    paint->Bitmap()->SetAlpha(5, 5, 255);
    Editor()->Proc()->ClearAllUndo();
    Add("x", 20, 0, 1);
    paint = Editor()->Layers(MainForm->PaintLayerIndex);
    ASSERT_EQ(paint->Bitmap()->Width(), 120);
    EXPECT_EQ(paint->Bitmap()->GetAlpha(35, 35), 255) << "the stroke moved with the picture";
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 2);
    MainForm->DoUndo();
    MainForm->DoUndo();
    paint = Editor()->Layers(MainForm->PaintLayerIndex);
    ASSERT_EQ(paint->Bitmap()->Width(), 60);
    ASSERT_EQ(paint->Bitmap()->Height(), 40);
    EXPECT_EQ(paint->Bitmap()->GetAlpha(5, 5), 255);
    EXPECT_EQ(paint->Bitmap()->GetPixels(5, 5), kCaptionRed);
}

}  // namespace
