// The program itself under Xvfb and openbox: started with settings that show its window,
// the main window maps and is found by its class and role; closing it ends the program
// with code 0; "-maximize" starts it maximised.
#include "app/tests/ProgramFormsSupport.h"
#include "app/tests/RunningProgram.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <csignal>
#include <sys/stat.h>

namespace {

const char* const kShownAtStart =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";

// Empty where the program would keep its settings beside itself.
std::string SettingsFile() {
    bool portable = false;
    const std::string config = ProgramConfigFolder(&portable);
    return portable ? std::string() : config + "Pictavo.ini";
}

TEST(X11Startup, TheMainWindowMapsAndClosingItEndsTheProgram) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    const std::string settings = SettingsFile();
    ASSERT_FALSE(settings.empty());
    std::ofstream(settings) << kShownAtStart;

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

// Without a saved placement the window opens centred on the monitor, whatever free space the
// window manager would pick; a saved placement brings it back where it was, and the next
// save keeps it there.
TEST(X11Startup, TheFirstShowIsCentredAndASavedPlacementComesBack) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    const std::string settings = SettingsFile();
    ASSERT_FALSE(settings.empty());
    const std::string shown = kShownAtStart;
    // A window on the screen's left part: a window manager placing by free space would go
    // right of it.
    TForm* other = CreateComponent<TForm>(Application);
    other->SetPosition(poDesigned);
    other->SetBounds(0, 0, Screen->Width() / 2, Screen->Height() - 100);
    other->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return x.Viewable(other->Handle()); }));

    // Starts the program, finds its framed main window and answers its frame rectangle.
    const auto run = [&](TRect& frame) {
        RunningProgram program;
        std::vector<uint32_t> found;
        if (!uitest::WaitUntil(
                [&] {
                    found = x.FindWindows("Pictavo", "MainForm");
                    return found.size() == 1 && x.Viewable(found[0]) && x.FrameExtents(found[0]).size() == 4;
                },
                20000))
            return false;
        const uint32_t w = found[0];
        const std::vector<long> e = x.FrameExtents(w);  // left, right, top, bottom
        int l = 0, t = 0, cw = 0, ch = 0;
        if (!x.ClientOnScreen(w, l, t, cw, ch)) return false;
        frame = TRect(l - int(e[0]), t - int(e[2]), l + cw + int(e[1]), t + ch + int(e[3]));
        x.RequestClose(w);
        return program.WaitForExit(20000) == 0;
    };
    TRect frame;
    std::ofstream(settings) << shown;
    ASSERT_TRUE(run(frame));
    const TRect area = Screen->PrimaryMonitor()->WorkareaRect();
    EXPECT_NEAR((frame.Left + frame.Right) / 2, (area.Left + area.Right) / 2, 2) << "centred across";
    EXPECT_NEAR((frame.Top + frame.Bottom) / 2, (area.Top + area.Bottom) / 2, 2) << "centred down";

    std::ofstream(settings) << "[MainForm.rsPropSaver1]\nFormPlacement=\"0,1,-1,-1,-1,-1,150,50,1174,770\"\n" << shown;
    ASSERT_TRUE(run(frame));
    EXPECT_EQ(frame, TRect(150, 50, 1174, 770)) << "where it was";
    std::ifstream in(settings);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("FormPlacement=\"0,1,-1,-1,-1,-1,150,50,1174,770\""), std::string::npos)
        << "and saved there again";
    other->Free();
}

// "-maximize" shows the main window maximised by the window manager, and the program knows
// it so: restored by the user, it maximises again when a second start asks for it.
TEST(X11Startup, MaximizeStartsMaximisedAndTheProgramKnowsIt) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    const std::string settings = SettingsFile();
    ASSERT_FALSE(settings.empty());
    std::ofstream(settings) << kShownAtStart;
    constexpr int kSlow = 60000;  // a start on a loaded machine; only a fault takes this long (ms)

    // The folders name themselves in the caption once the program has taken them: its own
    // command line first (a second start's that comes earlier waits), then a second start's.
    const ScratchDir own, handed;
    const auto captionNames = [&](uint32_t w, const ScratchDir& folder) {
        return x.TextProperty(w, "WM_NAME").ends_with(folder.Path() + "/");
    };
    RunningProgram program({"-maximize", "-dir", own.Path()});
    ASSERT_GT(program.Pid(), 0);
    uint32_t w = 0;
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            const std::vector<uint32_t> found = x.FindWindows("Pictavo", "MainForm");
            w = found.size() == 1 ? found[0] : 0;
            return w && x.Viewable(w) && x.FrameExtents(w).size() == 4 && x.Maximized(w) && captionNames(w, own);
        },
        kSlow))
        << "the main window maps maximised";
    // Once the caption names the second start's folder, the program has handled what came
    // before the hand-over, the window manager's framing of its window among it.
    EXPECT_EQ(RunningProgram({"-dir", handed.Path()}).WaitForExit(kSlow), 0);
    ASSERT_TRUE(uitest::WaitUntil([&] { return captionNames(w, handed); }, kSlow)) << x.TextProperty(w, "WM_NAME");
    // The manager handles requests in order: once it shows this one, it has handled every
    // request the program sent before.
    x.RequestNetWmState(w, true, "_NET_WM_STATE_ABOVE");
    ASSERT_TRUE(uitest::WaitUntil([&] { return x.StaysAbove(w); }, kSlow));
    EXPECT_TRUE(x.Maximized(w)) << "and stays so";
    const std::vector<long> e = x.FrameExtents(w);  // left, right, top, bottom
    int l = 0, t = 0, cw = 0, ch = 0;
    ASSERT_TRUE(x.ClientOnScreen(w, l, t, cw, ch));
    EXPECT_EQ(TRect(l - int(e[0]), t - int(e[2]), l + cw + int(e[1]), t + ch + int(e[3])),
              Screen->PrimaryMonitor()->WorkareaRect())
        << "filling the work area";

    x.RequestNetWmState(w, false, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    ASSERT_TRUE(uitest::WaitUntil([&] { return !x.Maximized(w); }, kSlow));
    // Answered twice: the program has read the manager's change, and handled it before the
    // second, so the hand-over below finds the window no longer maximised.
    ASSERT_TRUE(x.Ping(w, kSlow) && x.Ping(w, kSlow));
    EXPECT_EQ(RunningProgram({"-maximize"}).WaitForExit(kSlow), 0);
    EXPECT_TRUE(uitest::WaitUntil([&] { return x.Maximized(w); }, kSlow)) << "maximised again";

    x.RequestClose(w);
    EXPECT_EQ(program.WaitForExit(kSlow), 0);
}

// A named pipe is no picture: as the newest entry of the folder the program starts on, it
// gets the box of a picture that cannot be read, and the program keeps answering and ends
// on SIGTERM.
TEST(X11Startup, AFolderWhoseNewestEntryIsANamedPipeShowsTheLoadErrorAndEndsOnSigterm) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    const std::string settings = SettingsFile();
    ASSERT_FALSE(settings.empty());
    std::ofstream(settings) << kShownAtStart;
    constexpr int kSlow = 60000;  // a start on a loaded machine; only a fault takes this long (ms)

    const ScratchDir folder;
    const std::string picture = folder.File("older.png"), pipe = folder.File("pipe.png");
    WritePng(picture);
    std::filesystem::last_write_time(picture, std::filesystem::last_write_time(picture) - std::chrono::hours(1));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    RunningProgram program({folder.Path()});
    ASSERT_GT(program.Pid(), 0);
    EXPECT_TRUE(uitest::WaitUntil(
        [&] {
            for (uint32_t w : x.WindowsOfProcess(program.Pid()))
                if (x.TextProperty(w, "WM_NAME") == "Error Loading File" && x.Viewable(w)) return true;
            return false;
        },
        kSlow))
        << "the box of a picture that cannot be read";
    kill(program.Pid(), SIGTERM);
    EXPECT_NE(program.WaitForExit(10000), -1) << "ended within 10 s of SIGTERM";
}

}  // namespace
