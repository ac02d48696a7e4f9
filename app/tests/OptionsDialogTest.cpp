// The options dialog's committed state (open, Apply, Cancel, Accept), the hotkey and
// scanner side of the page refresh, backup and restore through the file dialogs, and the
// swallowed close request.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Messages.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowRequests.h"
#include "storage/rsIniData.h"
#include "util/ui/VtOptionsTreeUnit.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class OptionsDialog : public OptionsFormTest {
protected:
    TTabSheet* Page(const char* name) { return static_cast<TTabSheet*>(o->FindComponent(name)); }
    void ShowPage(const char* name) { o->TreeConnector->OptionTree_PageControlChangeForce(Page(name)); }
    int Count(const std::vector<std::string>& members, const std::string& member) {
        return int(std::count(members.begin(), members.end(), member));
    }
};

// Apply reaches the main window but not the store: Cancel brings the option and the window
// back to the values of the opening; a second opening changes nothing.
TEST_F(OptionsDialog, CancelAfterApplyTakesBackToTheOpeningValues) {
    const TColor before = o->ColorBackgroundView->Selected();
    const TColor changed = before == clRed ? clBlue : clRed;
    o->DoShowTheForm();
    ASSERT_TRUE(o->Visible());
    EXPECT_TRUE(o->LabelInfoHiddenAero1->Visible()) << "the Aero groups were refreshed";
    o->ColorBackgroundView->SetSelected(changed);
    o->ButtonApply->Click();
    EXPECT_TRUE(o->Visible()) << "Apply keeps the dialog open";
    EXPECT_EQ(MainForm->ImageEnWin->Background(), changed);

    o->ColorBackgroundView->SetSelected(clGreen);
    o->LabelInfoHiddenAero1->SetVisible(false);
    o->DoShowTheForm();  // already open: no new snapshot
    EXPECT_FALSE(o->LabelInfoHiddenAero1->Visible()) << "no refresh either";

    o->ButtonCancel->Click();
    EXPECT_FALSE(o->Visible());
    EXPECT_EQ(o->ColorBackgroundView->Selected(), before);
    EXPECT_EQ(MainForm->ImageEnWin->Background(), before);
}

// The folder's newest file is unreadable and its load left no file open: Cancel opens no
// file, so the load's error does not come back.
TEST_F(OptionsDialog, CancelOpensNoFile) {
    MainForm->ClearPendingFileForBrowser();  // start-up's request for the newest file
    const std::string broken = (MainForm->GetScreenshotPath() + "broken.png").str();
    WriteFileText(broken, "not an image at all");
    MainForm->JamShellList->FullRefresh();
    uitest::ScriptMessageBoxes({mrOk});
    ASSERT_FALSE(MainForm->LoadAnImageFile(AnsiString(broken), false));
    ASSERT_TRUE(MainForm->CurrentFile.IsEmpty());
    const size_t boxes = uitest::ShownMessageBoxes().size();

    o->DoShowTheForm();
    o->ButtonCancel->Click();
    MainForm->TimerSays_HighlightPendingFileInBrowser();  // a tick of the pending selection
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), boxes);
    EXPECT_TRUE(MainForm->CurrentFile.IsEmpty());
    fs::remove(broken);
}

TEST_F(OptionsDialog, AcceptWritesTheSettingsFile) {
    const std::string file = (MainForm->ConfigFolder + "Pictavo.ini").str();
    o->DoShowTheForm();
    o->CheckBoxDontAutoSave->SetChecked(true);
    o->ButtonAccept->Click();
    EXPECT_FALSE(o->Visible());
    EXPECT_NE(ReadFileText(file).find("CheckBoxDontAutoSave.Checked=\"True\""), std::string::npos);
}

// While the hotkeys page shows no global hotkey is active; leaving it registers them again
// unless the manager still holds some.
TEST_F(OptionsDialog, TheHotkeysPageSwitchesTheHotkeysOff) {
    ShowPage("TabSheetGeneral");
    o->DoShowTheForm();
    ShowPage("TabSheetHotKeys");
    EXPECT_TRUE(fake_->HotKeys().empty());

    ShowPage("TabSheetGeneral");
    EXPECT_FALSE(fake_->HotKeys().empty());

    // Registering anew would give fresh indexes: a manager that holds hotkeys keeps its own.
    const std::int32_t index = MainForm->PrintScreenHotKeyIndex[0];
    ASSERT_GT(index, 0);
    ShowPage("TabSheetScannerOptions");
    EXPECT_EQ(MainForm->PrintScreenHotKeyIndex[0], index) << "the manager holds some";
    EXPECT_TRUE(uitest::WaitUntil([this] { return o->ScannerComboBox->Items()->Count() == 2; }))
        << "the scanner page lists the sources";
}

// The backup proposes its file in the configuration folder, overwrites without a question
// and keeps the previous content as ".bak"; a restore applies the file and refreshes the page.
TEST_F(OptionsDialog, BackupAndRestore) {
    const std::string proposed = (MainForm->ConfigFolder + "Pictavo_Backup.ini").str();
    const std::string backup = (fs::path(MainForm->ConfigFolder.str()) / "elsewhere.ini").string();
    WriteFileText(backup, "[MainForm.rsPropSaver1]\nold=1\n");
    o->CheckBoxDontAutoSave->SetChecked(true);
    const auto choose = [&](const char* title) {
        return [=](TCommonDialog* d) {
            auto* dialog = static_cast<TOpenDialog*>(d);
            EXPECT_EQ(dialog->FileName().str(), proposed);
            EXPECT_EQ(dialog->Title(), title);
            EXPECT_EQ(dialog->Filter(), "Ini Settings Files (*.ini)|*.ini|All Files (*.*)|*.*");
            EXPECT_EQ(dialog->DefaultExt(), "ini");
            EXPECT_FALSE(dialog->Options().Contains(ofOverwritePrompt));
            dialog->SetFileName(backup.c_str());
            return true;
        };
    };
    uitest::ScriptDialogs({choose("Backup settings file as..")});
    o->MenuItem_SaveSettings->Click();
    EXPECT_EQ(ReadFileText(backup + ".bak"), "[MainForm.rsPropSaver1]\nold=1\n");
    EXPECT_NE(ReadFileText(backup).find("CheckBoxDontAutoSave.Checked=\"True\""), std::string::npos);
    EXPECT_EQ(MainForm->rsIniData1->FileName(), (MainForm->ConfigFolder + "Pictavo.ini"));

    o->CheckBoxDontAutoSave->SetChecked(false);
    ShowPage("TabSheetHotKeys");
    uitest::ScriptDialogs({choose("Restore settings file from..")});
    o->MenuItem_RestoreSettings->Click();
    EXPECT_TRUE(o->CheckBoxDontAutoSave->Checked());
    EXPECT_TRUE(fake_->HotKeys().empty()) << "the page refresh ends the restore";

    uitest::ScriptDialogs({[](TCommonDialog*) { return false; }});
    MainForm->RegisterHotkeys();
    o->MenuItem_RestoreSettings->Click();
    EXPECT_FALSE(fake_->HotKeys().empty()) << "a cancelled restore does nothing";
}

// The dialog has no close box: a close request leaves it open; the quit protocol's wParam
// also cancels the save at exit.
TEST_F(OptionsDialog, ACloseRequestIsSwallowed) {
    o->DoShowTheForm();
    MainForm->ShouldSaveOnExit = true;
    uitest::RequestWindowClose(o);
    EXPECT_TRUE(o->Visible()) << "the window manager's close box";
    o->Perform(WM_CLOSE, 0, 0);
    EXPECT_TRUE(o->Visible());
    EXPECT_TRUE(MainForm->ShouldSaveOnExit);
    o->Perform(WM_CLOSE, 98, 99);
    EXPECT_TRUE(o->Visible());
    EXPECT_FALSE(MainForm->ShouldSaveOnExit);
}

}  // namespace
