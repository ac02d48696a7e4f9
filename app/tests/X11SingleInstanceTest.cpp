// The built program under Xvfb and openbox: one instance per user and display, the quit
// protocol from another X connection, the window manager's close and SIGTERM.
#include "app/tests/RunningProgram.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"
#include "util/Hxutils.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

const char* const kShown =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";
const char* const kCloseToTray =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=True\n";

class X11SingleInstance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x_.Connected()) << "no X display: the x11 label runs under Xvfb"; }

    // The program lies beside this test, so both find the same configuration folder.
    static void WriteSettings(const char* text) {
        std::string config;
        bool portable = false;
        HX_GetConfigDirectory(HX_GetExeDir(), config, true, "Pictavo", "Vantrell/Pictavo", portable);
        std::ofstream(config + "Pictavo.ini") << text;
    }
    // The main window once it exists (viewable when asked); 0 when it does not come.
    uint32_t MainWindow(bool viewable) {
        uint32_t w = 0;
        uitest::WaitUntil(
            [&] {
                const auto found = x_.FindWindows("Pictavo", "MainForm");
                w = found.size() == 1 ? found[0] : 0;
                return w && (!viewable || x_.Viewable(w));
            },
            20000);
        return w;
    }
    static void Post(uint32_t w, UINT msg, uint32_t wParam, uint64_t lParam) {
        ASSERT_TRUE(desktop::Desktop::Current().PostWindowMessage(HWND(w), desktop::WindowMessage{msg, wParam, lParam}));
    }

    X11Probe x_;
};

TEST_F(X11SingleInstance, SecondStartExitsAndBringsTheFirstOneForward) {
    WriteSettings(kShown);
    RunningProgram first;
    const uint32_t w = MainWindow(true);
    ASSERT_NE(w, 0u);
    // The window manager's minimise: the program puts itself away to the tray. The manager may
    // leave the minimised window as its active one; it must come back all the same.
    x_.Iconify(w);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !x_.Viewable(w); }, 20000));
    RunningProgram second;
    EXPECT_EQ(second.WaitForExit(20000), 0);
    EXPECT_TRUE(uitest::WaitUntil([&] { return x_.Viewable(w); }, 20000)) << "the running main window comes back";
    EXPECT_TRUE(uitest::WaitUntil([&] { return x_.ActiveWindow() == w; }, 20000))
        << "as the active window: " << x_.ActiveWindow() << " not " << w;
    EXPECT_EQ(x_.FindWindows("Pictavo", "MainForm").size(), 1u);
    Post(w, WM_USER, 98, 99);
    EXPECT_EQ(first.WaitForExit(20000), 0);
}

TEST_F(X11SingleInstance, QuitCodeFromAnotherConnectionEndsTheProgram) {
    WriteSettings(kShown);
    RunningProgram program;
    const uint32_t w = MainWindow(true);
    ASSERT_NE(w, 0u);
    Post(w, WM_USER, 98, 97);
    EXPECT_EQ(program.WaitForExit(1500), -1) << "98/97 is no quit";
    Post(w, WM_USER, 98, 99);
    EXPECT_EQ(program.WaitForExit(20000), 0);
}

TEST_F(X11SingleInstance, WindowManagerCloseRunsTheCloseQuery) {
    WriteSettings(kCloseToTray);
    RunningProgram program;
    const uint32_t w = MainWindow(true);
    ASSERT_NE(w, 0u);
    x_.RequestClose(w);
    EXPECT_TRUE(uitest::WaitUntil([&] { return !x_.Viewable(w); }, 20000)) << "Close to Tray puts it away";
    EXPECT_EQ(program.WaitForExit(500), -1) << "and the program runs on";
    Post(w, WM_CLOSE, 98, 99);
    EXPECT_EQ(program.WaitForExit(20000), 0);
}

TEST_F(X11SingleInstance, TerminationSignalEndsTheSessionWithCodeZero) {
    WriteSettings(kCloseToTray);
    RunningProgram program;
    ASSERT_NE(MainWindow(true), 0u);
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(20000), 0);
}

}  // namespace
