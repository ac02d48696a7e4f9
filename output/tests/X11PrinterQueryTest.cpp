// The program itself under Xvfb while the printer query does not answer (a print service
// that hangs, played by a helper that never writes): the window comes up, a second start
// hands over to the running program, and SIGTERM ends the program and the query with it.
#include "app/tests/RunningProgram.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"
#include "util/Hxutils.h"
#include "util/tests/EnvGuard.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace {

const char* const kShown =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";
// A start on a loaded machine can take many seconds; only a fault takes this long (ms).
constexpr int kSlow = 60000;
// Shorter than the query's own limit (30 s): a program held by the query ends only after it.
constexpr int kEndsOnSigterm = 20000;

// The program lies beside this test, so both find the same configuration folder.
std::string ConfigFolder() {
    std::string config;
    bool portable = false;
    HX_GetConfigDirectory(HX_GetExeDir(), config, true, "Pictavo", "Vantrell/Pictavo", portable);
    return config;
}

bool Running(pid_t pid) {
    if (kill(pid, 0) != 0) return false;
    // A helper that ended but was not yet reaped by its new parent is no query any more.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    stat >> pidText >> name >> state;
    return state != "Z";
}

TEST(X11PrinterQuery, AQueryThatNeverAnswersHoldsNeitherTheStartNorTheHandOverNorTheEnd) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    std::ofstream(ConfigFolder() + "Pictavo.ini") << kShown;
    const ScratchDir dir;
    const std::string helper = dir.File("hung-printers"), pidFile = dir.File("helper.pid");
    std::ofstream(helper) << "#!/bin/sh\necho $$ > '" << pidFile << ".tmp'\nmv '" << pidFile << ".tmp' '" << pidFile
                          << "'\nexec sleep 600\n";
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
    const std::string picture = dir.File("shot.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    EnvGuard env;
    env.Set("PICTAVO_PRINTER_QUERY", helper.c_str());

    RunningProgram program;
    ASSERT_GT(program.Pid(), 0);
    pid_t helperPid = 0;
    ASSERT_TRUE(uitest::WaitUntil([&] { return (std::ifstream(pidFile) >> helperPid) && helperPid > 0; }, kSlow))
        << "the program asks for the printer's name";
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            const auto found = x.FindWindows("Pictavo", "MainForm");
            return found.size() == 1 && x.Viewable(found[0]);
        },
        kSlow))
        << "the main window maps";
    EXPECT_TRUE(Running(helperPid)) << "the query still waits";

    // A second start hands over to the running program and ends, rather than waiting past the
    // hand-over's limit and running as a further program.
    RunningProgram second({picture});
    EXPECT_EQ(second.WaitForExit(kSlow), 0);
    EXPECT_EQ(x.FindWindows("Pictavo", "MainForm").size(), 1u);

    kill(program.Pid(), SIGTERM);
    EXPECT_NE(program.WaitForExit(kEndsOnSigterm), -1) << "SIGTERM ends the program while the query waits";
    EXPECT_TRUE(uitest::WaitUntil([&] { return !Running(helperPid); }, kSlow)) << "and the query with it";
    if (Running(helperPid)) kill(helperPid, SIGKILL);
}

}  // namespace
