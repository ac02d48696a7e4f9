// Videos and animated GIFs in the editor on the program's forms, with files the tests write:
// the strip's names, durations and bar, the frame's save name and extension, the outside
// editor, and a real AVI and GIF opened through the loader and driven by the strip's buttons
// and bar, the frames and events of the view, and the looped play test of the View menu.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/VideoStrip.h"
#include "platform/core/SysUtils.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/imaging/IEDirectShow.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/media/GStreamer.h"
#include "platform/media/testing/PlaybackTestFiles.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

TEST(VideoStrip, DurationTextsAlwaysWithAPoint) {
    const TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = ',';
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {{59999, "60.00 secs."},   {60000, "1.00 mins."},    {7199999, "120.00 mins."},
                 {7200000, "2.00 hours."}, {300, "0.30 secs."},      {0, "0.00 secs."}};
    for (const auto& c : cases) EXPECT_EQ(VideoDurationText(c.ms), c.text) << c.ms;
    FormatSettings = saved;
}

// Programs started with their arguments.
class ArgumentLauncher : public IShellLauncher {
public:
    ArgumentLauncher() { previous_ = SetShellLauncher(this); }
    ~ArgumentLauncher() override { SetShellLauncher(previous_); }
    int StartProgram(const AnsiString& program, const std::vector<AnsiString>& args, const AnsiString&) override {
        started.push_back({program.str()});
        for (const AnsiString& a : args) started.back().push_back(a.str());
        return 0;
    }
    bool OpenDocument(const AnsiString&) override { return false; }
    std::vector<std::vector<std::string>> started;

private:
    IShellLauncher* previous_ = nullptr;
};

class VideoStripForm : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
    }
    void TearDown() override {
        FreeProgramForms();
        ProgramFormsTest::TearDown();
    }
};

TEST_F(VideoStripForm, NamesExtensionsAndTheBar) {
    EXPECT_TRUE(MainForm->IsVideoFileName("clip.AVI"));
    EXPECT_TRUE(MainForm->IsVideoFileName("/v/a.b/clip.webm"));
    EXPECT_FALSE(MainForm->IsVideoFileName("clip.avi.txt"));
    EXPECT_FALSE(MainForm->IsVideoFileName("avi"));
    EXPECT_TRUE(MainForm->IsGifFileName("Moving.GIF"));
    EXPECT_FALSE(MainForm->IsGifFileName("moving.gif.png"));

    const struct {
        int kind;
        const char* in;
        const char* out;
    } extensions[] = {{2, "MP4", "png"}, {2, "png", "png"}, {2, "bmp", "bmp"}, {3, "bmp", "jpg"}, {3, "avi", "jpg"}};
    for (const auto& c : extensions) {
        MainForm->DocumentKind = c.kind;
        EXPECT_EQ(MainForm->AdjustSaveExtension(c.in), c.out) << c.kind << " " << c.in;
    }
    MainForm->DocumentKind = 0;

    for (const auto& [frames, max, frequency] : {std::tuple{50, 49, 1}, std::tuple{250, 249, 2}, std::tuple{1, 0, 1}}) {
        SetUpVideoTrackBar(MainForm->TrackBar_Video, frames);
        EXPECT_EQ(MainForm->TrackBar_Video->Max(), max);
        EXPECT_EQ(MainForm->TrackBar_Video->Frequency(), frequency);
        EXPECT_EQ(MainForm->TrackBar_Video->PageSize(), 10);
        EXPECT_EQ(MainForm->TrackBar_Video->TickStyle(), tsAuto);
    }
    // As designed: hidden, the bar with its tool tip and without a tab stop, the stop button hidden.
    EXPECT_FALSE(MainForm->Panel_VideoControls->Visible());
    EXPECT_EQ(MainForm->Panel_VideoControls->Height(), 26);
    EXPECT_EQ(MainForm->PanelVideoInfo->Width(), 90);
    EXPECT_EQ(MainForm->TrackBar_Video->PositionToolTip(), ptBottom);
    EXPECT_FALSE(MainForm->TrackBar_Video->TabStop());
    EXPECT_FALSE(MainForm->Button_VideoStop->Visible());
    EXPECT_EQ(MainForm->Button_VideoPlay->Hint(), "Play video");
    // Left to right: play, pause, save the frame, the bar.
    MainForm->Panel_VideoControls->SetVisible(true);
    EXPECT_LT(MainForm->Button_VideoPlay->Left(), MainForm->Button_VideoPause->Left());
    EXPECT_LT(MainForm->Button_VideoPause->Left(), MainForm->Button_VideoSaveFrame->Left());
    EXPECT_LT(MainForm->Button_VideoSaveFrame->Left(), MainForm->TrackBar_Video->Left());
    MainForm->Panel_VideoControls->SetVisible(false);
}

TEST_F(VideoStripForm, TheOutsideEditorGetsTheFileAsOneArgument) {
    ArgumentLauncher launcher;
    MainForm->CurrentFile = "/v/my \"clip\"; $HOME.avi";
    MainForm->DocumentKind = 2;
    MainForm->UpdateVideoControlsVisibility();
    uitest::ScriptMessageBoxes({mrOk});
    uitest::Click(MainForm->Button_VideoMovieEdit);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text,
              "This button will open the video file in a video file editor, \r\nbut you must first configure one in "
              "the options.");
    EXPECT_TRUE(launcher.started.empty());

    OptionsForm->EditCustomVideoEditor->SetText("/opt/cut/cutter");
    uitest::Click(MainForm->Button_VideoMovieEdit);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"/opt/cut/cutter", "/v/my \"clip\"; $HOME.avi"}));
}

// The files serve every test of the suite.
class VideoPlayback : public VideoStripForm {
protected:
    static void SetUpTestSuite() {
        media::UseAudioSink("fakesink");
        static ScratchDir* shared = new ScratchDir;
        dir = shared;
        mediatest::WriteTestVideo(dir->File("clip.avi"), 50);
        mediatest::WriteTestVideo(dir->File("sound.avi"), 25, true);
        // Red over the whole picture, then a green square left and a blue one right.
        mediatest::WriteTestGif(dir->File("moving.gif"), 20, 10,
                                {{0xFF0000, 0, 0, 20, 10, 10}, {0x00FF00, 0, 0, 5, 5, 20}, {0x0000FF, 15, 5, 5, 5, 30}});
    }
    static inline ScratchDir* dir = nullptr;

    static TIEDirectShow* Graph() { return MainForm->ImageEnWin->IO()->DShowParams(); }
    static TIEBitmap* Shown() { return MainForm->ImageEnWin->IEBitmap(); }
    static bool Open(const char* name) { return MainForm->LoadAnImageFile(dir->File(name).c_str(), false); }
    // The video's frame whose grey the view shows, as the bar says.
    static ::testing::AssertionResult ShowsFrame(int frame) {
        const bool shown = uitest::WaitUntil([&] {
            return std::abs(Shown()->GetPixels(16, 12).g - mediatest::TestVideoGrey(frame)) <= 2 &&
                   MainForm->TrackBar_Video->Position() == frame;
        });
        if (shown) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "frame " << frame << " not shown: grey " << int(Shown()->GetPixels(16, 12).g)
                                             << ", bar " << MainForm->TrackBar_Video->Position();
    }
};

TEST_F(VideoPlayback, AVideoOpensPausedOnItsFirstFrameAndSeeksByTheBar) {
    ASSERT_TRUE(Open("clip.avi"));
    EXPECT_EQ(MainForm->DocumentKind, 2);
    EXPECT_TRUE(MainForm->Panel_VideoControls->Visible());
    EXPECT_EQ(Graph()->State(), gsPaused);
    EXPECT_EQ(MainForm->TrackBar_Video->Max(), 49);
    EXPECT_EQ(MainForm->LabelVideoInfo_Duration->Caption(), "2.00 secs.");
    EXPECT_EQ(Shown()->Width(), 32);
    EXPECT_TRUE(ShowsFrame(0));

    MainForm->TrackBar_Video->SetPosition(30);
    EXPECT_EQ(Graph()->Position(), 30);
    EXPECT_TRUE(ShowsFrame(30));
    EXPECT_EQ(Graph()->State(), gsPaused);

    // The shown frame saved beside the video; the video stays open.
    MainForm->SaveGateStandIn = nullptr;
    uitest::Click(MainForm->Button_VideoSaveFrame);
    EXPECT_TRUE(std::filesystem::exists(dir->File("clip_frame000031.png")));
    EXPECT_EQ(MainForm->CurrentFile.str(), dir->File("clip.avi"));
    EXPECT_EQ(MainForm->DocumentKind, 2);
    EXPECT_FALSE(MainForm->Modified);
    TIEBitmap saved;
    TImageEnIO io(&saved);
    ASSERT_TRUE(io.LoadFromFile(dir->File("clip_frame000031.png").c_str()));
    EXPECT_NEAR(saved.GetPixels(16, 12).g, mediatest::TestVideoGrey(30), 2);
    std::filesystem::remove(dir->File("clip_frame000031.png"));

    MainForm->SetNameEditText("shot");
    EXPECT_EQ(MainForm->VideoFrameTargetName(), "shot");
    MainForm->SetNameEditText("clip");
    EXPECT_EQ(MainForm->VideoFrameTargetName(), "clip_frame000031");
}

TEST_F(VideoPlayback, PlayPauseAndTheEnd) {
    ASSERT_TRUE(Open("clip.avi"));
    // Play on the last frame starts again from the first.
    MainForm->TrackBar_Video->SetPosition(49);
    ASSERT_TRUE(ShowsFrame(49));
    uitest::Click(MainForm->Button_VideoPlay);
    EXPECT_EQ(Graph()->State(), gsRunning);
    EXPECT_LT(Graph()->Position(), 10);

    // Pause toggles.
    uitest::Click(MainForm->Button_VideoPause);
    EXPECT_EQ(Graph()->State(), gsPaused);
    uitest::Click(MainForm->Button_VideoPause);
    EXPECT_EQ(Graph()->State(), gsRunning);

    // A move of the bar while playing does not seek.
    MainForm->TrackBar_Video->SetPosition(45);
    EXPECT_LT(Graph()->Position(), 40);

    // Play during playback starts again from the first frame.
    ASSERT_TRUE(uitest::WaitUntil([] { return Graph()->Position() >= 10; }));
    uitest::Click(MainForm->Button_VideoPlay);
    EXPECT_LT(Graph()->Position(), 10);

    // To the end: stopped, the bar on the last frame, ended.
    ASSERT_TRUE(uitest::WaitUntil([] { return MainForm->VideoEnded; }, 10000));
    EXPECT_EQ(Graph()->State(), gsStopped);
    EXPECT_EQ(MainForm->TrackBar_Video->Position(), 49);
    uitest::Click(MainForm->Button_VideoPlay);
    EXPECT_FALSE(MainForm->VideoEnded);
    EXPECT_EQ(Graph()->State(), gsRunning);
    EXPECT_LT(Graph()->Position(), 10) << "after the end Play starts from the first frame";
    uitest::Click(MainForm->Button_VideoStop);
    EXPECT_EQ(Graph()->State(), gsStopped);
}

TEST_F(VideoPlayback, AVideoWithSoundPlaysToItsEnd) {
    ASSERT_TRUE(Open("sound.avi"));
    EXPECT_EQ(MainForm->TrackBar_Video->Max(), 24);
    uitest::Click(MainForm->Button_VideoPlay);
    ASSERT_TRUE(uitest::WaitUntil([] { return MainForm->VideoEnded; }, 10000));
    EXPECT_TRUE(ShowsFrame(24));
}

TEST_F(VideoPlayback, AGifPlaysItsFramesOnceWithTheirDelays) {
    std::vector<std::pair<int, Clock::time_point>> seen;
    const TNotifyEvent program = MainForm->ImageEnWin->OnSeekFrame;
    MainForm->ImageEnWin->OnSeekFrame = TNotifyEvent::FromFunction([&](TObject* sender) {
        seen.emplace_back(MainForm->ImageEnWin->IO()->Params.ImageIndex, Clock::now());
        program(sender);
    });
    const auto start = Clock::now();
    ASSERT_TRUE(Open("moving.gif"));
    EXPECT_EQ(MainForm->DocumentKind, 2);
    EXPECT_TRUE(MainForm->Panel_VideoControls->Visible());
    EXPECT_TRUE(MainForm->ImageEnWin->Playing());
    EXPECT_FALSE(MainForm->ImageEnWin->PlayLoop);
    EXPECT_EQ(MainForm->TrackBar_Video->Max(), 2);
    EXPECT_EQ(MainForm->LabelVideoInfo_Duration->Caption(), "0.30 secs.");
    ASSERT_TRUE(uitest::WaitUntil([] { return !MainForm->ImageEnWin->Playing(); }));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 1);
    EXPECT_EQ(seen[1].first, 2);
    using std::chrono::milliseconds;
    EXPECT_GE(seen[0].second - start, milliseconds(90)) << "frame 0 stays 10 hundredths";
    EXPECT_GE(seen[1].second - seen[0].second, milliseconds(190)) << "frame 1 stays 20 hundredths";
    EXPECT_EQ(MainForm->TrackBar_Video->Position(), 2) << "each frame moved the bar";
    // The last frame stays, composed: frame 0 was disposed of, only the blue square is left.
    EXPECT_EQ(Shown()->GetPixels(17, 7), (TRGB{255, 0, 0}));
    EXPECT_NE(Shown()->GetPixels(2, 2), (TRGB{0, 255, 0}));
    EXPECT_NE(Shown()->GetPixels(10, 2), (TRGB{0, 0, 255}));

    // A seek by the bar shows the frame composed.
    MainForm->TrackBar_Video->SetPosition(1);
    EXPECT_EQ(MainForm->ImageEnWin->IO()->Params.ImageIndex, 1);
    EXPECT_EQ(Shown()->GetPixels(2, 2), (TRGB{0, 255, 0}));
    EXPECT_NE(Shown()->GetPixels(10, 5), (TRGB{0, 0, 255})) << "frame 0's red was disposed of";
    MainForm->ImageEnWin->OnSeekFrame = program;
}

TEST_F(VideoPlayback, ThePlayTestOfTheViewMenuLoops) {
    ASSERT_TRUE(Open("moving.gif"));
    ASSERT_TRUE(uitest::WaitUntil([] { return !MainForm->ImageEnWin->Playing(); }));
    auto* play = dynamic_cast<TMenuItem*>(MainForm->FindComponent("TBItemDebugPlayImageEnView"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->Caption(), "Debug: Play ImageEnView");
    EXPECT_TRUE(play->Enabled());
    play->Click();
    EXPECT_TRUE(MainForm->ImageEnWin->PlayLoop);
    EXPECT_TRUE(MainForm->ImageEnWin->Playing());
    // From the last frame round to the first and on again.
    std::vector<int> seen;
    MainForm->ImageEnWin->OnSeekFrame = TNotifyEvent::FromFunction(
        [&](TObject*) { seen.push_back(MainForm->ImageEnWin->IO()->Params.ImageIndex); });
    ASSERT_TRUE(uitest::WaitUntil([&] { return seen.size() >= 4; }));
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_TRUE(MainForm->ImageEnWin->Playing());
    MainForm->StopVideoPlayback();
    EXPECT_FALSE(MainForm->ImageEnWin->Playing());
}

}  // namespace
