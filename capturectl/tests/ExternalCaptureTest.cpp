// The DirectX add-on capture on the program's forms with the real process runner: shell
// scripts in a scratch program folder stand in for the add-on, recording the arguments they
// get and writing (or not) the picture the capture reads.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "output/TQorAppRunner.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ExternalCapture : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
        MainForm->ProgramFolder = AnsiString(programFolder_ + "/");
        // A configuration folder whose temporary folder needs quoting on a command line.
        MainForm->ConfigFolder = AnsiString(configFolder_ + "/");
        fs::create_directories(configFolder_ + "/Temp");
        fs::create_directories(programFolder_ + "/PvDxAddon");
        SaveGate().Clear();
    }
    void TearDown() override {
        FreeProgramForms();
        ProgramFormsTest::TearDown();
    }

    // The add-on stand-in: records its arguments one a line, then runs body.
    void InstallAddon(const std::string& body) {
        const std::string addon = programFolder_ + "/PvDxAddon/PvDxCap";
        WriteFileText(addon, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile_ + "'\n" + body);
        fs::permissions(addon, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    // A script line that copies a 7 x 5 picture to the path after "-outfile".
    std::string WritesPicture() {
        TImageEnIO io;
        io.IEBitmap()->Allocate(7, 5);
        io.IEBitmap()->Fill(0x336699);
        io.IEBitmap()->SetPixels(2, 3, TRGB{1, 2, 3});
        io.SaveToFile(picture_);
        return "while [ \"$1\" != -outfile ]; do shift; done\ncp '" + picture_ + "' \"$2\"\n";
    }
    std::vector<std::string> Arguments() {
        std::vector<std::string> lines;
        std::istringstream in(ReadFileText(argsFile_));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // A capture as the entry starts it: the capture state on, then the add-on's step.
    std::unique_ptr<TBitmap> Capture(HWND window) {
        MainForm->BeginCaptureState(1);
        return std::unique_ptr<TBitmap>(MainForm->CaptureWithDirectXAddon(window));
    }
    const std::vector<ui::FakeTrayBalloon>& Balloons() { return tray_->Entry(MainForm->CoolTrayIcon)->Balloons; }

    ScratchDir scratch_;
    std::string programFolder_ = scratch_.File("program");
    std::string configFolder_ = scratch_.File("my \"config\" folder");
    std::string tempFile_ = configFolder_ + "/Temp/directxcap_tmp.png";
    std::string argsFile_ = scratch_.File("arguments");
    std::string picture_ = scratch_.File("picture.png");
    PostCaptureDriver keep_{"keep"};
};

// Only the picture counts: an exit code of 3 with a written file is a capture.
TEST_F(ExternalCapture, TheAddonsPictureGoesThroughThePipeline) {
    InstallAddon(WritesPicture() + "exit 3\n");
    MainForm->SetLastCaptureMode(capmode::directx);
    const auto bitmap = Capture(0x1234);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 7);
    EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
    EXPECT_EQ(Arguments(), (std::vector<std::string>{"-outfile", tempFile_, "-dxv", "0", "-chwnd", "4660"}))
        << "the temporary folder with a blank and quotes is one argument";
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::external);
    ASSERT_TRUE(SaveGate().Any());
    EXPECT_EQ(SaveGate().Requests[0], "true, false, false, false, \"ExternalApp\", false, true, \"\"");
    EXPECT_EQ(MainForm->ImageEnWin->IEBitmap()->Width(), 7);
    EXPECT_EQ(MainForm->ImageEnWin->IEBitmap()->GetPixels(2, 3), (TRGB{1, 2, 3}));
    EXPECT_TRUE(MainForm->ivec->IEBitmap()->IsEmpty()) << "the scratch view is cleared again";
    EXPECT_TRUE(fs::exists(tempFile_)) << "the picture stays until the next run";
    EXPECT_FALSE(MainForm->CaptureInProgress);
    EXPECT_TRUE(Balloons().empty());
}

// A picture left from an earlier run is deleted first, so an add-on that writes nothing
// fails; no window gives "0".
TEST_F(ExternalCapture, AnAddonThatWritesNothingFails) {
    WritePng(tempFile_);
    InstallAddon("exit 0\n");
    MainForm->SetLastCaptureMode(capmode::directx);
    const int beeps = BeepCount();
    EXPECT_EQ(Capture(0), nullptr);
    EXPECT_EQ(Arguments().back(), "0");
    EXPECT_FALSE(fs::exists(tempFile_));
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::directx);
    EXPECT_FALSE(SaveGate().Any()) << "no image reached the pipeline";
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].Title, "Capture using directx technique: Failed");
    EXPECT_EQ(Balloons()[0].Text, "Failed to capture image.");
    EXPECT_EQ(Balloons()[0].TimeoutMs, 5000);
    EXPECT_FALSE(MainForm->TimerBalloonKiller->Enabled());
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text(), "Capture using directx technique: Failed to capture image.");
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_FALSE(MainForm->CaptureInProgress);

    // A file that is no picture fails the same way.
    InstallAddon(WritesPicture() + "echo broken > \"$2\"\n");
    EXPECT_EQ(Capture(0), nullptr);
    EXPECT_EQ(Balloons().size(), 2u);
}

TEST_F(ExternalCapture, AMissingAddonIsNamedAndTheCaptureEnds) {
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_EQ(Capture(0x10), nullptr);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text,
              "The DirectX Capture Addon was not found (" + programFolder_ +
                  "/PvDxAddon/PvDxCap).\r\n\r\nThis add-on is not installed by default.\r\n"
                  "Install a capture program there that accepts -outfile <file> -dxv 0 -chwnd <window> and writes "
                  "a PNG file (see the README).");
    EXPECT_FALSE(MainForm->CaptureInProgress);
    EXPECT_FALSE(MainForm->ModalMessageShowing);
    EXPECT_TRUE(Balloons().empty());
}

// The add-on's wait has no time limit, but an end by a signal waits neither for an add-on that
// would never end nor for the runner that watches it: the capture gives up at once, without a
// notice, and the runner's end lets the add-on go.
TEST_F(ExternalCapture, AnEndBySignalDoesNotWaitForTheAddon) {
    ASSERT_GE(InstallTerminationSignals(), 0);
    const std::string pidFile = scratch_.File("addon.pid");
    InstallAddon("echo $$ > '" + pidFile + "'\nexec sleep 600\n");
    std::thread signaller([&] {
        // Once the add-on runs.
        while (ReadFileText(pidFile).empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(getpid(), SIGTERM);
    });
    const int beeps = BeepCount();
    EXPECT_EQ(Capture(0), nullptr);
    signaller.join();
    EXPECT_EQ(DrainTerminationSignals(), 1);
    RemoveTerminationSignals();
    EXPECT_TRUE(Balloons().empty()) << "nothing told to nobody";
    EXPECT_EQ(BeepCount(), beeps);
    // The program's end: the runner goes while the add-on still runs.
    delete MainForm->QorAppRunnerPostCapComLine;
    MainForm->QorAppRunnerPostCapComLine = nullptr;
    kill(pid_t(std::stol(ReadFileText(pidFile))), SIGKILL);
}

}  // namespace
