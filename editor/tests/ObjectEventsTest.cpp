// The object layer's events on the editor: the folded undo steps of moves and page changes
// (on a pinned tick count), the object status texts, new objects, a selected object loading
// its tool page, and the page handlers applying changes to the selected objects.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/core/Clock.h"
#include "platform/imaging/IETextControl.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBXDockablePanel.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ObjectEvents : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        MainForm->Initialized = true;
        SetTestTicks(1'000'000);
        ShowImage(400, 300, 0xFFFFFF);
        Editor()->ImageChange();
        Editor()->Proc()->SetUndoLimit(100);
        ClearUndo();
    }
    void TearDown() override {
        ClearTestClock();
        EditorTest::TearDown();
    }
    int Undos() { return Editor()->Proc()->UndoCount(); }
    void ClearUndo() {
        while (Undos() > 0) Editor()->Proc()->ClearUndo();
    }
    void Select(std::vector<int> objects) {
        Editor()->UnSelAllObjects();
        for (int h : objects) Editor()->AddSelObject(h);
    }
    void SelectTool() {
        MainForm->CurrentTool = 1;
        Editor()->SetMouseInteract(TIEMouseInteract{});
        Editor()->SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});
    }
};

// ---- folding of object undo steps ----------------------------------------------------------

struct Step {
    int object;  // 0 or 1: the first or second box
    const char* caption;
    uint64_t afterMs;   // ticks since the step before
    bool reselect;      // the object is clicked again before the step
    bool follow;        // followSelection
};

struct FoldCase {
    const char* what;
    bool bothSelected;
    std::vector<Step> steps;
    int stored;
};

TEST_F(ObjectEvents, UndoStepsFoldByObjectCaptionAndTime) {
    const FoldCase cases[] = {
        {"one object, one caption, within 999 ms", false,
         {{0, "Object Moving", 0, false, true}, {0, "Object Moving", 999, false, true}}, 1},
        {"one object, one caption, 1000 ms apart", false,
         {{0, "Object Moving", 0, false, true}, {0, "Object Moving", 1000, false, true}}, 2},
        {"the time counts from the stored step", false,
         {{0, "Object Moving", 0, false, true},
          {0, "Object Moving", 600, false, true},
          {0, "Object Moving", 600, false, true}},
         2},
        {"another object", false, {{0, "Object Moving", 0, false, true}, {1, "Object Moving", 10, false, true}}, 2},
        {"another caption", false,
         {{0, "Object Moving", 0, false, true}, {0, "Modifying object properties", 10, false, true}}, 2},
        {"after a reselection", false,
         {{0, "Object Moving", 0, false, true}, {0, "Object Moving", 10, true, true}}, 2},
        {"a drag of two objects follows the first selected", true,
         {{0, "Object Moving", 0, false, true},
          {1, "Object Moving", 5, false, true},
          {0, "Object Moving", 5, false, true},
          {1, "Object Moving", 5, false, true}},
         1},
        {"without following the selection each object counts", true,
         {{0, "Object Moving", 0, false, false}, {1, "Object Moving", 5, false, false}}, 2},
    };
    const int boxes[] = {AddBox(10, 10, 50, 50, clRed), AddBox(100, 10, 150, 50, clBlue)};
    for (const FoldCase& c : cases) {
        ClearUndo();
        Select(c.bothSelected ? std::vector<int>{boxes[0], boxes[1]} : std::vector<int>{boxes[0]});
        for (const Step& s : c.steps) {
            AdvanceTestTicks(s.afterMs);
            if (s.reselect) Select({boxes[s.object]});
            MainForm->ConditionallySaveUndoForObjectManipulation(boxes[s.object], s.caption, true, s.follow);
        }
        EXPECT_EQ(Undos(), c.stored) << c.what;
        AdvanceTestTicks(5000);
    }
}

TEST_F(ObjectEvents, NoUndoStepWhileStartingLoadingOrFillingAPage) {
    const int box = AddBox(10, 10, 50, 50, clRed);
    struct Case {
        const char* what;
        bool* flag;
        bool honour;
        int stored;
    } cases[] = {
        {"start-up not finished", &MainForm->Initialized, true, 0},
        {"a file is loading", &MainForm->LoadingFile, true, 0},
        {"a page is loaded from an object", &MainForm->LoadingObjectPanel, true, 0},
        {"a page change honouring suppression", &MainForm->ApplyingPanelChange, true, 0},
        {"a page change storing its own step", &MainForm->ApplyingPanelChange, false, 1},
        {"loading, even for a page change", &MainForm->LoadingFile, false, 0},
    };
    for (const Case& c : cases) {
        ClearUndo();
        MainForm->ResetObjectUndoMemory();
        const bool initial = *c.flag;
        *c.flag = !initial;
        EXPECT_EQ(MainForm->ConditionallySaveUndoForObjectManipulation(box, "Object Moving", c.honour, true),
                  c.stored == 1)
            << c.what;
        *c.flag = initial;
        EXPECT_EQ(Undos(), c.stored) << c.what;
    }
}

TEST_F(ObjectEvents, DraggingObjectsStoresOneStepPerSecondAndMarksModified) {
    const int a = AddBox(20, 20, 80, 80, clRed);
    const int b = AddBox(150, 20, 210, 80, clBlue);
    for (int h : {a, b}) Editor()->SetObjBrushStyle(h, bsSolid);  // a press inside takes it
    SelectTool();
    Select({a});
    MainForm->Modified = false;
    Drag(Screen(50, 50), Screen(70, 60));
    EXPECT_EQ(Undos(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Object Moving");
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_EQ(Editor()->GetObjLeft(a), 40) << "the object moved";

    Drag(Screen(70, 60), Screen(60, 60));
    EXPECT_EQ(Undos(), 1) << "a second drag within the second folds";
    AdvanceTestTicks(1000);
    Drag(Screen(60, 60), Screen(50, 60));
    EXPECT_EQ(Undos(), 2);

    // Both selected: the view reports each object at every step; one step for the gesture.
    AdvanceTestTicks(1000);
    Editor()->AddSelObject(b);
    Drag(Screen(50, 60), Screen(50, 90));
    EXPECT_EQ(Undos(), 3);
    EXPECT_EQ(Editor()->GetObjTop(b), 50) << "the second object moved along";
}

// With the program's undo set-up (object steps in the processor's list, stored by the
// gestures): drawing is one step, a move is one step (the program's captioned one, not a
// second snapshot of the same objects), and a new object after undos drops what could be
// redone, so a redo never brings back an abandoned state.
TEST_F(ObjectEvents, EachGestureIsOneStepAndANewStepEndsTheRedoList) {
    Editor()->ObjUndoMode = ieumShared;
    Editor()->ObjAutoUndo = true;
    ClickTool("TBItem_HighlightObject");
    Drag(Screen(30, 30), Screen(150, 120));
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    const int box = Editor()->GetObjFromIndex(0);
    EXPECT_EQ(Undos(), 1);
    AdvanceTestTicks(2000);
    Drag(Screen(80, 80), Screen(100, 90));
    EXPECT_EQ(Editor()->GetObjLeft(box), 50);
    EXPECT_EQ(Undos(), 2);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Object Moving");

    MainForm->DoUndo();
    EXPECT_EQ(Editor()->GetObjLeft(box), 30) << "the first undo takes the move back";
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ObjectsCount(), 0) << "the second the box";

    ClickTool("TBItem_ArrowObject");
    Drag(Screen(200, 30), Screen(300, 120));
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(Editor()->Proc()->RedoCount(), 0) << "the new arrow ends the abandoned steps";
    MainForm->DoUndo();
    MainForm->DoUndo();  // the end of the list: a beep
    MainForm->DoRedo();
    MainForm->DoRedo();  // nothing more to redo
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(Editor()->GetObjKind(Editor()->GetObjFromIndex(0)), iekLINELABEL) << "the arrow, not the old box";
}

// A text box drawn leftwards, then one put by a click: the second lies right of and below
// the click (the image holds it), keeps what was typed when a click on the image ends the
// editing, and keeps it through undo and redo.
TEST_F(ObjectEvents, AClickedTextBoxLiesAtTheClickAndKeepsItsText) {
    Editor()->ObjUndoMode = ieumShared;
    Editor()->ObjAutoUndo = true;
    ClickTool("TBItem_TextObject");
    Drag(Screen(300, 40), Screen(100, 110));
    uitest::TypeText(Editor()->MemoEditor(), "Abc");
    ClickTool("TBItem_TextObject");
    const TPoint at = Screen(51, 215);
    uitest::Click(Editor(), at.x, at.y);
    ASSERT_EQ(Editor()->ObjectsCount(), 2);
    const int box = Editor()->GetObjFromIndex(1);
    EXPECT_EQ(Editor()->GetObjLeft(box), 51);
    EXPECT_EQ(Editor()->GetObjTop(box), 215);
    EXPECT_EQ(Editor()->GetObjWidth(box), 201);
    ASSERT_EQ(Editor()->GetObjTextEditMode(), box);
    uitest::TypeText(Editor()->MemoEditor(), "Hello");

    const TPoint elsewhere = Screen(300, 250);
    uitest::Click(Editor(), elsewhere.x, elsewhere.y);
    EXPECT_FALSE(Editor()->IsEditMode());
    EXPECT_EQ(Editor()->GetObjText(box), "Hello");
    EXPECT_EQ(Editor()->GetObjBrushStyle(box), bsSolid);
    // Two steps: the new box, then its text.
    MainForm->DoUndo();
    ASSERT_EQ(Editor()->ObjectsCount(), 2);
    EXPECT_EQ(Editor()->GetObjText(Editor()->GetObjFromIndex(1)), "");
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
    MainForm->DoRedo();
    MainForm->DoRedo();
    ASSERT_EQ(Editor()->ObjectsCount(), 2);
    EXPECT_EQ(Editor()->GetObjText(Editor()->GetObjFromIndex(1)), "Hello");
}

// The text tool's page as it comes (40-pixel navy text, a black 1-pixel border, yellow inside,
// Multiply), a box put by a click into a fresh view: "Hello" stands on one line and whole,
// and the border is drawn around the box, grey for black.
TEST_F(ObjectEvents, AClickedTextBoxHoldsALineOfItsFontInsideItsBorder) {
    ShowImage(1920, 1080, 0xFFFFFF);
    Editor()->ImageChange();
    Editor()->SetObjRect(-1, TRect(0, 0, 63, 63));  // the size a new view gives new objects
    ClickTool("TBItem_TextObject");
    const TPoint at = Screen(100, 100);
    uitest::Click(Editor(), at.x, at.y);
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    const int box = Editor()->GetObjFromIndex(0);
    ASSERT_EQ(Editor()->GetObjTextEditMode(), box);
    uitest::TypeText(Editor()->MemoEditor(), "Hello");
    MainForm->EndObjectTextEdit();

    EXPECT_EQ(Editor()->GetMemoFormattedString(box), "Hello") << "one line, not wrapped";
    TIETextControl measure(nullptr);
    TIEVObject& o = *Editor()->GetObj(box);
    AnsiString text = *o.Text;
    std::vector<int32_t> index = o.MemoCharIndex ? *o.MemoCharIndex : std::vector<int32_t>();
    measure.Attach(&text, &index, &o.MemoFormats);
    Editor()->SetupMemo(measure, o, 1, o.PenWidth);
    const int textHeight = measure.ClientHeightOfText();
    measure.Detach();
    EXPECT_GE(Editor()->GetObjHeight(box), textHeight) << "the line is not cut";

    TIEBitmap* r = MainForm->RenderFlattenedView(clWhite, false, false, false)->IEBitmap();
    const int left = Editor()->GetObjLeft(box), top = Editor()->GetObjTop(box);
    const int right = left + Editor()->GetObjWidth(box) - 1, middle = top + Editor()->GetObjHeight(box) / 2;
    const TRGB grey{128, 128, 128};
    EXPECT_EQ(r->GetPixels(left, middle), grey) << "left border";
    EXPECT_EQ(r->GetPixels(right, middle), grey) << "right border";
    EXPECT_EQ(r->GetPixels(right - 3, middle), (TRGB{0, 255, 255})) << "yellow inside";
    EXPECT_EQ(r->GetPixels(right + 2, middle), (TRGB{255, 255, 255})) << "the image beside it";
}

// A text box drawn with the text tool (40-pixel text) grows downwards with what is typed, so
// that no line is cut off below it, in the view or in the rendered image; near the image's
// bottom it moves up to stay on the image.
TEST_F(ObjectEvents, ATextBoxGrowsWithItsTextAndStaysOnTheImage) {
    const auto textHeight = [&](int box) {
        TIEVObject& o = *Editor()->GetObj(box);
        AnsiString text = *o.Text;
        std::vector<int32_t> index = o.MemoCharIndex ? *o.MemoCharIndex : std::vector<int32_t>();
        TIETextControl measure(nullptr);
        measure.Attach(&text, &index, &o.MemoFormats);
        Editor()->SetupMemo(measure, o, 1, o.PenWidth);
        const int height = measure.ClientHeightOfText();
        measure.Detach();
        return height;
    };
    struct Case {
        const char* name;
        int top;
        const char* typed;
    } cases[] = {
        {"in the middle", 100, "Gr\xC3\xBC\xC3\x9F" "e \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE2\x9C\x93 end"},
        {"near the bottom", 240, "Alpha Beta Gamma Delta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowImage(400, 300, 0xFFFFFF);
        Editor()->ImageChange();
        ClickTool("TBItem_TextObject");
        Drag(Screen(40, c.top), Screen(240, c.top + 50));
        ASSERT_EQ(Editor()->ObjectsCount(), 1);
        const int box = Editor()->GetObjFromIndex(0);
        ASSERT_EQ(Editor()->GetObjTextEditMode(), box);
        uitest::TypeText(Editor()->MemoEditor(), c.typed);
        const double zoom = Editor()->ZoomY() / 100;
        EXPECT_GE(Editor()->GetObjHeight(box) * zoom, Editor()->MemoEditor()->ClientHeightOfText()) << "while typing";
        EXPECT_GE(Editor()->MemoEditor()->Height(), Editor()->MemoEditor()->ClientHeightOfText());
        MainForm->EndObjectTextEdit();
        EXPECT_EQ(Editor()->GetObjText(box), c.typed);
        const int needed = textHeight(box);
        ASSERT_GT(needed, 60) << "the text takes more than one line";

        EXPECT_EQ(Editor()->GetObjWidth(box), 201) << "the drawn width stays";
        EXPECT_GE(Editor()->GetObjHeight(box), needed);
        EXPECT_GE(Editor()->GetObjTop(box), 0);
        EXPECT_LE(Editor()->GetObjTop(box) + Editor()->GetObjHeight(box), 300) << "on the image";
        // The rendered box: inside its grey border, below the last line, the yellow of its fill.
        TIEBitmap* r = MainForm->RenderFlattenedView(clWhite, false, false, false)->IEBitmap();
        const int bottom = Editor()->GetObjTop(box) + Editor()->GetObjHeight(box) - 1;
        EXPECT_EQ(r->GetPixels(45, bottom), (TRGB{128, 128, 128})) << "the bottom border is drawn";
    }
}

// ---- status texts ------------------------------------------------------------------------

TEST_F(ObjectEvents, StatusTellsTheSelectedObjectsPlaceOrThatThereAreSeveral) {
    const int a = AddBox(10, 20, 39, 59, clRed);
    const int b = AddBox(100, 100, 120, 130, clRed);
    struct Case {
        std::vector<int> selected;
        const char* text;
    } cases[] = {{{}, ""}, {{a}, "@10,20:30x40"}, {{a, b}, "multobjects"}};
    for (const Case& c : cases) {
        Select(c.selected);
        EXPECT_EQ(MainForm->GetObjectStatusText(), c.text);
    }
}

// ---- selection, new objects and pages ------------------------------------------------------

TEST_F(ObjectEvents, SelectingATextBoxLoadsItsPageWithoutWritingBack) {
    const int memo = AddMemo(20, 20, 200, 80);
    Editor()->SetObjFontHeight(memo, 33);
    Editor()->SetObjPenColor(memo, clGreen);
    Editor()->SetObjBrushColor(memo, clAqua);
    Editor()->SetObjBrushStyle(memo, bsSolid);
    Editor()->SetObjTextAlign(memo, iejCenter);
    const int other = AddMemo(20, 120, 200, 180);
    Editor()->SetObjFontHeight(other, 12);
    MainForm->Modified = false;
    SelectTool();
    Select({memo});

    EXPECT_EQ(MainForm->PageControlToolOptions->ActivePage(), MainForm->TabSheetTextbox);
    EXPECT_EQ(MainForm->TBXDockablePanel_Tools->Caption(), "Text Boxes");
    EXPECT_TRUE(MainForm->TBXDockablePanel_Tools->Visible());
    EXPECT_EQ(MainForm->LastSelectedObject, memo);
    EXPECT_EQ(MainForm->NumberEdit_FontSize_Text->Value(), 33);
    EXPECT_EQ(MainForm->ColorPickCombo_Text->ActiveColor(), clGreen);
    EXPECT_EQ(MainForm->ColorPickCombo_Inner_Text->ActiveColor(), clAqua);
    EXPECT_TRUE(MainForm->Button_Center->Down());
    EXPECT_FALSE(MainForm->Button_Left->Down());

    // Loading the page changed neither the object nor the other one, nor the document.
    EXPECT_EQ(Editor()->GetObjFontHeight(memo), 33);
    EXPECT_EQ(Editor()->GetObjFontHeight(other), 12);
    EXPECT_EQ(Undos(), 0);
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_FALSE(MainForm->LoadingObjectPanel);
}

TEST_F(ObjectEvents, APageChangeWithTwoTextBoxesSelectedChangesBothAndTheTemplate) {
    const int a = AddMemo(20, 20, 200, 80);
    const int b = AddMemo(20, 120, 200, 180);
    const int unselected = AddMemo(250, 20, 390, 80);
    Editor()->SetObjFontHeight(unselected, 17);
    SelectTool();
    Select({a, b});
    MainForm->NumberEdit_FontSize_Text->SetValue(55);
    EXPECT_EQ(Editor()->GetObjFontHeight(a), 55);
    EXPECT_EQ(Editor()->GetObjFontHeight(b), 55);
    EXPECT_EQ(Editor()->GetObjFontHeight(unselected), 17);
    EXPECT_EQ(Undos(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Modifying properties of 2 objects");
    EXPECT_FALSE(MainForm->ApplyingPanelChange);

    // The template follows the page when the text tool is active.
    MainForm->CurrentTool = 4;
    MainForm->NumberEdit_FontSize_Text->SetValue(44);
    EXPECT_EQ(Editor()->GetObjFontHeight(-1), 44);
    EXPECT_EQ(Undos(), 1) << "the second change within the second folds into the first";
}

TEST_F(ObjectEvents, PageChangesAreIgnoredBeforeStartUpAndWhileAPageIsLoaded) {
    const int memo = AddMemo(20, 20, 200, 80);
    Editor()->SetObjFontHeight(memo, 30);
    SelectTool();
    Select({memo});
    MainForm->Initialized = false;
    MainForm->NumberEdit_FontSize_Text->SetValue(50);
    MainForm->Initialized = true;
    MainForm->LoadingObjectPanel = true;
    MainForm->NumberEdit_FontSize_Text->SetValue(51);
    MainForm->LoadingObjectPanel = false;
    EXPECT_EQ(Editor()->GetObjFontHeight(memo), 30);
    EXPECT_EQ(Undos(), 0);
}

TEST_F(ObjectEvents, ANewArrowLandsInTheSelectToolWithThePageUnchanged) {
    OptionsForm->CheckBoxSwitchToSelect->SetChecked(true);
    ClickTool("TBItem_ArrowObject");
    ASSERT_EQ(MainForm->CurrentTool, 2);
    // A page value changed behind the template's back: the new arrow gets the template's
    // width, and the page keeps its own (it is not read back from the new object).
    const int templateWidth = Editor()->GetObjPenWidth(-1);
    MainForm->LoadingObjectPanel = true;
    MainForm->NumberEdit_LineWidth_Line->SetValue(templateWidth + 5);
    MainForm->LoadingObjectPanel = false;
    MainForm->Modified = false;

    Drag(Screen(30, 30), Screen(150, 120));
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    const int arrow = Editor()->GetObjFromIndex(0);
    EXPECT_EQ(MainForm->CurrentTool, 1);
    EXPECT_TRUE(MainForm->TBItem_CursorObject->Checked());
    EXPECT_TRUE(Editor()->IsSelObject(arrow));
    EXPECT_EQ(Editor()->GetObjName(arrow), "new") << "marked new, then renamed at its first selection";
    EXPECT_EQ(Editor()->GetObjPenWidth(arrow), templateWidth);
    EXPECT_EQ(MainForm->NumberEdit_LineWidth_Line->Value(), templateWidth + 5);
    EXPECT_EQ(MainForm->PageControlToolOptions->ActivePage(), MainForm->TabSheetArrows);
    EXPECT_TRUE(MainForm->Modified);

    // Without the option the arrow tool stays.
    OptionsForm->CheckBoxSwitchToSelect->SetChecked(false);
    ClickTool("TBItem_ArrowObject");
    Drag(Screen(200, 30), Screen(300, 120));
    EXPECT_EQ(MainForm->CurrentTool, 2);
    EXPECT_EQ(Editor()->ObjectsCount(), 2);
}

// Typing in a new text box, then a click on an empty spot: it ends the typing and picks no
// object, however near the click is to one object compared with the others.
TEST_F(ObjectEvents, AClickOnAnEmptySpotPicksNoFarObject) {
    OptionsForm->CheckBoxSwitchToSelect->SetChecked(true);
    const int arrow = Editor()->AddNewObject(iekLINELABEL, TRect(300, 200, 380, 280), clRed);
    ClickTool("TBItem_TextObject");
    Drag(Screen(20, 20), Screen(150, 80));
    ASSERT_EQ(Editor()->ObjectsCount(), 2);
    const int box = Editor()->GetObjFromIndex(1);
    ASSERT_EQ(Editor()->GetObjTextEditMode(), box);
    uitest::TypeText(Editor()->MemoEditor(), "Hi");
    ASSERT_EQ(MainForm->PageControlToolOptions->ActivePage(), MainForm->TabSheetTextbox);

    // 50 pixels left of the arrow's start, three times as far from the text box.
    const TPoint empty = Screen(250, 200);
    uitest::Click(Editor(), empty.x, empty.y);
    EXPECT_FALSE(Editor()->IsEditMode());
    EXPECT_EQ(Editor()->GetObjText(box), "Hi");
    EXPECT_FALSE(Editor()->IsSelObject(arrow));
    EXPECT_EQ(MainForm->PageControlToolOptions->ActivePage(), MainForm->TabSheetTextbox);

    // A click on the arrow's line still picks it.
    const TPoint onLine = Screen(340, 240);
    uitest::Click(Editor(), onLine.x, onLine.y);
    EXPECT_TRUE(Editor()->IsSelObject(arrow));
    EXPECT_EQ(MainForm->PageControlToolOptions->ActivePage(), MainForm->TabSheetArrows);
}

TEST_F(ObjectEvents, TheBackgroundShowsOnlyTheFrameTransparencyAndTheFrameToolIgnoresSelection) {
    const int frame = Editor()->AddNewObject(iekBITMAP, TRect(0, 0, 400, 300), clBlack);
    Editor()->SetObjTransparency(frame, 120);
    Editor()->SetObjName(frame, "background");
    MainForm->BackgroundObjectIndex = frame;
    const int memo = AddMemo(20, 20, 200, 80);

    MainForm->CurrentTool = 8;
    Select({memo});
    EXPECT_EQ(MainForm->LastSelectedObject, -1) << "the frame tool leaves the page alone";

    SelectTool();
    Select({frame});
    EXPECT_EQ(MainForm->PageControlToolOptions->ActivePage(), MainForm->TabSheetFrame);
    EXPECT_EQ(MainForm->BMSpinEdit_Frame_Transparency->Value(), 120);
    EXPECT_EQ(Editor()->GetObjTransparency(frame), 120);

    // A change on the frame page goes to the background object.
    MainForm->BMSpinEdit_Frame_Transparency->SetValue(200);
    EXPECT_EQ(Editor()->GetObjTransparency(frame), 200);
}

TEST_F(ObjectEvents, ABitmapObjectLoadsTheClipartPage) {
    const int clip = Editor()->AddNewObject(iekBITMAP, TRect(10, 10, 60, 60), clBlack);
    Editor()->SetObjName(clip, "star.png");
    Editor()->SetObjTransparency(clip, 99);
    Editor()->GetObjSoftShadow(clip)->Enabled = true;
    Editor()->SetObjBlendOperation(clip, ielAverage);
    SelectTool();
    Select({clip});
    EXPECT_EQ(MainForm->PageControlToolOptions->ActivePage(), MainForm->TabSheetClipart);
    EXPECT_EQ(MainForm->CurrentClipartFile, "star.png");
    EXPECT_EQ(MainForm->BMSpinEdit_Clipart_Transparency->Value(), 99);
    EXPECT_TRUE(MainForm->CheckBox_Clipart_Shadow->Checked());
    EXPECT_EQ(MainForm->ComboBoxBitmapBlend->ItemIndex(), 4) << "Average";
    EXPECT_EQ(Undos(), 0);
}

// ---- in-place text editing and text smoothing ----------------------------------------------

TEST_F(ObjectEvents, EditingATextInPlaceMarksModifiedAndEndsBeforeASave) {
    const int memo = AddMemo(20, 20, 200, 80);
    Editor()->SetObjBrushStyle(memo, bsSolid);
    SelectTool();
    MainForm->Modified = false;
    uitest::Click(Editor(), Screen(100, 50).x, Screen(100, 50).y);
    // The selection shows the tool panel beside the view, which moves the image.
    const TPoint inside = Screen(100, 50);
    uitest::DblClick(Editor(), inside.x, inside.y);
    ASSERT_TRUE(Editor()->IsEditMode());
    EXPECT_TRUE(MainForm->EditingObjectText);
    EXPECT_TRUE(MainForm->Modified);
    MainForm->EndObjectTextEdit();
    EXPECT_FALSE(Editor()->IsEditMode());
    EXPECT_FALSE(MainForm->EditingObjectText);
}

// In-place editing marks the document modified while it lasts; when it ends with nothing
// typed, or when the text change is undone, the document is clean again. The editor's text
// smoothing, which it switches for fast drawing, is no change.
TEST_F(ObjectEvents, TextEditingThatLeavesTheTextAsItWasLeavesTheDocumentClean) {
    Editor()->ObjUndoMode = ieumShared;
    Editor()->ObjAutoUndo = true;
    const int memo = AddMemo(20, 20, 200, 80);
    Editor()->SetObjBrushStyle(memo, bsSolid);
    SelectTool();
    MainForm->SetDirty(false);  // as a load leaves it
    MainForm->SetTextObjectsAntialias(Editor(), false);
    const auto mark = [] { return MainForm->StatusBar->Panels()->Items(4)->Text().str(); };
    const auto edit = [&](const char* typed) {
        uitest::Click(Editor(), Screen(100, 50).x, Screen(100, 50).y);
        // The selection shows the tool panel beside the view, which moves the image.
        const TPoint inside = Screen(100, 50), elsewhere = Screen(300, 250);
        uitest::DblClick(Editor(), inside.x, inside.y);
        ASSERT_TRUE(Editor()->IsEditMode());
        EXPECT_TRUE(MainForm->Modified) << "while editing";
        uitest::TypeText(Editor()->MemoEditor(), typed);
        uitest::Click(Editor(), elsewhere.x, elsewhere.y);
        ASSERT_FALSE(Editor()->IsEditMode());
    };

    edit("");
    EXPECT_FALSE(MainForm->Modified) << "nothing typed";
    EXPECT_EQ(mark(), "");
    edit("X");
    EXPECT_EQ(Editor()->GetObjText(memo), "noteX");
    EXPECT_TRUE(MainForm->Modified);
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->GetObjText(Editor()->GetObjFromIndex(0)), "note");
    EXPECT_FALSE(MainForm->Modified) << "the change undone";
}

TEST_F(ObjectEvents, TextSmoothingReachesOnlyTextBoxesAndArrowLabels) {
    const int memo = AddMemo(20, 20, 200, 80);
    const int label = Editor()->AddNewObject(iekLINELABEL, TRect(10, 100, 90, 140), clBlack);
    const int box = AddBox(250, 20, 300, 80, clRed);
    const TIEFontQuality boxQuality = Editor()->GetObjFontQuality(box);
    MainForm->ObjectsAntialiased = true;
    MainForm->ApplyTextAntialiasToEditor(false);
    EXPECT_EQ(Editor()->GetObjFontQuality(memo), iefqNonAntialiased);
    EXPECT_EQ(Editor()->GetObjFontQuality(label), iefqNonAntialiased);
    EXPECT_EQ(Editor()->GetObjFontQuality(box), boxQuality);
    EXPECT_FALSE(MainForm->ObjectsAntialiased) << "the editor's smoothing is decided anew";
    MainForm->ApplyTextAntialiasToEditor(true);
    EXPECT_EQ(Editor()->GetObjFontQuality(memo), iefqDefault);

    // After a zoom or scroll the decision runs once while the objects stay.
    OptionsForm->ComboBoxAntiAliasWhen->SetItemIndex(0);  // "Always"
    MainForm->ApplyTextAntialiasToEditor(false);
    Editor()->SetObjAntialias(false);
    MainForm->EnsureTextAntialiasForObjects();
    EXPECT_TRUE(Editor()->ObjAntialias());
    EXPECT_EQ(Editor()->GetObjFontQuality(memo), iefqDefault);
    EXPECT_TRUE(MainForm->ObjectsAntialiased);
    Editor()->SetObjAntialias(false);
    MainForm->EnsureTextAntialiasForObjects();
    EXPECT_FALSE(Editor()->ObjAntialias()) << "decided once";
}

}  // namespace
