// The built program under Xvfb and openbox: one instance per user and display, the quit
// protocol from another X connection, the window manager's close and SIGTERM.
#include "app/tests/RunningProgram.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/desktop/Desktop.h"
#include "platform/system/InstanceHandOver.h"
#include "platform/system/OneInstance.h"
#include "platform/system/tests/ForeignMeetingFolder.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"
#include "util/tests/EnvGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kShown =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";
// A program start, or the window manager, on a loaded machine can take many seconds; only a
// fault takes this long (ms).
constexpr int kSlow = 60000;

const char* const kStartMinimized =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=True\nMinimizeTrayCheckBox.Checked=False\n";

const char* const kCloseToTray =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=True\n";

class X11SingleInstance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x_.Connected()) << "no X display: the x11 label runs under Xvfb"; }

    // The program lies beside this test, so both find the same configuration folder.
    static std::string ConfigFolder() {
        return ProgramConfigFolder();
    }
    static void WriteSettings(const char* text) { std::ofstream(ConfigFolder() + "Pictavo.ini") << text; }
    // The main window once it exists (viewable when asked); 0 when it does not come.
    uint32_t MainWindow(bool viewable) {
        uint32_t w = 0;
        const bool came = uitest::WaitUntil(
            [&] {
                const auto found = x_.FindWindows("Pictavo", "MainForm");
                w = found.size() == 1 ? found[0] : 0;
                return w && (!viewable || x_.Viewable(w));
            },
            kSlow);
        return came ? w : 0;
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
    // The start ends with the main window in front; minimised before that, the start would
    // bring it back by itself.
    ASSERT_TRUE(uitest::WaitUntil([&] { return x_.ActiveWindow() == w; }, kSlow));
    // The window manager's minimise: the program puts itself away to the tray. The manager may
    // leave the minimised window as its active one; it must come back all the same.
    x_.Iconify(w);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !x_.Viewable(w); }, kSlow));
    RunningProgram second;
    EXPECT_EQ(second.WaitForExit(kSlow), 0);
    EXPECT_TRUE(uitest::WaitUntil([&] { return x_.Viewable(w); }, kSlow)) << "the running main window comes back";
    EXPECT_TRUE(uitest::WaitUntil([&] { return x_.ActiveWindow() == w; }, kSlow))
        << "as the active window: " << x_.ActiveWindow() << " not " << w;
    EXPECT_EQ(x_.FindWindows("Pictavo", "MainForm").size(), 1u);
    Post(w, WM_USER, 98, 99);
    EXPECT_EQ(first.WaitForExit(kSlow), 0);
}

// A second start while the first one still starts (the one at login, started hidden, and the
// user's own from a launcher) hands over before the first one has read its own command line:
// the first one's window comes up all the same.
TEST_F(X11SingleInstance, ASecondStartDuringTheFirstOnesStartBringsItsHiddenWindowUp) {
    WriteSettings(kStartMinimized);
    const std::string socket =
        one_instance::BaseName(one_instance::MeetingFolder(false), "Pictavo", one_instance::DisplayName()) + ".socket";
    RunningProgram first;
    // The first one listens from its single-instance check on, well before its loop runs.
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            struct stat st{};
            return stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
        },
        kSlow));
    RunningProgram second;
    EXPECT_EQ(second.WaitForExit(kSlow), 0);
    const uint32_t w = MainWindow(true);
    ASSERT_NE(w, 0u) << "the hidden main window comes up";
    EXPECT_TRUE(uitest::WaitUntil([&] { return x_.ActiveWindow() == w; }, kSlow))
        << "as the active window: " << x_.ActiveWindow() << " not " << w;
    Post(w, WM_USER, 98, 99);
    EXPECT_EQ(first.WaitForExit(kSlow), 0);
}

// A second start from another folder hands its paths over as absolute ones, through the
// launcher and through the program started directly alike; the running instance works in
// the program's folder.
TEST_F(X11SingleInstance, ASecondStartHandsItsPathsOverFromItsOwnFolder) {
    TOneInstance first(nullptr);
    first.SetSemaphoreAppName("Pictavo");
    first.SetUseHaltToExit(false);
    first.SetArguments({});
    std::vector<std::vector<std::string>> received;
    first.OnInstanceStarted = TInstanceStartedEvent::FromFunction([&](TObject*, TStrings* params) {
        std::vector<std::string> got;
        for (int i = 0; i < params->Count(); ++i) got.push_back(params->Strings(i).str());
        received.push_back(got);
    });
    ASSERT_TRUE(first.Init());
    ASSERT_TRUE(first.IsFirstInstance());
    ASSERT_GE(first.Handle(), 0);

    const ScratchDir folder;
    const std::string launcher = PICTAVO_EXECUTABLE;
    const std::string program = launcher.substr(0, launcher.rfind('/')) + "/program/Pictavo";
    for (const std::string& path : {launcher, program}) {
        SCOPED_TRACE(path);
        const size_t before = received.size();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(folder.Path().c_str()) != 0) _exit(126);
            const char* argv[] = {path.c_str(), "shots/a.png", "-dir", "./shots", "-capture", "region", nullptr};
            execv(path.c_str(), const_cast<char* const*>(argv));
            _exit(127);
        }
        EXPECT_TRUE(uitest::WaitUntil(
            [&] {
                first.HandleConnections();
                return received.size() > before;
            },
            kSlow));
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second start ends";
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.back(), (std::vector<std::string>{folder.Path() + "/shots/a.png", "-dir",
                                                             folder.Path() + "/shots", "-capture", "region"}));
    }
}

TEST_F(X11SingleInstance, QuitCodeFromAnotherConnectionEndsTheProgram) {
    WriteSettings(kShown);
    RunningProgram program;
    const uint32_t w = MainWindow(true);
    ASSERT_NE(w, 0u);
    Post(w, WM_USER, 98, 97);
    EXPECT_EQ(program.WaitForExit(1500), -1) << "98/97 is no quit";
    Post(w, WM_USER, 98, 99);
    EXPECT_EQ(program.WaitForExit(kSlow), 0);
}

TEST_F(X11SingleInstance, WindowManagerCloseRunsTheCloseQuery) {
    WriteSettings(kCloseToTray);
    RunningProgram program;
    const uint32_t w = MainWindow(true);
    ASSERT_NE(w, 0u);
    x_.RequestClose(w);
    EXPECT_TRUE(uitest::WaitUntil([&] { return !x_.Viewable(w); }, kSlow)) << "Close to Tray puts it away";
    EXPECT_EQ(program.WaitForExit(500), -1) << "and the program runs on";
    Post(w, WM_CLOSE, 98, 99);
    EXPECT_EQ(program.WaitForExit(kSlow), 0);
}

// Without a runtime folder, where another user made the temporary folder's meeting folder
// open to all, a second start through the launcher still hands over to the first one: no
// second main window, nothing in the other user's folder.
TEST_F(X11SingleInstance, AMeetingFolderAnotherUserMadeMakesNoSecondInstance) {
    WriteSettings(kShown);
    const ScratchDir scratch;
    const std::string tmp = scratch.File("tmp"), taken = MakeForeignMeetingFolder(tmp);
    ASSERT_FALSE(taken.empty());
    EnvGuard env;
    env.Set("XDG_RUNTIME_DIR", nullptr);
    env.Set("TMPDIR", tmp.c_str());

    RunningProgram first;
    const uint32_t w = MainWindow(true);
    ASSERT_NE(w, 0u);
    RunningProgram second;
    EXPECT_EQ(second.WaitForExit(kSlow), 0) << "the second start handed over and ended";
    EXPECT_EQ(x_.FindWindows("Pictavo", "MainForm").size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(taken));
    Post(w, WM_USER, 98, 99);
    EXPECT_EQ(first.WaitForExit(kSlow), 0);
}

// The settings as a new user's first start leaves them under the usual umask: no file of
// them is readable by others. A settings file replaced by a link while the program runs (by
// another user who may write in the folder) is not written through when a termination
// signal ends the program: the link's file keeps its bytes, and the settings file takes the
// link's place.
TEST_F(X11SingleInstance, TheSettingsOfARunAreTheOwnersOnlyAndNeverWrittenThroughALink) {
    const std::filesystem::path config = std::filesystem::path(ConfigFolder());
    for (const auto& e : std::filesystem::directory_iterator(config))
        if (e.path().filename().string().rfind("Pictavo", 0) == 0) std::filesystem::remove_all(e.path());
    const mode_t mask = umask(022);
    const auto run = [&](const std::function<void()>& meanwhile) {
        RunningProgram program({"-show"});
        ASSERT_NE(MainWindow(true), 0u);
        meanwhile();
        kill(program.Pid(), SIGTERM);
        EXPECT_EQ(program.WaitForExit(kSlow), 0);
    };
    run([] {});
    umask(mask);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(config)) {
        if (e.path().filename().string().rfind("Pictavo", 0) != 0) continue;
        ++files;
        struct stat st{};
        ASSERT_EQ(lstat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << e.path();
    }
    EXPECT_GE(files, 2) << "the settings file and its tools file, with their copies";

    const std::string settings = (config / "Pictavo.ini").string();
    const ScratchDir elsewhere;
    const std::string victim = elsewhere.File("notes.txt");
    ScratchDir::Write(victim, "the user's own notes\n");
    chmod(victim.c_str(), 0644);
    run([&] {
        ASSERT_EQ(unlink(settings.c_str()), 0);
        ASSERT_EQ(symlink(victim.c_str(), settings.c_str()), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(lchown(settings.c_str(), 65534, 65534), 0);
        }
    });
    EXPECT_EQ(ScratchDir::Read(victim), "the user's own notes\n");
    struct stat st{};
    ASSERT_EQ(stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(lstat(settings.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ScratchDir::Read(settings), ScratchDir::Read(settings + ".new"));
}

TEST_F(X11SingleInstance, TerminationSignalEndsTheSessionWithCodeZero) {
    WriteSettings(kCloseToTray);
    RunningProgram program;
    ASSERT_NE(MainWindow(true), 0u);
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0);
}

}  // namespace
