// One capture at a time, in the running program on the real desktop (Xvfb + openbox): while
// the box of "-capture scanner" waits (no scanner chosen), the capture keys and the region
// key with a drag run no capture (each refusal rings the bell) and leave no window over the
// screen; once the box is answered, a second start's "-capture workspace" writes its picture.
#include "app/tests/RunningProgram.h"
#include "capturectl/tests/X11GrabProbe.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Named: the unity build puts this file beside other tests of the program.
namespace x11_capture_box {

namespace fs = std::filesystem;

// A start or the window manager on a loaded machine can take many seconds; only a fault takes
// this long (ms).
constexpr int kSlow = 60000;

// Shown; a capture is saved at once (no post-capture dialog), whatever it shows.
const char* const kShownSavingAtOnce =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n"
    "OnCaptureRadio.ItemIndex=0\n"
    "[OptionsForm.rsPropSaver2]\nCheckBoxCheckForAllWhiteBlack.Checked=False\n"
    "CheckBoxEnableQuickCaptureBar.Checked=False\n";

std::vector<std::string> Pictures(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) out.push_back(e.path().string());
    return out;
}

// The keys pressed together, released in the other order.
void Chord(const std::vector<uint8_t>& keys) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    for (uint8_t key : keys) ASSERT_TRUE(desk.KeyEvent(key, true));
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) ASSERT_TRUE(desk.KeyEvent(*key, false));
}

// A viewable window of the process as large as the screen: the region overlay.
bool CoversTheScreen(X11Probe& x, pid_t pid) {
    const auto screen = x.ScreenSize();
    for (uint32_t w : x.WindowsOfProcess(pid))
        if (x.Viewable(w) && x.Size(w) == screen) return true;
    return false;
}

TEST(X11CaptureBox, NoCaptureRunsWhileTheScannersBoxWaits) {
    X11Probe x;
    ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
    grabprobe::BellWatch bells;
    ASSERT_TRUE(bells.Watching()) << "the server's XKB bell notifications";
    const std::string config = ProgramConfigFolder();
    std::error_code ec;
    fs::remove_all(config, ec);
    fs::create_directories(config);
    std::ofstream(config + "Pictavo.ini") << kShownSavingAtOnce;
    const std::string screenshots = config + "Screenshots";

    RunningProgram program({"-capture", "scanner"});
    uint32_t box = 0;
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            for (uint32_t w : x.WindowsOfProcess(program.Pid()))
                if (x.TextProperty(w, "WM_NAME") == "Pictavo" && x.Viewable(w)) box = w;
            return box != 0;
        },
        kSlow))
        << "\"Please choose a scanner to use in options.\"";

    // The keys are the program's once it holds them: a press before then goes elsewhere.
    for (const unsigned held : {grabprobe::kControl, grabprobe::kShift})
        ASSERT_TRUE(uitest::WaitUntil([&] { return grabprobe::PrintHeldByAnother(held); }, kSlow))
            << "the program's Print Screen keys";
    desktop::IDesktop& desk = desktop::Desktop::Current();
    for (const uint8_t modifier : {desktop::VK_CONTROL, desktop::VK_SHIFT}) {
        SCOPED_TRACE(modifier == desktop::VK_CONTROL ? "Ctrl+PrtScr" : "Shift+PrtScr");
        const int before = bells.Count();
        Chord({modifier, desktop::VK_SNAPSHOT});
        EXPECT_TRUE(uitest::WaitUntil([&] { return bells.Count() > before; }, kSlow)) << "the key is refused";
        // What would pick a region, had the key started one.
        ASSERT_TRUE(desk.MouseMove(TPoint(200, 200)));
        ASSERT_TRUE(desk.MouseButtonEvent(desktop::MouseButton::Left, true));
        ASSERT_TRUE(desk.MouseMove(TPoint(400, 300)));
        ASSERT_TRUE(desk.MouseButtonEvent(desktop::MouseButton::Left, false));
        EXPECT_FALSE(CoversTheScreen(x, program.Pid())) << "a window over the screen";
        EXPECT_TRUE(x.Viewable(box)) << "the box still waits, in sight";
    }
    EXPECT_TRUE(Pictures(screenshots).empty()) << "a capture ran inside the box";

    x.RequestClose(box);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !x.Exists(box) || !x.Viewable(box); }, kSlow)) << "the box answered";
    RunningProgram second({"-capture", "workspace"});
    EXPECT_EQ(second.WaitForExit(kSlow), 0) << "handed over";
    EXPECT_TRUE(uitest::WaitUntil([&] { return Pictures(screenshots).size() == 1; }, kSlow))
        << "the workspace capture's picture";
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0);
}

}  // namespace x11_capture_box
