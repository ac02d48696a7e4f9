// The main window's ways away and back on the program's own forms, with the fake desktop
// and tray: minimise and restore by each memory option, refusals, the options dialog and
// the scrolling capture around them, the first restore's maximise, the tray icon's
// visibility and picture, the double-click, the focus given back, the greeting, the caption
// and the update command.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "util/Hxutils.h"
#include "util/Hxutils_shell.h"
#include "util/ui/Hxutils_vtucheck.h"

#include <gtest/gtest.h>

#include <regex>

#include <sys/stat.h>

namespace {

// The quick-capture bar stays away: it would count as a tool window.
const char* const kShownWindow =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n"
    "[OptionsForm.rsPropSaver2]\nCheckBoxEnableQuickCaptureBar.Checked=False\n";

class Visibility : public ProgramFormsTest {
protected:
    // The program as it runs after start-up, with the window shown (or minimised).
    void Start(bool shown = true, const std::string& extraSettings = "") {
        CreateForms();
        WriteSettings((shown ? std::string(kShownWindow) : std::string()) + extraSettings);
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        SaveGate().Clear();
    }
    const ui::FakeTrayEntry& Tray() { return *tray_->Entry(MainForm->CoolTrayIcon); }
};

TEST_F(Visibility, StartUpPutsTheIconInTheTrayAndShowsTheUpdateEntry) {
    Start();
    EXPECT_TRUE(MainForm->CoolTrayIcon->Shown());
    EXPECT_EQ(Tray().Hint, "Pictavo");
    EXPECT_EQ(Tray().Icons, MainForm->IconImageList);
    EXPECT_EQ(Tray().IconIndex, 0);
    EXPECT_EQ(MainForm->IconImageList->Count(), 2) << "the normal and the capturing picture";
    EXPECT_TRUE(MainForm->CoolTrayIcon->MinimizeToTray());
    EXPECT_TRUE(MainForm->ItemUpdate->Visible());
    EXPECT_TRUE(MainForm->CheckforUpdatesItemPop->Visible());
}

// Each memory option puts the window away its own way; every restore brings it back and
// stops the page-out timer.
TEST_F(Visibility, MinimiseAndRestoreByEachMemoryOption) {
    for (const int memUse : {0, 1, 2}) {
        Start();
        OptionsForm->acLabeledComboBoxInactiveMemUse->SetItemIndex(memUse);
        ASSERT_TRUE(MainForm->Visible());
        EXPECT_TRUE(MainForm->MinimizeMainWindow()) << memUse;
        EXPECT_FALSE(MainForm->Visible());
        EXPECT_EQ(Application->IsMinimized(), memUse != 2) << "option 2 only hides";
        EXPECT_EQ(MainForm->TimerPreventPageout->Enabled(), memUse == 2);
        EXPECT_TRUE(MainForm->CoolTrayIcon->Shown());
        EXPECT_TRUE(MainForm->ShowMainwindowItem->Enabled());
        EXPECT_FALSE(MainForm->Item_HideMainWindow->Enabled());
        EXPECT_EQ(SaveGate().Last(),
                  "true, false, false, false, \"\", false, true, \"\"")
            << "saved as by Enter in the name field";
        EXPECT_FALSE(MainForm->MinimizeMainWindow()) << "nothing to put away";

        MainForm->RestoreMainWindow(true);
        EXPECT_TRUE(MainForm->Visible());
        EXPECT_FALSE(Application->IsMinimized());
        EXPECT_NE(MainForm->WindowState(), wsMinimized);
        EXPECT_FALSE(MainForm->TimerPreventPageout->Enabled());
        EXPECT_FALSE(MainForm->ShowMainwindowItem->Enabled());
        EXPECT_TRUE(MainForm->Item_HideMainWindow->Enabled());
        FreeProgramForms();
    }
}

TEST_F(Visibility, AFailedSaveDoesNotStopTheMinimise) {
    Start();
    SaveGate().Answer = false;
    EXPECT_TRUE(MainForm->MinimizeMainWindow());
    EXPECT_FALSE(MainForm->Visible());
}

// The options dialog goes before the window and comes back after it.
TEST_F(Visibility, MinimiseWhileTheOptionsAreOpenClosesAndReopensThem) {
    Start();
    OptionsForm->Show();
    std::vector<std::string> seen;
    OptionsForm->OnHide = TNotifyEvent::FromFunction(
        [&](TObject*) { seen.push_back(MainForm->Visible() ? "options go, main shown" : "options go, main away"); });
    OptionsForm->OnShow = TNotifyEvent::FromFunction(
        [&](TObject*) { seen.push_back(MainForm->Visible() ? "options back, main shown" : "options back, main away"); });
    EXPECT_TRUE(MainForm->MinimizeMainWindow());
    EXPECT_EQ(seen, (std::vector<std::string>{"options go, main shown", "options back, main away"}));
    EXPECT_TRUE(OptionsForm->Visible());
}

TEST_F(Visibility, WhileAGuardedMessageShowsMinimiseAndRestoreOnlyBeep) {
    Start();
    MainForm->ModalMessageShowing = true;
    int beeps = BeepCount();
    EXPECT_FALSE(MainForm->MinimizeMainWindow());
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_EQ(BeepCount(), beeps + 1);
    MainForm->ModalMessageShowing = false;
    ASSERT_TRUE(MainForm->MinimizeMainWindow());
    MainForm->ModalMessageShowing = true;
    beeps = BeepCount();
    MainForm->RestoreMainWindow(true);
    EXPECT_FALSE(MainForm->Visible());
    EXPECT_EQ(BeepCount(), beeps + 1);
    MainForm->ModalMessageShowing = false;
}

TEST_F(Visibility, ARunningScrollingCaptureKeepsTheMainWindowAway) {
    Start();
    ASSERT_TRUE(MainForm->MinimizeMainWindow());
    ScrollingCaptureForm = CreateComponent<TScrollingCaptureForm>(Application);
    ScrollingCaptureForm->Show();
    MainForm->RestoreMainWindow(true);
    EXPECT_FALSE(MainForm->Visible());
    EXPECT_EQ(ScrollingCaptureForm->FormStyle(), fsStayOnTop) << "the wizard is raised instead";
    ScrollingCaptureForm->Hide();
    MainForm->RestoreMainWindow(true);
    EXPECT_TRUE(MainForm->Visible()) << "a hidden wizard keeps nothing away";
    ScrollingCaptureForm->Free();
    ScrollingCaptureForm = nullptr;
}

// After a minimised start the first restore maximises when the window was maximised when
// last put away; later restores leave the state alone.
TEST_F(Visibility, TheFirstRestoreAfterAMinimisedStartMaximisesOnce) {
    for (const bool lastMaximized : {false, true}) {
        Start(false, std::string("[OptionsForm.rsPropSaver2]\nCheckBoxLastMaximized.Checked=") +
                         (lastMaximized ? "True" : "False") + "\n");
        ASSERT_FALSE(MainForm->Visible());
        MainForm->RestoreMainWindow(true);
        ASSERT_TRUE(MainForm->Visible());
        EXPECT_EQ(MainForm->WindowState(), lastMaximized ? wsMaximized : wsNormal) << lastMaximized;

        MainForm->SetWindowState(wsNormal);
        ASSERT_TRUE(MainForm->MinimizeMainWindow());
        EXPECT_FALSE(OptionsForm->CheckBoxLastMaximized->Checked()) << "a normal window unchecks it";
        OptionsForm->CheckBoxLastMaximized->SetChecked(true);
        MainForm->RestoreMainWindow(true);
        EXPECT_EQ(MainForm->WindowState(), wsNormal) << "only the first restore maximises";
        FreeProgramForms();
    }
}

TEST_F(Visibility, PuttingAwayAMaximisedWindowRemembersIt) {
    Start();
    MainForm->SetWindowState(wsMaximized);
    ASSERT_TRUE(MainForm->MinimizeMainWindow());
    EXPECT_TRUE(OptionsForm->CheckBoxLastMaximized->Checked());
    MainForm->RestoreMainWindow(true);
    EXPECT_EQ(MainForm->WindowState(), wsMaximized);
    EXPECT_TRUE(MainForm->RestoreMaximized());
}

// "Stay Minimized" after a capture keeps the icon whatever the hide option says.
TEST_F(Visibility, TheTrayIconIsWantedUnlessHiddenWithoutStayMinimized) {
    Start();
    for (const bool hide : {false, true})
        for (const int afterCapture : {0, 1, 2}) {
            OptionsForm->CheckBoxHideTrayIcon->SetChecked(hide);
            OptionsForm->OnCaptureRadio->SetItemIndex(afterCapture);
            MainForm->UpdateTrayIconVisibility();
            const bool wanted = !hide || afterCapture == 1;
            EXPECT_EQ(MainForm->IsTrayIconWanted(), wanted) << hide << afterCapture;
            EXPECT_EQ(Tray().Shown, wanted) << hide << afterCapture;
        }
    MainForm->QuitRequested = true;
    OptionsForm->CheckBoxHideTrayIcon->SetChecked(false);
    MainForm->UpdateTrayIconVisibility();
    EXPECT_FALSE(Tray().Shown) << "nothing changes once a quit is requested";
    MainForm->QuitRequested = false;
}

TEST_F(Visibility, RecreatingTheIconPutsItInTheTrayAgain) {
    Start();
    const int shows = Tray().ShowCount;
    MainForm->RecreateTrayIcon();
    EXPECT_TRUE(Tray().Shown);
    EXPECT_EQ(Tray().ShowCount, shows) << "an icon in the tray stays";
    MainForm->CoolTrayIcon->SetVisible(false);
    MainForm->RecreateTrayIcon();
    EXPECT_TRUE(Tray().Shown);
    EXPECT_EQ(Tray().ShowCount, shows + 1);
    OptionsForm->CheckBoxHideTrayIcon->SetChecked(true);
    OptionsForm->OnCaptureRadio->SetItemIndex(0);
    MainForm->UpdateTrayIconVisibility();
    MainForm->RecreateTrayIcon();
    EXPECT_FALSE(Tray().Shown) << "an unwanted icon stays away";
}

// With the flash switched off the capturing picture never shows, but one already showing
// goes back to normal.
TEST_F(Visibility, TheCapturingPictureFollowsTheFlashOption) {
    Start();
    struct Case {
        bool noFlash;
        int before;
        int asked;
        int after;
    };
    const Case cases[] = {{false, 0, 1, 1}, {false, 1, 0, 0}, {false, 0, 5, 1}, {true, 0, 1, 0},
                          {true, 1, 0, 0},  {true, 1, 1, 1},  {true, 0, 0, 0}};
    for (const Case& c : cases) {
        OptionsForm->CheckBoxDisableTrayFlash->SetChecked(false);
        MainForm->SetTrayIconIndex(c.before);
        OptionsForm->CheckBoxDisableTrayFlash->SetChecked(c.noFlash);
        MainForm->SetTrayIconIndex(c.asked);
        EXPECT_EQ(Tray().IconIndex, c.after) << c.noFlash << " " << c.before << " -> " << c.asked;
    }
}

// The first click belongs to the capture command; the double-click stops the timed
// auto-capture and, outside a capture, puts the window away or brings it back.
TEST_F(Visibility, TheTrayDoubleClick) {
    Start();
    MainForm->ItemAutoTimer->SetChecked(true);
    MainForm->CaptureInProgress = true;
    ASSERT_TRUE(tray_->DoubleClick(MainForm->CoolTrayIcon));
    EXPECT_FALSE(MainForm->ItemAutoTimer->Checked()) << "the timed auto-capture stops";
    EXPECT_TRUE(MainForm->Visible()) << "during a capture nothing else happens";
    EXPECT_TRUE(MainForm->ToggleMainWindowVisibility()) << "neither does the toggle";
    MainForm->CaptureInProgress = false;
    MainForm->ItemAutoTimer->SetChecked(false);
    tray_->DoubleClick(MainForm->CoolTrayIcon);
    EXPECT_FALSE(MainForm->Visible());
    tray_->DoubleClick(MainForm->CoolTrayIcon);
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_FALSE(MainForm->ToggleMainWindowVisibility());
    EXPECT_TRUE(MainForm->ToggleMainWindowVisibility());
}

TEST_F(Visibility, HidingTheWindowKeepsTheOptionsOpenAndTheEntriesInStep) {
    Start();
    OptionsForm->Show();
    MainForm->Hide();
    EXPECT_TRUE(OptionsForm->Visible());
    EXPECT_TRUE(MainForm->ShowMainwindowItem->Enabled());
    EXPECT_FALSE(MainForm->Item_HideMainWindow->Enabled());
    EXPECT_TRUE(MainForm->IsAnyToolWindowVisible(true));
    OptionsForm->Hide();
    EXPECT_FALSE(MainForm->IsAnyToolWindowVisible(false));
}

// The focus is remembered only from a window in front; it goes back when the window and its
// name field show, else the timer asks every 2 seconds and gives up after the 61st try.
TEST_F(Visibility, FocusReturnAfterACapture) {
    Start();
    MainForm->SetActiveControl(MainForm->NameEdit);
    MainForm->RememberFocusedControl();
    EXPECT_FALSE(MainForm->FocusTimer->Enabled()) << "the window is not in front";

    desktop::FakeWindow front;
    front.Id = MainForm->Handle();
    front.Rect = MainForm->BoundsRect();
    fake_->AddWindow(front);
    fake_->SetForegroundWindow(front.Id);
    MainForm->RememberFocusedControl();
    ASSERT_TRUE(MainForm->FocusTimer->Enabled());
    EXPECT_EQ(MainForm->RememberedMainControl, MainForm->NameEdit);
    EXPECT_EQ(MainForm->FocusTimer->Interval(), 50u);
    MainForm->FocusTimer->Tick();
    EXPECT_FALSE(MainForm->FocusTimer->Enabled()) << "given back at once";
    EXPECT_EQ(MainForm->RememberedMainControl, nullptr);

    MainForm->RememberFocusedControl();
    ASSERT_TRUE(MainForm->MinimizeMainWindow());
    for (int tick = 1; tick <= 60; ++tick) {
        MainForm->FocusTimer->Tick();
        ASSERT_TRUE(MainForm->FocusTimer->Enabled()) << tick;
        EXPECT_EQ(MainForm->FocusTimer->Interval(), 2000u);
    }
    MainForm->FocusTimer->Tick();
    EXPECT_FALSE(MainForm->FocusTimer->Enabled()) << "the 61st failed tick gives up";
    EXPECT_EQ(MainForm->FocusTimer->Interval(), 2000u) << "and the interval stays";
}

TEST_F(Visibility, ARememberedControlThatGoesIsForgotten) {
    Start();
    auto* edit = CreateComponent<TEdit>(MainForm);
    edit->SetParent(MainForm);
    MainForm->SetActiveControl(edit);
    desktop::FakeWindow front;
    front.Id = MainForm->Handle();
    fake_->AddWindow(front);
    fake_->SetForegroundWindow(front.Id);
    MainForm->RememberFocusedControl();
    ASSERT_EQ(MainForm->RememberedMainControl, edit);
    edit->Free();
    EXPECT_EQ(MainForm->RememberedMainControl, nullptr);
    MainForm->RestoreActive();
}

TEST_F(Visibility, TheTrayGreetsOnceAndNotDuringACapture) {
    Start(true, "[OptionsForm.rsPropSaver2]\nCheckBoxFirstMinimize.Checked=True\n");
    MainForm->CaptureRunning = true;
    ASSERT_TRUE(MainForm->MinimizeMainWindow());
    EXPECT_TRUE(Tray().Balloons.empty());
    EXPECT_TRUE(OptionsForm->CheckBoxFirstMinimize->Checked());
    MainForm->RestoreMainWindow(true);
    MainForm->CaptureRunning = false;
    ASSERT_TRUE(MainForm->MinimizeMainWindow());
    ASSERT_EQ(Tray().Balloons.size(), 1u);
    EXPECT_EQ(Tray().Balloons[0].Title, "Hello it's me, Pictavo!");
    EXPECT_EQ(Tray().Balloons[0].Text,
              "I'm down here in your system tray.\n\nDouble click me to bring up the main window.\n"
              "Right-click or use a hotkey to capture an image.");
    EXPECT_EQ(Tray().Balloons[0].TimeoutMs, 10000);
    EXPECT_FALSE(MainForm->TimerBalloonKiller->Enabled()) << "it stays its ten seconds";
    EXPECT_FALSE(OptionsForm->CheckBoxFirstMinimize->Checked());
    MainForm->RestoreMainWindow(true);
    ASSERT_TRUE(MainForm->MinimizeMainWindow());
    EXPECT_EQ(Tray().Balloons.size(), 1u);
}

TEST_F(Visibility, TheCaptionNamesTheVersionAndTheFileOrFolder) {
    Start();
    MainForm->UpdateWindowCaption();
    EXPECT_EQ(MainForm->Caption().str().substr(MainForm->Caption().Length() - MainForm->ScreenshotPath.Length()),
              MainForm->ScreenshotPath.str())
        << "the screenshot folder while no file is open";
    MainForm->CurrentFile = "/shots/a.png";
    MainForm->UpdateWindowCaption();
    EXPECT_TRUE(std::regex_match(MainForm->Caption().str(), std::regex(R"(Pictavo v\d+\.\d+\.\d+ - /shots/a\.png)")))
        << MainForm->Caption().str();
}

class RecordingLauncher : public IShellLauncher {
public:
    int StartProgram(const AnsiString& program, const std::vector<AnsiString>& args, const AnsiString& folder) override {
        started.push_back(program.str());
        for (const AnsiString& a : args) started.push_back(a.str());
        started.push_back(folder.str());
        return 0;
    }
    bool OpenDocument(const AnsiString& target) override {
        started.push_back("open " + target.str());
        return true;
    }
    std::vector<std::string> started;
};

// The updater beside the program checks by itself; without it the built-in check runs.
TEST_F(Visibility, TheUpdateCommandStartsTheUpdaterWhenItIsThere) {
    Start();
    const std::string folder = MainForm->TempFolder.str() + "/updater-test/";
    HX_ForceDirectories(folder);
    MainForm->ProgramFolder = folder.c_str();
    RecordingLauncher launcher;
    IShellLauncher* previousLauncher = SetShellLauncher(&launcher);

    MainForm->ItemUpdateClick(nullptr);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(updateUi_.shown, std::vector<std::string>{"Update Check for: Pictavo"}) << "the built-in check";

    WriteFileText(folder + "updater", "#!/bin/sh\n");
    chmod((folder + "updater").c_str(), 0755);
    updateUi_.shown.clear();
    MainForm->ItemUpdateClick(nullptr);
    EXPECT_EQ(launcher.started, (std::vector<std::string>{folder + "updater", "/m", "checknow", folder}));
    EXPECT_TRUE(updateUi_.shown.empty());

    SetShellLauncher(previousLauncher);
    std::remove((folder + "updater").c_str());
}

}  // namespace
