// The end of a desktop session under the real program: SIGTERM while a capture is not on disk
// (waiting in the post-capture dialog, or held unsaved with automatic saving off), while a
// window the dialog opened is open, during a delayed capture's countdown, and the X server
// ending under the program. What the user made is on disk once the program has ended, the
// program ends without waiting for anyone, and the next start's offer of it survives an end
// that comes while the offer is open.
#include "app/tests/ProgramFormsSupport.h"
#include "app/tests/RunningProgram.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/net/tests/ScriptedSmtpServer.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Named: the unity build puts this file beside other tests of the program.
namespace x11_session_end {

namespace fs = std::filesystem;

// A start, a capture or the window manager on a loaded machine can take many seconds; only
// a fault takes this long (ms).
constexpr int kSlow = 60000;

// Shown, with the post-capture dialog (the default after-capture choice); a workspace without
// windows is one colour, which the check for blank captures would refuse.
const char* const kShownWithDialog =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n"
    "[OptionsForm.rsPropSaver2]\nCheckBoxCheckForAllWhiteBlack.Checked=False\n";
// Started in the tray; a capture brings the main window back and is not saved.
const char* const kAutoSaveOff =
    "[OptionsForm.rsPropSaver1]\nOnCaptureRadio.ItemIndex=0\n"
    "[OptionsForm.rsPropSaver2]\nCheckBoxCheckForAllWhiteBlack.Checked=False\nCheckBoxDontAutoSave.Checked=True\n";

std::string ConfigFolder() { return ProgramConfigFolder(); }

std::vector<std::string> Pictures(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".png") out.push_back(e.path().string());
    return out;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An X server of the test's own, which the test ends under the program.
class PrivateXServer {
public:
    PrivateXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   "+extension", "XTEST", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        for (char c; pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~PrivateXServer() { End(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    // Empty when the server did not start.
    const std::string& Display() const { return display_; }
    void End() {
        if (pid_ > 0 && kill(pid_, SIGTERM) == 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The program and a probe of their own on another display (empty: the test's own).
struct ProgramOn {
    ProgramOn(const std::string& display, const std::vector<std::string>& args) {
        const std::string outer = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        program = std::make_unique<RunningProgram>(args);
        probe = std::make_unique<X11Probe>();
        setenv("DISPLAY", outer.c_str(), 1);
    }
    std::unique_ptr<RunningProgram> program;
    std::unique_ptr<X11Probe> probe;  // reset before the server ends: the test would end with it
};

class X11SessionEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Connected()) << "no X display: the x11 label runs under Xvfb";
        config_ = ConfigFolder();
        std::error_code ec;
        fs::remove_all(config_, ec);
        fs::create_directories(config_);
    }
    void WriteSettings(const char* text) { std::ofstream(config_ + "Pictavo.ini") << text; }
    // The window of that role once it is viewable; 0 when it does not come.
    static uint32_t ViewableWindow(X11Probe& x, const char* role) {
        uint32_t w = 0;
        const bool came = uitest::WaitUntil(
            [&] {
                const auto found = x.FindWindows("Pictavo", role);
                w = found.size() == 1 && x.Viewable(found[0]) ? found[0] : 0;
                return w != 0;
            },
            kSlow);
        return came ? w : 0;
    }
    // The program's message box with that caption once it is viewable; 0 when it does not come.
    static uint32_t ViewableBox(X11Probe& x, pid_t pid, const char* caption) {
        uint32_t w = 0;
        const bool came = uitest::WaitUntil(
            [&] {
                for (uint32_t found : x.WindowsOfProcess(pid))
                    if (x.TextProperty(found, "WM_NAME") == caption && x.Viewable(found)) w = found;
                return w != 0;
            },
            kSlow);
        return came ? w : 0;
    }
    // Copies as the program keeps them in its Temp folder, and a note naming them, each repeat
    // times over.
    std::string KeepCopies(int copies, int repeat) {
        fs::create_directories(config_ + "Temp");
        std::string note;
        for (int r = 0; r < repeat; ++r)
            for (int i = 0; i < copies; ++i) {
                const std::string copy = config_ + "Temp/capture " + std::to_string(100 + i) + ".png";
                if (r == 0) WritePng(copy);
                note += "kept\t" + copy + "\tThe new capture, not saved yet\n";
            }
        std::ofstream(config_ + "Temp/LastEnd.txt") << note;
        return note;
    }
    std::string Screenshots() const { return config_ + "Screenshots"; }
    std::string EndNote() const { return ReadText(config_ + "Temp/LastEnd.txt"); }
    // A plain picture of 200 x 150 in a folder of the test's own.
    std::string WritePicture(const std::string& name, int32_t colour) {
        const std::string folder = config_ + "pictures/", picture = folder + name;
        fs::create_directories(folder);
        TImageEnIO io;
        io.IEBitmap()->Allocate(200, 150);
        io.IEBitmap()->Fill(colour);
        io.SaveToFileFormat(picture.c_str(), ioPNG);
        return picture;
    }
    // The main window once it is active and its caption names the picture in the editor; 0 when
    // it does not come.
    uint32_t MainWindowShowing(const std::string& picture) {
        const uint32_t main = ViewableWindow(x_, "MainForm");
        const bool shows = main && uitest::WaitUntil(
                                       [&] {
                                           return x_.ActiveWindow() == main &&
                                                  x_.TextProperty(main, "_NET_WM_NAME").find(picture) !=
                                                      std::string::npos;
                                       },
                                       kSlow);
        return shows ? main : 0;
    }
    // The keys pressed together, then let go in the other order.
    static void Press(std::initializer_list<uint8_t> keys) {
        desktop::IDesktop& desk = desktop::Desktop::Current();
        for (const uint8_t k : keys) ASSERT_TRUE(desk.KeyEvent(k, true));
        for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) ASSERT_TRUE(desk.KeyEvent(*k, false));
    }
    // "Send Email To.." of the SendTo menu's first entry, once it is active; 0 when it does not come.
    uint32_t OpenFirstSendToForm() {
        Press({desktop::VK_MENU, uint8_t('D')});
        Press({desktop::VK_RETURN});
        const uint32_t form = ViewableWindow(x_, "FormEmail");
        return form && uitest::WaitUntil([&] { return x_.ActiveWindow() == form; }, kSlow) ? form : 0;
    }
    // The draft the note names, which must lie in the Temp folder, the user's alone; "" when the
    // note names none.
    std::string KeptDraft(const std::string& note) const {
        const size_t at = note.find("draft\t");
        if (at == std::string::npos) return "";
        const std::string kept = note.substr(at + 6, note.find('\t', at + 6) - at - 6);
        EXPECT_EQ(fs::path(kept).parent_path(), fs::path(config_ + "Temp"));
        struct stat st{};
        EXPECT_EQ(lstat(kept.c_str(), &st), 0) << kept;
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 077, 0u);
        return kept;
    }

    X11Probe x_;
    std::string config_;
};

TEST_F(X11SessionEnd, ACaptureWaitingInThePostCaptureDialogIsOnDiskAfterSigterm) {
    WriteSettings(kShownWithDialog);
    RunningProgram program({"-show", "-capture", "workspace"});
    ASSERT_NE(ViewableWindow(x_, "PostCapture2Form"), 0u) << "\"You have captured a new screenshot, what now?\"";
    ASSERT_TRUE(Pictures(Screenshots()).empty());
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0);
    const auto kept = Pictures(Screenshots());
    ASSERT_EQ(kept.size(), 1u) << "the capture went where captures go";
    EXPECT_NE(EndNote().find("kept\t" + kept[0] + "\t"), std::string::npos) << "and the next start tells where";
}

TEST_F(X11SessionEnd, ACaptureHeldUnsavedWithAutoSaveOffIsOnDiskAfterSigterm) {
    WriteSettings(kAutoSaveOff);
    RunningProgram program({"-capture", "workspace"});
    // "Show Main Form" brings the window back once the capture is in the editor.
    ASSERT_NE(ViewableWindow(x_, "MainForm"), 0u);
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0);
    const auto kept = Pictures(Screenshots());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(EndNote().find("kept\t" + kept[0] + "\t"), std::string::npos);
}

// "Save image &as" opens the save dialog over the post-capture dialog; the end that comes
// meanwhile closes both and keeps the capture, and the program does not wait for a choice
// that nobody is left to make.
TEST_F(X11SessionEnd, SigtermWithTheSaveDialogOfThePostCaptureDialogOpenEndsTheProgram) {
    WriteSettings(kShownWithDialog);
    RunningProgram program({"-show", "-capture", "workspace"});
    const uint32_t dialog = ViewableWindow(x_, "PostCapture2Form");
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(uitest::WaitUntil([&] { return x_.ActiveWindow() == dialog; }, kSlow)) << "it takes the foreground";
    desktop::IDesktop& desk = desktop::Desktop::Current();
    ASSERT_TRUE(desk.KeyEvent(desktop::VK_MENU, true));
    ASSERT_TRUE(desk.KeyEvent('A', true));
    ASSERT_TRUE(desk.KeyEvent('A', false));
    ASSERT_TRUE(desk.KeyEvent(desktop::VK_MENU, false));
    const bool saveDialog = uitest::WaitUntil(
        [&] {
            for (uint32_t w : x_.WindowsOfProcess(program.Pid()))
                if (x_.Viewable(w) && x_.TextProperty(w, "_NET_WM_NAME") == "Save Copy of Image As..") return true;
            return false;
        },
        kSlow);
    ASSERT_TRUE(saveDialog) << "\"Save Copy of Image As..\" opens";
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0) << "the program ends";
    const auto kept = Pictures(Screenshots());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(EndNote().find("kept\t" + kept[0] + "\t"), std::string::npos);
}

// The capture cannot go where captures go (a file stands at the folder's name, which even root
// cannot write into): no error box holds the end, and the copy in Temp is what the note names.
TEST_F(X11SessionEnd, ACaptureThatCannotBeSavedAtTheEndIsKeptWithoutABox) {
    WriteSettings(kShownWithDialog);
    RunningProgram program({"-show", "-capture", "workspace"});
    ASSERT_NE(ViewableWindow(x_, "PostCapture2Form"), 0u);
    std::error_code ec;
    fs::remove_all(Screenshots(), ec);
    std::ofstream(Screenshots()) << "not a folder";
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0) << "the program ends";
    const auto kept = Pictures(config_ + "Temp");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(EndNote().find("kept\t" + kept[0] + "\t"), std::string::npos) << EndNote();
}

// A delayed capture whose countdown the end interrupts is not taken: the program ends at once
// (the countdown is far longer than the test waits), and nothing of the screen after the
// signal is kept.
TEST_F(X11SessionEnd, SigtermDuringTheCountdownOfADelayedCaptureCancelsItAndEnds) {
    WriteSettings(
        "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n"
        "DelayNumberEdit.Value=600000\nDelayNumberEdit.Text=600000\n"
        "[OptionsForm.rsPropSaver2]\nUseDelayCheckBox.Checked=True\nCheckBoxCheckForAllWhiteBlack.Checked=False\n");
    RunningProgram program({"-show"});
    const uint32_t main = ViewableWindow(x_, "MainForm");
    ASSERT_NE(main, 0u);
    RunningProgram handOver({"-capture", "workspace"});
    ASSERT_EQ(handOver.WaitForExit(kSlow), 0) << "handed over";
    // The capture hides the program's windows, then counts down.
    ASSERT_TRUE(uitest::WaitUntil([&] { return !x_.Viewable(main); }, kSlow));
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0) << "the end does not wait for the countdown";
    EXPECT_TRUE(Pictures(Screenshots()).empty()) << "no capture was taken";
    EXPECT_EQ(EndNote().find("kept\t"), std::string::npos) << EndNote();
}

// A folder nobody can write into, root included, while it lives (the file system's immutable
// flag, as chattr +i sets it); Made() is false where the flag cannot be set.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const std::string& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        int flags = 0;
        made_ = fd_ >= 0 && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0 &&
                (flags |= FS_IMMUTABLE_FL, ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0);
    }
    ~ImmutableFolder() {
        int flags = 0;
        if (made_ && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) close(fd_);
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool Made() const { return made_; }

private:
    int fd_ = -1;
    bool made_ = false;
};

// An edited picture with the Resize dialog open over the edit: a signal, or ten in a row, ends
// the program without a question; the picture stays as it was, no new version appears beside
// it, and the edit is in the Temp folder, named by the note.
TEST_F(X11SessionEnd, AnEditedPictureIsKeptAtEachSignalWithoutAQuestion) {
    const int32_t blue = 0xFF0000;
    const struct {
        int signal, count;
    } cases[] = {{SIGTERM, 1}, {SIGHUP, 1}, {SIGINT, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " x" + std::to_string(c.count));
        fs::remove_all(config_);
        fs::create_directories(config_);
        WriteSettings(kShownWithDialog);
        const std::string picture = WritePicture("edit.png", blue);
        const std::string folder = config_ + "pictures/";
        const std::string before = ReadText(picture);
        RunningProgram program({picture});
        // The caption names the picture once it is in the editor.
        ASSERT_NE(MainWindowShowing(picture), 0u);
        // Ctrl+B: a border inside the picture; Ctrl+G: the Resize dialog, which shows once the
        // border is drawn.
        for (const uint8_t key : {uint8_t('B'), uint8_t('G')}) Press({desktop::VK_CONTROL, key});
        ASSERT_NE(ViewableWindow(x_, "ResizeForm"), 0u);
        for (int i = 0; i < c.count; ++i) kill(program.Pid(), c.signal);
        EXPECT_EQ(program.WaitForExit(kSlow), 0) << "the program ends by itself";
        EXPECT_EQ(ReadText(picture), before);
        EXPECT_EQ(Pictures(folder).size(), 1u) << "no new version beside the picture";
        const auto kept = Pictures(config_ + "Temp");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(EndNote().find("kept\t" + kept[0] + "\tThe unsaved changes to \"" + picture + "\""),
                  std::string::npos)
            << EndNote();
        TImageEnIO io;
        ASSERT_TRUE(io.LoadFromFile(kept[0].c_str()));
        EXPECT_FALSE(io.IEBitmap()->GetPixels(0, 0) == (TRGB{0xFF, 0, 0})) << "the copy has the border";
    }
}

// The screenshot folder cannot be written (it became immutable after the start): "Save image
// and show" fails with its two boxes. A signal while either box is open, or after both were
// answered, ends the program at once with the capture kept in Temp.
TEST_F(X11SessionEnd, AFailedSaveAndASignalEndWithTheCaptureKept) {
    enum TWhen { kFirstBox, kSecondBox, kAnswered };
    for (const TWhen when : {kFirstBox, kSecondBox, kAnswered}) {
        SCOPED_TRACE(when);
        fs::remove_all(config_);
        fs::create_directories(config_);
        WriteSettings(kShownWithDialog);
        RunningProgram program({"-show", "-capture", "workspace"});
        const uint32_t dialog = ViewableWindow(x_, "PostCapture2Form");
        ASSERT_NE(dialog, 0u);
        ImmutableFolder locked(Screenshots());
        if (!locked.Made()) GTEST_SKIP() << "the file system takes no immutable flag here";
        ASSERT_TRUE(uitest::WaitUntil([&] { return x_.ActiveWindow() == dialog; }, kSlow));
        Press({desktop::VK_MENU, uint8_t('S')});  // "&Save image and show"
        uint32_t box = ViewableBox(x_, program.Pid(), "Pictavo");
        ASSERT_NE(box, 0u) << "\"ERROR Saving file: ...\"";
        if (when != kFirstBox) {
            ASSERT_TRUE(uitest::WaitUntil([&] { return x_.ActiveWindow() == box; }, kSlow));
            Press({desktop::VK_RETURN});
            box = ViewableBox(x_, program.Pid(), "PICTAVO - ERROR SAVING FILE");
            ASSERT_NE(box, 0u);
        }
        if (when == kAnswered) {
            ASSERT_TRUE(uitest::WaitUntil([&] { return x_.ActiveWindow() == box; }, kSlow));
            Press({desktop::VK_RETURN});
            ASSERT_TRUE(uitest::WaitUntil([&] { return !x_.Exists(box) || !x_.Viewable(box); }, kSlow));
        }
        kill(program.Pid(), SIGTERM);
        EXPECT_EQ(program.WaitForExit(kSlow), 0) << "the program ends by itself";
        const auto kept = Pictures(config_ + "Temp");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(EndNote().find("kept\t" + kept[0] + "\t"), std::string::npos) << EndNote();
    }
}

// "Send Email To.." opened from the SendTo menu for the picture in the editor, with text typed
// into it: SIGTERM ends the program by itself without sending the mail, and what the form held
// is in the Temp folder, the user's alone, named by the note with the picture it was for.
TEST_F(X11SessionEnd, AMailBeingTypedIsKeptAtSigtermAndTheProgramEnds) {
    WriteSettings(
        "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n"
        "[OptionsForm.rsPropSaver2]\nRadioGroupEmailMethod.ItemIndex=0\nacEditSmtpHost.Text=\"127.0.0.1\"\n"
        "acEditSmtpFromEmail.Text=\"me@example.org\"\n"
        "MemoSendTo.Lines=\"toname=Ann | toemail=ann@example.org | subject=The shot\"\n");
    const std::string picture = WritePicture("mail.png", 0x00FF00);
    RunningProgram program({picture});
    ASSERT_NE(MainWindowShowing(picture), 0u);
    // "SendTo", then its first entry: the target Ann.
    const uint32_t form = OpenFirstSendToForm();
    ASSERT_NE(form, 0u) << "\"Send Email To..\" opens";
    // Into "Subject:", which has the focus.
    for (const uint8_t key : {uint8_t('H'), uint8_t('I')}) Press({key});
    // Answered twice: the program has read the keys, and handled them before the second.
    ASSERT_TRUE(x_.Ping(form, kSlow) && x_.Ping(form, kSlow));
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0) << "the program ends by itself";
    const std::string note = EndNote();
    EXPECT_EQ(note.find("mail\t"), std::string::npos) << "nothing was sent or queued\n" << note;
    const std::string kept = KeptDraft(note);
    ASSERT_FALSE(kept.empty()) << note;
    const std::string text = ReadText(kept);
    EXPECT_NE(text.find("email\tann@example.org\n"), std::string::npos) << text;
    EXPECT_NE(text.find("attach\t" + picture + "\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("subject\tThe shot\n"), std::string::npos) << "what was typed is kept\n" << text;
}

// A mail the server refuses (550 at RCPT), sent from a SendTo entry's form with words typed into
// it: the box says why, and once it is answered and the program has ended by SIGTERM, what was
// typed is on disk in the Temp folder, the user's alone, named by the note for the next start.
TEST_F(X11SessionEnd, AMailTheServerRefusesIsOnDiskAfterItsErrorAndTheEnd) {
    nettest::ScriptedSmtpServer server(nettest::ScriptedSmtpServer::Script::RejectRecipient);
    const std::string settings =
        "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n"
        "[OptionsForm.rsPropSaver2]\nRadioGroupEmailMethod.ItemIndex=0\nacEditSmtpHost.Text=\"127.0.0.1\"\n"
        "acNumberEditSmtpPort.Value=" + std::to_string(server.Port()) +
        "\nacEditSmtpFromEmail.Text=\"me@example.org\"\n"
        "MemoSendTo.Lines=\"toname=Ann | toemail=ann@example.org | subject=The shot\"\n";
    WriteSettings(settings.c_str());
    const std::string picture = WritePicture("refused.png", 0x0000FF);
    RunningProgram program({picture});
    const uint32_t main = MainWindowShowing(picture);
    ASSERT_NE(main, 0u);
    const uint32_t form = OpenFirstSendToForm();
    ASSERT_NE(form, 0u) << "\"Send Email To..\" opens";
    for (const uint8_t key : {uint8_t('Q'), uint8_t('Z')}) Press({key});
    ASSERT_TRUE(x_.Ping(form, kSlow) && x_.Ping(form, kSlow));
    Press({desktop::VK_RETURN});
    // The box of the refusal, whichever its caption.
    uint32_t box = 0;
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            for (uint32_t w : x_.WindowsOfProcess(program.Pid()))
                for (const char* caption : {"Error", "Pictavo"})
                    if (x_.TextProperty(w, "WM_NAME") == caption && x_.Viewable(w)) box = w;
            return box != 0;
        },
        kSlow))
        << "the refusal is said";
    ASSERT_TRUE(uitest::WaitUntil([&] { return x_.ActiveWindow() == box; }, kSlow));
    // "No": not the form again now.
    Press({desktop::VK_ESCAPE});
    ASSERT_TRUE(uitest::WaitUntil([&] { return !x_.Viewable(box); }, kSlow)) << "the box is answered";
    ASSERT_TRUE(x_.Ping(main, kSlow));
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0) << "the program ends by itself";

    const std::string note = EndNote();
    const std::string kept = KeptDraft(note);
    ASSERT_FALSE(kept.empty()) << note;
    const std::string text = ReadText(kept);
    std::string lower = text;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lower.find("qz"), std::string::npos) << "what was typed\n" << text;
    EXPECT_NE(text.find("email\tann@example.org\n"), std::string::npos) << text;
    EXPECT_NE(text.find("attach\t" + picture + "\n"), std::string::npos) << text;
    EXPECT_NE(note.find("no such user here (Code 550)", note.find("draft\t")), std::string::npos) << note;
}

// An X server of the test's own, ended under the program: the settings are written (on a
// first run there was no settings file at all) and the capture not yet on disk is kept.
TEST_F(X11SessionEnd, AnEndedXServerLeavesTheSettingsAndTheHeldCaptureOnDisk) {
    WriteSettings(kShownWithDialog);
    PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb started";

    // The post-capture dialog shows that the capture is in the program's hands: a server
    // without a window manager shows every window at once.
    ProgramOn on(server.Display(), {"-show", "-capture", "workspace"});
    ASSERT_TRUE(on.probe->Connected());
    ASSERT_NE(ViewableWindow(*on.probe, "PostCapture2Form"), 0u) << "the capture waits for the user's choice";
    on.probe.reset();
    ASSERT_TRUE(fs::remove(config_ + "Pictavo.ini")) << "as on a first run";

    server.End();
    const int code = on.program->WaitForExit(kSlow);
    EXPECT_NE(code, -1) << "the program ends with its display";
    EXPECT_LT(code, 128) << "and not by a signal";
    on.program.reset();
    EXPECT_NE(ReadText(config_ + "Pictavo.ini").find("[OptionsForm.rsPropSaver2]"), std::string::npos)
        << "the settings were written";
    const auto kept = Pictures(Screenshots());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(EndNote().find("kept\t" + kept[0] + "\t"), std::string::npos);
}

// The next start asks "When Pictavo last ended, ..."; the session ends again while it asks,
// by a signal or with the X server: the note still offers the copy to the start after.
TEST_F(X11SessionEnd, AnEndWhileTheNextStartAsksAboutTheLastEndKeepsTheNote) {
    for (const bool serverEnds : {false, true}) {
        SCOPED_TRACE(serverEnds ? "the X server ends" : "SIGTERM");
        fs::remove_all(config_);
        fs::create_directories(config_);
        WriteSettings(kShownWithDialog);
        const std::string note = KeepCopies(1, 1);
        std::unique_ptr<PrivateXServer> server;
        if (serverEnds) {
            server = std::make_unique<PrivateXServer>();
            ASSERT_FALSE(server->Display().empty()) << "Xvfb started";
        }
        ProgramOn on(serverEnds ? server->Display() : std::string(), {"-show"});
        ASSERT_TRUE(on.probe->Connected());
        ASSERT_NE(ViewableBox(*on.probe, on.program->Pid(), "Confirm"), 0u) << "the question is open";
        on.probe.reset();
        if (serverEnds) server->End();
        else kill(on.program->Pid(), SIGTERM);
        const int code = on.program->WaitForExit(kSlow);
        EXPECT_NE(code, -1);
        EXPECT_LT(code, 128);
        EXPECT_EQ(EndNote(), note);
        EXPECT_TRUE(fs::exists(config_ + "Temp/capture 100.png"));
    }
}

// A note of 10,000 entries, each of 50 copies named 200 times: the question's buttons are on
// the screen.
TEST_F(X11SessionEnd, TheNextStartsQuestionAboutALongNoteFitsTheScreen) {
    WriteSettings(kShownWithDialog);
    KeepCopies(50, 200);
    RunningProgram program({"-show"});
    const uint32_t box = ViewableBox(x_, program.Pid(), "Confirm");
    ASSERT_NE(box, 0u);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(x_.ClientOnScreen(box, x, y, width, height));
    const auto [screenWidth, screenHeight] = x_.ScreenSize();
    EXPECT_GE(y, 0);
    EXPECT_LE(y + height, screenHeight);
    EXPECT_LE(x + width, screenWidth);
    kill(program.Pid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kSlow), 0);
}

}  // namespace x11_session_end
