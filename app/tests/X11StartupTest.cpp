// The program itself under Xvfb and openbox: started with settings that show its window,
// the main window maps and is found by its class and role; closing it ends the program
// with code 0.
#include "app/tests/RunningProgram.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"
#include "util/Hxutils.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(X11Startup, TheMainWindowMapsAndClosingItEndsTheProgram) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    // The program lies beside this test, so both find the same configuration folder.
    std::string config;
    bool portable = false;
    HX_GetConfigDirectory(HX_GetExeDir(), config, true, "Pictavo", "Vantrell/Pictavo", portable);
    ASSERT_FALSE(portable);
    std::ofstream(config + "Pictavo.ini")
        << "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";

    RunningProgram program;
    ASSERT_GT(program.Pid(), 0);
    std::vector<uint32_t> found;
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            found = x.FindWindows("Pictavo", "MainForm");
            return found.size() == 1 && x.Viewable(found[0]);
        },
        20000))
        << "the main window maps";
    const uint32_t w = found[0];
    EXPECT_TRUE(x.TextProperty(w, "WM_NAME").starts_with("Pictavo v")) << "the empty document names the folder";
    // Start-up keeps the window off the task bar while it builds the form, and puts it back
    // once it shows the window.
    EXPECT_TRUE(uitest::WaitUntil([&] { return !x.HasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"); }));

    x.RequestClose(w);
    EXPECT_EQ(program.WaitForExit(20000), 0);
}

}  // namespace
