// The capture entry and the end of a capture on the program's forms, with the fake desktop
// and tray, recorded capture steps in place of the component's grabs and sleeps, and the
// save gate's requests recorded: each mode's capture step with its
// delay, hiding and waits, the refusals, a trigger during a running capture, a refused
// minimise, the end of the capture state, the cancel command, the region rules and the
// window-capture checks.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/CaptureSteps.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/VidCapForm.h"
#include "capturectl/WinPickerForm.h"
#include "capturectl/WindowsObjectPickerForm.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "files/tests/FullDisk.h"
#include "platform/core/Strings.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/media/testing/VideoTestDevices.h"
#include "vector/TImageEnVideoView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/ShortCuts.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"
#include "scrolling/ManualScrollForm.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "util/Hxutils_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

// One call of a capture step, with what the component and the program looked like then.
struct Grab {
    std::string Step;
    std::vector<int> Args;  // the step's numbers (the window id for a window grab)
    int Delay = 0;
    bool MainVisible = false;
    bool InProgress = false;
    int ComponentMode = -1;
    HWND Target = 0;
    bool TitleWanted = false;
};

// The component's grabs, recorded: each fires OnCapture as the component does and returns
// a bitmap of its own; sleeps are recorded and do not sleep.
class RecordingSteps : public ICaptureSteps {
public:
    std::vector<int> sleeps;
    std::vector<Grab> grabs;
    std::function<void()> onSleep;  // runs inside each sleep
    std::function<void()> onGrab;   // runs inside each grab, before OnCapture
    AnsiString failure;             // when set, each grab fails with it (OnCaptureError)

    void Sleep(int ms) override {
        sleeps.push_back(ms);
        if (onSleep) onSleep();
    }
    TBitmap* CaptureWholeDesktop(TASGScreenCapture& c) override { return Note(c, "CaptureWholeDesktop", {}); }
    TBitmap* SpeedCaptureDesktop(TASGScreenCapture& c) override { return Note(c, "SpeedCaptureDesktop", {}); }
    TBitmap* CaptureSelection(TASGScreenCapture& c, int x, int y, int w, int h) override {
        return Note(c, "CaptureSelection", {x, y, w, h});
    }
    TBitmap* CaptureSpecificRegionPure(TASGScreenCapture& c, int x, int y, int w, int h) override {
        return Note(c, "CaptureSpecificRegionPure", {x, y, w, h});
    }
    TBitmap* CaptureObjectByHWNDDeluxe(TASGScreenCapture& c, HWND wnd, bool getTitle, AnsiString& title,
                                       bool clientAreaOnly, bool tryComposition, bool useWindowDc, int margin,
                                       bool skipCompositionCheck, int flashDelay) override {
        title = "window text";
        TBitmap* b = Note(c, "CaptureObjectByHWNDDeluxe",
                          {int(wnd), clientAreaOnly, tryComposition, useWindowDc, margin, skipCompositionCheck,
                           flashDelay, c.DisableAeroMarginForNonTops()});
        grabs.back().TitleWanted = getTitle;
        return b;
    }

private:
    TBitmap* Note(TASGScreenCapture& c, const char* step, std::vector<int> args) {
        grabs.push_back({step, std::move(args), c.Delay(), MainForm->Visible(), MainForm->CaptureInProgress,
                         MainForm->ComponentCaptureMode, MainForm->lastcap});
        if (onGrab) onGrab();
        if (!failure.IsEmpty()) {
            c.FailWith(failure);
            return nullptr;
        }
        // A grab with content, so the pipeline takes it into the editor, of the region asked for.
        if (const std::vector<int>& a = grabs.back().Args; a.size() == 4 && a[2] > 0) {
            c.SetObjectRLeft(a[0]), c.SetObjectRTop(a[1]);
            c.SetObjectRWidth(a[2]), c.SetObjectRHeight(a[3]);
        }
        c.Bitmap()->SetSize(4, 3);
        c.Bitmap()->ScanLine(1)[0] = 200;
        c.OnCapture(&c);
        return new TBitmap(2, 2);
    }
};

class RecordingShell : public IShellLauncher {
public:
    std::vector<std::string> opened;
    int StartProgram(const AnsiString&, const std::vector<AnsiString>&, const AnsiString&) override { return 0; }
    bool OpenDocument(const AnsiString& target) override {
        opened.push_back(target.str());
        return false;
    }
};

class CaptureEntry : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        previousSteps_ = SetCaptureSteps(&steps_);
    }
    void TearDown() override {
        SetCaptureSteps(previousSteps_);
        if (ScrollingCaptureForm) ScrollingCaptureForm->Free();
        ScrollingCaptureForm = nullptr;
        if (WinPickerForm) WinPickerForm->Free();
        WinPickerForm = nullptr;
        ProgramFormsTest::TearDown();
    }
    // The program after start-up with its window shown, and a usable window in front.
    void Start() {
        CreateForms();
        WriteSettings("[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\n"
                      "MinimizeTrayCheckBox.Checked=False\n"
                      "[OptionsForm.rsPropSaver2]\nCheckBoxEnableQuickCaptureBar.Checked=False\n");
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        ASSERT_TRUE(MainForm->Visible());
        desktop::FakeWindow w;
        w.Rect = TRect(100, 100, 400, 300);
        w.Title = "target";
        target_ = fake_->AddWindow(w);
        fake_->SetForegroundWindow(target_);
        SaveGate().Clear();
    }
    // Ends one case of a table: the forms go, the application comes back from a minimise.
    void Finish() {
        FreeProgramForms();
        if (Application->IsMinimized()) Application->Restore();
    }
    // Nothing in front: the window that was goes away.
    void ClearForeground() {
        desktop::FakeWindow w;
        w.Rect = TRect(0, 0, 10, 10);
        const HWND gone = fake_->AddWindow(w);
        fake_->SetForegroundWindow(gone);
        fake_->RemoveWindow(gone);
    }
    // The first save gate request's arguments.
    static std::string FirstSaveRequest() {
        return SaveGate().Any() ? SaveGate().Requests[0] : std::string("(not called)");
    }
    int TrayPicture() { return tray_->Entry(MainForm->CoolTrayIcon)->IconIndex; }

    RecordingSteps steps_;
    HWND target_ = 0;
    PostCaptureDriver keep_{"keep"};  // captures pass the post-capture dialog as with Enter

private:
    ICaptureSteps* previousSteps_ = nullptr;
};

// ---- The entry ------------------------------------------------------------------------------

constexpr const char* kAddonNotFound = "the add-on's not-found message";
constexpr int kShowHideKey = 7;  // HotKeyToggleVisibility among the dedicated hotkeys
constexpr const char* kWizardPick = "the wizard's pick";

// Each mode's capture step, delay, hiding and the mode handed on, with default options
// (no delay option, the main window hides, the component's overlay for regions).
TEST_F(CaptureEntry, EachModeRunsItsCaptureStep) {
    struct Case {
        int mode;
        const char* step;      // a recorded grab, or a later subsystem's member
        std::vector<int> args;  // of the grab; -1 stands for the target window
        int delay;
        bool hidden;
        int componentMode;
    };
    const std::vector<Case> cases = {
        {capmode::workspace, "CaptureWholeDesktop", {}, 500, true, 0},
        {capmode::screen, "SpeedCaptureDesktop", {}, 500, true, 1},
        {capmode::activewindow, "CaptureObjectByHWNDDeluxe", {-1, 0, 0, 0, 0, 0, 800, 0}, 500, true, 2},
        {capmode::region, "CaptureSelection", {0, 0, 0, 0}, 500, true, 3},
        {capmode::fixedregion, "CaptureSelection", {0, 0, 320, 240}, 500, true, 5},
        {capmode::repeatregion, "SpeedCaptureDesktop", {}, 500, true, 1},  // no region yet
        {capmode::object, kWizardPick, {}, 500, true, 4},
        // No add-on in the program folder: the run names the missing program.
        {capmode::directx, kAddonNotFound, {}, 500, true, 10},
        {capmode::external, kAddonNotFound, {}, 500, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Start();
        const bool addon = std::string(c.step) == kAddonNotFound;
        if (addon) uitest::ScriptMessageBoxes({mrOk});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        const bool wizard = std::string(c.step) == kWizardPick;
        bool picking = false;
        if (wizard) {
            uitest::WhenModal([&](TCustomForm* f) {
                picking = f == WinPickerForm;
                WinPickerForm->AbortItemClick(nullptr);
            });
        }
        MainForm->ScreenShot(c.mode);
        EXPECT_EQ(MainForm->LastCaptureMode, c.mode);
        EXPECT_EQ(MainForm->ComponentCaptureMode, c.componentMode);
        EXPECT_EQ(MainForm->lastcap, target_);
        EXPECT_EQ(MainForm->ZIDScreenCapture->Delay(), c.delay);
        if (addon) {
            EXPECT_TRUE(steps_.grabs.empty());
            ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + 1);
            EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.Pos("The DirectX Capture Addon was not found (" +
                                                                  MainForm->ProgramFolder + "PvDxAddon/PvDxCap)."),
                      1);
        } else if (wizard) {
            EXPECT_TRUE(steps_.grabs.empty());
            EXPECT_TRUE(picking);
            EXPECT_EQ(ScrollingCaptureForm, nullptr) << "nothing picked: the wizard is done";
        } else {
            ASSERT_EQ(steps_.grabs.size(), 1u);
            const Grab& g = steps_.grabs[0];
            EXPECT_EQ(g.Step, c.step);
            std::vector<int> args = c.args;
            for (int& a : args)
                if (a == -1) a = int(target_);
            EXPECT_EQ(g.Args, args);
            EXPECT_EQ(g.MainVisible, !c.hidden);
            EXPECT_TRUE(g.InProgress) << "the tray shows the capture while it grabs";
            EXPECT_EQ(g.Target, target_);
            EXPECT_EQ(MainForm->ImageEnWin->IEBitmap()->Width(), 4) << "the image went to the editor";
        }
        EXPECT_EQ(FirstSaveRequest(), "true, false, false, false, \"ZIDScreenCapture\", false, true, \"\"");
        EXPECT_FALSE(MainForm->CaptureRunning);
        EXPECT_FALSE(MainForm->CaptureInProgress) << "every mode ends the capture state";
        EXPECT_EQ(TrayPicture(), 0);
        EXPECT_TRUE(steps_.sleeps.empty()) << "a usable target was in front";
        steps_.grabs.clear();
        Finish();
    }
}

TEST_F(CaptureEntry, RegionModesUseTheLastRegionAndTheOverlayOptions) {
    Start();
    MainForm->SetLastRegion(10, 20, 30, 40);
    MainForm->ScreenShot(capmode::repeatregion);
    ASSERT_EQ(steps_.grabs.size(), 1u);
    EXPECT_EQ(steps_.grabs[0].Step, "CaptureSpecificRegionPure");
    EXPECT_EQ(steps_.grabs[0].Args, (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(MainForm->ComponentCaptureMode, capmode::repeatregion);

    // A fixed size of 0 takes the last region's size at its position.
    OptionsForm->NumberEditRegionSizeX->SetValue(0);
    OptionsForm->acNumberEdit_SelectRegionZoom_BoxCount->SetValue(13);
    OptionsForm->CheckBoxSelectRegionFullScreenCrosshairs->SetChecked(false);
    MainForm->ScreenShot(capmode::fixedregion);
    ASSERT_EQ(steps_.grabs.size(), 2u);
    EXPECT_EQ(steps_.grabs[1].Args, (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(MainForm->ZIDScreenCapture->ZoomBoxCount(), 12) << "rounded down to even";
    EXPECT_FALSE(MainForm->ZIDScreenCapture->FlagFullScreenCrosshairs());

    // The red box chooses regions: the picker shows in region mode with the fixed size and
    // captures nothing yet.
    OptionsForm->RadioGroupRedBox->SetItemIndex(0);
    OptionsForm->NumberEditRegionSizeX->SetValue(640);
    OptionsForm->NumberEditRegionSizeY->SetValue(480);
    MainForm->ScreenShot(capmode::fixedregion);
    EXPECT_EQ(steps_.grabs.size(), 2u);
    ASSERT_NE(WindowsObjectPickerForm, nullptr);
    EXPECT_TRUE(WindowsObjectPickerForm->Visible());
    EXPECT_FALSE(WindowsObjectPickerForm->IsObjectMode());
    int l, t, r, b;
    WindowsObjectPickerForm->GetFrameRect(l, t, r, b);
    EXPECT_EQ(r - l, 640);
    EXPECT_EQ(b - t, 480);
}

TEST_F(CaptureEntry, DelayAndHidingDecideTheComponentDelay) {
    struct Case {
        bool delayOption;
        bool hide;
        int mode;
        int delay;
    };
    for (const Case& c : {Case{true, true, capmode::screen, 3000}, Case{false, true, capmode::screen, 500},
                          Case{false, false, capmode::screen, 1}, Case{true, true, capmode::self, 1}}) {
        SCOPED_TRACE(c.mode * 100 + c.delayOption * 10 + c.hide);
        Start();
        MainForm->DelayMs = 3000;
        OptionsForm->UseDelayCheckBox->SetChecked(c.delayOption);
        OptionsForm->CheckBoxHideOurselves->SetChecked(c.hide);
        MainForm->ScreenShot(c.mode);
        ASSERT_EQ(steps_.grabs.size(), 1u);
        EXPECT_EQ(steps_.grabs[0].Delay, c.delay);
        EXPECT_EQ(steps_.grabs[0].MainVisible, !c.hide || c.mode == capmode::self);
        steps_.grabs.clear();
        Finish();
    }
}

TEST_F(CaptureEntry, TheSelfCaptureGrabsTheMainWindowWithItsText) {
    Start();
    ClearForeground();  // nothing usable in front: still no wait
    OptionsForm->UseDelayCheckBox->SetChecked(true);
    MainForm->ScreenShot(capmode::self);
    ASSERT_EQ(steps_.grabs.size(), 1u);
    EXPECT_EQ(steps_.grabs[0].Args[0], int(MainForm->Handle()));
    EXPECT_TRUE(steps_.grabs[0].TitleWanted);
    EXPECT_TRUE(steps_.grabs[0].MainVisible);
    EXPECT_EQ(MainForm->ScrapeText, "window text");
    EXPECT_TRUE(steps_.sleeps.empty());
    EXPECT_EQ(MainForm->lastcap, MainForm->Handle());
    MainForm->ItemCaptureSelfClick(nullptr);
    EXPECT_EQ(MainForm->CaptureModeName, "self");
    EXPECT_EQ(steps_.grabs.size(), 2u);
}

// Without a usable window in front the entry looks again, 100 ms apart: three times
// before the main window goes, six more after a hide or for an active-window capture.
TEST_F(CaptureEntry, TheEntryWaitsForAUsableTarget) {
    struct Case {
        int mode;
        bool hide;
        size_t waits;
    };
    for (const Case& c : {Case{capmode::activewindow, true, 9}, Case{capmode::activewindow, false, 9},
                          Case{capmode::screen, true, 9}, Case{capmode::screen, false, 3}}) {
        SCOPED_TRACE(c.mode * 10 + c.hide);
        Start();
        OptionsForm->CheckBoxHideOurselves->SetChecked(c.hide);
        ClearForeground();
        MainForm->ScreenShot(c.mode);
        EXPECT_EQ(steps_.sleeps, std::vector<int>(c.waits, 100));
        EXPECT_EQ(MainForm->lastcap, HWND(0));
        steps_.sleeps.clear();
        steps_.grabs.clear();
        Finish();
    }
    // The window that comes to the front during the wait is the target.
    Start();
    ClearForeground();
    steps_.onSleep = [&] {
        if (steps_.sleeps.size() == 2) fake_->SetForegroundWindow(target_);
    };
    MainForm->ScreenShot(capmode::activewindow);
    EXPECT_EQ(steps_.sleeps.size(), 2u);
    EXPECT_EQ(MainForm->lastcap, target_);
    EXPECT_EQ(steps_.grabs.at(0).Args.at(0), int(target_));
}

TEST_F(CaptureEntry, TheQuickBarGoesFirstAndComesBackAfterwards) {
    Start();
    QuickCaptureForm->Show();
    steps_.onSleep = [&] { EXPECT_FALSE(QuickCaptureForm->Visible()) << "hidden before the wait"; };
    MainForm->ScreenShot(capmode::screen);
    EXPECT_EQ(steps_.sleeps, std::vector<int>{200}) << "the grab starts 200 ms later";
    EXPECT_TRUE(MainForm->QuickBarWasVisible);
    EXPECT_TRUE(QuickCaptureForm->Visible()) << "back at the end";
    EXPECT_EQ(fake_->GetForegroundWindow(), target_) << "the bar took no foreground";
}

// The repeat region is kept with the settings: after a restart the repeat grabs it again.
TEST_F(CaptureEntry, TheRepeatRegionIsKeptWithTheSettings) {
    CreateForms();
    WriteSettings("[OptionsForm.rsPropSaver2]\nCheckBoxEnableQuickCaptureBar.Checked=False\nRepeatRegion_X=15\n"
                  "RepeatRegion_Y=25\nRepeatRegion_Width=35\nRepeatRegion_Height=45\n");
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    MainForm->ScreenShot(capmode::repeatregion);
    ASSERT_EQ(steps_.grabs.size(), 1u);
    EXPECT_EQ(steps_.grabs[0].Step, "CaptureSpecificRegionPure");
    EXPECT_EQ(steps_.grabs[0].Args, (std::vector<int>{15, 25, 35, 45}));
}

TEST_F(CaptureEntry, RefusedRequestsChangeNothing) {
    Start();
    MainForm->LastCaptureMode = capmode::region;
    MainForm->ScreenShot(capmode::unknown);
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::region) << "mode 6 stores nothing";
    EXPECT_FALSE(SaveGate().Any()) << "refused before the open image is settled";
    EXPECT_TRUE(steps_.grabs.empty());

    MainForm->ModalMessageShowing = true;
    const int beeps = BeepCount();
    MainForm->ScreenShot(capmode::screen);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::region);
    MainForm->ModalMessageShowing = false;

    // The user kept the open image: nothing is hidden or grabbed.
    SaveGate().Answer = false;
    MainForm->ScreenShot(capmode::screen);
    EXPECT_TRUE(steps_.grabs.empty());
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_FALSE(MainForm->CaptureInProgress);
    EXPECT_EQ(TrayPicture(), 0);
}

// A capture refused after the settle leaves the open image's note as it was (the new image's
// comment is the pipeline's business).
TEST_F(CaptureEntry, ARefusedCaptureLeavesTheOpenImagesNoteAlone) {
    Start();
    MainForm->SetFileMemoText("my note");
    uitest::ScriptMessageBoxes({mrOk});  // the add-on program is missing
    MainForm->ScreenShot(capmode::directx);
    EXPECT_EQ(MainForm->GetFileMemoText(), "my note");
    EXPECT_FALSE(MainForm->CaptureInProgress);
    Finish();
}

// The scanner's acquisition settles the open image again and, with no scanner chosen, says so;
// the webcam's window shows with the device running.
TEST_F(CaptureEntry, ScannerAndWebcamStopAfterTheSettle) {
    mediatest::UseVideoTestDevices(mediatest::StandardVideoTestDevices());
    for (const int mode : {capmode::scanner, capmode::webcam}) {
        Start();
        const bool scanner = mode == capmode::scanner;
        uitest::ScriptMessageBoxes(std::vector<int>(scanner ? 1 : 0, mrOk));
        MainForm->ScreenShot(mode);
        EXPECT_EQ(SaveGate().Requests.size(), scanner ? 2u : 1u);
        if (scanner) {
            ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
            EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, "Please choose a scanner to use in options.");
        } else {
            EXPECT_TRUE(VidCapForm->Visible());
            EXPECT_TRUE(MainForm->IsWebcamRunning());
        }
        EXPECT_EQ(MainForm->LastCaptureMode, mode);
        EXPECT_TRUE(MainForm->Visible());
        EXPECT_FALSE(MainForm->CaptureInProgress);
        Finish();
    }
}

// A trigger during a capture step leaves the running capture's state alone and beeps, so the
// user knows it was not taken; a second object trigger only accepts a pick that runs, and
// none does here.
TEST_F(CaptureEntry, ATriggerDuringTheCaptureStepIsDropped) {
    for (const int second : {capmode::object, capmode::screen, capmode::region}) {
        SCOPED_TRACE(second);
        Start();
        ScrollingCaptureForm = new TScrollingCaptureForm(nullptr);
        QuickCaptureForm->Show();
        struct Seen {
            HWND lastcap;
            bool barWasVisible;
            int lastMode;
        } before{}, after{};
        steps_.onGrab = [&] {
            MainForm->PendingEmailTarget = "someone@example.org";
            before = {MainForm->lastcap, MainForm->QuickBarWasVisible, MainForm->LastCaptureMode};
            SaveGate().Clear();
            const int beeps = BeepCount();
            MainForm->ScreenShot(second);
            after = {MainForm->lastcap, MainForm->QuickBarWasVisible, MainForm->LastCaptureMode};
            EXPECT_FALSE(SaveGate().Any()) << "no settle";
            EXPECT_EQ(BeepCount(), beeps + (second == capmode::object ? 0 : 1)) << "a dropped trigger beeps";
            EXPECT_EQ(MainForm->PendingEmailTarget, "someone@example.org");
        };
        MainForm->ScreenShot(capmode::workspace);
        EXPECT_EQ(after.lastcap, before.lastcap);
        EXPECT_EQ(before.lastcap, target_);
        EXPECT_TRUE(after.barWasVisible);
        EXPECT_EQ(after.lastMode, capmode::workspace);
        EXPECT_EQ(steps_.grabs.size(), 1u);
        EXPECT_TRUE(QuickCaptureForm->Visible()) << "the bar still comes back";
        steps_.grabs.clear();
        ScrollingCaptureForm->Free();
        ScrollingCaptureForm = nullptr;
        Finish();
    }
}

// One capture at a time: while a capture, or a box or dialog of one, waits in its own event
// loop (the scanner's box with no scanner chosen, the post-capture dialog of a webcam
// snapshot, the red-box picker), every way of asking for a capture is refused with a beep and
// nothing is settled, shown or grabbed; the waiting capture then ends as it would have.
TEST_F(CaptureEntry, NoCaptureRunsInsideAnotherOrItsBox) {
    mediatest::UseVideoTestDevices(mediatest::StandardVideoTestDevices());
    const std::vector<std::pair<const char*, std::function<void()>>> triggers{
        {"capture key", [] { MainForm->ScreenShot(capmode::workspace); }},
        {"region key", [] { MainForm->ScreenShot(capmode::region); }},
        {"scanner key", [] { MainForm->AcquireFromScanner(false); }},
        {"webcam menu", [] { MainForm->ToggleWebcamWindow(); }},
        {"webcam snapshot", [] { MainForm->TakeWebcamSnapshot(true); }},
        {"timed auto-capture", [] { MainForm->TimerAutoCaptureTimer(nullptr); }},
        {"second start", [] {
             TStringList args;
             args.Add("-capture");
             args.Add("screen");
             MainForm->OneInstanceInstanceStarted(nullptr, &args);
         }},
        // Not a capture, but the boxes wait over the main window.
        {"show or hide key", [] {
             MainForm->HotKeyManagerHotKeyPressed(nullptr, 1, uint16_t(MainForm->DedicatedHotKeyIndex[kShowHideKey]));
         }},
    };
    int fired = 0;
    const auto fireEach = [&] {
        ++fired;
        for (const auto& [name, trigger] : triggers) {
            SCOPED_TRACE(name);
            const size_t grabs = steps_.grabs.size(), settles = SaveGate().Requests.size();
            const int beeps = BeepCount();
            const bool mainShows = MainForm->Visible();
            trigger();
            EXPECT_EQ(BeepCount(), beeps + 1) << "refused with a beep";
            EXPECT_EQ(steps_.grabs.size(), grabs) << "nothing grabbed";
            EXPECT_EQ(SaveGate().Requests.size(), settles) << "the open image left alone";
            EXPECT_FALSE(VidCapForm->Visible()) << "no webcam window";
            EXPECT_EQ(MainForm->Visible(), mainShows);
        }
    };
    const auto start = [&] {
        Start();
        OptionsForm->HotKeyToggleVisibility->SetHotKey(scCtrl | scAlt | 'V');
        MainForm->RegisterHotkeys();
        ASSERT_GT(MainForm->DedicatedHotKeyIndex[kShowHideKey], 0);
    };

    SCOPED_TRACE("the scanner's box");
    start();
    const TMessageBoxHandler previous = SetMessageBoxHandler([&](const TMessageBoxRequest& box) {
        EXPECT_EQ(box.Text, "Please choose a scanner to use in options.");
        // A box of a scan run inside this one (the fault) is answered, not fired at again.
        if (fired == 0) fireEach();
        return int(mrOk);
    });
    MainForm->ScreenShot(capmode::scanner);
    SetMessageBoxHandler(previous);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(MainForm->IsCaptureUnderWay());
    Finish();

    SCOPED_TRACE("a capture's error box");
    start();
    steps_.failure = "The screen could not be read.";
    SetMessageBoxHandler([&](const TMessageBoxRequest& box) {
        EXPECT_EQ(box.Text, "Capture Error :The screen could not be read.");
        if (fired == 1) fireEach();
        return int(mrOk);
    });
    MainForm->ScreenShot(capmode::workspace);
    SetMessageBoxHandler(previous);
    steps_.failure = "";
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(steps_.grabs.size(), 1u) << "only the failing capture grabbed";
    EXPECT_FALSE(MainForm->IsCaptureUnderWay());
    Finish();

    SCOPED_TRACE("the post-capture dialog of a webcam snapshot");
    start();
    MainForm->ShowWebcamCapture(true);
    ASSERT_TRUE(uitest::WaitUntil([] { return !MainForm->WebcamView->IEBitmap()->IsEmpty(); })) << "a frame";
    keep_.Script({fireEach, [] { PostCapture2Form->CloseAndReturn("keep"); }});
    MainForm->TakeWebcamSnapshot(true);
    keep_.Stand("keep");
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::webcam) << "the snapshot went on";
    EXPECT_FALSE(MainForm->IsCaptureUnderWay());
    Finish();

    SCOPED_TRACE("the red-box picker");
    start();
    OptionsForm->RadioGroupRedBox->SetItemIndex(0);
    MainForm->ScreenShot(capmode::region);
    ASSERT_TRUE(WindowsObjectPickerForm && WindowsObjectPickerForm->Visible());
    SaveGate().Clear();
    fireEach();
    WindowsObjectPickerForm->AbortItemClick(nullptr);
    EXPECT_FALSE(MainForm->IsCaptureUnderWay());
    const size_t grabs = steps_.grabs.size();
    MainForm->ScreenShot(capmode::workspace);
    EXPECT_EQ(steps_.grabs.size(), grabs + 1) << "a capture once the picker has gone";
}

// The object trigger again while the wizard's picker picks takes the area in the frame as by
// its hotkey: saved at once, and the picker opens again for the next object.
TEST_F(CaptureEntry, ASecondObjectTriggerAcceptsTheWizardsPick) {
    Start();
    int picks = 0;
    uitest::WhenModal([&](TCustomForm* f) {
        ++picks;
        ASSERT_EQ(f, WinPickerForm);
        WinPickerForm->SetObjectMode(false);
        WinPickerForm->SetFrameRect(99, 99, 301, 201);
        MainForm->ScreenShot(capmode::object);
    });
    uitest::WhenModal([&](TCustomForm*) {
        ++picks;
        EXPECT_TRUE(MainForm->CaptureInProgress) << "the next pick is a capture of its own";
        WinPickerForm->AbortItemClick(nullptr);
    });
    MainForm->ScreenShot(capmode::object);
    EXPECT_EQ(picks, 2);
    int pickerImages = 0;
    for (const std::string& request : SaveGate().Requests)
        pickerImages += request == "true, false, false, false, \"ObjectPicker\", false, true, \"\"";
    EXPECT_EQ(pickerImages, 1) << "the accepted pick went into the pipeline";
    EXPECT_EQ(MainForm->CapturedRegion.Width, 200);
    EXPECT_EQ(MainForm->CapturedRegion.Height, 100);
    EXPECT_EQ(ScrollingCaptureForm, nullptr);
    EXPECT_FALSE(MainForm->CaptureInProgress);
}

// A guarded message that opens while the entry prepares refuses the minimise: the capture
// ends there, with the tray, the cancel menu and the bar back.
TEST_F(CaptureEntry, ARefusedMinimiseEndsTheCapture) {
    Start();
    QuickCaptureForm->Show();
    steps_.onSleep = [&] { MainForm->ModalMessageShowing = true; };
    MainForm->ScreenShot(capmode::screen);
    MainForm->ModalMessageShowing = false;
    EXPECT_TRUE(steps_.grabs.empty());
    EXPECT_FALSE(MainForm->CaptureRunning);
    EXPECT_FALSE(MainForm->CaptureInProgress);
    EXPECT_EQ(TrayPicture(), 0);
    EXPECT_TRUE(QuickCaptureForm->Visible());
    EXPECT_TRUE(MainForm->Visible());
}

// ---- The end of a capture ---------------------------------------------------------------------

TEST_F(CaptureEntry, TheCaptureStateSwapsTheTrayMenuAndPicture) {
    Start();
    ASSERT_TRUE(MainForm->MainPopupMenu && MainForm->PopupMenuMainTrayCancel) << "the command map made them";
    EXPECT_EQ(MainForm->CoolTrayIcon->PopupMenu(), MainForm->MainPopupMenu);
    MainForm->NormalBrowserParent = nullptr;
    MainForm->BeginCaptureState(5);
    EXPECT_TRUE(MainForm->CaptureInProgress);
    EXPECT_EQ(MainForm->CoolTrayIcon->PopupMenu(), MainForm->PopupMenuMainTrayCancel);
    EXPECT_EQ(TrayPicture(), 1);
    MainForm->CaptureFinishesOneWayOrAnother(false);
    EXPECT_FALSE(MainForm->CaptureInProgress);
    EXPECT_EQ(MainForm->CoolTrayIcon->PopupMenu(), MainForm->MainPopupMenu);
    EXPECT_EQ(TrayPicture(), 0);
    EXPECT_NE(MainForm->NormalBrowserParent, nullptr) << "the screenshot window's placement was updated";
}

// The bar comes back only when it showed at the start and no timed auto-capture runs.
TEST_F(CaptureEntry, TheBarComesBackOnlyWhenItShowedAndNoAutoCaptureRuns) {
    for (const bool wasVisible : {false, true}) {
        for (const bool autoCapture : {false, true}) {
            Start();
            MainForm->QuickBarWasVisible = wasVisible;
            MainForm->AutoCaptureTickRunning = autoCapture;
            MainForm->CaptureFinishesOneWayOrAnother(true);
            EXPECT_EQ(QuickCaptureForm->Visible(), wasVisible && !autoCapture) << wasVisible << autoCapture;
            Finish();
        }
    }
}

TEST_F(CaptureEntry, RestorePostCaptureNormalnessByTheAfterCaptureOption) {
    struct Case {
        int option;
        bool hiddenAtStart;
        bool hiddenNow;
        bool shownAfter;
        bool toLastcap;  // the captured window gets the foreground back
    };
    const std::vector<Case> cases = {
        {0, false, false, true, false}, {0, false, true, true, false}, {0, true, true, false, false},
        {1, false, false, true, false}, {1, false, true, true, true},   {1, true, true, false, false},
        {2, false, false, true, false}, {2, false, true, true, false}, {2, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option * 100 + c.hiddenAtStart * 10 + c.hiddenNow);
        Start();
        OptionsForm->OnCaptureRadio->SetItemIndex(c.option);
        if (c.hiddenNow) {
            ASSERT_TRUE(MainForm->MinimizeMainWindow());
        }
        MainForm->MainHiddenAtCaptureStart = c.hiddenAtStart;
        MainForm->lastcap = target_;
        ClearForeground();
        MainForm->NormalBrowserParent = nullptr;
        MainForm->RestorePostCaptureNormalness();
        EXPECT_EQ(MainForm->Visible(), c.shownAfter);
        EXPECT_EQ(fake_->GetForegroundWindow() == target_, c.toLastcap);
        EXPECT_NE(MainForm->NormalBrowserParent, nullptr) << "the screenshot window's placement was updated";
        EXPECT_FALSE(MainForm->MainHiddenAtCaptureStart);
        Finish();
    }
}

// The cancel command beeps, then acts on the first of its cases that applies.
TEST_F(CaptureEntry, CancelActsOnTheFirstOperationThatRuns) {
    Start();
    ScrollingCaptureForm = new TScrollingCaptureForm(nullptr);
    WinPickerForm = new TWinPickerForm(nullptr);
    int beeps = BeepCount();
    ScrollingCaptureForm->Show();
    MainForm->CancelCurrentOperation();
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(ScrollingCaptureForm->Visible()) << "an open wizard without a running capture is left alone";
    EXPECT_EQ(ScrollingCaptureForm->InterruptionReason(), "");
    ScrollingCaptureForm->Hide();

    PostCapture2Form->Show();
    PostCapture2Form->ChosenKeyword = "";
    MainForm->CancelCurrentOperation();
    EXPECT_FALSE(PostCapture2Form->Visible());
    EXPECT_EQ(PostCapture2Form->ChosenKeyword, "close");

    // A running capture stage (the wizard in view as well) is closed and interrupted.
    TScrollingCaptureForm* wizard = ScrollingCaptureForm;
    wizard->TargetWindow = target_;
    wizard->TargetRect = TRect(100, 100, 400, 300);
    bool wasRunning = false, stillVisible = true;
    steps_.onSleep = [&] {
        if (wasRunning) return;
        wasRunning = wizard->IsCaptureRunning();
        wizard->Show();
        MainForm->CancelCurrentOperation();
        stillVisible = wizard->Visible();
    };
    uitest::ScriptMessageBoxes({mrOk});
    wizard->SetStage("doscrollcap");
    steps_.onSleep = nullptr;
    EXPECT_TRUE(wasRunning);
    EXPECT_FALSE(stillVisible);
    ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, "CAPTURE INTERRUPTED: Canceled by user.");
    EXPECT_EQ(wizard->Stage(), "beforescrollcap");
    EXPECT_FALSE(PostCapture2Form->Visible()) << "the dialog was not shown again";
    wizard->Hide();

    // A started manual capture ends as cancelled, before anything else is asked.
    ManualScrollForm->Start();
    beeps = BeepCount();
    MainForm->CancelCurrentOperation();
    EXPECT_FALSE(ManualScrollForm->IsActive());
    EXPECT_TRUE(ManualScrollForm->WasCancelled());
    EXPECT_FALSE(ManualScrollForm->Visible());
    EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(CaptureEntry, OpenCaptureExternallySavesThenOpensTheFile) {
    Start();
    RecordingShell shell;
    IShellLauncher* previous = SetShellLauncher(&shell);
    const int beeps = BeepCount();
    MainForm->OpenCaptureExternally();  // no file name
    EXPECT_EQ(SaveGate().Requests.size(), 1u);
    EXPECT_TRUE(MainForm->Modified) << "marked for the forced save";
    EXPECT_EQ(BeepCount(), beeps + 1);
    const std::string file = MainForm->ConfigFolder.str() + "shot.png";
    WriteFileText(file, "picture");
    MainForm->CurrentFile = file;
    SaveGate().Answer = false;
    MainForm->OpenCaptureExternally();
    EXPECT_EQ(SaveGate().Last(),
              "true, true, false, false, \"\", false, false, \"\"");
    EXPECT_EQ(BeepCount(), beeps + 2);
    SaveGate().Answer = true;
    MainForm->OpenCaptureExternally();
    EXPECT_EQ(shell.opened, std::vector<std::string>{file}) << "opened although the shell failed";
    EXPECT_EQ(BeepCount(), beeps + 2);
    SetShellLauncher(previous);
}

// A screenshot folder that takes no file: the failed autosave of a capture is told once,
// though the later steps would hand the file on; the next capture is refused and says why,
// the unsaved image kept; once files can be written, that image is saved and the capture goes on.
TEST_F(CaptureEntry, AFailedSaveIsToldOnceAndStopsTheNextCapture) {
    Start();
    MainForm->SaveGateStandIn = nullptr;
    OptionsForm->ComboBoxPostCapCopyClipboard->SetItemIndex(2);  // the file's path
    OptionsForm->CheckBoxOpenPostCapture->SetChecked(true);
    RecordingShell shell;
    IShellLauncher* previous = SetShellLauncher(&shell);
    const auto& shown = uitest::ShownMessageBoxes();
    const size_t before = shown.size();
    const auto boxes = [&] { return std::vector<TMessageBoxRequest>(shown.begin() + long(before), shown.end()); };
    AnsiString unsavedName;
    {
        FullDisk full;
        uitest::ScriptMessageBoxes({mrOk, mrOk});
        MainForm->ScreenShot(capmode::screen);
        ASSERT_EQ(steps_.grabs.size(), 1u);
        ASSERT_EQ(boxes().size(), 2u) << "one failed save, one report";
        EXPECT_EQ(boxes()[1].Caption, "PICTAVO - ERROR SAVING FILE");
        EXPECT_TRUE(MainForm->Modified);
        EXPECT_TRUE(shell.opened.empty());
        unsavedName = MainForm->NameEdit->Text();

        uitest::ScriptMessageBoxes({mrOk, mrOk});
        MainForm->ScreenShot(capmode::screen);
        EXPECT_EQ(steps_.grabs.size(), 1u) << "nothing grabbed over an image that could not be saved";
        ASSERT_EQ(boxes().size(), 4u);
        EXPECT_EQ(boxes()[3].Caption, "PICTAVO - ERROR SAVING FILE");
        EXPECT_GT(boxes()[3].Text.Pos("No screenshot was taken, so that this image is not lost."), 0);
        EXPECT_TRUE(MainForm->Modified);
        EXPECT_EQ(MainForm->NameEdit->Text(), unsavedName);
    }
    MainForm->ScreenShot(capmode::screen);
    EXPECT_EQ(steps_.grabs.size(), 2u);
    EXPECT_EQ(boxes().size(), 4u);
    EXPECT_TRUE(std::filesystem::exists((MainForm->GetScreenshotPath() + unsavedName + ".png").str()));
    EXPECT_FALSE(MainForm->Modified);
    SetShellLauncher(previous);
    Finish();
}

// ---- Regions and window captures ---------------------------------------------------------------

TEST_F(CaptureEntry, WhichCapturesMayReplaceTheLastRegion) {
    Start();
    const std::vector<int> free = {capmode::activewindow, capmode::region, capmode::object, capmode::fixedregion,
                                   capmode::repeatregion};
    for (const bool restrict : {false, true}) {
        OptionsForm->CheckBoxRepeatRegionRestrict->SetChecked(restrict);
        for (int mode = 0; mode <= 12; ++mode) {
            const bool expected =
                mode == capmode::region || (!restrict && std::find(free.begin(), free.end(), mode) != free.end());
            EXPECT_EQ(MainForm->CanRememberRegionForMode(mode), expected) << mode << restrict;
        }
    }
}

// The red box's capture item grabs the inside of its ring through the component; staying
// open it grabs again, and the abort ends the capture state.
TEST_F(CaptureEntry, TheRedBoxCapturesInsideItsRing) {
    Start();
    OptionsForm->RadioGroupRedBox->SetItemIndex(0);
    OptionsForm->CheckBoxRedBoxStayOpen->SetChecked(true);
    MainForm->ScreenShot(capmode::region);
    TWindowsObjectPickerForm* p = WindowsObjectPickerForm;
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(MainForm->CaptureInProgress);
    p->SetFrameRect(100, 50, 302, 152);
    auto waitFor = [](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) Application->ProcessMessages();
        return done();
    };
    for (size_t n : {1u, 2u}) {
        p->ItemCaptureObjectNowClick(nullptr);
        ASSERT_TRUE(waitFor([&] { return steps_.grabs.size() == n; }));
        EXPECT_EQ(steps_.grabs.back().Step, "CaptureSpecificRegionPure");
        EXPECT_EQ(steps_.grabs.back().Args, (std::vector<int>{p->Left() + 101, p->Top() + 51, 200, 100}));
        EXPECT_TRUE(p->Visible()) << "stays open";
    }
    p->AbortItemClick(nullptr);
    ASSERT_TRUE(waitFor([] { return !MainForm->CaptureInProgress; }));
    EXPECT_FALSE(p->Visible());
    EXPECT_EQ(steps_.grabs.size(), 2u);
}

TEST_F(CaptureEntry, PresetSizesStartWithTheLatestCaptureSize) {
    Start();
    const std::string favourites = OptionsForm->GetFavoriteSizesText().str();
    ASSERT_EQ(favourites.rfind("1024x768", 0), 0u);
    EXPECT_EQ(MainForm->BuildPresetRegionSizes(false).str(), "320x240\n" + favourites);
    EXPECT_EQ(MainForm->BuildPresetRegionSizes(true).str(), "0x0\n" + favourites);
    MainForm->CapturedRegion = {5, 6, 500, 300};
    EXPECT_EQ(MainForm->BuildPresetRegionSizes(false).str(), "500x300\n" + favourites);
    MainForm->ScreenShot(capmode::screen);
    EXPECT_EQ(MainForm->ZIDScreenCapture->PresetRegionSizes().str(), "500x300\n" + favourites);
}

TEST_F(CaptureEntry, UsableTargetsAreOtherProgramsWindowsWithAnArea) {
    Start();
    desktop::FakeWindow empty;
    empty.Rect = TRect(10, 10, 10, 50);
    const HWND emptyWindow = fake_->AddWindow(empty);
    desktop::FakeWindow child;
    child.Parent = target_;
    child.Rect = TRect(110, 110, 150, 150);
    const HWND childWindow = fake_->AddWindow(child);
    EXPECT_TRUE(MainForm->IsUsableCaptureTarget(target_));
    EXPECT_FALSE(MainForm->IsUsableCaptureTarget(0));
    EXPECT_FALSE(MainForm->IsUsableCaptureTarget(MainForm->Handle()));
    EXPECT_FALSE(MainForm->IsUsableCaptureTarget(QuickCaptureForm->Handle()));
    EXPECT_FALSE(MainForm->IsUsableCaptureTarget(emptyWindow));
    EXPECT_TRUE(MainForm->HasParentWindow(childWindow));
    EXPECT_FALSE(MainForm->HasParentWindow(target_));
    fake_->RemoveWindow(target_);
    EXPECT_FALSE(MainForm->IsUsableCaptureTarget(target_)) << "gone";
}

TEST_F(CaptureEntry, TheTransparencyOptionsApplyOnlyWhenEnabled) {
    Start();
    OptionsForm->acCheckGroupBoxTryAeroGlassCapture->SetChecked(true);
    OptionsForm->CheckBoxDisablePrintWindowTry->SetChecked(true);
    OptionsForm->CheckBoxRestrictNonTopWindowMargins->SetChecked(true);
    EXPECT_FALSE(MainForm->AeroOptionsEnabled());
    MainForm->ScreenShot(capmode::activewindow);
    EXPECT_TRUE(MainForm->ZIDScreenCapture->DoTryPrintWindow()) << "the print-window attempt stays on";
    EXPECT_EQ(steps_.grabs.at(0).Args, (std::vector<int>{int(target_), 0, 0, 0, 0, 0, 800, 1}));

    OptionsForm->CheckBoxEnableAeroOptionsWin810->SetChecked(true);
    EXPECT_TRUE(MainForm->AeroOptionsEnabled());
    MainForm->ScreenShot(capmode::activewindow);
    EXPECT_FALSE(MainForm->ZIDScreenCapture->DoTryPrintWindow());
    EXPECT_EQ(steps_.grabs.at(1).Args, (std::vector<int>{int(target_), 0, 1, 0, 20, 0, 800, 1}));

    // A window that covers its monitor is grabbed without the attempt.
    fake_->Window(target_)->Rect = TRect(0, 0, 1920, 1080);
    MainForm->ScreenShot(capmode::activewindow);
    EXPECT_EQ(steps_.grabs.at(2).Args, (std::vector<int>{int(target_), 0, 0, 0, 0, 0, 800, 1}));
}

}  // namespace
