// The tool-options panel and the object tools: every page control with its default and its
// settings key, the tool buttons' transitions between region and object mode on the real
// object layer, double-clicks, the help panel, the select button's picture and the region
// around objects.
#include "editor/tests/EditorFixture.h"

#include "app/CommandPictures.h"
#include "app/OptionsForm.h"
#include "platform/core/TypInfo.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CustomComboBox.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/CustomSpinEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/TBXDockablePanel.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

class ObjectMode : public EditorTest {
protected:
    TTBCustomItem* Item(const char* name) { return dynamic_cast<TTBCustomItem*>(MainForm->FindComponent(name)); }
    // The tool button as the user clicks it: its check flips, then its handler runs.
    void ClickTool(const char* name) { Item(name)->Click(); }
    std::array<int, 4> Sel() { return {Editor()->SelX1(), Editor()->SelY1(), Editor()->SelX2(), Editor()->SelY2()}; }
    void SelectRect(int x1, int y1, int x2, int y2) {
        Editor()->SetSelectionBase(iesbBitmap);
        Editor()->Select(x1, y1, x2, y2);
    }
    bool PanelShown() { return MainForm->TBXDockablePanel_Tools->Visible(); }
    AnsiString ActivePage() { return MainForm->PageControlToolOptions->ActivePage()->Name(); }
};

// ---- the panel -----------------------------------------------------------------------------

// Name, class, range and default of every control that gives new objects their look; each
// is a settings key of the main form.
TEST_F(ObjectMode, EveryPanelControlHasItsDefaultAndIsASettingsKey) {
    struct Case {
        const char* name;
        const char* className;
        const char* property;
        std::string value;  // as the reflection reads it
        int min, max;       // 0, 0: no range
    } cases[] = {
        {"Button_Left", "TSpeedButton", "Down", "True", 0, 0},
        {"Button_Center", "TSpeedButton", "Down", "False", 0, 0},
        {"Button_Right", "TSpeedButton", "Down", "False", 0, 0},
        {"Button_Justify", "TSpeedButton", "Down", "False", 0, 0},
        {"Button_Bold", "TSpeedButton", "Down", "False", 0, 0},
        {"Button_Italic", "TSpeedButton", "Down", "False", 0, 0},
        {"Button_Underline", "TSpeedButton", "Down", "False", 0, 0},
        {"ColorPickCombo_Text", "TColorPickCombo", "ActiveColor", std::to_string(clNavy), 0, 0},
        {"NumberEdit_FontSize_Text", "TacNumberEdit", "Value", "40", 6, 400},
        {"CheckBox_TextBorder", "TCheckBox", "Checked", "True", 0, 0},
        {"ColorPickCombo_Border_Text", "TColorPickCombo", "ActiveColor", std::to_string(clBlack), 0, 0},
        {"acNumberEdit_LineWidth_Text", "TacNumberEdit", "Value", "1", 1, 60},
        {"CheckBox_TextInner", "TCheckBox", "Checked", "True", 0, 0},
        {"ColorPickCombo_Inner_Text", "TColorPickCombo", "ActiveColor", std::to_string(clYellow), 0, 0},
        {"CheckBox_Shadow_Text", "TCheckBox", "Checked", "False", 0, 0},
        {"BMSpinEdit_Text_Transparency", "TBMSpinEdit", "Value", "255", 0, 255},
        {"ComboBox_TextBox_BlendMode", "TComboBox", "ItemIndex", "1", 0, 0},
        {"Button_ShapeSquare", "TSpeedButton", "Down", "True", 0, 0},
        {"Button_ShapeCircle", "TSpeedButton", "Down", "False", 0, 0},
        {"CheckBox_Border_Box", "TCheckBox", "Checked", "True", 0, 0},
        {"ColorPickCombo_Border_Box", "TColorPickCombo", "ActiveColor", std::to_string(clRed), 0, 0},
        {"NumberEdit_LineWidth_Box", "TacNumberEdit", "Value", "2", 1, 60},
        {"CheckBox_Inner_Box", "TCheckBox", "Checked", "True", 0, 0},
        {"ColorPickCombo_Inner_Box", "TColorPickCombo", "ActiveColor", std::to_string(clYellow), 0, 0},
        {"CheckBox_Shadow_Box", "TCheckBox", "Checked", "False", 0, 0},
        {"BMSpinEdit_Box_Transparency", "TBMSpinEdit", "Value", "255", 0, 255},
        {"ComboBoxHighlightBox_BlendMode", "TComboBox", "ItemIndex", "1", 0, 0},
        {"ColorPickCombo_Line", "TColorPickCombo", "ActiveColor", std::to_string(clBlack), 0, 0},
        {"ColorPickCombo_Arrow", "TColorPickCombo", "ActiveColor", std::to_string(clRed), 0, 0},
        {"NumberEdit_LineWidth_Line", "TacNumberEdit", "Value", "2", 1, 60},
        {"NumberEditSize_Arrow", "TacNumberEdit", "Value", "20", 5, 150},
        {"ComboBoxArrowStartShape", "TComboBox", "ItemIndex", "0", 0, 0},
        {"ComboBoxArrowEndShape", "TComboBox", "ItemIndex", "2", 0, 0},
        {"NumberEdit_LineText", "TacNumberEdit", "Value", "30", 6, 500},
        {"ColorPickComboArrowTextBackground", "TColorPickCombo", "ActiveColor", std::to_string(clWhite), 0, 0},
        {"ComboBoxArrowTextPos", "TComboBox", "ItemIndex", "3", 0, 0},
        {"ComboBoxLineTextBorder", "TComboBox", "ItemIndex", "2", 0, 0},
        {"CheckBox_Shadow_Line", "TCheckBox", "Checked", "False", 0, 0},
        {"BMSpinEdit_Transparency_Line", "TBMSpinEdit", "Value", "255", 0, 255},
        {"BMSpinEdit_Clipart_Transparency", "TBMSpinEdit", "Value", "255", 0, 255},
        {"CheckBox_Clipart_Shadow", "TCheckBox", "Checked", "False", 0, 0},
        {"ComboBoxBitmapBlend", "TComboBox", "ItemIndex", "0", 0, 0},
        {"BMSpinEdit_Frame_Transparency", "TBMSpinEdit", "Value", "255", 0, 255},
        {"BMSpinEditClipartSize", "TBMSpinEdit", "Value", "100", 10, 200},
        {"ColorPickCombo_Brush", "TColorPickCombo", "ActiveColor", std::to_string(clRed), 0, 0},
        {"BMSpinEdit_Brush_Transparency", "TBMSpinEdit", "Value", "255", 0, 255},
        {"NumberEdit_Width_Brush", "TacNumberEdit", "Value", "4", 1, 100},
        {"ComboBox_PaintMode", "TComboBox", "ItemIndex", "0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TComponent* control = MainForm->FindComponent(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ClassName(), c.className);
        EXPECT_EQ(GetPropValue(control, c.property).AsString(), c.value);
        if (c.min != c.max) {
            EXPECT_EQ(GetPropValue(control, "MinValue").AsString(), std::to_string(c.min));
            EXPECT_EQ(GetPropValue(control, "MaxValue").AsString(), std::to_string(c.max));
        }
    }
    EXPECT_EQ(MainForm->ComboBox_TextBox_BlendMode->Text(), "Multiply");
    EXPECT_EQ(MainForm->ComboBoxArrowEndShape->Text(), "None");
    EXPECT_EQ(MainForm->ComboBoxArrowTextPos->Text(), "Center");
    EXPECT_EQ(MainForm->ComboBoxLineTextBorder->Text(), "RoundBox");
    EXPECT_EQ(MainForm->ComboBox_PaintMode->Items()->Count(), 38);
    EXPECT_EQ(MainForm->Edit_Label_Line->Text(), "");
    EXPECT_TRUE(MainForm->SpeedButtonPaintModePaint->Down());

    // A stored value comes back into its control, and a save writes every key.
    WriteSettings(std::string(kShownSettings) +
                  "[MainForm.rsPropSaverAfterDisplay]\nNumberEdit_FontSize_Text.Value=77\n"
                  "ColorPickCombo_Brush.ActiveColor=65280\nButton_ShapeCircle.Down=True\n"
                  "ComboBoxArrowTextPos.ItemIndex=1\n");
    MainForm->LoadSettings();
    MainForm->LoadPostDisplaySettings();
    EXPECT_EQ(MainForm->NumberEdit_FontSize_Text->Value(), 77);
    EXPECT_EQ(MainForm->ColorPickCombo_Brush->ActiveColor(), clLime);
    EXPECT_TRUE(MainForm->Button_ShapeCircle->Down());
    EXPECT_FALSE(MainForm->Button_ShapeSquare->Down()) << "the group keeps one down";
    EXPECT_EQ(MainForm->ComboBoxArrowTextPos->ItemIndex(), 1);
    ASSERT_TRUE(MainForm->SaveSettings());
    const std::string saved = ReadFileText((MainForm->ConfigFolder + "Pictavo.ini").str());
    for (const Case& c : cases)
        EXPECT_NE(saved.find(std::string("\n") + c.name + "." + c.property + "="), std::string::npos) << c.name;
    EXPECT_NE(saved.find("NumberEdit_FontSize_Text.Value=77"), std::string::npos) << saved;
}

TEST_F(ObjectMode, SpeedButtonGroupsKeepTheirRules) {
    // Alignment: exactly one down; a click on the down one keeps it.
    uitest::Click(MainForm->Button_Right);
    EXPECT_TRUE(MainForm->Button_Right->Down());
    EXPECT_FALSE(MainForm->Button_Left->Down());
    uitest::Click(MainForm->Button_Right);
    EXPECT_TRUE(MainForm->Button_Right->Down());
    // Styles: at most one down.
    uitest::Click(MainForm->Button_Bold);
    uitest::Click(MainForm->Button_Italic);
    EXPECT_FALSE(MainForm->Button_Bold->Down());
    EXPECT_TRUE(MainForm->Button_Italic->Down());
    uitest::Click(MainForm->Button_Italic);
    EXPECT_FALSE(MainForm->Button_Italic->Down()) << "all may be up";
    // Shapes and paint modes: exactly one.
    uitest::Click(MainForm->Button_ShapeCircle);
    EXPECT_FALSE(MainForm->Button_ShapeSquare->Down());
    uitest::Click(MainForm->Button_ShapeCircle);
    EXPECT_TRUE(MainForm->Button_ShapeCircle->Down());
    uitest::Click(MainForm->SpeedButtonPaintModeFill);
    EXPECT_FALSE(MainForm->SpeedButtonPaintModePaint->Down());
}

// ---- tool transitions ----------------------------------------------------------------------

TEST_F(ObjectMode, EachToolShowsItsPageMouseModeAndHelp) {
    ShowImage(200, 150, 0xFFFFFF);
    const int ownHeight = MainForm->acSplitterPanel1->Height();
    struct Case {
        const char* button;
        int tool;
        const char* page;
        const char* caption;
        TIEMouseInteractVt mouse;
        const char* helpStart;
        const char* helpPiece;
    } cases[] = {
        {"TBItem_CursorObject", 1, "TabSheetSelector", "Object Select", TIEMouseInteractVt{miObjectSelect},
         "You are currently in object-editing mode. To add", "simply select it with your mouse and then change it."},
        {"TBItem_ArrowObject", 2, "TabSheetArrows", "Arrows", TIEMouseInteractVt{miPutLineLabel},
         "You are currently in object-editing mode, using the Line tool.", "text position style affects"},
        {"TBItem_HighlightObject", 3, "TabSheetHighlight", "Highlights", TIEMouseInteractVt{miPutBox},
         "You are currently in object-editing mode, using the Highlighting tool.", "'Multiply' to let background"},
        {"TBItem_TextObject", 4, "TabSheetTextbox", "Text Boxes", TIEMouseInteractVt{miPutMemo},
         "You are currently in object-editing mode, using the Text tool.", "then click inside and write your text."},
        {"TBItem_ClipartObject", 5, "TabSheetClipart", "Clipart", TIEMouseInteractVt{},
         "You are currently in object-editing mode, using the Clipart tool.", "(hold alt while resizing to preserve"},
        {"TBItem_PaintbrushObject", 7, "TabSheetPaintbrush", "Brush Options", TIEMouseInteractVt{},
         "You are currently in object-editing mode, using the Paintbrush tool.", "Mode swithes between paint, fill"},
        {"TBItem_FrameObject", 8, "TabSheetFrame", "Frames+Masks", TIEMouseInteractVt{},
         "You are currently in object-editing mode, using the Frame tool.", "Hit clear frame button to remove"},
    };
    OptionsForm->CheckBoxFirstClipart->SetChecked(true);
    const std::string tail =
        "\r\n\r\nTo return to normal mode, toggle the \"Object Select\" toolbar button (white arrow), or click the "
        "close button above.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ClickTool(c.button);
        EXPECT_EQ(MainForm->CurrentTool, c.tool);
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(ActivePage(), c.page);
        EXPECT_EQ(MainForm->TBXDockablePanel_Tools->Caption(), c.caption);
        EXPECT_EQ(Editor()->MouseInteractVt(), c.mouse);
        EXPECT_EQ(Editor()->MouseInteract(), TIEMouseInteract{}) << "no region selection in a tool";
        EXPECT_TRUE(Item("TBXItemSelectObject")->Checked());
        for (const char* other : {"TBItem_CursorObject", "TBItem_ArrowObject", "TBItem_HighlightObject",
                                  "TBItem_TextObject", "TBItem_ClipartObject", "TBItem_PaintbrushObject",
                                  "TBItem_FrameObject"})
            EXPECT_EQ(Item(other)->Checked(), std::string(other) == c.button) << other;
        const std::string help = MainForm->LabelInfoForObjEdit->Caption().str();
        EXPECT_EQ(help.rfind(c.helpStart, 0), 0u) << help;
        EXPECT_NE(help.find(c.helpPiece), std::string::npos) << help;
        EXPECT_EQ(help.substr(help.size() - tail.size()), tail);
        EXPECT_TRUE(MainForm->PanelFileInfo_Obj->Visible());
        EXPECT_FALSE(MainForm->PanelFileInfo_NonObj->Visible());
        // The whole help shows, below the close button it names.
        TLabel* label = MainForm->LabelInfoForObjEdit;
        EXPECT_GE(label->Top(), MainForm->ButtonCloseObjHelp->Top() + MainForm->ButtonCloseObjHelp->Height());
        EXPECT_LE(label->Top() + label->Height(), MainForm->PanelFileInfo_Obj->ClientHeight()) << "the help is cut";
    }
    EXPECT_FALSE(OptionsForm->CheckBoxFirstClipart->Checked()) << "the clip-art tool gave its tip once";
    EXPECT_GE(MainForm->PaintLayerIndex, 0) << "the paint tool made its layer";

    // With the help option off the name field and comment box stay.
    OptionsForm->CheckBoxShowObjModeHelpPanel->SetChecked(false);
    ClickTool("TBItem_ArrowObject");
    EXPECT_FALSE(MainForm->PanelFileInfo_Obj->Visible());
    EXPECT_TRUE(MainForm->PanelFileInfo_NonObj->Visible());
    EXPECT_EQ(MainForm->acSplitterPanel1->Height(), ownHeight) << "the help gave its room back";
}

// Every field of a tool page says what it sets: a caption on its row, left of it, and a hint.
// Nothing on a page sticks out of it or covers another control.
TEST_F(ObjectMode, EveryPageFieldIsCaptionedAndNothingIsCutOrCovered) {
    ShowImage(200, 150, 0xFFFFFF);
    const auto isField = [](TControl* c) {
        return dynamic_cast<TCustomComboBox*>(c) || dynamic_cast<TCustomSpinEdit*>(c) || dynamic_cast<TCustomEdit*>(c);
    };
    const auto sameRow = [](TControl* a, TControl* b) {
        return a->Top() < b->Top() + b->Height() && b->Top() < a->Top() + a->Height();
    };
    for (const char* button : {"TBItem_ArrowObject", "TBItem_HighlightObject", "TBItem_TextObject",
                               "TBItem_ClipartObject", "TBItem_PaintbrushObject", "TBItem_FrameObject"}) {
        SCOPED_TRACE(button);
        ClickTool(button);
        auto* page = dynamic_cast<TTabSheet*>(MainForm->FindComponent(ActivePage().c_str()));
        ASSERT_NE(page, nullptr);
        ASSERT_GT(page->ClientWidth(), 0);
        std::vector<TControl*> controls;
        for (int i = 0; i < page->ControlCount(); ++i)
            if (page->Controls(i)->Visible()) controls.push_back(page->Controls(i));
        for (TControl* c : controls) {
            const std::string name = c->Name().IsEmpty() ? c->Caption().str() : c->Name().str();
            EXPECT_GE(c->Left(), 0) << name;
            EXPECT_LE(c->Left() + c->Width(), page->ClientWidth()) << name << " is cut at the right";
            for (TControl* other : controls) {
                if (other == c || !sameRow(c, other)) continue;
                EXPECT_TRUE(c->Left() + c->Width() <= other->Left() || other->Left() + other->Width() <= c->Left())
                    << name << " covers " << (other->Name().IsEmpty() ? other->Caption() : other->Name()).str();
            }
            if (!isField(c)) continue;
            EXPECT_FALSE(c->Hint().IsEmpty()) << name << " has no hint";
            const bool captioned = std::any_of(controls.begin(), controls.end(), [&](TControl* k) {
                return (dynamic_cast<TLabel*>(k) || dynamic_cast<TCheckBox*>(k)) && sameRow(k, c) &&
                       k->Left() + k->Width() <= c->Left() && !k->Caption().IsEmpty();
            });
            EXPECT_TRUE(captioned) << name << " has no caption";
        }
    }
    // The check boxes that caption a colour say what they switch, as the tool pages always did.
    EXPECT_EQ(MainForm->CheckBox_TextBorder->Caption(), "Border Color");
    EXPECT_EQ(MainForm->CheckBox_Inner_Box->Caption(), "Inner Color");
}

// The first clipart tip sends the user to the globe near the bottom of the clipart page; the
// globe is there and opens the add-ons and clipart site.
TEST_F(ObjectMode, TheClipartPageHasTheGlobeItsTipNames) {
    auto* globe = dynamic_cast<TSpeedButton*>(MainForm->FindComponent("SpeedButtonMoreClipart"));
    ASSERT_NE(globe, nullptr);
    EXPECT_EQ(globe->Parent(), MainForm->TabSheetClipart);
    EXPECT_EQ(globe->Hint(), "Visit website to check for addons and clipart");
    EXPECT_GT(globe->Top(), MainForm->ButtonAdjustBitmapColors->Top()) << "near the bottom of the page";
    EXPECT_TRUE(globe->OnClick == TNotifyEvent(MainForm, &TMainForm::VisitWebsiteItemClick));
}

TEST_F(ObjectMode, ClickingTheActiveToolAgainEndsObjectMode) {
    ShowImage(200, 150, 0xFFFFFF);
    Item("TBXItemSelectLasso")->SetChecked(true);
    ClickTool("TBItem_TextObject");
    ASSERT_EQ(MainForm->CurrentTool, 4);
    ClickTool("TBItem_TextObject");
    EXPECT_EQ(MainForm->CurrentTool, 0);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Item("TBItem_TextObject")->Checked());
    EXPECT_TRUE(Item("TBXItemSelectNormal")->Checked()) << "the select button off checks \"Normal (rectangle)\"";
    EXPECT_EQ(Editor()->MouseInteract(), TIEMouseInteract{miSelect});
    EXPECT_EQ(Editor()->MouseInteractVt(), TIEMouseInteractVt{});
    EXPECT_FALSE(MainForm->PanelFileInfo_Obj->Visible());
    EXPECT_TRUE(MainForm->PanelFileInfo_NonObj->Visible());

    // The select button works the same; the help panel's close button as well.
    ClickTool("TBItem_CursorObject");
    EXPECT_EQ(MainForm->CurrentTool, 1);
    ClickTool("TBItem_CursorObject");
    EXPECT_EQ(MainForm->CurrentTool, 0);
    EXPECT_FALSE(PanelShown());
    ClickTool("TBItem_HighlightObject");
    MainForm->ButtonCloseObjHelp->Click();
    EXPECT_EQ(MainForm->CurrentTool, 0);
    EXPECT_FALSE(Item("TBItem_HighlightObject")->Checked());
    EXPECT_FALSE(PanelShown());
}

TEST_F(ObjectMode, EscapeFromTheArrowToolGoesToTheSelectTool) {
    ShowImage(200, 150, 0xFFFFFF);
    ClickTool("TBItem_ArrowObject");
    uitest::KeyStroke(Editor(), desktop::VK_ESCAPE);
    EXPECT_EQ(MainForm->CurrentTool, 1);
    EXPECT_EQ(Editor()->MouseInteractVt(), TIEMouseInteractVt{miObjectSelect});
    EXPECT_TRUE(MainForm->TBItem_CursorObject->Checked());
    uitest::KeyStroke(Editor(), desktop::VK_ESCAPE);
    EXPECT_EQ(MainForm->CurrentTool, 0);
    EXPECT_FALSE(PanelShown());
}

TEST_F(ObjectMode, HighlightAroundASelectedRegionFollowsTheOption) {
    ShowImage(200, 150, 0xFFFFFF);
    SelectRect(10, 10, 50, 40);
    ClickTool("TBItem_HighlightObject");
    EXPECT_EQ(Editor()->ObjectsCount(), 1) << "a highlight around the region";
    EXPECT_EQ(MainForm->CurrentTool, 1) << "the highlight command ends in the select tool";
    EXPECT_FALSE(MainForm->TBItem_HighlightObject->Checked());

    OptionsForm->CheckBoxHighlightCurrent->SetChecked(false);
    SelectRect(10, 10, 50, 40);
    ClickTool("TBItem_HighlightObject");
    EXPECT_EQ(Editor()->ObjectsCount(), 1) << "no highlight made";
    EXPECT_EQ(MainForm->CurrentTool, 3);
    EXPECT_FALSE(Editor()->Selected()) << "a tool takes the region away";
    // The circle button makes the highlight tool draw ellipses.
    uitest::Click(MainForm->Button_ShapeCircle);
    MainForm->UpdateObjectMode(false, true, false);
    EXPECT_EQ(Editor()->MouseInteractVt(), TIEMouseInteractVt{miPutEllipse});
}

TEST_F(ObjectMode, TheArrowToolEmptiesTheLabelUnlessKept) {
    ShowImage(200, 150, 0xFFFFFF);
    const int box = AddBox(10, 10, 40, 40, clRed);
    Editor()->AddSelObject(box);
    MainForm->LastSelectedObject = box;
    MainForm->Edit_Label_Line->SetText("old label");
    Editor()->SetObjText(-1, " old label ");
    ClickTool("TBItem_ArrowObject");
    EXPECT_EQ(MainForm->Edit_Label_Line->Text(), "");
    EXPECT_TRUE(MainForm->SpeedButtonPaintModePaint->Down());
    EXPECT_EQ(Editor()->GetObjText(-1), "");
    EXPECT_EQ(Editor()->SelObjectsCount(), 0);
    EXPECT_EQ(MainForm->LastSelectedObject, -1);

    ClickTool("TBItem_ArrowObject");  // off
    OptionsForm->CheckBoxKeepLastArrowCaption->SetChecked(true);
    MainForm->Edit_Label_Line->SetText("kept");
    Editor()->SetObjText(-1, " kept ");
    ClickTool("TBItem_ArrowObject");
    EXPECT_EQ(MainForm->Edit_Label_Line->Text(), "kept");
    EXPECT_EQ(Editor()->GetObjText(-1), " kept ") << "the arrow tool keeps the template's text";
    // Any other tool clears the template's text.
    ClickTool("TBItem_TextObject");
    EXPECT_EQ(Editor()->GetObjText(-1), "");
}

TEST_F(ObjectMode, TheBackgroundObjectIsPickableOnlyInTheFrameTool) {
    ShowImage(200, 150, 0xFFFFFF);
    const int frame = AddBox(0, 0, 200, 150, clBlue);
    MainForm->BackgroundObjectIndex = frame;
    const TIEVStyle pickable{ievsSelectable, ievsVisible}, shown{ievsVisible};
    for (auto [button, style] : {std::pair{"TBItem_FrameObject", pickable}, std::pair{"TBItem_CursorObject", shown},
                                 std::pair{"TBItem_FrameObject", pickable}, std::pair{"TBItem_ArrowObject", shown}}) {
        ClickTool(button);
        EXPECT_EQ(Editor()->GetObjStyle(frame), style) << button;
    }
    MainForm->LeaveObjectMode();
    EXPECT_EQ(Editor()->GetObjStyle(frame), shown) << "region mode";
}

TEST_F(ObjectMode, LeavingThePaintToolRestoresOnlyThePaintCursor) {
    ShowImage(200, 150, 0xFFFFFF);
    AddPaintLayer();
    ClickTool("TBItem_PaintbrushObject");
    EXPECT_EQ(Editor()->Cursor(), crIEPaintBrush);
    EXPECT_EQ(Editor()->LayersCurrent(), MainForm->PaintLayerIndex);
    EXPECT_TRUE(MainForm->PaintPrepared);
    EXPECT_TRUE(MainForm->SpeedButtonPaintModePaint->Down());
    ClickTool("TBItem_TextObject");
    EXPECT_EQ(Editor()->Cursor(), crIEViewArrow);
    EXPECT_EQ(Editor()->LayersCurrent(), 0);
    EXPECT_FALSE(MainForm->PaintPrepared);

    // Region mode's own cursor stays.
    ClickTool("TBItem_PaintbrushObject");
    ClickTool("TBItem_PaintbrushObject");
    EXPECT_EQ(MainForm->CurrentTool, 0);
    EXPECT_EQ(Editor()->Cursor(), crCross);
}

// A click beside the image is a click, not a drag from the image's edge: in the select tool it
// makes no region (which the highlight tool would then turn into a box) and stays in object
// mode; with a put tool it adds nothing (a stamp at the image's edge would lie mostly off it),
// while a click on the image stamps there.
TEST_F(ObjectMode, AClickBesideTheImageIsNoDrag) {
    ShowImage(60, 40, 0xFFFFFF);
    Editor()->SetZoom(100);
    Editor()->SetViewXY(0, 0);
    const TPoint beside = Screen(60 + 40, 40 + 30);
    ASSERT_LT(beside.x, Editor()->ClientWidth());
    ASSERT_LT(beside.y, Editor()->ClientHeight());

    ClickTool("TBItem_HighlightObject");
    Drag(Screen(5, 5), Screen(30, 20));
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    ASSERT_EQ(MainForm->CurrentTool, 1) << "a new object switches to the select tool";
    uitest::Click(Editor(), beside.x, beside.y);
    EXPECT_FALSE(Editor()->Selected());
    EXPECT_EQ(MainForm->CurrentTool, 1);
    ClickTool("TBItem_HighlightObject");
    EXPECT_EQ(Editor()->ObjectsCount(), 1) << "choosing a tool adds nothing";
    EXPECT_EQ(MainForm->CurrentTool, 3);
    Drag(Screen(35, 5), Screen(55, 30));
    EXPECT_EQ(Editor()->ObjectsCount(), 2) << "the highlight tool draws a box";
    EXPECT_FALSE(Editor()->Selected());

    const int steps = Editor()->Proc()->UndoCount();
    MainForm->Modified = false;
    for (const char* tool : {"TBItem_ArrowObject", "TBItem_HighlightObject"}) {
        ClickTool(tool);
        for (const TPoint p : {beside, Screen(60 + 40, 20), Screen(30, 40 + 30)}) uitest::Click(Editor(), p.x, p.y);
        EXPECT_EQ(Editor()->ObjectsCount(), 2) << tool << ": clicks beside the image add nothing";
        EXPECT_EQ(Editor()->Proc()->UndoCount(), steps) << tool;
        EXPECT_FALSE(MainForm->Modified) << tool;
    }
    // With the highlight tool a click on the image stamps there, the last box's size.
    const TPoint on = Screen(10, 12);
    uitest::Click(Editor(), on.x, on.y);
    ASSERT_EQ(Editor()->ObjectsCount(), 3);
    TRect r;
    Editor()->GetObjRect(Editor()->GetObjFromIndex(2), r);
    EXPECT_EQ(r, TRect(10, 12, 30, 37));

    // A drag from beside the image into it over nothing still selects the region dragged.
    ASSERT_EQ(MainForm->CurrentTool, 1);
    Editor()->RemoveObject(Editor()->GetObjFromIndex(2));
    Editor()->UnSelAllObjects();
    Drag(beside, Screen(45, 32));
    EXPECT_TRUE(Editor()->Selected());
    EXPECT_EQ(MainForm->CurrentTool, 0);
}

// ---- double-clicks ---------------------------------------------------------------------------

TEST_F(ObjectMode, DoubleClicksEnterAndLeaveObjectMode) {
    ShowImage(200, 150, 0xFFFFFF);
    Editor()->SetZoom(100);
    Editor()->SetViewXY(0, 0);
    // Region mode without objects: nothing.
    uitest::DblClick(Editor(), 20, 20);
    EXPECT_EQ(MainForm->CurrentTool, 0);

    // With objects the nearest one is selected, however far away.
    const int box = AddBox(100, 100, 140, 130, clRed);
    Item("TBXItemSelectLasso")->SetChecked(true);
    uitest::DblClick(Editor(), 20, 20);
    EXPECT_EQ(MainForm->CurrentTool, 0) << "only in the rectangle selection mode";
    Item("TBXItemSelectNormal")->SetChecked(true);
    uitest::DblClick(Editor(), Editor()->XBmp2Scr(20), Editor()->YBmp2Scr(20));
    EXPECT_EQ(MainForm->CurrentTool, 1);
    EXPECT_TRUE(MainForm->TBItem_CursorObject->Checked());
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(Editor()->IsSelObject(box));

    // In object mode a double-click on an object (its frame: the box is not filled) stays;
    // beside all objects it leaves.
    uitest::DblClick(Editor(), Editor()->XBmp2Scr(100), Editor()->YBmp2Scr(115));
    EXPECT_EQ(MainForm->CurrentTool, 1);
    SelectRect(1, 1, 5, 5);
    uitest::DblClick(Editor(), Editor()->XBmp2Scr(20), Editor()->YBmp2Scr(20));
    EXPECT_EQ(MainForm->CurrentTool, 0);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(Editor()->Selected());
    EXPECT_EQ(Editor()->SelObjectsCount(), 0);
}

// ---- the select button and the region around objects ------------------------------------------

TEST_F(ObjectMode, TheSelectButtonShowsWhetherObjectsOrPaintExist) {
    ShowImage(50, 40, 0xFFFFFF);
    const int without = MainForm->CommandImageIndex("TBItem_CursorObjectClick");
    const int with = MainForm->CommandImageIndex(kPictureSelectWithObjects);
    ASSERT_GE(without, 0);
    ASSERT_GE(with, 0);
    ASSERT_NE(with, without);
    MainForm->UpdateObjectSelectButton();
    EXPECT_EQ(MainForm->TBItem_CursorObject->ImageIndex(), without);
    AddBox(1, 1, 9, 9, clRed);
    MainForm->UpdateObjectSelectButton();
    EXPECT_EQ(MainForm->TBItem_CursorObject->ImageIndex(), with);
    ShowImage(50, 40, 0xFFFFFF);
    AddPaintLayer();
    MainForm->UpdateObjectSelectButton();
    EXPECT_EQ(MainForm->TBItem_CursorObject->ImageIndex(), with);
}

TEST_F(ObjectMode, TheRegionAroundObjects) {
    ShowImage(200, 150, 0xFFFFFF);
    EXPECT_FALSE(MainForm->SelectAroundObjects(true)) << "no objects: an empty rectangle";
    const int a = AddBox(10, 20, 30, 40, clRed);
    const int b = AddBox(50, 5, 70, 25, clRed);
    AddBox(150, 100, 160, 110, clRed);
    EXPECT_FALSE(MainForm->SelectAroundObjects(false)) << "none selected";
    EXPECT_FALSE(Editor()->Selected());
    Editor()->AddSelObject(a);
    Editor()->AddSelObject(b);
    ASSERT_TRUE(MainForm->SelectAroundObjects(false));
    EXPECT_EQ(Sel(), (std::array<int, 4>{10, 5, 69, 39})) << "the last pixel before the right and bottom corners";
    Editor()->UnSelAllObjects();
    ASSERT_TRUE(MainForm->SelectAroundObjects(true)) << "none selected takes all objects";
    EXPECT_EQ(Sel(), (std::array<int, 4>{10, 5, 159, 109}));

    // A flat object makes no region.
    ShowImage(200, 150, 0xFFFFFF);
    Editor()->AddSelObject(AddBox(10, 20, 10, 60, clRed));
    EXPECT_FALSE(MainForm->SelectAroundObjects(false));

    // The menu command makes the region and leaves object mode.
    ShowImage(200, 150, 0xFFFFFF);
    Editor()->AddSelObject(AddBox(10, 20, 30, 40, clRed));
    ClickTool("TBItem_CursorObject");
    Editor()->AddSelObject(Editor()->GetObjFromIndex(0));
    MainForm->TBItemMakeObjectsRegionsClick(nullptr);
    EXPECT_EQ(MainForm->CurrentTool, 0);
    EXPECT_EQ(Editor()->SelObjectsCount(), 0);
    EXPECT_EQ(Sel(), (std::array<int, 4>{10, 20, 29, 39}));
}

TEST_F(ObjectMode, PreservingTheSelectionOnLeavingIsAnOption) {
    ShowImage(200, 150, 0xFFFFFF);
    const int a = AddBox(10, 20, 30, 40, clRed);
    ClickTool("TBItem_CursorObject");
    Editor()->AddSelObject(a);
    MainForm->LeaveObjectMode();
    EXPECT_FALSE(Editor()->Selected());
    OptionsForm->CheckBoxPreserveObjectSelectionOnModeChange->SetChecked(true);
    ClickTool("TBItem_CursorObject");
    Editor()->AddSelObject(a);
    MainForm->LeaveObjectMode();
    EXPECT_EQ(Sel(), (std::array<int, 4>{10, 20, 29, 39}));
    EXPECT_EQ(Editor()->SelObjectsCount(), 0);
}

}  // namespace
