// The start-up sequence on the program's own forms: the phases and their flags, the
// window-state and start-up folder rules, the first use, what each phase sets up, the form
// events, and an error that ends the start-up.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/ProgramEntry.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/FormFineRotate.h"
#include "output/INIMenuStorage.h"
#include "capturectl/QuickCaptureForm.h"
#include "platform/core/Threads.h"
#include "platform/ui/JamShellList.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/imaging/IEDirectShow.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/system/FileTime.h"
#include "platform/system/OneInstance.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamPathEdit.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"
#include "storage/rsStorage.h"
#include "util/CPSAPIT.h"
#include "util/Hxutils.h"
#include "util/tests/EnvGuard.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shown at once, without close to the tray: the settings of most tests.
const char* const kShownSettings =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";

using Startup = ProgramFormsTest;

TEST_F(Startup, EachPhaseSetsItsFlags) {
    CreateForms();
    ASSERT_TRUE(MainForm && OptionsForm);
    EXPECT_FALSE(MainForm->InitializeStarted);
    EXPECT_FALSE(MainForm->Initialized);
    EXPECT_FALSE(MainForm->ShouldSaveOnExit);
    EXPECT_EQ(MainForm->StartupWindowState, 0);
    EXPECT_FALSE(MainForm->IsReady());
    EXPECT_TRUE(MainForm->CoolTrayIcon->Visible() == false && MainForm->SkipTaskbar()) << "no task-bar button yet";
    EXPECT_TRUE(HX_FolderExists(MainForm->ConfigFolder.str()));
    EXPECT_FALSE(MainForm->ImageEnWin->LayersSync) << "layers not synchronised";
    for (TImageEnView* view : std::initializer_list<TImageEnView*>{MainForm->ImageEnWin, MainForm->ImageEnView_Temp2,
                                                                   MainForm->ivec})
        EXPECT_TRUE(view->IO()->Params.EnableAdjustOrientation) << view->Name().c_str() << " turns images upright";
    WriteSettings(kShownSettings);

    MainForm->DoInitialize();
    EXPECT_TRUE(MainForm->InitializeStarted);
    EXPECT_TRUE(MainForm->ShouldSaveOnExit);
    EXPECT_FALSE(MainForm->Initialized);
    EXPECT_FALSE(MainForm->IsReady());
    EXPECT_FALSE(MainForm->JamShellList->Enabled());

    EXPECT_TRUE(MainForm->ImageEnWin->DisplayGrid());
    EXPECT_EQ(MainForm->ImageEnWin->MouseWheelParams.Action, iemwZoom);
    EXPECT_EQ(MainForm->ImageEnWin->MouseWheelZoomPercent, 15);
    EXPECT_EQ(MainForm->ImageEnViewNav->MouseWheelParams.Action, iemwNone);
    EXPECT_EQ(MainForm->ImageEnWin->Proc()->UndoLimit(), 100);
    EXPECT_TRUE(MainForm->ImageEnWin->Proc()->PreviewsParams.Contains(prppDefaultLockPreview)) << "previews open locked";
    EXPECT_TRUE(MainForm->ivec->Proc()->PreviewsParams.Contains(prppDefaultLockPreview));

    MainForm->DoPreRun();
    EXPECT_TRUE(MainForm->Initialized);
    EXPECT_TRUE(MainForm->IsReady());
    EXPECT_TRUE(MainForm->JamShellList->Enabled());
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_FALSE(MainForm->SkipTaskbar()) << "a shown main window has its task-bar button";
    EXPECT_TRUE(MainForm->Caption().str().starts_with("Pictavo v")) << "the empty document names the folder";
}

// A second call reads the settings no more: an option changed meanwhile stays.
TEST_F(Startup, DoInitializeRunsOnce) {
    CreateForms();
    WriteSettings(kShownSettings);
    MainForm->DoInitialize();
    ASSERT_FALSE(OptionsForm->StartMinimizedCheckBox->Checked());
    OptionsForm->StartMinimizedCheckBox->SetChecked(true);
    MainForm->DoInitialize();
    EXPECT_TRUE(OptionsForm->StartMinimizedCheckBox->Checked());
    EXPECT_EQ(MainForm->StartupWindowState, 0);
}

// StartMinimizedCheckBox, the recorded ComboBoxWinState, and a state set before (which
// only a minimised or maximised record changes).
TEST_F(Startup, TheWindowStateComesFromTheOptions) {
    struct Case {
        const char* startMinimized;
        int recorded;
        int before;
        int expected;
    };
    const Case cases[] = {
        {"True", 0, 0, 1}, {"True", 2, 0, 1}, {"False", 0, 0, 0}, {"False", 1, 0, 1},
        {"False", 2, 0, 2}, {"False", 0, 2, 2}, {"True", 0, 2, 1},
    };
    for (const Case& c : cases) {
        CreateForms();
        WriteSettings(std::string("[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=") + c.startMinimized +
                      "\n[OptionsForm.rsPropSaver2]\nComboBoxWinState.ItemIndex=" + std::to_string(c.recorded) + "\n");
        MainForm->set_StartupWindowState(c.before);
        MainForm->DoInitialize();
        EXPECT_EQ(MainForm->StartupWindowState, c.expected)
            << "start minimised " << c.startMinimized << ", recorded " << c.recorded << ", before " << c.before;
        FreeProgramForms();
    }
}

TEST_F(Startup, AMinimisedStartKeepsTheWindowHiddenWithoutTaskbarButton) {
    CreateForms();
    MainForm->DoInitialize();  // the defaults start minimised
    ASSERT_EQ(MainForm->StartupWindowState, 1);
    MainForm->DoPreRun();
    EXPECT_FALSE(MainForm->Visible());
    EXPECT_TRUE(MainForm->SkipTaskbar());
    EXPECT_TRUE(Application->IsMinimized());
    const ui::FakeTrayEntry* tray = tray_->Entry(MainForm->CoolTrayIcon);
    ASSERT_TRUE(tray && tray->Shown) << "the tray icon is the way back";
    ASSERT_EQ(tray->Balloons.size(), 1u) << "hidden: the tray greets";
    EXPECT_EQ(tray->Balloons[0].Title, "Hello it's me, Pictavo!");
}

// Started before the panel (or without one): the window waits iconified on the task bar,
// and the greeting waits too. The tray that comes takes the icon, the window and the
// greeting in.
TEST_F(Startup, AMinimisedStartBeforeTheTrayWaitsOnTheTaskBarUntilATrayComes) {
    tray_->SetAvailable(false);
    CreateForms();
    MainForm->DoInitialize();  // the defaults start minimised and still have the greeting to show
    MainForm->DoPreRun();
    EXPECT_TRUE(MainForm->Visible()) << "reachable without a tray";
    EXPECT_EQ(MainForm->WindowState(), wsMinimized);
    EXPECT_FALSE(MainForm->SkipTaskbar());
    EXPECT_TRUE(Application->IsMinimized());
    EXPECT_FALSE(MainForm->CoolTrayIcon->Shown());
    MainForm->RecreateTrayIcon();  // the deferred command line's step finds no tray either
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_TRUE(OptionsForm->CheckBoxFirstMinimize->Checked()) << "no greeting was seen";

    tray_->SetAvailable(true);
    EXPECT_TRUE(MainForm->CoolTrayIcon->Shown());
    EXPECT_FALSE(MainForm->Visible()) << "the window goes into the tray";
    EXPECT_TRUE(MainForm->ShowMainwindowItem->Enabled());
    const ui::FakeTrayEntry* tray = tray_->Entry(MainForm->CoolTrayIcon);
    ASSERT_TRUE(tray);
    ASSERT_EQ(tray->Balloons.size(), 1u);
    EXPECT_EQ(tray->Balloons[0].Title, "Hello it's me, Pictavo!");
    EXPECT_FALSE(OptionsForm->CheckBoxFirstMinimize->Checked());

    ASSERT_TRUE(tray_->DoubleClick(MainForm->CoolTrayIcon));
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_NE(MainForm->WindowState(), wsMinimized);
    EXPECT_FALSE(Application->IsMinimized());
}

// The deferred command line puts an icon that is not in the tray into it; one that is stays,
// and the greeting on it with it.
TEST_F(Startup, TheGreetingOutlivesTheDeferredTrayIconStep) {
    CreateForms();
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    const ui::FakeTrayEntry* tray = tray_->Entry(MainForm->CoolTrayIcon);
    ASSERT_TRUE(tray && tray->Shown);
    ASSERT_EQ(tray->Balloons.size(), 1u);
    const int shows = tray->ShowCount;
    MainForm->RecreateTrayIcon();  // the deferred command line's first step
    EXPECT_TRUE(tray->Shown);
    EXPECT_EQ(tray->ShowCount, shows);
    EXPECT_FALSE(tray->Balloons[0].Hidden) << "still greeting";
    EXPECT_FALSE(OptionsForm->CheckBoxFirstMinimize->Checked());
}

// The first run never checks for updates, and leaves the first-use mark cleared for the
// next one, which checks.
TEST_F(Startup, TheFirstRunChecksForNoUpdate) {
    const std::string updatesOn = "[OptionsForm.rsPropSaver2]\nCheckBoxCheckForUpdatesOnStartup.Checked=True\n";
    CreateForms();
    WriteSettings(updatesOn);
    MainForm->DoInitialize();
    EXPECT_TRUE(updateUi_.shown.empty());
    EXPECT_FALSE(OptionsForm->CheckBoxFirstUse->Checked());
    FreeProgramForms();

    CreateForms();
    WriteSettings(updatesOn + "CheckBoxFirstUse.Checked=False\n");
    MainForm->DoInitialize();
    EXPECT_EQ(updateUi_.shown, std::vector<std::string>{"Update Check for: Pictavo"})
        << "no updater here: the built-in check";
}

// An existing start-up folder replaces the screenshot folder option; a missing one leaves
// it; a folder switched in this run keeps both untouched.
TEST_F(Startup, TheStartupFolderReplacesTheScreenshotFolderWhenItExists) {
    struct Case {
        bool exists;
        bool switched;
        bool replaced;
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        CreateForms();
        const AnsiString startup = MainForm->ConfigFolder + (c.exists ? "Temp" : "NoSuchFolder");
        std::string settings = kShownSettings;
        settings += "[OptionsForm.rsPropSaver2]\nJamPathEditStartupFolder.Path=";
        settings += startup.str() + "\n";
        WriteSettings(settings);
        MainForm->DoInitialize();
        ASSERT_EQ(OptionsForm->JamPathEditStartupFolder->Path(), startup);
        MainForm->ScreenshotFolderSwitched = c.switched;
        MainForm->DoPreRun();
        const AnsiString folder = OptionsForm->FolderPathEdit->Text();
        EXPECT_EQ(folder, c.replaced ? startup : AnsiString("Screenshots")) << c.exists << c.switched;
        // A folder switched before start-up is the option's again once the options apply.
        const AnsiString applied = (c.replaced ? startup : MainForm->DefaultScreenshotFolder) + "/";
        EXPECT_EQ(MainForm->GetScreenshotPath(), applied) << c.exists << c.switched;
        FreeProgramForms();
    }
}

// What each phase of start-up sets up, phase by phase.
TEST_F(Startup, EachPhaseSetsUpWhatItOwns) {
    CreateForms();
    EXPECT_EQ(MainForm->ToolsINIMenuStorage->FileName(), MainForm->ConfigFolder + "PictavoTools.ini");
    EXPECT_EQ(MainForm->ToolsINIMenuStorage->Section(), "MainTools");
    EXPECT_FALSE(MainForm->ImageEnWin->LayerAnchored) << "the editor's objects lie on the image";
    ASSERT_NE(FormFineRotate, nullptr);
    EXPECT_EQ(FormFineRotate->Caption(), "Rotate and Align Preview");
    EXPECT_EQ(MainForm->SavedShellListWindowProc, TNotifyEvent()) << "the list had no handler of its own";
    EXPECT_EQ(MainForm->JamShellList->OnLayoutChange, TNotifyEvent(MainForm, &TMainForm::ShellListWindowProc));
    EXPECT_EQ(MainForm->JamShellList->SortColumn(), 0);
    MainForm->JamShellList->SetViewStyle(vsReport);
    EXPECT_EQ(MainForm->JamShellList->HorzScrollBarPolicy(), sbpAlwaysOff)
        << "a change of the list's layout reaches the main form's scroll-bar rule";

    WriteSettings(kShownSettings);
    WriteFileText((MainForm->ConfigFolder + "PictavoTools.ini").str(),
                  "[MainTools]\nTool_Count=1\nTitle0=Shell\nProgramFile0=/bin/sh\n");
    MainForm->DoInitialize();
    EXPECT_EQ(MainForm->ToolsMenuItem->Items(0)->Caption(), "Shell") << "the tools file was read";
    EXPECT_FALSE(SaveGate().Any()) << "nothing is open to save";
    EXPECT_EQ(MainForm->PrintScreenshotQuickItem->Caption(), "Quick print") << "no printer asked during the start";
    CheckSynchronize();
    EXPECT_EQ(MainForm->PrintScreenshotQuickItem->Caption(), "Quick Print (Test PDF)") << "the printer is named";
    // The empty document has no video strip and no video graph.
    EXPECT_EQ(MainForm->DocumentKind, 0);
    EXPECT_FALSE(MainForm->Panel_VideoControls->Visible());
    EXPECT_FALSE(MainForm->ImageEnWin->IO()->DShowParams()->GraphCreated());
    // Region mode's smoothing decided the objects' anti-aliasing for the first time.
    EXPECT_FALSE(MainForm->ObjectAntialiasFirstTime);
    EXPECT_TRUE(MainForm->ImageEnWin->ObjAntialias());
    EXPECT_FALSE(MainForm->ImageEnWin->DrawsWithoutAntialias());
    EXPECT_TRUE(QuickCaptureForm->Visible()) << "the bar's option is on";

    MainForm->DoPreRun();
    // The options are applied between the folder and the browser (what that reaches is
    // ApplyOptionsTest's); setting the folder passes the save gate once.
    EXPECT_EQ(SaveGate().Requests.size(), 1u);
    EXPECT_EQ(MainForm->GetScreenshotPath(), MainForm->DefaultScreenshotFolder + "/");
    EXPECT_EQ(MainForm->PendingFile, "__lastfile__") << "start-up's own request waits for the timer";
    EXPECT_TRUE(MainForm->TimerPendingFileSelect->Enabled());
    // The list's layout passes through the scroll-bar rule.
    EXPECT_EQ(MainForm->JamShellList->HorzScrollBarPolicy(), sbpAlwaysOff);
    EXPECT_EQ(MainForm->JamShellList->VertScrollBarPolicy(), sbpAlwaysOn);
}

// With the automatic archive on, start-up files the old screenshots once the list shows them;
// the Go-to menu then holds the screenshot folder, which start-up puts first among the
// favourites.
TEST_F(Startup, OldScreenshotsGoIntoTheArchiveAndTheFolderIntoTheMenus) {
    CreateForms();
    const TDateTime now = EncodeDate(2026, 3, 15) + EncodeTime(12, 0, 0, 0);
    SetTestClock(now);
    const std::string shots = MainForm->DefaultScreenshotFolder.str() + "/";
    ASSERT_TRUE(HX_ForceDirectories(shots));
    for (const auto& [name, date] : {std::pair{"old.png", now - 14}, std::pair{"new.png", now - 1}}) {
        WritePng(shots + name);
        WriteFileTimes((shots + name).c_str(), FILETIME{}, LocalDateTimeToFileTime(date));
    }
    WriteSettings(std::string(kShownSettings) + "[OptionsForm.rsPropSaver2]\nacCheckGroupBoxAutoFile.Checked=True\n");
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    ClearTestClock();
    EXPECT_TRUE(HX_FileExists(shots + "OLDER/PV_2026_03_01/old.png"));
    EXPECT_TRUE(HX_FileExists(shots + "new.png"));

    auto* menu = dynamic_cast<TMenuItem*>(MainForm->FindComponent("TBSubmenuItem_Goto"));
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> favourites;
    for (int i = 0; i < menu->Count(); ++i)
        if (menu->Items(i)->Tag() == 1) favourites.push_back(menu->Items(i)->Caption().str());
    EXPECT_EQ(favourites, std::vector<std::string>{MainForm->DefaultScreenshotFolder.str()});
}

// The options' check list names the object toolbar's buttons: caption and hint, no line
// for a separator.
TEST_F(Startup, TheToolbarChecklistNamesTheObjectToolsButtons) {
    CreateForms();
    // The form keeps using its Quick Print entry: it leaves the toolbar without being freed.
    TMenuItem* toolbar = MainForm->TBXToolbar_Object->Items();
    toolbar->Remove(MainForm->PrintScreenshotQuickItem);
    toolbar->Clear();
    struct Button {
        const char* caption;
        const char* hint;
    };
    for (const Button b : {Button{"Arrow", "Draw an arrow"}, Button{"-", ""}, Button{"Text", ""}, Button{"", "x"}}) {
        auto* item = CreateComponent<TTBXItem>(MainForm);
        item->SetCaption(b.caption);
        item->SetHint(b.hint);
        MainForm->TBXToolbar_Object->Items()->Add(item);
    }
    MainForm->DoInitialize();
    TStrings* lines = OptionsForm->CheckListBoxToolbarButtons->Items();
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Strings(0), "Arrow - Draw an arrow");
    EXPECT_EQ(lines->Strings(1), "Text");
}

// The timed auto-capture entry takes its check mark from the options, then its handler runs.
TEST_F(Startup, TheAutoCaptureEntryFollowsTheStartOption) {
    CreateForms();
    WriteSettings("[OptionsForm.rsPropSaver2]\nCheckBoxStartAutoCaptureTimerAtStartup.Checked=True\n");
    MainForm->DoInitialize();
    EXPECT_TRUE(MainForm->ItemAutoTimer->Checked());
    EXPECT_TRUE(MainForm->TimerAutoCapture->Enabled());
}

TEST_F(Startup, TheOpenFileIsHighlightedOnTheFirstShowOnly) {
    CreateForms();
    MainForm->CurrentFile = "/shots/a.png";
    MainForm->Show();
    EXPECT_EQ(MainForm->PendingFileAsGiven.str(), "/shots/a.png");
    EXPECT_FALSE(MainForm->PendingFileForceLoad) << "selected, not loaded again";
    MainForm->ClearPendingFileForBrowser();
    MainForm->Hide();
    MainForm->Show();
    EXPECT_FALSE(MainForm->IsFileWaitingForSelection());
}

TEST_F(Startup, WhileAGuardedMessageIsOpenTheMainWindowStaysAway) {
    CreateForms();
    MainForm->Show();
    MainForm->FormActivate(MainForm);
    EXPECT_TRUE(MainForm->Visible());
    MainForm->ModalMessageShowing = true;
    MainForm->FormActivate(MainForm);
    EXPECT_FALSE(MainForm->Visible());
}

TEST_F(Startup, TheProcessReaderAsksTheDesktopWhoOwnsAWindow) {
    CreateForms();
    desktop::FakeWindow window;
    window.Rect = Rect(10, 10, 200, 100);
    window.ProcessId = 4242;
    const HWND w = fake_->AddWindow(window);
    EXPECT_EQ(MainForm->ProcessReader->GetWindowProcessId(w), 4242u);
}

// A start that found no private place to meet further starts (another user made the one of
// the temporary folder open to all, and the home folder offers none) says once that a further
// start opens a second Pictavo, and why; a start that can be reached says nothing.
TEST_F(Startup, AnInstanceNoFurtherStartCanReachSaysSo) {
    CreateForms();
    const ScratchDir scratch;
    const std::string tmp = scratch.File("tmp"), taken = tmp + "/pictavo-" + std::to_string(geteuid());
    ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
    ASSERT_EQ(chmod(taken.c_str(), 0777), 0);
    ScratchDir::Write(scratch.File("home"), "");
    const auto check = [](TOneInstance& one) {
        one.SetSemaphoreAppName("Pictavo");
        one.SetUseHaltToExit(false);
        one.SetArguments({});
        ASSERT_TRUE(one.Init());
        MainForm->OneInstance->TakeOver(one);
    };
    {
        EnvGuard env;
        env.Set("XDG_RUNTIME_DIR", nullptr);
        env.Set("XDG_CACHE_HOME", nullptr);
        env.Set("TMPDIR", tmp.c_str());
        env.Set("HOME", scratch.File("home").c_str());
        TOneInstance unreachable(nullptr);
        check(unreachable);
    }
    uitest::ScriptMessageBoxes({mrOk});
    const size_t shown = uitest::ShownMessageBoxes().size();
    ReportUnreachableInstance();
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
    const std::string text = uitest::ShownMessageBoxes().back().Text.str();
    EXPECT_EQ(text.rfind("A further start of Pictavo cannot reach this one:\nit opens a second Pictavo", 0), 0u) << text;
    EXPECT_NE(text.find("\n    " + taken + "\n"), std::string::npos) << text;

    TOneInstance reachable(nullptr);
    check(reachable);
    ASSERT_GE(MainForm->OneInstance->Handle(), 0);
    ReportUnreachableInstance();
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
}

// An error in a step of DoInitialize ends the start-up: it is shown, the main form goes,
// and the settings file, already read, is left exactly as it was.
class FailedStartup : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        std::string folder;
        bool portable = false;
        HX_GetConfigDirectory(HX_GetExeDir(), folder, true, "Pictavo", "Vantrell/Pictavo", portable);
        settings_ = folder + "Pictavo.ini";
        // A layout the store would not write back the same way.
        WriteFileText(settings_, "; kept by hand\n[OptionsForm.rsPropSaver2]\n  CheckBoxFirstUse.Checked = False\n");
        stat(settings_.c_str(), &before_);
    }
    void TearDown() override {
        Application->SetTitle("Pictavo Test");
        ProgramFormsTest::TearDown();
    }
    bool SettingsUntouched() {
        struct stat after {};
        stat(settings_.c_str(), &after);
        return ReadFileText(settings_) ==
                   "; kept by hand\n[OptionsForm.rsPropSaver2]\n  CheckBoxFirstUse.Checked = False\n" &&
               after.st_mtim.tv_sec == before_.st_mtim.tv_sec && after.st_mtim.tv_nsec == before_.st_mtim.tv_nsec;
    }
    std::string settings_;
    struct stat before_ {};
};

TEST_F(FailedStartup, IsShownAndLeavesTheSettingsFileAlone) {
    struct Case {
        bool classLibrary;
        const char* shown;
    };
    // Start-up fails once the settings were read and the store is open (a failure while
    // reading them is only reported once start-up is done).
    for (const Case c : {Case{true, "The start failed."}, Case{false, "End of application exception."}}) {
        bool storeOpen = false;
        StartupCheckpoint = [&storeOpen, c] {
            storeOpen = MainForm->rsStorage1->Active();
            if (c.classLibrary) throw Exception("The start failed");
            throw std::runtime_error("The start failed");
        };
        uitest::ScriptMessageBoxes({mrOk});
        EXPECT_EQ(WinMain(), 0);
        StartupCheckpoint = nullptr;
        ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, c.shown);
        EXPECT_TRUE(storeOpen);
        EXPECT_EQ(MainForm, nullptr);
        EXPECT_TRUE(SettingsUntouched());
        FreeProgramForms();
    }
}

// Why the entry closes the store first: an open store writes itself when its form goes.
TEST_F(FailedStartup, AnOpenStoreWouldRewriteTheFile) {
    CreateForms();
    MainForm->LoadSettings();
    ASSERT_TRUE(MainForm->rsStorage1->Active());
    MainForm->Free();
    MainForm = nullptr;
    EXPECT_FALSE(SettingsUntouched());
}

}  // namespace
