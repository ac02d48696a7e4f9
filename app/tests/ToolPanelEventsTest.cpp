// The tool options panel and the side panel: the comment box's menu, the text tool's font kept
// alike in the font dialog and the font box, the clip-art and frame grids' menus with what
// their entries do to the selected file, the panel's buttons, and the object presets' entries
// and tool page.
#include "editor/tests/EditorFixture.h"

#include "app/CommandMap.h"
#include "platform/core/Variant.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEPreviews.h"
#include "platform/imaging/ImageEnMView.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ToolPanelEvents : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartWithEmptyUndo();
        ShowImage(200, 150, 0xFFFFFF);
    }
    void TearDown() override {
        Clipboard()->Clear();
        for (TTBXPopupMenu* menu : {MainForm->PopupMenuClipartContext, MainForm->PopupMenuFrameContext})
            menu->CloseMenu();
        EditorTest::TearDown();
    }
    static void ClickEntry(const char* name) {
        auto* entry = dynamic_cast<TMenuItem*>(MainForm->FindComponent(name));
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_TRUE(entry->Enabled()) << name << " has its handler";
        entry->Click();
    }
    // The grid with one picture, selected or not.
    AnsiString FillGrid(TImageEnMView* grid, const char* name, bool selected) {
        const std::string file = dir_.File(name);
        WritePng(file);
        grid->Clear();
        grid->AppendImageFile(file.c_str());
        grid->SetSelectedImage(selected ? 0 : -1);
        return file.c_str();
    }
};

TEST_F(ToolPanelEvents, TheCommentMenuEditsTheSelectionThroughTheClipboard) {
    TRichEdit* box = MainForm->RichEdit;
    box->SetText("hello world");
    box->SetSelStart(0);
    box->SetSelLength(0);
    Clipboard()->SetAsText("kept");
    for (const char* entry : {"FilePanelPopup_Cut", "FilePanelPopup_Copy", "FilePanelPopup_Delete"}) {
        ClickEntry(entry);
        EXPECT_EQ(box->Text(), "hello world") << entry << " without a selection";
        EXPECT_EQ(Clipboard()->AsText(), "kept") << entry;
    }

    box->SetSelLength(5);
    ClickEntry("FilePanelPopup_Copy");
    EXPECT_EQ(Clipboard()->AsText(), "hello");
    EXPECT_EQ(box->Text(), "hello world");
    box->SetSelStart(5);
    box->SetSelLength(6);
    ClickEntry("FilePanelPopup_Cut");
    EXPECT_EQ(box->Text(), "hello");
    EXPECT_EQ(Clipboard()->AsText(), " world");
    ClickEntry("FilePanelPopup_Undo");
    EXPECT_EQ(box->Text(), "hello world");

    box->SetSelStart(0);
    box->SetSelLength(6);
    ClickEntry("FilePanelPopup_Delete");
    EXPECT_EQ(box->Text(), "world");
    box->SetSelStart(0);
    box->SetSelLength(0);
    ClickEntry("FilePanelPopup_Paste");
    EXPECT_EQ(box->Text(), " worldworld");

    ClickEntry("FilePanelPopup_SelectAll");
    EXPECT_EQ(box->SelLength(), box->Text().Length());
    box->SetSelLength(0);
    ClickEntry("FilePanelPopup_ClearAll");
    EXPECT_EQ(box->Text(), "");
    ClickEntry("FilePanelPopup_ClearAll");
    EXPECT_EQ(box->Text(), "");
}

// The dialog's choice goes into the box and the selected text box once; the box's own change
// goes into the dialog. Neither answers the other.
TEST_F(ToolPanelEvents, TheFontDialogAndTheFontBoxFollowEachOther) {
    const int memo = Editor()->AddNewObject(iekMEMO, TRect(10, 10, 150, 60), clBlack);
    MainForm->CurrentTool = 1;
    Editor()->AddSelObject(memo);
    TscFontComboBox* box = MainForm->scFontComboBox_Text;
    TFontDialog* dialog = MainForm->FontDialog;
    auto* button = dynamic_cast<TButton*>(MainForm->FindComponent("ButtonFontDialog"));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->Parent(), MainForm->TabSheetTextbox);

    uitest::ScriptDialogs({[](TCommonDialog* d) {
                               dynamic_cast<TFontDialog*>(d)->Font()->SetName("Liberation Mono");
                               return true;
                           },
                           [](TCommonDialog* d) {
                               dynamic_cast<TFontDialog*>(d)->Font()->SetName("Liberation Serif");
                               return false;
                           }});
    button->Click();
    EXPECT_EQ(box->FontName(), "Liberation Mono");
    EXPECT_EQ(Editor()->GetObjFontName(memo), "Liberation Mono");
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_FALSE(MainForm->FontSyncing);
    button->Click();
    EXPECT_EQ(box->FontName(), "Liberation Mono") << "cancelled";
    EXPECT_EQ(Editor()->GetObjFontName(memo), "Liberation Mono");

    // The user picks another family in the box.
    const int next = box->Items()->IndexOf("Liberation Sans");
    ASSERT_GE(next, 0);
    box->SetItemIndex(next);
    box->OnChange(box);
    EXPECT_EQ(dialog->Font()->Name(), "Liberation Sans");
    EXPECT_EQ(Editor()->GetObjFontName(memo), "Liberation Sans");

    // While the dialog writes into the box, the box's change is not written back, and the
    // button does not open the dialog again.
    MainForm->FontSyncing = true;
    box->SetFontName("Liberation Mono");
    box->OnChange(box);
    button->Click();
    MainForm->FontSyncing = false;
    EXPECT_EQ(dialog->Font()->Name(), "Liberation Sans");
    EXPECT_EQ(uitest::ExecutedDialogs().size(), 2u);
}

TEST_F(ToolPanelEvents, ARightButtonReleaseOpensTheGridsMenuAtTheCursor) {
    for (auto [grid, menu] : {std::pair{MainForm->ImageEnMViewClipart, MainForm->PopupMenuClipartContext},
                              std::pair{MainForm->ImageEnMViewFrames, MainForm->PopupMenuFrameContext}}) {
        SCOPED_TRACE(grid->Name().str());
        FillGrid(grid, "pic.png", true);
        fake_->SetCursorPos(TPoint(321, 234));
        uitest::MouseUp(grid, 10, 10, mbLeft);
        EXPECT_FALSE(menu->Showing());
        uitest::MouseUp(grid, 10, 10, mbRight);
        EXPECT_TRUE(menu->Showing());
        EXPECT_EQ(menu->PopupPoint(), TPoint(321, 234));
        menu->CloseMenu();
    }
}

TEST_F(ToolPanelEvents, PreviewAndWatermarkActOnTheSelectedFile) {
    RecordingLauncher launcher;
    struct Case {
        TImageEnMView* grid;
        const char* entry;
    };
    for (const Case& c : {Case{MainForm->ImageEnMViewClipart, "ItemPreviewClipart"},
                          Case{MainForm->ImageEnMViewFrames, "MenuItemPreviewFrame"}}) {
        SCOPED_TRACE(c.entry);
        launcher.started.clear();
        FillGrid(c.grid, "none.png", false);
        ClickEntry(c.entry);
        EXPECT_TRUE(launcher.started.empty());
        const AnsiString file = FillGrid(c.grid, "chosen.png", true);
        ClickEntry(c.entry);
        EXPECT_EQ(launcher.started, std::vector<std::string>{file.str()});
    }

    auto status = [] { return MainForm->StatusBar->Panels()->Items(0)->Text(); };
    MainForm->SetStatusText("", 0);
    FillGrid(MainForm->ImageEnMViewClipart, "none.png", false);
    ClickEntry("PopItemApplyBitmapAsWatermark");
    EXPECT_EQ(status(), "");
    const AnsiString file = FillGrid(MainForm->ImageEnMViewClipart, "mark.png", true);
    ClickEntry("PopItemApplyBitmapAsWatermark");
    EXPECT_EQ(status(), "Applying watermark to image: " + file + ".");
}

TEST_F(ToolPanelEvents, EveryToolPageClosesObjectModeAndTheClipartPageAdjustsColours) {
    const std::pair<int, const char*> pages[] = {
        {1, "TBItem_CursorObject"},   {2, "TBItem_ArrowObject"},    {3, "TBItem_HighlightObject"},
        {4, "TBItem_TextObject"},     {5, "TBItem_ClipartObject"},  {7, "TBItem_PaintbrushObject"},
        {8, "TBItem_FrameObject"}};
    for (auto [tool, name] : pages) {
        SCOPED_TRACE(name);
        ClickTool(name);
        ASSERT_EQ(MainForm->CurrentTool, tool);
        const std::string button = "ButtonCloseObjectPanelMode" + std::to_string(tool);
        auto* close = dynamic_cast<TButton*>(MainForm->FindComponent(button.c_str()));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->Parent(), MainForm->PageControlToolOptions->ActivePage()) << "on the page shown";
        EXPECT_EQ(close->Hint(), "Close object mode and return to normal mode.");
        close->Click();
        EXPECT_EQ(MainForm->CurrentTool, 0);
        EXPECT_FALSE(dynamic_cast<TTBCustomItem*>(MainForm->FindComponent(name))->Checked());
    }

    // The selected clip-art's colours, through the effects dialog.
    struct Accepting : IEPreviewsDialog {
        bool Execute(TImageEnProc*, TPreviewEffects, const TRect&) override { return true; }
    } dialog;
    IEPreviewsDialog* previous = IESetPreviewsDialog(&dialog);
    const int clip = Editor()->AddNewObject(iekBITMAP, TRect(10, 10, 40, 40), clBlack);
    TIEBitmap picture(4, 4);
    Editor()->SetObjBitmap(clip, &picture);
    MainForm->CurrentTool = 1;
    Editor()->AddSelObject(clip);
    MainForm->ButtonAdjustBitmapColors->Click();
    IESetPreviewsDialog(previous);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Modifying bitmap colors");
}

// Beside the object toolbar the panel has the editor's height: at 1500 x 900 the tallest page
// ends with its close button in sight.
TEST_F(ToolPanelEvents, TheClipartPageFitsBesideTheObjectToolbar) {
    MainForm->SetBounds(0, 0, 1500, 900);
    MainForm->Show();
    ClickTool("TBItem_ClipartObject");
    uitest::ProcessEvents();
    TControl* close = dynamic_cast<TControl*>(MainForm->FindComponent("ButtonCloseObjectPanelMode5"));
    ASSERT_NE(close, nullptr);
    EXPECT_LE(close->Top() + close->Height(), MainForm->TabSheetClipart->ClientHeight());
    EXPECT_GT(MainForm->TabSheetClipart->ClientHeight(), 500);
    MainForm->Hide();
}

TEST_F(ToolPanelEvents, PresetEntriesReachThePresetServicesAndThePresetNamesItsToolPage) {
    // The entries are made at run time; their handlers are found by name.
    const auto run = [](const char* handler, TObject* sender) {
        const TCommandHandler* h = CommandRegistry().FindClick(handler);
        ASSERT_NE(h, nullptr) << handler << " is not registered";
        (*h)(MainForm, sender);
    };
    uitest::ScriptDialogs({[](TCommonDialog*) { return false; }});
    run("TBXItemToolPresetSaveClick", nullptr);
    EXPECT_EQ(uitest::ExecutedDialogs(), std::vector<AnsiString>{"TSaveDialog"}) << "the save asks for a file";
    RecordingLauncher launcher;
    run("TBXItemToolPresetManageClick", nullptr);
    EXPECT_EQ(launcher.started, std::vector<std::string>{MainForm->ObjectPresetsFolder.str()});

    WriteFileText(MainForm->ObjectPresetsFolder.str() + "/wide.ini",
                  "[MainForm.rsPropSaverAfterDisplay]\r\nNumberEdit_LineWidth_Line.Value=9\r\n");
    MainForm->FillObjectPresetMenu();
    TComponent entry(nullptr);
    entry.SetTag(0);
    run("TBXItemPresetObjectToolClick", &entry);
    EXPECT_EQ(MainForm->NumberEdit_LineWidth_Line->Value(), 9);

    Variant value;
    ClickTool("TBItem_TextObject");
    MainForm->rsPropSaverToolPresetGetUserProperty(nullptr, "SavedObjectMode", value);
    EXPECT_EQ(value.AsInteger(), 4);
    MainForm->SavedToolKind = -1;
    value = AnsiString("2");
    MainForm->rsPropSaverToolPresetSetUserProperty(nullptr, "SavedObjectMode", value);
    EXPECT_EQ(MainForm->SavedToolKind, 2);
    // A preset file is outside data: the saver skips a value that raises.
    value = AnsiString("arrows");
    EXPECT_ANY_THROW(MainForm->rsPropSaverToolPresetSetUserProperty(nullptr, "SavedObjectMode", value));
    EXPECT_EQ(MainForm->SavedToolKind, 2);
    value = AnsiString("7");
    MainForm->rsPropSaverToolPresetSetUserProperty(nullptr, "OtherProperty", value);
    EXPECT_EQ(MainForm->SavedToolKind, 2);
}

}  // namespace
