// The end of a session after the scanner was used, under the real program and SANE's own
// backends: a scan's reader thread leaves the program's signal handling as it was, so SIGTERM
// with the scanned page in the post-capture dialog ends the program by itself with the page
// kept; and the program ends cleanly after the "Scanner Options" page had SANE load every
// backend its configuration names.
#include "app/tests/RunningProgram.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"
#include "util/tests/EnvGuard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Named: the unity build puts this file beside other tests of the program.
namespace x11_scanner_end {

namespace fs = std::filesystem;

// A start, a scan or the window manager on a loaded machine can take many seconds; only a
// fault takes this long (ms).
constexpr int kSlow = 60000;

// Shown, with the post-capture dialog after a capture, and SANE's test device as the scanner.
const char* const kShownWithTestScanner =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n"
    "[OptionsForm.rsPropSaver2]\nCheckBoxCheckForAllWhiteBlack.Checked=False\n"
    "acCheckGroupBoxScannerFeatures.Checked=True\n"
    "ScannerDeviceInternalEdit.Text=Noname frontend-tester|test:0||SNE||SCN\n";

std::string ConfigFolder() { return ProgramConfigFolder(); }

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The line of /proc/<pid>/status ("SigCgt", "SigIgn") as a mask of signals.
uint64_t SignalMask(pid_t pid, const char* line) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string key = std::string(line) + ":";
    for (std::string text; std::getline(status, text);)
        if (text.rfind(key, 0) == 0) return std::stoull(text.substr(key.size()), nullptr, 16);
    ADD_FAILURE() << "no " << line << " for " << pid;
    return 0;
}

bool In(uint64_t mask, int sig) { return (mask >> (sig - 1)) & 1; }

// SANE as the program finds it: a configuration of the test's own that names these backends
// (the test backend with its own defaults, the others looking for no device).
class SaneConfig {
public:
    explicit SaneConfig(const std::vector<std::string>& backends) {
        std::ofstream list(dir_.File("dll.conf"));
        for (const std::string& backend : backends) {
            list << backend << "\n";
            if (backend != "test") std::ofstream(dir_.File(backend + ".conf"));
        }
        env_.Set("SANE_CONFIG_DIR", dir_.Path().c_str());
    }

private:
    ScratchDir dir_;
    EnvGuard env_;
};

// Presses the keys in turn, each with the modifier held when one is given.
void Press(const std::vector<uint8_t>& keys, uint8_t modifier = 0) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    for (uint8_t key : keys) {
        if (modifier) {
            ASSERT_TRUE(desk.KeyEvent(modifier, true));
        }
        ASSERT_TRUE(desk.KeyEvent(key, true));
        ASSERT_TRUE(desk.KeyEvent(key, false));
        if (modifier) {
            ASSERT_TRUE(desk.KeyEvent(modifier, false));
        }
    }
}

class X11ScannerEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Connected()) << "no X display: the x11 label runs under Xvfb";
        config_ = ConfigFolder();
        std::error_code ec;
        fs::remove_all(config_, ec);
        fs::create_directories(config_);
        std::ofstream(config_ + "Pictavo.ini") << kShownWithTestScanner;
    }
    // The window of that role once it is viewable and in the foreground; 0 when it does not come.
    uint32_t ActiveWindow(const char* role) {
        uint32_t w = 0;
        const bool came = uitest::WaitUntil(
            [&] {
                const auto found = x_.FindWindows("Pictavo", role);
                w = found.size() == 1 && x_.Viewable(found[0]) && x_.ActiveWindow() == found[0] ? found[0] : 0;
                return w != 0;
            },
            kSlow);
        return came ? w : 0;
    }
    std::vector<std::string> Screenshots() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(config_ + "Screenshots", ec))
            if (e.is_regular_file()) out.push_back(e.path().string());
        return out;
    }

    X11Probe x_;
    std::string config_;
};

// The scan's reader thread sets SIGTERM to its default, and SIGPIPE to its default once the
// page is read; the program's handling of both holds, and the signal ends the session.
TEST_F(X11ScannerEnd, SigtermWithAScannedPageInThePostCaptureDialogEndsTheProgramWithThePageKept) {
    SaneConfig sane({"test"});
    RunningProgram program({"-show"});
    ASSERT_NE(ActiveWindow("MainForm"), 0u);
    RunningProgram scan({"-scan"});
    ASSERT_EQ(scan.WaitForExit(kSlow), 0) << "handed over";
    ASSERT_NE(ActiveWindow("PostCapture2Form"), 0u) << "\"Pictavo - New Screenshot\"";
    ASSERT_TRUE(Screenshots().empty());

    const uint64_t caught = SignalMask(program.Pid(), "SigCgt"), ignored = SignalMask(program.Pid(), "SigIgn");
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) EXPECT_TRUE(In(caught, sig)) << strsignal(sig) << " caught";
    EXPECT_TRUE(In(ignored, SIGPIPE)) << "SIGPIPE ignored";

    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0) << "the program ends by itself, not by the signal";
    const auto kept = Screenshots();
    ASSERT_EQ(kept.size(), 1u) << "the page went where captures go";
    EXPECT_NE(ReadText(config_ + "Temp/LastEnd.txt").find("kept\t" + kept[0] + "\t"), std::string::npos)
        << "and the next start tells where";
}

// "Scanning options" opens the options dialog on the "Scanner Options" page, whose list of
// sources loads every backend SANE's configuration names (here one written in C++, with
// static objects of its own). Cancel, then the end a person asks for, or a session's end.
TEST_F(X11ScannerEnd, TheProgramEndsCleanlyAfterTheScannerListLoadedEveryBackend) {
    SaneConfig sane({"genesys", "test"});
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "File > Exit");
        RunningProgram program({"-show"});
        ASSERT_NE(ActiveWindow("MainForm"), 0u);
        Press({'S'}, desktop::VK_MENU);
        Press({desktop::VK_UP, desktop::VK_RETURN});
        ASSERT_NE(ActiveWindow("OptionsForm"), 0u) << "\"Pictavo Options\"";
        const auto loaded = [&] {
            return ReadText("/proc/" + std::to_string(program.Pid()) + "/maps").find("libsane-genesys") !=
                   std::string::npos;
        };
        ASSERT_TRUE(uitest::WaitUntil(loaded, kSlow)) << "the list of sources loads the backends";
        Press({'C'}, desktop::VK_MENU);
        ASSERT_NE(ActiveWindow("MainForm"), 0u) << "\"&Cancel\"";
        if (bySignal) {
            kill(program.Pid(), SIGTERM);
        } else {
            Press({'F'}, desktop::VK_MENU);
            Press({'X'});
        }
        EXPECT_EQ(program.WaitForExit(kSlow), 0) << "a clean end, not a crash on the way out";
    }
}

}  // namespace x11_scanner_end
