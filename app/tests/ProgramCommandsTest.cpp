// The capture, tray and program commands: what each entry hands to the capture entry, the
// tray click's table, the active-window message, the toggles that mirror options, the
// outside editor, the web pages and the options dialog's entries.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/ShotForm.h"
#include "output/UploaderForm.h"
#include "platform/core/IniFiles.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/testing/GuiTest.h"
#include "storage/rsIniData.h"
#include "util/Hxutils_shell.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

namespace {

class ProgramCommands : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartShown();
        SaveGate().Clear();
        // The capture entry stops at its save gate: what reached it stays in the form.
        SaveGate().Answer = false;
    }
    void TearDown() override {
        if (OptionsForm->Visible()) OptionsForm->Hide();
        ProgramFormsTest::TearDown();
    }
    TMenuItem* Item(const char* name) { return static_cast<TMenuItem*>(MainForm->FindComponent(name)); }
    void Click(const char* name) {
        TMenuItem* item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->Enabled()) << name << " has its handler";
        item->Click();
    }
};

TEST_F(ProgramCommands, CaptureEntriesNameTheCaptureAndStartIt) {
    struct Case {
        const char* item;
        const char* name;
        int mode;
    };
    const Case cases[] = {
        {"GrabscreenshotofentireWorkspaceM", "workspace", 0}, {"GrabscreenshotofcurrentScreenM", "screen", 1},
        {"GrabscreenshotofselectedRegionM", "region", 3},     {"GrabscreenshotofWindowsObjectM", "object", 4},
        {"GrabscreenshotofFixedSizeRegionM", "fixedregion", 5}, {"GrabscreenshotRepeatM", "lastregion", 7},
        {"GrabscreenshotDirectXM", "directx", 10},
    };
    for (const Case& c : cases) {
        MainForm->LastCaptureMode = -1;
        MainForm->CaptureModeName = "";
        Click(c.item);
        EXPECT_EQ(MainForm->CaptureModeName, c.name) << c.item;
        EXPECT_EQ(MainForm->LastCaptureMode, c.mode) << c.item;
    }
}

// Nothing while an operation runs; the choice goes through the choice list's mapping, and
// "Not Assigned" (6) captures nothing.
TEST_F(ProgramCommands, TrayClick) {
    struct Case {
        bool running;
        int index;
        int mode;  // what the mapping answers
        bool mapped;
        bool captured;
    };
    const Case cases[] = {
        {false, 6, 6, true, false}, {true, 0, 0, false, false}, {false, 0, 0, true, true},
        {false, 3, 3, true, true},  {false, 7, 7, true, true},  {false, 10, 11, true, true},
    };
    for (const Case& c : cases) {
        MainForm->CaptureInProgress = c.running;
        MainForm->LastCaptureMode = -1;
        OptionsForm->ComboBoxSingleClickTriggers->SetItemIndex(c.index);
        const int beeps = BeepCount();
        MainForm->CoolTrayIconClick(nullptr);
        EXPECT_EQ(MainForm->LastCaptureMode, c.captured ? c.mode : -1) << c.index;
        EXPECT_EQ(BeepCount(), beeps) << "no beep";
    }
    MainForm->CaptureInProgress = false;
}

TEST_F(ProgramCommands, TheActiveWindowEntriesOnlyExplain) {
    const std::string tail =
        " or the quick capture bar to capture the active window.\r\n"
        "Trying to trigger it from the system tray menu, as you have, is not supported.";
    OptionsForm->HotKey_CapActive->SetHotKey(0);
    uitest::ScriptMessageBoxes({mrOk, mrOk});
    Click("GrabscreenshotofActiveWindowM");
    OptionsForm->HotKey_CapActive->SetHotKey(scCtrl | scShift | 'A');
    Click("GrabscreenshotofActiveWindowM");
    const auto& boxes = uitest::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text.str(), "You need to use a hotkey" + tail);
    EXPECT_EQ(boxes[1].Text.str(), "You need to use a hotkey (Shift+Ctrl+A)" + tail);
    EXPECT_FALSE(SaveGate().Any()) << "no capture starts";
}

TEST_F(ProgramCommands, TheOutsideEditor) {
    OptionsForm->ImageEditorEdit->SetText("");
    const int beeps = BeepCount();
    Click("ImageEditorButton");
    EXPECT_EQ(BeepCount(), beeps + 1);
    const auto& balloons = tray_->Entry(MainForm->CoolTrayIcon)->Balloons;
    ASSERT_FALSE(balloons.empty());
    EXPECT_EQ(balloons.back().Title, "Pictavo Error");
    EXPECT_EQ(balloons.back().Text, "You need to configure an external graphics editor in options.");
    EXPECT_EQ(balloons.back().TimeoutMs, 10000);
    RecordingLauncher launcher;

    // A refused save launches nothing; a save hands the command and the file over.
    OptionsForm->ImageEditorEdit->SetText("gimp --new-instance $$1");
    Click("ImageEditorButton");
    EXPECT_TRUE(launcher.started.empty());
    SaveGate().Answer = true;
    MainForm->CurrentFile = "/tmp/shots/Screenshot 1.png";
    SaveGate().Clear();
    Click("ItemOpenLastInEditor");
    EXPECT_EQ(SaveGate().Requests.size(), 1u);
    EXPECT_TRUE(MainForm->Modified) << "saved plainly even when unchanged";
    EXPECT_EQ(launcher.started, std::vector<std::string>{"gimp"});
}

// The toggles carry the entry's check mark into the option, which the followers copy back.
TEST_F(ProgramCommands, TogglesAndOptionPages) {
    const bool bar = OptionsForm->CheckBoxEnableQuickCaptureBar->Checked();
    Click("TBItemShowQuickCapture");
    EXPECT_EQ(OptionsForm->CheckBoxEnableQuickCaptureBar->Checked(), !bar);
    EXPECT_EQ(MainForm->MenuItemTrayShowQuickCaptureBar->Checked(), !bar) << "the tray entry follows";
    Click("MenuItemTrayShowQuickCaptureBar");
    EXPECT_EQ(OptionsForm->CheckBoxEnableQuickCaptureBar->Checked(), bar);
    EXPECT_EQ(MainForm->TBItemShowQuickCapture->Checked(), bar);

    const bool print = OptionsForm->CheckBoxAutoPrint->Checked();
    Click("PopMenuPrintItem");
    EXPECT_EQ(OptionsForm->CheckBoxAutoPrint->Checked(), !print);
    EXPECT_EQ(MainForm->PopMenuPrintItem->Checked(), !print);

    EXPECT_TRUE(Item("TBItemToggleShotFormTray")->Enabled());
    EXPECT_TRUE(Item("TBItemToggleShotForm")->Enabled());
    const bool shot = MainForm->TBItemToggleShotForm->Checked();
    MainForm->TBItemToggleShotFormTrayClick(MainForm);
    EXPECT_EQ(MainForm->TBItemToggleShotForm->Checked(), !shot);
    EXPECT_EQ(MainForm->ImageEnWin->Parent() == ShotForm->PanelMain, !shot) << "the editor view follows the toggle";
    MainForm->TBItemToggleShotFormTrayClick(MainForm);
    EXPECT_EQ(MainForm->ImageEnWin->Parent() == ShotForm->PanelMain, shot);

    Click("TBItemScannerOptions");
    ASSERT_TRUE(OptionsForm->Visible());
    EXPECT_EQ(OptionsForm->OptionTreePageControl->ActivePage()->Name(), "TabSheetScannerOptions");
    ASSERT_NE(OptionsForm->OptionTreeTreeView->Selected(), nullptr);
    EXPECT_EQ(OptionsForm->OptionTreeTreeView->Selected()->Text(), "Scanner Options") << "the tree marks the page shown";
    EXPECT_TRUE(uitest::WaitUntil([] { return OptionsForm->ScannerComboBox->Items()->Count() == 2; }))
        << "the scanner page lists the sources";
    OptionsForm->Hide();
    MainForm->ShowUploadingOptions();
    EXPECT_TRUE(OptionsForm->Visible());
    EXPECT_EQ(OptionsForm->OptionTreePageControl->ActivePage()->Name(), "TabSheetUploading");

    MainForm->CurrentFile = "/tmp/a.png";
    OptionsForm->CheckBoxDontWarnOnUpload->SetChecked(true);
    UploaderForm->SetRunning(false);
    SaveGate().Answer = true;
    EXPECT_TRUE(MainForm->AutoUploadNewScreenshot());
    ASSERT_EQ(UploaderForm->Queue().size(), 1u);
    EXPECT_EQ(UploaderForm->Queue()[0].Path, "/tmp/a.png");
    UploaderForm->Hide();
}

TEST_F(ProgramCommands, OutputEntriesHandOver) {
    MainForm->CurrentFile = "/tmp/b.png";
    OptionsForm->CheckBoxDontWarnOnUpload->SetChecked(true);
    UploaderForm->SetRunning(false);
    UploaderForm->Show();
    Click("TBItemShowInternalUploader");
    EXPECT_FALSE(UploaderForm->Visible()) << "shown: it goes";
    Click("TBItemShowInternalUploader");
    EXPECT_TRUE(UploaderForm->Visible()) << "hidden: it comes";
    UploaderForm->Hide();
    SaveGate().Answer = true;
    Click("ItemUploadlastimagewithZUploader");
    SaveGate().Answer = false;
    MainForm->ImageEnWin->IEBitmap()->Allocate(40, 30);
    MainForm->ImageEnWin->ImageChange();
    AnsiString preview;
    uitest::WhenModal([&preview](TCustomForm* form) {
        preview = form->ClassName();
        static_cast<TForm*>(form)->SetModalResult(mrCancel);
    });
    Click("ItemPrintlastcapture");
    Click("ItemOpenLastInViewer");
    ASSERT_EQ(UploaderForm->Queue().size(), 1u);
    EXPECT_EQ(UploaderForm->Queue()[0].Path, "/tmp/b.png");
    UploaderForm->Hide();
    EXPECT_EQ(preview, "TIEPrintPreviewForm") << "with preview";
    EXPECT_EQ(SaveGate().Last(),
              "true, true, false, false, \"\", false, true, \"\"")
        << "the viewer entry saves first";
}

// The pages' addresses come from the settings file at each use; only web addresses open.
TEST_F(ProgramCommands, WebPages) {
    RecordingLauncher launcher;
    TIniFile ini(MainForm->rsIniData1->GetFileName());
    const int beeps = BeepCount();
    Click("TBItemScreencasts");  // no address
    ini.WriteString("Links", "WebsiteUrl", "file:///etc/passwd");
    Click("VisitWebsiteItem");
    ini.WriteString("Links", "ForumUrl", "https://forum.example.org/pictavo");
    Click("VisitForumItem");
    EXPECT_EQ(BeepCount(), beeps + 2);
    EXPECT_EQ(launcher.started, std::vector<std::string>{"https://forum.example.org/pictavo"});

    // The program's own saves keep the section.
    MainForm->LoadSettings();
    ASSERT_TRUE(MainForm->SaveSettings());
    Click("VisitForumItem");
    EXPECT_EQ(launcher.started.size(), 2u);
}

// The quit request comes before the close, so "Close to Tray" does not keep the program.
TEST_F(ProgramCommands, ExitEndsTheProgramEvenWithCloseToTray) {
    OptionsForm->MinimizeTrayCheckBox->SetChecked(true);
    MainForm->OnCloseQuery = TCloseQueryEvent(MainForm, &TMainForm::FormCloseQuery);
    SaveGate().Answer = true;
    Click("ExitItem");
    EXPECT_TRUE(MainForm->didshutdown);
    EXPECT_TRUE(Application->Terminated());
    ui_detail::ResetTerminated();
}

}  // namespace
