// The built program started before the desktop's tray (the usual order at login: the
// program's autostart before the panel), with the default settings, which start minimised to
// the tray: until a tray comes the window waits iconified on the task bar, and the greeting
// waits too; the tray that comes takes the icon, the window goes into it and the greeting
// shows, and only then is it used up. A tray that ends later (a panel restarted or crashed)
// leaves the window waiting on the task bar again until the next tray takes it in.
#include "app/tests/RunningProgram.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/testing/TestTray.h"
#include "platform/ui/tests/X11Probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// A program start, or the window manager, on a loaded machine can take many seconds; only a
// fault takes this long (ms).
constexpr int kTrayWait = 60000;

class X11TrayArrival : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
        if (TTrayIcon::IsTrayAvailable()) GTEST_SKIP() << "another tray runs on this display";
        config = ProgramConfigFolder();
        // A first start, with the defaults: start minimised, the greeting still to come. No
        // copy of an earlier test's settings may stand in for the file.
        for (const char* side : {"", ".bak", ".new", ".damaged"}) std::remove((config + "Pictavo.ini" + side).c_str());
    }
    std::string SavedSettings() {
        std::ifstream in(config + "Pictavo.ini");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The main window once it exists; 0 when it does not come.
    uint32_t MainWindow() {
        uint32_t w = 0;
        const bool came = uitest::WaitUntil(
            [&] {
                const auto found = x.FindWindows("Pictavo", "MainForm");
                w = found.size() == 1 ? found[0] : 0;
                return w != 0;
            },
            kTrayWait);
        return came ? w : 0;
    }
    // Iconified and on the task bar: a client of the window manager, hidden, not skipped.
    bool OnTheTaskBarIconified(uint32_t w) {
        const std::vector<uint32_t> clients = x.ClientStacking();
        return std::count(clients.begin(), clients.end(), w) == 1 && x.HasNetWmState(w, "_NET_WM_STATE_HIDDEN") &&
               !x.HasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR") && !x.Viewable(w);
    }
    // The program's viewable windows of at most maxSide pixels across (the tray icon), or
    // more (the greeting balloon).
    bool ShowsWindow(pid_t pid, uint32_t mainWindow, bool small) {
        for (uint32_t w : x.WindowsOfProcess(pid)) {
            if (w == mainWindow || !x.Viewable(w)) continue;
            const auto [width, height] = x.Size(w);
            if ((width > 0 && width <= 64 && height <= 64) == small) return true;
        }
        return false;
    }
    // The program's windows, for a failure's message.
    std::string Windows(pid_t pid) {
        std::string out;
        for (uint32_t w : x.WindowsOfProcess(pid)) {
            const auto [width, height] = x.Size(w);
            out += "\n" + std::to_string(w) + " " + std::to_string(width) + "x" + std::to_string(height) +
                   (x.Viewable(w) ? " viewable" : "") +
                   (x.HasNetWmState(w, "_NET_WM_STATE_HIDDEN") ? " hidden" : "") + " role " +
                   x.TextProperty(w, "WM_WINDOW_ROLE");
        }
        return out;
    }
    void Quit(uint32_t w) {
        ASSERT_TRUE(desktop::Desktop::Current().PostWindowMessage(HWND(w), desktop::WindowMessage{WM_CLOSE, 98, 99}));
    }

    X11Probe x;
    std::string config;
};

TEST_F(X11TrayArrival, WithoutATrayTheWindowWaitsOnTheTaskBarAndTheGreetingStaysToCome) {
    RunningProgram program;
    const uint32_t w = MainWindow();
    ASSERT_NE(w, 0u) << "a window to come back by";
    EXPECT_TRUE(uitest::WaitUntil([&] { return OnTheTaskBarIconified(w); }, kTrayWait));
    Quit(w);
    ASSERT_EQ(program.WaitForExit(kTrayWait), 0);
    EXPECT_NE(SavedSettings().find("CheckBoxFirstMinimize.Checked=\"True\""), std::string::npos) << SavedSettings();
}

TEST_F(X11TrayArrival, ATrayThatComesLaterTakesTheIconAndTheWindowAndShowsTheGreeting) {
    RunningProgram program;
    const uint32_t w = MainWindow();
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(uitest::WaitUntil([&] { return OnTheTaskBarIconified(w); }, kTrayWait));

    uitest::TestTray tray;
    ASSERT_NO_FATAL_FAILURE(tray.Start());
    if (IsSkipped()) return;
    EXPECT_TRUE(uitest::WaitUntil([&] { return ShowsWindow(program.Pid(), w, true); }, kTrayWait)) << "the icon docks";
    EXPECT_TRUE(uitest::WaitUntil(
        [&] {
            const std::vector<uint32_t> clients = x.ClientStacking();
            return std::count(clients.begin(), clients.end(), w) == 0;
        },
        kTrayWait))
        << "the window goes into the tray" << Windows(program.Pid());
    EXPECT_TRUE(uitest::WaitUntil([&] { return ShowsWindow(program.Pid(), w, false); }, kTrayWait)) << "the greeting";
    Quit(w);
    ASSERT_EQ(program.WaitForExit(kTrayWait), 0);
    EXPECT_NE(SavedSettings().find("CheckBoxFirstMinimize.Checked=\"False\""), std::string::npos) << SavedSettings();
}

// Started with a tray, into which it goes; then the tray ends.
TEST_F(X11TrayArrival, ATrayThatEndsLeavesTheWindowOnTheTaskBarUntilTheNextTrayTakesIt) {
    auto tray = std::make_unique<uitest::TestTray>();
    ASSERT_NO_FATAL_FAILURE(tray->Start());
    if (IsSkipped()) return;
    RunningProgram program;
    ASSERT_TRUE(uitest::WaitUntil([&] { return ShowsWindow(program.Pid(), 0, true); }, kTrayWait)) << "the icon docks";
    const auto inClientList = [&] {
        for (uint32_t w : x.FindWindows("Pictavo", "MainForm")) {
            const std::vector<uint32_t> clients = x.ClientStacking();
            if (std::count(clients.begin(), clients.end(), w) > 0) return true;
        }
        return false;
    };
    EXPECT_FALSE(inClientList()) << "in the tray, off the task bar" << Windows(program.Pid());

    tray->Stop();
    tray.reset();
    const uint32_t w = MainWindow();
    ASSERT_NE(w, 0u) << "a window on the task bar to come back by";
    EXPECT_TRUE(uitest::WaitUntil([&] { return OnTheTaskBarIconified(w); }, kTrayWait)) << Windows(program.Pid());

    uitest::TestTray next;
    ASSERT_NO_FATAL_FAILURE(next.Start());
    EXPECT_TRUE(uitest::WaitUntil([&] { return ShowsWindow(program.Pid(), w, true); }, kTrayWait)) << "the icon docks";
    EXPECT_TRUE(uitest::WaitUntil([&] { return !inClientList(); }, kTrayWait))
        << "the window goes into the tray" << Windows(program.Pid());
    Quit(w);
    ASSERT_EQ(program.WaitForExit(kTrayWait), 0);
}

}  // namespace
