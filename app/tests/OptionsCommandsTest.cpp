// The options dialog's page buttons and change handlers: choosers through scripted dialogs
// and the folder picker's modal loop, favourite folders, hand-overs to other parts, the
// quick-capture bar, delay and toolbar-checklist followers, and the Aero groups.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/ThumbnailerForm.h"
#include "output/INIMenuStorage.h"
#include "output/ToolsManager.h"
#include "output/UploaderForm.h"
#include "platform/core/IniFiles.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "vector/TImageEnVideoView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"
#include "storage/rsIniData.h"
#include "util/ui/BrowseForFolderForm.h"
#include "util/ui/BrwsFldr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

class OptionsCommands : public OptionsFormTest {
protected:
    void SetUp() override {
        OptionsFormTest::SetUp();
        folder_ = fs::temp_directory_path() / "options-commands";
        fs::create_directories(folder_ / "shots");
        fs::create_directories(folder_ / "faves one");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        OptionsFormTest::TearDown();
    }
    std::string Folder(const char* name) const { return (folder_ / name).string(); }
    // The folder picker (a modal form of its own) chooses folder, or is cancelled.
    void PickFolder(TMyBrowseForFolder* picker, const std::string& folder) {
        uitest::WhenModal([picker, folder](TCustomForm*) {
            TBrowseForFolderForm* d = picker->Dialog();
            ASSERT_NE(d, nullptr);
            if (folder.empty()) {
                uitest::Click(d->CancelButton);
                return;
            }
            ASSERT_TRUE(d->SelectFolder(folder));
            uitest::Click(d->OkButton);
        });
    }
    // Every edit of the pages' choosers, by name, with its text now.
    std::map<std::string, std::string> ChooserTexts() const {
        std::map<std::string, std::string> texts;
        for (TEdit* e : {o->FolderPathEdit, o->ImageEditorEdit, o->FileBrowserEdit, o->GlyphsmithEdit,
                         o->EditCustomUploader, o->EditCustomVideoEditor, o->UserClipartDirEdit,
                         o->EditCustomCaptureSoundFile, o->EditAutoWatermarkFile})
            texts[e->Name().str()] = e->Text().str();
        return texts;
    }

    fs::path folder_;
};

// Each program chooser writes the chosen path into its own edit only, as chosen (no
// extension added); the program filter comes first; a cancel leaves everything.
TEST_F(OptionsCommands, ProgramChoosersWriteOnlyTheirEditAndNothingOnCancel) {
    const std::pair<TButton*, TEdit*> choosers[] = {
        {o->ImageEditorButton, o->ImageEditorEdit},          {o->FileBrowserButton, o->FileBrowserEdit},
        {o->SpeedButtonUnicodeEditor, o->GlyphsmithEdit},    {o->ButtonBrowseCustomEditor, o->EditCustomUploader},
        {o->ButtonBrowseCustomVideoEditor, o->EditCustomVideoEditor},
    };
    for (auto [button, edit] : choosers) {
        SCOPED_TRACE(button->Name().str());
        edit->SetText("before");
        auto expected = ChooserTexts();
        uitest::ScriptDialogs({[](TCommonDialog*) { return false; }});
        button->Click();
        EXPECT_EQ(ChooserTexts(), expected) << "cancelled";

        AnsiString filter;
        uitest::ScriptDialogs({[&](TCommonDialog* d) {
            auto* open = static_cast<TOpenDialog*>(d);
            filter = ParseFileFilter(open->Filter()).at(size_t(open->FilterIndex() - 1)).Description;
            open->SetFileName("/usr/bin/gimp");
            return true;
        }});
        button->Click();
        expected[edit->Name().str()] = "/usr/bin/gimp";
        EXPECT_EQ(ChooserTexts(), expected);
        EXPECT_EQ(filter, "Executables");
    }
}

TEST_F(OptionsCommands, SoundAndWatermarkChoosers) {
    o->EditAutoWatermarkFile->SetText("/pics/old mark.png");
    AnsiString watermarkStart;
    uitest::ScriptDialogs({[](TCommonDialog*) { return false; }, [&](TCommonDialog* d) {
                               watermarkStart = static_cast<TOpenDialog*>(d)->FileName();
                               return false;
                           }});
    o->SpeedButtonSetCustomCaptureSoundFile->Click();
    o->ButtonBrowseAutoWatermarkImage->Click();
    EXPECT_EQ(watermarkStart, "/pics/old mark.png") << "the image dialog starts at the current mark";
    auto expected = ChooserTexts();
    EXPECT_EQ(expected["EditCustomCaptureSoundFile"], "");
    EXPECT_EQ(expected["EditAutoWatermarkFile"], "/pics/old mark.png");

    AnsiString startedIn;
    uitest::ScriptDialogs({[&](TCommonDialog* d) {
        auto* open = static_cast<TOpenDialog*>(d);
        startedIn = open->InitialDir();
        open->SetFileName("/sounds/click.wav");
        return true;
    }});
    o->SpeedButtonSetCustomCaptureSoundFile->Click();
    EXPECT_EQ(startedIn, MainForm->ProgramFolder + "Sounds");
    expected["EditCustomCaptureSoundFile"] = "/sounds/click.wav";
    EXPECT_EQ(ChooserTexts(), expected);

    uitest::ScriptDialogs({[](TCommonDialog* d) {
        static_cast<TOpenDialog*>(d)->SetFileName("/pics/new mark.png");
        return true;
    }});
    o->ButtonBrowseAutoWatermarkImage->Click();
    expected["EditAutoWatermarkFile"] = "/pics/new mark.png";
    EXPECT_EQ(ChooserTexts(), expected);
}

TEST_F(OptionsCommands, FolderChoosers) {
    auto expected = ChooserTexts();
    PickFolder(o->BrowseForFolder, "");
    o->UserClipartButton->Click();
    PickFolder(MainForm->FolderDialog, "");
    o->FolderPathButton->Click();
    EXPECT_EQ(ChooserTexts(), expected) << "cancelled";

    PickFolder(o->BrowseForFolder, Folder("shots"));
    o->UserClipartButton->Click();
    EXPECT_EQ(o->BrowseForFolder->Title(), "Select Clipart Folder");
    expected["UserClipartDirEdit"] = Folder("shots");
    EXPECT_EQ(ChooserTexts(), expected);

    PickFolder(MainForm->FolderDialog, Folder("faves one"));
    o->FolderPathButton->Click();
    expected["FolderPathEdit"] = Folder("faves one");
    EXPECT_EQ(ChooserTexts(), expected) << "the screenshot folder is written back";
}

// Browse, drop and "Add current folder" each add their folder at the end of the favourites,
// once.
TEST_F(OptionsCommands, FavouriteFoldersGoThroughAddFavoriteFolder) {
    TStrings* lines = o->MemoFavoriteFolders->Lines();
    const int before = lines->Count();
    PickFolder(o->BrowseForFolder, "");
    o->Button_FavoriteFolderBrowse->Click();
    EXPECT_EQ(lines->Count(), before) << "cancelled";

    PickFolder(o->BrowseForFolder, Folder("faves one"));
    o->Button_FavoriteFolderBrowse->Click();
    EXPECT_EQ(o->BrowseForFolder->Title(), "Select Folder");
    fs::create_directories(folder_ / "shots" / "inner");  // not walked
    ASSERT_TRUE(uitest::DropUris(o->MemoFavoriteFolders, {"file://" + AnsiString(Folder("shots"))}));
    uitest::ProcessEvents();
    ASSERT_EQ(lines->Count(), before + 2);
    EXPECT_EQ(lines->Strings(before).str(), Folder("faves one"));
    EXPECT_EQ(lines->Strings(before + 1).str(), Folder("shots"));

    const AnsiString current = MainForm->GetScreenshotPath().SubString(1, MainForm->GetScreenshotPath().Length() - 1);
    lines->Delete(lines->IndexOf(current));
    o->ButtonAddCurrentFolderToList->Click();
    o->ButtonAddCurrentFolderToList->Click();
    EXPECT_EQ(lines->Strings(lines->Count() - 1), current);
    EXPECT_EQ(lines->Count(), before + 2) << "listed once";
}

TEST_F(OptionsCommands, StrftimeHelpOnBothButtons) {
    uitest::ScriptMessageBoxes({mrOk, mrOk});
    o->CustomDateHelpButton->Click();
    o->ButtonArchiveNameHelp->Click();
    const auto& boxes = uitest::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text, boxes[1].Text);
    const std::string text = boxes[0].Text.str();
    EXPECT_EQ(text.rfind("Fields for use in custom date format (from strftime function in c library):\n", 0), 0u);
    for (const char* code : {"%a", "%A", "%b", "%B", "%c", "%d", "%H", "%I", "%j", "%m", "%M", "%p", "%S", "%U",
                             "%w", "%W", "%x", "%X", "%y", "%Y", "%z,%Z"})
        EXPECT_NE(text.find(std::string("\n") + code + " - "), std::string::npos) << code;
}

TEST_F(OptionsCommands, ButtonsHandOverToTheirParts) {
    MainForm->ImageEnWin->IEBitmap()->Allocate(40, 30);
    // The thumbnail maker opens for the editor's image: a percentage preset is of its size.
    uitest::WhenModal([](TCustomForm* form) {
        EXPECT_EQ(form, ThumbnailerForm);
        TComboBox* presets = ThumbnailerForm->ComboBoxPresets;
        presets->SetItemIndex(presets->Items()->IndexOf("50%"));
        EXPECT_GE(presets->ItemIndex(), 0) << "the favourite sizes are the presets";
        ThumbnailerForm->ComboBoxPresetsChange(presets);
        EXPECT_EQ(ThumbnailerForm->acNumberEditMaxWidth->Value(), 20);
        EXPECT_EQ(ThumbnailerForm->acNumberEditMaxHeight->Value(), 15);
        ThumbnailerForm->ButtonCancel->Click();
    });
    o->ButtonEditThumbnailOptions->Click();

    const std::string orphan = MainForm->GetScreenshotPath().str() + "gone.png.objects";
    WriteFileText(orphan, "x");
    o->ButtonRemoveOrphanPbjects->Click();
    EXPECT_FALSE(fs::exists(orphan)) << "the sweep looks at the screenshot folder";

    // The tools editor, then the tools file written and read again with the tool files.
    const std::string toolsFile = MainForm->ToolsINIMenuStorage->FileName().str();
    WriteFileText(toolsFile, "[MainTools]\nTool_Count=1\nTitle0=Shell\nProgramFile0=/bin/sh\n");
    MainForm->LoadToolsFile();
    fs::create_directories((MainForm->ConfigFolder + "Tools").str());
    WriteFileText((MainForm->ConfigFolder + "Tools/site.pvtool").str(), "title=Site\napp=https://example.org\n");
    bool edited = false;
    uitest::WhenModal([&](TCustomForm* f) {
        edited = f->Caption() == "Tool Options";
        f->SetModalResult(mrCancel);
    });
    o->EditToolsMenuButton->Click();
    EXPECT_TRUE(edited);
    EXPECT_NE(ReadFileText(toolsFile).find("Title0=Shell"), std::string::npos);
    ASSERT_EQ(MainForm->ToolsManager->GetCount(), 3);
    EXPECT_EQ(MainForm->ToolsManager->Get(2), "Site");

    UploaderForm->CheckBoxAutoShowWindowOnQueue->SetChecked(false);
    o->ButtonConfigBuiltInUploader->Click();
    EXPECT_TRUE(UploaderForm->CheckBoxAutoShowWindowOnQueue->Checked());
    EXPECT_TRUE(UploaderForm->Visible());
    UploaderForm->Hide();
}

// The download page comes from the settings file; only web addresses open.
TEST_F(OptionsCommands, UploaderDownloadPage) {
    RecordingLauncher launcher;
    TIniFile ini(MainForm->rsIniData1->GetFileName());
    const int beeps = BeepCount();
    o->ButtonVisitZUploaderPage->Click();  // no address
    ini.WriteString("Links", "UploaderDownloadUrl", "ftp://example.org/uploader.zip");
    o->ButtonVisitZUploaderPage->Click();
    EXPECT_EQ(BeepCount(), beeps + 2);
    EXPECT_TRUE(launcher.started.empty());
    ini.WriteString("Links", "UploaderDownloadUrl", "https://example.org/uploader");
    o->ButtonVisitZUploaderPage->Click();
    EXPECT_EQ(BeepCount(), beeps + 2);
    EXPECT_EQ(launcher.started, std::vector<std::string>{"https://example.org/uploader"});
}

TEST_F(OptionsCommands, DelayFieldFollowsItsCheckBox) {
    EXPECT_EQ(o->DelayNumberEdit->Enabled(), o->UseDelayCheckBox->Checked()) << "in step from the start";
    for (bool on : {true, false, true}) {
        o->UseDelayCheckBox->SetChecked(on);
        EXPECT_EQ(o->DelayNumberEdit->Enabled(), on);
    }
    o->UseDelayCheckBox->SetChecked(false);
    o->DelayNumberEdit->SetEnabled(true);
    o->CheckBoxPostCapAtMouse->SetChecked(!o->CheckBoxPostCapAtMouse->Checked());
    EXPECT_FALSE(o->DelayNumberEdit->Enabled()) << "the post-capture boxes bring it back in step";
}

// While the dialog shows, the bar's menu entries follow the option at once; while it is
// hidden, only applying the options does.
TEST_F(OptionsCommands, QuickCaptureBarFollowsWhileTheDialogShows) {
    const bool was = o->CheckBoxEnableQuickCaptureBar->Checked();
    o->CheckBoxEnableQuickCaptureBar->SetChecked(!was);
    EXPECT_EQ(MainForm->TBItemShowQuickCapture->Checked(), was) << "hidden dialog";
    o->CheckBoxEnableQuickCaptureBar->SetChecked(was);

    o->DoShowTheForm();
    o->CheckBoxEnableQuickCaptureBar->SetChecked(!was);
    EXPECT_EQ(MainForm->TBItemShowQuickCapture->Checked(), !was);
    o->CheckBoxEnableQuickCaptureBar->SetChecked(was);
    EXPECT_EQ(MainForm->TBItemShowQuickCapture->Checked(), was);
}

// A user's toggle in the checklist writes the unchecked keys and hides those buttons.
TEST_F(OptionsCommands, ToolbarChecklistToggleHidesTheButtonAtOnce) {
    TCheckListBox* list = o->CheckListBoxToolbarButtons;
    ASSERT_GT(list->Items()->Count(), 1);
    list->CheckAll(cbChecked);
    o->EditDisabledToolbarButtonsChecklist->SetText("");
    MainForm->ApplyToolbarButtonChecklist();
    const AnsiString key = list->Items()->Strings(1);
    const AnsiString caption = key.Pos(" - ") ? key.SubString(1, key.Pos(" - ") - 1) : key;
    TMenuItem* button = nullptr;
    for (int i = 0; i < MainForm->TBXToolbar_Object->Items()->Count(); ++i)
        if (MainForm->TBXToolbar_Object->Items()->Items(i)->Caption() == caption)
            button = MainForm->TBXToolbar_Object->Items()->Items(i);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Visible());

    list->SetItemIndex(1);
    uitest::KeyStroke(list, desktop::VK_SPACE);
    uitest::ProcessEvents();
    ASSERT_FALSE(list->Checked(1));
    EXPECT_EQ(o->EditDisabledToolbarButtonsChecklist->Text(), "'" + caption + "'");
    EXPECT_FALSE(button->Visible());
}

TEST_F(OptionsCommands, AeroGroupsShowOnlyWhenForced) {
    const auto shown = [this] {
        return std::vector<bool>{o->acCheckGroupBoxTryAeroGlassCapture->Visible(),
                                 o->acCheckGroupBoxEnableBackgroundColorRemoval->Visible(),
                                 o->GroupBoxMiscWinCapOptions->Visible()};
    };
    const AnsiString why =
        "The Aero-capture options normally shown here are not needed on Windows 8/10; advanced users may force them "
        "visible on the Miscelaneous Tweaks tab.";
    o->CheckBoxEnableAeroOptionsWin810->SetChecked(false);
    o->DoShowTheForm();
    EXPECT_EQ(shown(), std::vector<bool>(3, false));
    for (TLabel* label : {o->LabelInfoHiddenAero1, o->LabelInfoHiddenAero2}) {
        EXPECT_TRUE(label->Visible());
        EXPECT_EQ(label->Caption(), why);
        EXPECT_LE(label->Left() + label->Width(), label->Parent()->ClientWidth()) << "the whole notice shows";
    }

    o->CheckBoxEnableAeroOptionsWin810->SetChecked(true);
    EXPECT_EQ(shown(), std::vector<bool>(3, true));
    for (TLabel* label : {o->LabelInfoHiddenAero1, o->LabelInfoHiddenAero2}) {
        EXPECT_FALSE(label->Visible());
        EXPECT_EQ(label->Caption(), "");
    }

    // The e-mail method's click refreshes as well.
    o->CheckBoxEnableAeroOptionsWin810->OnClick = TNotifyEvent();
    o->CheckBoxEnableAeroOptionsWin810->SetChecked(false);
    o->RadioGroupEmailMethod->SetItemIndex(o->RadioGroupEmailMethod->ItemIndex() == 0 ? 1 : 0);
    EXPECT_EQ(shown(), std::vector<bool>(3, false));
}

}  // namespace
