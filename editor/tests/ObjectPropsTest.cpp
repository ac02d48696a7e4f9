// Settings between the tool panel's pages and objects: the arrow label's line breaks, one undo
// step for a page applied to mixed objects, font sizes held to 6..600, the grey memo border,
// the highlight shape, clip-art images sized to the editor image, and the user's clip-art folder.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/imaging/IERender.h"
#include "platform/imaging/IESoftShadow.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanels.h"
#include "util/FlagScope.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ObjectProps : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartWithEmptyUndo();
        ShowImage(1000, 800, 0xFFFFFF);
    }

    TImageEnProc* Proc() { return Editor()->Proc(); }

    // Page values set as a user leaves them, without the pages' change handlers applying them
    // to the selection at once.
    template <class Change>
    void SetPage(Change change) {
        FlagScope quiet(MainForm->LoadingObjectPanel);
        change();
    }

    int AddObject(TIEVObjectKind kind, const TRect& r = TRect(10, 10, 110, 60)) {
        return Editor()->AddNewObject(kind, r, clRed);
    }
};

TEST_F(ObjectProps, ArrowLabelLineBreaksRoundTripThroughTheEdit) {
    const int label = AddObject(iekLINELABEL);
    MainForm->Edit_Label_Line->SetText("one **NL** two");
    MainForm->SetObjectProps_LineLabel(label, true);
    EXPECT_EQ(Editor()->GetObjText(label), AnsiString(" one\ntwo "));

    // Without the label switch the text stays.
    MainForm->Edit_Label_Line->SetText("other");
    MainForm->SetObjectProps_LineLabel(label, false);
    EXPECT_EQ(Editor()->GetObjText(label), AnsiString(" one\ntwo "));

    MainForm->GetObjectProps_LineLabel(label);
    EXPECT_EQ(MainForm->Edit_Label_Line->Text(), AnsiString("one **NL** two"));
    EXPECT_FALSE(MainForm->LoadingObjectPanel);

    MainForm->Edit_Label_Line->SetText("");
    MainForm->SetObjectProps_LineLabel(label, true);
    EXPECT_EQ(Editor()->GetObjText(label), AnsiString(""));
}

TEST_F(ObjectProps, PageAppliedToSelectedObjectsIsOneUndoStepAndEachByItsKind) {
    // Nothing selected: no step.
    MainForm->SetObjectProps_AllSelected(false);
    EXPECT_EQ(Proc()->UndoCount(), 0);

    const int box = AddObject(iekBOX), memo = AddObject(iekMEMO), label = AddObject(iekLINELABEL);
    for (int h : {box, memo, label}) Editor()->AddSelObject(h);
    SetPage([] {
        MainForm->ColorPickCombo_Border_Box->SetActiveColor(clLime);
        MainForm->ColorPickCombo_Text->SetActiveColor(clNavy);
        MainForm->NumberEdit_FontSize_Text->SetValue(33);
        MainForm->ColorPickCombo_Line->SetActiveColor(clFuchsia);
        MainForm->Edit_Label_Line->SetText("tag");
    });
    MainForm->SetDirty(false);
    MainForm->SetObjectProps_AllSelected(true);

    ASSERT_EQ(Proc()->UndoCount(), 1);
    EXPECT_EQ(Proc()->UndoCaptions(0), AnsiString("Modifying properties of 3 objects"));
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_EQ(Editor()->GetObjPenColor(box), clLime);
    EXPECT_EQ(Editor()->GetObjPenColor(memo), clNavy);
    EXPECT_EQ(Editor()->GetObjFontHeight(memo), 33);
    EXPECT_EQ(Editor()->GetObjPenColor(label), clFuchsia);
    EXPECT_EQ(Editor()->GetObjText(label), AnsiString(" tag "));

    // One object has its own caption.
    Editor()->UnSelAllObjects();
    Editor()->AddSelObject(box);
    MainForm->ResetObjectUndoMemory();
    MainForm->SetObjectProps_AllSelected(false);
    ASSERT_EQ(Proc()->UndoCount(), 2);
    EXPECT_EQ(Proc()->UndoCaptions(0), AnsiString("Modifying object properties"));
}

TEST_F(ObjectProps, FontSizesAreWholePixelsFromSixToSixHundred) {
    const int memo = AddObject(iekMEMO), label = AddObject(iekLINELABEL);
    for (auto* edit : {MainForm->NumberEdit_FontSize_Text, MainForm->NumberEdit_LineText}) {
        edit->SetMinValue(0);
        edit->SetMaxValue(1000);
    }
    struct Case {
        int panel, stored;
    } cases[] = {{2, 6}, {900, 600}, {6, 6}, {600, 600}, {40, 40}};
    for (const Case& c : cases) {
        MainForm->NumberEdit_FontSize_Text->SetValue(c.panel);
        MainForm->NumberEdit_LineText->SetValue(c.panel);
        MainForm->SetObjectProps_Memo(memo);
        MainForm->SetObjectProps_LineLabel(label, false);
        EXPECT_EQ(Editor()->GetObjFontHeight(memo), c.stored) << c.panel;
        EXPECT_EQ(Editor()->GetObjFontHeight(label), c.stored) << c.panel;
    }
    EXPECT_TRUE(Editor()->GetObjFontLocked(memo));
}

TEST_F(ObjectProps, BlackTextBoxBorderIsStoredGrey) {
    const int memo = AddObject(iekMEMO);
    struct Case {
        TColor panel, stored;
    } cases[] = {{clBlack, RGB(128, 128, 128)}, {clNone, RGB(128, 128, 128)}, {clRed, clRed}};
    for (const Case& c : cases) {
        MainForm->ColorPickCombo_Border_Text->SetActiveColor(c.panel);
        MainForm->SetObjectProps_Memo(memo);
        EXPECT_EQ(Editor()->GetObjMemoBorderColor(memo), c.stored) << c.panel;
    }
    // Reading the object back shows the grey it holds.
    MainForm->ColorPickCombo_Border_Text->SetActiveColor(clBlack);
    MainForm->SetObjectProps_Memo(memo);
    MainForm->GetObjectProps_Memo(memo);
    EXPECT_EQ(MainForm->ColorPickCombo_Border_Text->ActiveColor(), RGB(128, 128, 128));
}

TEST_F(ObjectProps, TextBoxPageRoundTripsThroughAnObject) {
    const int memo = AddObject(iekMEMO);
    MainForm->Button_Italic->SetDown(true);
    MainForm->Button_Right->SetDown(true);
    MainForm->CheckBox_TextInner->SetChecked(false);
    MainForm->CheckBox_Shadow_Text->SetChecked(true);
    MainForm->ComboBox_TextBox_BlendMode->SetItemIndex(5);
    MainForm->SetObjectProps_Memo(memo);
    EXPECT_EQ(Editor()->GetObjFontStyles(memo), TFontStyles{fsItalic});
    EXPECT_EQ(Editor()->GetObjTextAlign(memo), iejRight);
    EXPECT_EQ(Editor()->GetObjBrushStyle(memo), bsClear);
    EXPECT_EQ(Editor()->GetObjBlendOperation(memo), ielColorBurn);

    // The page changed by hand, then loaded from the object again.
    MainForm->Button_Left->SetDown(true);
    MainForm->Button_Italic->SetDown(false);
    MainForm->CheckBox_TextInner->SetChecked(true);
    MainForm->CheckBox_Shadow_Text->SetChecked(false);
    MainForm->ComboBox_TextBox_BlendMode->SetItemIndex(0);
    MainForm->GetObjectProps_Memo(memo);
    EXPECT_TRUE(MainForm->Button_Right->Down());
    EXPECT_FALSE(MainForm->Button_Left->Down());
    EXPECT_TRUE(MainForm->Button_Italic->Down());
    EXPECT_FALSE(MainForm->CheckBox_TextInner->Checked());
    EXPECT_TRUE(MainForm->CheckBox_Shadow_Text->Checked());
    EXPECT_EQ(MainForm->ComboBox_TextBox_BlendMode->ItemIndex(), 5);
}

TEST_F(ObjectProps, ShadowSwitchedOnTakesTheOptionsRadiusAndOffsets) {
    const int box = AddObject(iekBOX);
    OptionsForm->ShadowRadiusEdit->SetValue(9);
    OptionsForm->ShadowOffsetXEdit->SetValue(3);
    OptionsForm->ShadowOffsetYEdit->SetValue(7);
    MainForm->CheckBox_Shadow_Box->SetChecked(true);
    MainForm->SetObjectProps_Box(box);
    const TIEVSoftShadow* shadow = Editor()->GetObjSoftShadow(box);
    EXPECT_TRUE(shadow->Enabled);
    EXPECT_EQ(shadow->Radius, 9.0);
    EXPECT_EQ(shadow->OffsetX, 3);
    EXPECT_EQ(shadow->OffsetY, 7);

    MainForm->CheckBox_Shadow_Box->SetChecked(false);
    MainForm->SetObjectProps_Box(box);
    EXPECT_FALSE(shadow->Enabled);
}

TEST_F(ObjectProps, CircleButtonTurnsASelectedBoxIntoAnEllipse) {
    const int box = AddObject(iekBOX), polyline = AddObject(iekPOLYLINE);
    Editor()->AddSelObject(box);
    Editor()->AddSelObject(polyline);
    SetPage([] { MainForm->Button_ShapeCircle->SetDown(true); });
    ASSERT_FALSE(MainForm->Button_ShapeSquare->Down());
    MainForm->SetObjectProps_AllSelected(false);
    EXPECT_EQ(Editor()->GetObjKind(box), iekELLIPSE);
    EXPECT_EQ(Editor()->GetObjKind(polyline), iekPOLYLINE);  // a polyline keeps its shape

    MainForm->Button_ShapeSquare->SetDown(true);
    MainForm->GetObjectProps_Ellipse(box);
    EXPECT_TRUE(MainForm->Button_ShapeCircle->Down());
    EXPECT_FALSE(MainForm->Button_ShapeSquare->Down());
}

TEST_F(ObjectProps, PolylineLeavesTheHighlightPageAsItIs) {
    const int polyline = AddObject(iekPOLYLINE);
    Editor()->SetObjPenColor(polyline, clBlue);
    Editor()->SetObjBlendOperation(polyline, ielAverage);
    MainForm->ColorPickCombo_Border_Box->SetActiveColor(clRed);
    MainForm->ComboBoxHighlightBox_BlendMode->SetItemIndex(1);
    MainForm->LastSelectedObject = -1;
    Editor()->AddSelObject(polyline);
    MainForm->ImageEnWinSelectObject(nullptr);
    EXPECT_EQ(MainForm->PageControlToolOptions->ActivePage(), MainForm->TabSheetHighlight);
    EXPECT_EQ(MainForm->ColorPickCombo_Border_Box->ActiveColor(), clRed);
    EXPECT_EQ(MainForm->ComboBoxHighlightBox_BlendMode->ItemIndex(), 1);
}

TEST_F(ObjectProps, ClipartIsSizedIntoTheImageAndNeverEnlarged) {
    ShowImage(1000, 1000, 0xFFFFFF);
    struct Case {
        const char* name;
        int width, height, objectWidth, objectHeight;
    } cases[] = {
        {"wide.png", 2000, 1000, 950, 475},
        {"tall.png", 500, 3000, 158, 950},
        {"small.png", 40, 30, 40, 30},
    };
    for (const Case& c : cases) {
        MainForm->CurrentClipartFile = WriteImage(c.name, c.width, c.height, "a note").c_str();
        const int clip = AddObject(iekBITMAP, TRect(0, 0, 10, 10));
        MainForm->ApplyClipartSettingsToObject(clip, true);
        EXPECT_EQ(Editor()->GetObjWidth(clip), c.objectWidth) << c.name;
        EXPECT_EQ(Editor()->GetObjHeight(clip), c.objectHeight) << c.name;
        EXPECT_EQ(Editor()->GetObjBitmap(clip)->Width(), c.width) << c.name;
        EXPECT_EQ(Editor()->GetObjName(clip), MainForm->CurrentClipartFile) << c.name;
        EXPECT_EQ(Editor()->GetObjText(clip), AnsiString("a note")) << c.name;
    }
}

TEST_F(ObjectProps, ClipartSettingsApplyWhenTheImageCannotBeHad) {
    MainForm->CurrentClipartFile = WriteImage("first.png", 20, 10).c_str();
    const int clip = AddObject(iekBITMAP, TRect(0, 0, 20, 10));
    MainForm->ApplyClipartSettingsToObject(clip, false);
    ASSERT_EQ(Editor()->GetObjBitmap(clip)->Width(), 20);
    const int width = Editor()->GetObjWidth(clip);

    MainForm->BMSpinEdit_Clipart_Transparency->SetValue(100);
    MainForm->ComboBoxBitmapBlend->SetItemIndex(2);
    // A missing file, an empty name and the object's own file each leave its image.
    for (const std::string& file : {dir_.File("missing.png"), std::string(), Editor()->GetObjName(clip).str()}) {
        MainForm->CurrentClipartFile = file.c_str();
        MainForm->ApplyClipartSettingsToObject(clip, true);
        EXPECT_EQ(Editor()->GetObjBitmap(clip)->Width(), 20) << file;
        EXPECT_EQ(Editor()->GetObjWidth(clip), width) << file;
        EXPECT_EQ(Editor()->GetObjTransparency(clip), 100) << file;
        EXPECT_EQ(Editor()->GetObjBlendOperation(clip), ielAND) << file;
    }

    // A file that is no image: settings only.
    const std::string broken = dir_.File("broken.png");
    WriteFileText(broken, "not an image");
    MainForm->CurrentClipartFile = broken.c_str();
    MainForm->ApplyClipartSettingsToObject(clip, true);
    EXPECT_EQ(Editor()->GetObjBitmap(clip)->Width(), 20);
    EXPECT_NE(Editor()->GetObjName(clip), MainForm->CurrentClipartFile);
}

TEST_F(ObjectProps, ClipartFromTheClipboardHasNoFileName) {
    const int clip = AddObject(iekBITMAP, TRect(0, 0, 9, 9));
    Editor()->SetObjName(clip, "old.png");
    MainForm->CurrentClipartFile = "_clipboard";
    Clipboard()->Clear();
    MainForm->ApplyClipartSettingsToObject(clip, false);
    EXPECT_EQ(Editor()->GetObjName(clip), AnsiString("old.png")) << "an empty clipboard changes nothing";

    TIEBitmap pasted;
    pasted.Allocate(30, 20);
    pasted.Fill(0x00FF00);
    ASSERT_TRUE(IESetClipboardImage(&pasted, true));
    MainForm->ApplyClipartSettingsToObject(clip, true);
    EXPECT_EQ(Editor()->GetObjName(clip), AnsiString(""));
    EXPECT_EQ(Editor()->GetObjBitmap(clip)->Width(), 30);
    EXPECT_EQ(Editor()->GetObjWidth(clip), 30);
    Clipboard()->Clear();
}

TEST_F(ObjectProps, BackgroundFrameTakesOnlyTheFrameTransparency) {
    const int frame = AddObject(iekBITMAP, TRect(0, 0, 1000, 800));
    MainForm->BackgroundObjectIndex = frame;
    MainForm->CurrentClipartFile = WriteImage("clip.png", 20, 10).c_str();
    MainForm->BMSpinEdit_Frame_Transparency->SetValue(90);
    MainForm->SetObjectProps(frame, false);
    EXPECT_EQ(Editor()->GetObjTransparency(frame), 90);
    EXPECT_EQ(Editor()->GetObjName(frame), AnsiString(""));
    MainForm->BackgroundObjectIndex = -1;
}

TEST_F(ObjectProps, SaveImageAsClipartWritesANewFileInMyClipart) {
    fs::remove_all(fs::path((MainForm->ConfigFolder + "MyClipart").str()));
    MainForm->CurrentFile = "";
    MainForm->SetNameEditText("my clip");
    MainForm->ClipartListLoaded = false;
    MainForm->SaveImageAsClipart();
    const fs::path first = fs::path((MainForm->ConfigFolder + "MyClipart").str()) / "my clip.png";
    ASSERT_TRUE(fs::exists(first)) << MainForm->StatusBar->Panels()->Items(0)->Text().str();
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text().str(), "Saved clipart file: " + first.string() + ".");
    EXPECT_TRUE(MainForm->ClipartListLoaded) << "the clip-art folders are read again";
    EXPECT_GE(MainForm->ComboBox_ClipartDir->Items()->IndexOf("MyClipart"), 0);

    // The next one does not overwrite it; a selection crops.
    Editor()->Select(10, 20, 110, 70);
    MainForm->SaveImageAsClipart();
    const fs::path second = first.parent_path() / "my clip 002.png";
    ASSERT_TRUE(fs::exists(second));
    TIEBitmap read;
    TImageEnIO io(&read);
    ASSERT_TRUE(io.LoadFromFile(second.c_str()));
    EXPECT_EQ(read.Width(), 100);
    EXPECT_EQ(read.Height(), 50);
}

TEST_F(ObjectProps, ClipartFolderOpensInTheFileBrowser) {
    RecordingLauncher launcher;
    OptionsForm->FileBrowserEdit->SetText("");
    MainForm->ExploreClipartFolder();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], (MainForm->ConfigFolder + "MyClipart/").str());
}

}  // namespace
