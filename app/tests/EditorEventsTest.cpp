// The editor view's events as the main window answers them: undo steps for new and edited
// objects (none while undo is suppressed), a drag that caught no object becoming a region,
// the keys of the in-place editors and the side panel's and tool panel's fields, and the
// objects' anti-aliasing on the view.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEEdit.h"
#include "platform/imaging/IETextControl.h"
#include "platform/imaging/ImageEnMView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

const TShiftState kCtrl = TShiftState() << ssCtrl;
constexpr Word kF11 = desktop::VK_F1 + 10;  // 0x7A, which is "z" as a character

class EditorEvents : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartWithEmptyUndo();
        ShowImage(400, 300, 0xFFFFFF);
        Editor()->ImageChange();
        Editor()->SetZoom(100);
        Editor()->SetViewXY(0, 0);
    }
    void TearDown() override {
        MainForm->LoadingFile = false;
        MainForm->ObjectInteractionSuspended = false;
        Clipboard()->Clear();
        EditorTest::TearDown();
    }
    std::vector<std::string> UndoCaptions() {
        std::vector<std::string> captions;
        for (int i = 0; i < Editor()->Proc()->UndoCount(); ++i)
            captions.push_back(Editor()->Proc()->UndoCaptions(i).str());
        return captions;
    }
    // Ctrl+C copies the whole image when it is not the field's.
    void CopyImageOnCtrlC() { OptionsForm->RadioGroupCtrlC->SetItemIndex(0); }
    bool ImageCopied() { return Clipboard()->HasFormat(CF_BITMAP); }
};

// ---- undo steps and the region fall-back ----------------------------------------------------

TEST_F(EditorEvents, NewAndEditedObjectsStoreUndoStepsUnlessSuppressed) {
    OptionsForm->CheckBoxSwitchToSelect->SetChecked(false);  // the tool stays for the second box
    ClickTool("TBItem_HighlightObject");
    ASSERT_EQ(MainForm->CurrentTool, 3);
    MainForm->LoadingFile = true;
    Drag(Screen(20, 20), Screen(80, 70));
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    const std::vector<std::string> loading = UndoCaptions();
    EXPECT_EQ(std::count(loading.begin(), loading.end(), "Adding object"), 0)
        << "objects that come with a file add no step";
    MainForm->LoadingFile = false;
    Drag(Screen(120, 20), Screen(180, 70));
    ASSERT_EQ(Editor()->ObjectsCount(), 2);
    const std::vector<std::string> captions = UndoCaptions();
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Adding object"), 1);

    // Editing a text box in place stores its step, whatever else holds undo back.
    const int memo = AddMemo(20, 150, 200, 220);
    ClickTool("TBItem_CursorObject");
    ASSERT_EQ(MainForm->CurrentTool, 1);
    MainForm->LoadingObjectPanel = true;
    const TPoint inside = Screen(100, 180);
    uitest::Click(Editor(), inside.x, inside.y);
    uitest::DblClick(Editor(), inside.x, inside.y);
    MainForm->LoadingObjectPanel = false;
    ASSERT_TRUE(Editor()->IsEditMode());
    EXPECT_TRUE(Editor()->IsSelObject(memo));
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Changing object text");
    MainForm->EndObjectTextEdit();
}

TEST_F(EditorEvents, ADragThatCatchesNoObjectSelectsItsRectangleInRegionMode) {
    const int box = AddBox(300, 200, 380, 280, clRed);
    for (auto [name, from, to] : {std::tuple{"down and right", TPoint(50, 40), TPoint(150, 120)},
                                  std::tuple{"up and left", TPoint(150, 120), TPoint(50, 40)}}) {
        SCOPED_TRACE(name);
        ClickTool("TBItem_CursorObject");
        ASSERT_EQ(MainForm->CurrentTool, 1);
        Editor()->DeSelect();
        Drag(Screen(from.x, from.y), Screen(to.x, to.y));
        EXPECT_EQ(MainForm->CurrentTool, 0) << "region mode";
        ASSERT_TRUE(Editor()->Selected()) << "the selection outlives the mode switch";
        EXPECT_EQ((TRect(Editor()->SelX1(), Editor()->SelY1(), Editor()->SelX2(), Editor()->SelY2())),
                  TRect(50, 40, 150, 120));
        EXPECT_FALSE(Editor()->IsSelObject(box));
    }

    // A right-button drag pans; it borrows region selection only for itself.
    ClickTool("TBItem_CursorObject");
    Editor()->DeSelect();
    Drag(Screen(50, 40), Screen(150, 120), mbRight);
    EXPECT_EQ(MainForm->CurrentTool, 1);
    EXPECT_FALSE(Editor()->Selected());
    MainForm->ObjectInteractionSuspended = true;
    MainForm->ImageEnWinObjectRegionSelectFail(50, 40, 150, 120);
    EXPECT_EQ(MainForm->CurrentTool, 1);
    EXPECT_FALSE(Editor()->Selected());
}

// ---- keys -----------------------------------------------------------------------------------

TEST_F(EditorEvents, CtrlZInTheEmptyArrowLabelUndoesTheImage) {
    TEdit* label = MainForm->Edit_Label_Line;
    MainForm->ShowToolPage(MainForm->TabSheetArrows);
    Editor()->Proc()->SaveUndoCaptioned("Before", ieuImage);
    Editor()->Proc()->SaveUndoCaptioned("Step", ieuImage);
    label->SetText("");
    // Typed and erased: the field would have its own undo, but the key is the image's.
    uitest::TypeText(label, "ab");
    uitest::KeyStroke(label, desktop::VK_BACK);
    uitest::KeyStroke(label, desktop::VK_BACK);
    ASSERT_EQ(label->Text(), "");

    // Ctrl+F11 is no Ctrl+Z: "z" as a key code is F11.
    uitest::KeyStroke(label, kF11, kCtrl);
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 2);

    uitest::KeyStroke(label, desktop::VK_Z, kCtrl);
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Before");
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text().Pos("Undoing Step"), 1);
    uitest::KeyStroke(label, desktop::VK_Z, TShiftState(kCtrl) << ssShift);
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 0) << "with Shift too";
    EXPECT_EQ(label->Text(), "") << "the field did not see the keys";

    // A field with text undoes its own typing.
    Editor()->Proc()->SaveUndoCaptioned("Step", ieuImage);
    uitest::TypeText(label, "ab");
    ASSERT_EQ(label->Text(), "ab");
    uitest::KeyStroke(label, desktop::VK_Z, kCtrl);
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_NE(label->Text(), "ab");
}

// Ctrl+Z and Ctrl+Y are the window's keys, as the Edit menu names them, wherever the focus
// is; a text field keeps them for its own typing.
TEST_F(EditorEvents, UndoAndRedoKeysWorkWhereverTheFocusIsButInTextFields) {
    MainForm->ShowToolPage(MainForm->TabSheetArrows);
    MainForm->NameEdit->SetText("");
    struct Case {
        const char* name;
        TWinControl* control;
        bool textField;
    };
    const Case cases[] = {
        {"the Zoom tab", MainForm->PageControlNavigator, false},
        {"the AutoFit box", MainForm->AutoFitCheckBox, false},
        {"the search bar's clear button", MainForm->ButtonSearchClear, false},
        {"the picture", Editor(), false},
        {"the browser list", MainForm->JamShellList, false},
        {"the name field", MainForm->NameEdit, true},
        {"the comment box", MainForm->RichEdit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.control);
        Editor()->Proc()->ClearAllRedo();
        Editor()->Proc()->SaveUndoCaptioned("Before", ieuImage);
        Editor()->Proc()->SaveUndoCaptioned("Step", ieuImage);
        const int undo = Editor()->Proc()->UndoCount();
        if (c.textField) uitest::TypeText(c.control, "ab");
        uitest::KeyStroke(c.control, desktop::VK_Z, kCtrl);
        EXPECT_EQ(Editor()->Proc()->UndoCount(), c.textField ? undo : undo - 1);
        uitest::KeyStroke(c.control, Word('Y'), kCtrl);
        EXPECT_EQ(Editor()->Proc()->UndoCount(), undo);
        EXPECT_EQ(Editor()->Proc()->RedoCount(), 0);
        if (c.textField) {
            EXPECT_EQ(c.control->Text(), "ab") << "undone and redone in the field";
            uitest::KeyStroke(c.control, desktop::VK_Z, kCtrl);
            EXPECT_EQ(c.control->Text(), "") << "its own typing undone";
            EXPECT_EQ(Editor()->Proc()->UndoCount(), undo);
        }
    }
}

TEST_F(EditorEvents, CtrlCCopiesTheImageInFieldsWithoutSelectedText) {
    CopyImageOnCtrlC();
    struct Case {
        const char* name;
        TWinControl* field;
        bool selectText, imageCopied;
    };
    auto* label = MainForm->Edit_Label_Line;
    MainForm->ShowToolPage(MainForm->TabSheetArrows);
    MainForm->NameEdit->SetText("shot");
    label->SetText("label");
    const Case cases[] = {
        {"name field", MainForm->NameEdit, false, true},
        {"name field with a selection", MainForm->NameEdit, true, false},
        {"arrow label", label, false, true},
        {"arrow label with a selection", label, true, false},
        {"frames grid", MainForm->ImageEnMViewFrames, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clipboard()->Clear();
        if (auto* edit = dynamic_cast<TCustomEdit*>(c.field)) {
            edit->SetSelStart(0);
            edit->SetSelLength(c.selectText ? 2 : 0);
        }
        uitest::KeyStroke(c.field, Word('C'), kCtrl);
        EXPECT_EQ(ImageCopied(), c.imageCopied);
        if (c.selectText) {
            EXPECT_EQ(Clipboard()->AsText().Length(), 2) << "the field copied its own text";
        }
    }
}

TEST_F(EditorEvents, CtrlCInTheInPlaceEditorsCopiesTheImageOnlyWithoutSelectedText) {
    CopyImageOnCtrlC();
    const int memo = AddMemo(20, 20, 200, 80);
    Editor()->SetObjTextEditMode(memo);
    TIETextControl* memoEditor = Editor()->MemoEditor();
    ASSERT_TRUE(memoEditor->Visible());
    uitest::KeyStroke(memoEditor, Word('C'), kCtrl);
    EXPECT_TRUE(ImageCopied());
    Clipboard()->Clear();
    uitest::KeyStroke(memoEditor, Word('A'), kCtrl);
    ASSERT_GT(memoEditor->SelLength(), 0);
    uitest::KeyStroke(memoEditor, Word('C'), kCtrl);
    EXPECT_FALSE(ImageCopied());
    EXPECT_EQ(Clipboard()->AsText(), "note");
    MainForm->EndObjectTextEdit();

    const int text = Editor()->AddNewObject(iekTEXT, TRect(20, 120, 200, 150), clBlack);
    Editor()->SetObjText(text, "line");
    Editor()->SetObjTextEditMode(text);
    TIEEdit* edit = Editor()->TextEditor();
    ASSERT_TRUE(edit->Visible());
    Clipboard()->Clear();
    edit->SetSelLength(0);
    uitest::KeyStroke(edit, Word('C'), kCtrl);
    EXPECT_TRUE(ImageCopied());
    Clipboard()->Clear();
    edit->SelectAll();
    uitest::KeyStroke(edit, Word('C'), kCtrl);
    EXPECT_FALSE(ImageCopied());
    EXPECT_EQ(Clipboard()->AsText(), "line");
    MainForm->EndObjectTextEdit();
}

// ---- anti-aliasing --------------------------------------------------------------------------

// "During normal display but not when editing": a selected object turns the smoothing off
// until the selection is gone and the view decides again; the text boxes follow.
TEST_F(EditorEvents, TheEditorSmoothsObjectsOnlyWhileNothingIsEdited) {
    OptionsForm->ComboBoxAntiAliasWhen->SetItemIndex(1);
    const int memo = AddMemo(20, 20, 200, 80);
    MainForm->UpdateObjectAntiAliasSetting(false);
    EXPECT_TRUE(Editor()->ObjAntialias());
    EXPECT_FALSE(Editor()->DrawsWithoutAntialias());
    EXPECT_EQ(Editor()->GetObjFontQuality(memo), iefqDefault);

    Editor()->AddSelObject(memo);
    MainForm->UpdateObjectAntiAliasSetting(false);
    EXPECT_FALSE(Editor()->ObjAntialias());
    EXPECT_TRUE(Editor()->DrawsWithoutAntialias());
    EXPECT_EQ(Editor()->GetObjFontQuality(memo), iefqNonAntialiased);

    Editor()->UnSelAllObjects();
    MainForm->UpdateObjectAntiAliasSetting(true);
    EXPECT_FALSE(Editor()->ObjAntialias()) << "forced off";
    MainForm->UpdateObjectAntiAliasSetting(false);
    EXPECT_TRUE(Editor()->ObjAntialias());
    EXPECT_EQ(Editor()->GetObjFontQuality(memo), iefqDefault);
}

}  // namespace
