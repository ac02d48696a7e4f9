// The program started with the whole file system as the user's own clip-art folder: the
// watermark menu built at start-up walks it within its bounds, leaves /proc and /sys alone,
// the main window maps, and SIGTERM ends the program.
#include "app/tests/RunningProgram.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace {

// Empty where the program would keep its settings beside itself.
std::string SettingsFile() {
    bool portable = false;
    const std::string config = ProgramConfigFolder(&portable);
    return portable ? std::string() : config + "Pictavo.ini";
}

TEST(X11ClipartRoot, TheRootAsOwnClipartFolderStartsAndEndsOnSigterm) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    const std::string settings = SettingsFile();
    ASSERT_FALSE(settings.empty());
    std::ofstream(settings) << "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\n"
                               "MinimizeTrayCheckBox.Checked=False\n"
                               "[OptionsForm.rsPropSaver2]\nUserClipartDirEdit.Text=/\n";
    constexpr int kSlow = 60000;  // a start on a loaded machine; only a fault takes this long (ms)

    RunningProgram program;
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            const std::vector<uint32_t> found = x.FindWindows("Pictavo", "MainForm");
            return found.size() == 1 && x.Viewable(found[0]);
        },
        kSlow))
        << "the main window maps";
    kill(program.Pid(), SIGTERM);
    EXPECT_NE(program.WaitForExit(10000), -1) << "ended within 10 s of SIGTERM";
}

}  // namespace
