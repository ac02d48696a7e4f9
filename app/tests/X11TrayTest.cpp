// The program's forms on a real desktop under Xvfb and openbox, with a tray (trayer,
// started by the test): the icon is embedded, minimising hides the main window and a
// double-click on the icon reaches the program after its first click and brings the window
// back to stay; the balloon (Qt's own window on this tray) goes with the hide timer; the confirmation dialog maps at its laid-out size
// every time it shows.
#include "app/MainForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Pointer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/testing/TestTray.h"
#include "platform/ui/tests/X11Probe.h"
#include "util/ui/UserDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace {

// Counts the icon's clicks on their way to the program.
struct TrayClicks : TObject {
    void Click(TObject*) { ++clicks; }
    void DblClick(TObject* sender) {
        ++doubleClicks;
        MainForm->acTrayIconDblClick(sender);
    }
    int clicks = 0, doubleClicks = 0;
};

class X11Tray : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        // The real desktop and tray in place of the fakes.
        desktop::Desktop::Replace(nullptr);
        ui::TrayHost::Replace(nullptr);
        ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
        ASSERT_NO_FATAL_FAILURE(tray.Start());
        if (IsSkipped()) return;

        CreateForms();
        WriteSettings("[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\n");
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        ASSERT_TRUE(uitest::WaitUntil([] { return MainForm->CoolTrayIcon->Shown(); }, 10000)) << "embedded";
        ASSERT_TRUE(uitest::WaitUntil([&] { return x.Viewable(MainWindow()); }, 10000));
    }
    void TearDown() override {
        FreeProgramForms();
        tray.Stop();
        ProgramFormsTest::TearDown();
    }
    uint32_t MainWindow() { return uint32_t(MainForm->Handle()); }
    // The program's small viewable windows apart from the main window: the tray icon, and
    // a balloon while one shows.
    std::vector<uint32_t> OtherShownWindows() {
        std::vector<uint32_t> found;
        for (uint32_t w : x.WindowsOfProcess(getpid()))
            if (w != MainWindow() && x.Viewable(w)) found.push_back(w);
        return found;
    }
    // The tray icon's window: the program's viewable window inside the tray's 64 pixels.
    uint32_t IconWindow() {
        for (uint32_t w : OtherShownWindows()) {
            auto [width, height] = x.Size(w);
            if (width > 0 && width <= 64 && height <= 64) return w;
        }
        return 0;
    }

    X11Probe x;
    uitest::TestTray tray;
};

TEST_F(X11Tray, MinimiseHidesTheWindowAndADoubleClickOnTheIconBringsItBack) {
    ASSERT_TRUE(MainForm->MinimizeMainWindow());
    EXPECT_TRUE(uitest::WaitUntil([&] { return !x.Viewable(MainWindow()); }, 10000)) << "off the screen";
    // The first minimise greets from the tray; its balloon must not take the clicks.
    MainForm->HideTrayBalloon();

    uint32_t icon = 0;
    ASSERT_TRUE(uitest::WaitUntil([&] { return (icon = IconWindow()) != 0; }, 5000)) << "the icon's window";
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(x.ClientOnScreen(icon, left, top, width, height));
    ASSERT_TRUE(desktop::Desktop::Current().SetCursorPos(TPoint(left + width / 2, top + height / 2)));
    TrayClicks seen;
    MainForm->CoolTrayIcon->OnClick = TNotifyEvent(&seen, &TrayClicks::Click);
    MainForm->CoolTrayIcon->OnDblClick = TNotifyEvent(&seen, &TrayClicks::DblClick);
    // The embedder sometimes drops a synthetic press while it settles: the user's second
    // try is played then, as the point here is what a double-click does.
    for (int attempt = 0; attempt < 3; ++attempt) {
        for (int i = 0; i < 2; ++i) mouse_event(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        if (uitest::WaitUntil([&] { return seen.doubleClicks > 0; }, 2000)) break;
    }
    ASSERT_GT(seen.doubleClicks, 0) << "the double-click reaches the program";
    EXPECT_GE(seen.clicks, 1) << "after its first click";
    EXPECT_TRUE(uitest::WaitUntil(
        [&] { return x.Viewable(MainWindow()) && MainForm->Visible() && !Application->IsMinimized(); }, 10000))
        << "the window comes back";
    // A window manager that took the window back as iconified reports a minimise within
    // moments, and the tray icon would put the window away again.
    EXPECT_FALSE(uitest::WaitUntil([&] { return !x.Viewable(MainWindow()) || !MainForm->Visible(); }, 1000))
        << "the window stays";
    EXPECT_FALSE(x.HasNetWmState(MainWindow(), "_NET_WM_STATE_HIDDEN"));
    MainForm->CoolTrayIcon->OnClick = TNotifyEvent();
    MainForm->CoolTrayIcon->OnDblClick = TNotifyEvent(MainForm, &TMainForm::acTrayIconDblClick);
}

TEST_F(X11Tray, TheHideTimerTakesTheBalloonAway) {
    const std::vector<uint32_t> before = OtherShownWindows();
    MainForm->ShowTrayBalloon("Pictavo Uploader", "UPLOADED: a.png", 255, true);
    uint32_t balloon = 0;
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            for (uint32_t w : OtherShownWindows())
                if (std::find(before.begin(), before.end(), w) == before.end()) balloon = w;
            return balloon != 0;
        },
        5000))
        << "the balloon shows";
    // Over four minutes were asked: only the hide timer (two seconds) takes it away within one,
    // however loaded the machine.
    EXPECT_TRUE(uitest::WaitUntil([&] { return !x.Viewable(balloon); }, 60000));
    EXPECT_FALSE(MainForm->TimerBalloonKiller->Enabled());
}

// Shown again and again, the dialog maps at the size its layout gave it each time.
TEST_F(X11Tray, TheConfirmationMapsAtItsLaidOutSizeEveryTime) {
    for (int round = 0; round < 4; ++round) {
        std::pair<int, int> mapped, laidOut;
        uitest::WhenModal([&](TCustomForm* form) {
            const uint32_t w = uint32_t(form->Handle());
            // The size it has the moment it is viewable: a late layout shows as a mismatch.
            EXPECT_TRUE(uitest::WaitUntil([&] { return x.Viewable(w); }, 5000)) << "the confirmation did not map";
            mapped = x.Size(w);
            laidOut = {form->ClientWidth(), form->ClientHeight()};
            static_cast<TButton*>(form->FindComponent("btn1"))->Click();
        });
        EXPECT_FALSE(MainForm->ConfirmDontAskAgain("Confirm?", "Delete the selected file?", nullptr));
        EXPECT_EQ(mapped, laidOut) << "round " << round;
        EXPECT_GT(laidOut.first, 150) << "round " << round;
    }
}

}  // namespace
