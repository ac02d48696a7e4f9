// The side panel and its neighbours: the name and comment change tracking, the comment's
// keys, the search filter, the zoom label's place and the navigator switch, the object
// toolbar's checklist, the font box's list, and the image-open command.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/testing/DialogScript.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using SidePanel = ProgramFormsTest;

TEST_F(SidePanel, NameOnlyMarkFollowsWhatChanged) {
    StartProgram();
    struct Case {
        bool modified, pendingSave, nameOnly, expected;
    };
    for (const Case& c : {Case{false, false, false, true}, Case{false, false, true, true}, Case{true, false, true, true},
                          Case{true, false, false, false}, Case{false, true, false, false}}) {
        MainForm->Modified = c.modified;
        MainForm->PendingSave = c.pendingSave;
        MainForm->NameOnlyChange = c.nameOnly;
        MainForm->NameEdit->SetText(MainForm->NameEdit->Text() + "x");
        EXPECT_EQ(MainForm->NameOnlyChange, c.expected) << c.modified << c.pendingSave << c.nameOnly;
        EXPECT_TRUE(MainForm->Modified && MainForm->PendingSave);
    }
    MainForm->Modified = MainForm->PendingSave = false;
    MainForm->NameOnlyChange = false;
    MainForm->NameEdit->SetText("renamed");
    EXPECT_TRUE(MainForm->NameOnlyChange);
    MainForm->RichEdit->SetText("a comment");
    EXPECT_FALSE(MainForm->NameOnlyChange) << "a comment edit turns the rename into a save";

    // Loading or filling by the program is not an edit.
    MainForm->Modified = MainForm->PendingSave = false;
    MainForm->LoadingFile = true;
    MainForm->NameEdit->SetText("loaded");
    MainForm->LoadingFile = false;
    MainForm->SettingFieldsByProgram = true;
    MainForm->RichEdit->SetText("filled");
    MainForm->SettingFieldsByProgram = false;
    EXPECT_FALSE(MainForm->Modified || MainForm->PendingSave);
}

TEST_F(SidePanel, CommentKeys) {
    StartProgram();
    MainForm->RichEdit->SetText("some text");
    Word key = 'A';
    MainForm->RichEdit->OnKeyDown(MainForm->RichEdit, key, TShiftState() << ssCtrl);
    EXPECT_EQ(MainForm->RichEdit->SelLength(), 9);

    // A Ctrl+C the copy option used is swallowed unless comment text is selected.
    MainForm->RichEdit->SetSelLength(0);
    MainForm->MemoTyped = false;
    key = 'C';
    MainForm->RichEditKeyDown(MainForm->RichEdit, key, TShiftState() << ssCtrl);
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(MainForm->MemoTyped);
    MainForm->RichEdit->SelectAll();
    key = 'C';
    MainForm->RichEditKeyDown(MainForm->RichEdit, key, TShiftState() << ssCtrl);
    EXPECT_EQ(key, 'C');
    EXPECT_TRUE(MainForm->MemoTyped);
    MainForm->MemoTyped = false;
    MainForm->RichEdit->SetSelLength(0);
    key = 'x';
    MainForm->RichEditKeyDown(MainForm->RichEdit, key, TShiftState());
    EXPECT_TRUE(MainForm->MemoTyped);
}

TEST_F(SidePanel, SearchFilter) {
    StartProgram();
    struct Case {
        const char* text;
        bool force;
        const char* stored;
        bool inverted, refreshed;
    };
    for (const Case& c : {Case{"  Word ", false, "Word", false, true}, Case{"Word", false, "Word", false, false},
                          Case{"Word", true, "Word", false, true}, Case{"~word", false, "word", true, true},
                          Case{"~", false, "", true, true}, Case{"", false, "", false, true},
                          Case{" ", false, "", false, false}}) {
        MainForm->FullRefreshPending = false;
        MainForm->SetSearchFilter(c.text, c.force);
        EXPECT_EQ(MainForm->SearchText, c.stored) << c.text;
        EXPECT_EQ(MainForm->SearchInverted, c.inverted) << c.text;
        EXPECT_EQ(MainForm->FullRefreshPending, c.refreshed) << c.text;
    }

    MainForm->SetSearchText("~png");
    EXPECT_EQ(MainForm->ComboBoxSearch->Text(), "~png");
    MainForm->ToggleSearchBar();
    EXPECT_TRUE(MainForm->PanelSearch->Visible());
    EXPECT_EQ(MainForm->SearchText, "png");
    EXPECT_TRUE(MainForm->SearchInverted);
    MainForm->ToggleSearchBar();
    EXPECT_FALSE(MainForm->PanelSearch->Visible());
    EXPECT_EQ(MainForm->SearchText, "");
    EXPECT_FALSE(MainForm->SearchInverted);
}

TEST_F(SidePanel, ZoomLabelRidesAlongTheBarAtEachDpi) {
    StartProgram();
    const int saved = Screen->PixelsPerInch();
    for (const auto& [dpi, m] : {std::pair{96, 3}, std::pair{144, 4}}) {
        Screen->SetPixelsPerInch(dpi);
        for (const int zoom : {0, 100, 500, 999}) {
            MainForm->ImageEnWin->SetZoom(zoom ? zoom : 0.5);
            MainForm->SyncZoomControls(true);
            const int h = MainForm->ZoomLevelPanel->Height(), lh = MainForm->ZoomLevelLabel->Height();
            const int expected = int(std::lround((h - m) * (MainForm->ZoomTrackBar->Position() / 999.0) - lh * 0.5));
            EXPECT_EQ(MainForm->ZoomLevelLabel->Top(), expected) << dpi << " dpi, " << zoom << "%";
        }
    }
    Screen->SetPixelsPerInch(saved);
}

TEST_F(SidePanel, NavigatorSwitchesAt499) {
    StartProgram();
    ASSERT_TRUE(OptionsForm->CheckBoxAutoSwitchNav->Checked());
    MainForm->ImageEnWin->SetZoom(499);
    MainForm->SyncZoomControls(true);
    EXPECT_EQ(MainForm->PageControlNavigator->ActivePage(), MainForm->TabSheetNavigator);
    MainForm->ImageEnWin->SetZoom(498);
    MainForm->SyncZoomControls(true);
    EXPECT_EQ(MainForm->PageControlNavigator->ActivePage(), MainForm->TabSheetCloseUp);

    OptionsForm->CheckBoxAutoSwitchNav->SetChecked(false);
    MainForm->ImageEnWin->SetZoom(800);
    MainForm->SyncZoomControls(true);
    EXPECT_EQ(MainForm->PageControlNavigator->ActivePage(), MainForm->TabSheetCloseUp);
}

TEST_F(SidePanel, ToolbarChecklistHidesTheQuotedCaptions) {
    StartProgram();
    TMenuItem* items = MainForm->TBXToolbar_Object->Items();
    ASSERT_GE(items->Count(), 3);
    const AnsiString first = items->Items(0)->Caption(), third = items->Items(2)->Caption();
    // A caption that merely occurs inside the text, unquoted, stays.
    OptionsForm->EditDisabledToolbarButtonsChecklist->SetText("'" + first + "'," + items->Items(1)->Caption() + ",'" +
                                                              third + "'");
    MainForm->ApplyToolbarButtonChecklist();
    for (int i = 0; i < items->Count(); ++i) {
        const AnsiString caption = items->Items(i)->Caption();
        EXPECT_EQ(items->Items(i)->Visible(), caption != first && caption != third) << caption.str();
    }
    OptionsForm->EditDisabledToolbarButtonsChecklist->SetText("");
    MainForm->ApplyToolbarButtonChecklist();
    for (int i = 0; i < items->Count(); ++i) EXPECT_TRUE(items->Items(i)->Visible());
}

TEST_F(SidePanel, FontBoxListIsWideWhileOpen) {
    StartProgram();
    TscFontComboBox* box = MainForm->scFontComboBox_Text;
    const int left = box->Left(), width = box->Width();
    box->OnDropDown(box);
    EXPECT_EQ(box->DropDownWidth(), 183);
    EXPECT_EQ(box->Left(), left);
    box->OnCloseUp(box);
    EXPECT_EQ(box->DropDownWidth(), 0);
    EXPECT_EQ(box->Width(), width);
}

TEST_F(SidePanel, OpenImageSwitchesToItsFolderAndAsksForTheFile) {
    StartProgram();
    const AnsiString before = MainForm->GetScreenshotPath();
    AnsiString title, startedIn;
    uitest::ScriptDialogs({[&](TCommonDialog* d) {
        title = static_cast<TOpenDialog*>(d)->Title();
        startedIn = static_cast<TOpenDialog*>(d)->InitialDir();
        return false;
    }});
    MainForm->OpenImageFileDialog();
    EXPECT_EQ(title, "Select Image File to Add to Screenshot");
    EXPECT_EQ(startedIn, before) << "the screenshot folder";
    EXPECT_EQ(MainForm->GetScreenshotPath(), before) << "cancelled";

    const AnsiString folder = MainForm->ConfigFolder + "pictures/2026/";
    uitest::ScriptDialogs({[&](TCommonDialog* d) {
        static_cast<TOpenDialog*>(d)->SetFileName(folder + "shot.png");
        return true;
    }});
    MainForm->OpenImageFileDialog();
    EXPECT_EQ(OptionsForm->FolderPathEdit->Text(), folder) << "the user's switch";
    EXPECT_EQ(MainForm->GetScreenshotPath(), folder);
    EXPECT_EQ(MainForm->PendingFileAsGiven, folder + "shot.png");
    EXPECT_TRUE(MainForm->PendingFileForceLoad);
}

TEST_F(SidePanel, WithNoFileOpenTheNameIsANewOneWithTheDefaultExtension) {
    StartProgram();
    MainForm->CurrentFile = "/pictures/a.png";
    EXPECT_EQ(MainForm->GetCurrentOrNewFileName(), "/pictures/a.png");
    MainForm->CurrentFile = "";
    const std::string name = MainForm->GetCurrentOrNewFileName().str();
    ASSERT_GT(name.size(), 4u);
    EXPECT_EQ(name.substr(name.size() - 4), ".png");
    EXPECT_NE(name.find("Screenshot"), std::string::npos) << name;
}

}  // namespace
