// File playback through playbin on files the test writes: the first frame on opening, seeks
// shown by the frame's grey level, frames counted from time, the stopped state that keeps
// its place, the end as an event, sound into a fake sink, and files that cannot play.
#include "platform/core/tests/ScratchDir.h"
#include "platform/media/GStreamer.h"
#include "platform/media/tests/PumpUntil.h"
#include "platform/media/testing/PlaybackTestFiles.h"

#include "platform/core/Threads.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>

namespace {

using media::TVideoCapture;
using media::TVideoState;

// The grey level of the newest frame's middle; -1 when none came.
int Grey(const TVideoCapture& player) {
    int grey = -1;
    player.ReadNewestFrame([&](const media::TVideoFrameView& f) {
        grey = f.Pixels[(f.Height / 2) * f.Stride + (f.Width / 2) * 4 + 1];
    });
    return grey;
}

int Frame(const TVideoCapture& player) { return int(std::lround(double(player.PositionNs()) * player.FrameRate() / 1e9)); }

class VideoPlayback : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        media::UseAudioSink("fakesink");
        static ScratchDir* shared = new ScratchDir;  // the files serve every test of the suite
        dir = shared;
        mediatest::WriteTestVideo(dir->File("clip.avi"), 50);
        mediatest::WriteTestVideo(dir->File("sound.avi"), 25, true);
    }
    static inline ScratchDir* dir = nullptr;
    TVideoCapture player;
};

TEST_F(VideoPlayback, OpensPausedOnTheFirstFrameAndSeeksToAFrame) {
    int frames = 0;
    player.OnNewFrame = [&] { ++frames; };
    AnsiString error;
    ASSERT_TRUE(player.OpenFile(dir->File("clip.avi").c_str(), true, error)) << error.str();
    EXPECT_EQ(player.State(), TVideoState::Paused);
    EXPECT_EQ(Grey(player), mediatest::TestVideoGrey(0));
    EXPECT_DOUBLE_EQ(player.FrameRate(), 25);
    EXPECT_EQ(std::lround(double(player.DurationNs()) * player.FrameRate() / 1e9), 50);
    EXPECT_EQ(Frame(player), 0);

    for (const int frame : {30, 7, 49}) {
        SCOPED_TRACE(frame);
        frames = 0;
        ASSERT_TRUE(player.Seek(int64_t(frame) * 1000000000 / 25, error)) << error.str();
        EXPECT_NEAR(Grey(player), mediatest::TestVideoGrey(frame), 2);
        EXPECT_EQ(Frame(player), frame);
        EXPECT_TRUE(WaitUntil([&] { return frames > 0; })) << "a paused seek's frame is a new frame";
        EXPECT_EQ(player.State(), TVideoState::Paused);
    }
}

TEST_F(VideoPlayback, PlaysToTheEndAsAnEventAndStopKeepsThePlace) {
    int events = 0;
    player.OnEvent = [&] { ++events; };
    AnsiString error;
    ASSERT_TRUE(player.OpenFile(dir->File("clip.avi").c_str(), false, error)) << error.str();
    ASSERT_TRUE(player.Seek(int64_t(40) * 1000000000 / 25, error));
    ASSERT_TRUE(player.Play(error)) << error.str();
    EXPECT_EQ(player.State(), TVideoState::Playing);
    ASSERT_TRUE(WaitUntil([&] { return events > 0; }));
    int code = 0;
    ASSERT_TRUE(player.NextEvent(code));
    EXPECT_EQ(code, media::kVideoEventComplete);
    EXPECT_FALSE(player.NextEvent(code));
    EXPECT_EQ(Frame(player), 49) << "the last frame stays shown";
    EXPECT_EQ(player.State(), TVideoState::Playing) << "the end stops nothing by itself";

    player.Stop();
    EXPECT_EQ(player.State(), TVideoState::Stopped);
    EXPECT_EQ(Frame(player), 49);
    ASSERT_TRUE(player.Seek(int64_t(10) * 1000000000 / 25, error));
    EXPECT_EQ(player.State(), TVideoState::Stopped) << "a stopped player seeks without starting";
    ASSERT_TRUE(player.Play(error));
    ASSERT_TRUE(WaitUntil([&] { return Frame(player) > 12; }));
    ASSERT_TRUE(player.Pause(error));
    const int paused = Frame(player);
    EXPECT_GT(paused, 10) << "playing went on from the stopped place";
    EXPECT_LT(paused, 49);
}

TEST_F(VideoPlayback, AFileWithSoundPlaysIntoTheFakeSink) {
    int events = 0;
    player.OnEvent = [&] { ++events; };
    AnsiString error;
    ASSERT_TRUE(player.OpenFile(dir->File("sound.avi").c_str(), true, error)) << error.str();
    ASSERT_TRUE(player.Play(error)) << error.str();
    ASSERT_TRUE(WaitUntil([&] { return events > 0; })) << "sound and pictures both reached their end";
    EXPECT_NEAR(Grey(player), mediatest::TestVideoGrey(24), 2);
}

TEST_F(VideoPlayback, AFileThatCannotPlayFailsWithAMessage) {
    ScratchDir::Write(dir->File("text.avi"), "no video in here");
    // A named pipe is no video, and opening it would wait for a writer.
    ASSERT_EQ(mkfifo(dir->File("pipe.avi").c_str(), 0600), 0);
    for (const char* name : {"missing.avi", "text.avi", "pipe.avi"}) {
        SCOPED_TRACE(name);
        AnsiString error;
        EXPECT_FALSE(player.OpenFile(dir->File(name).c_str(), true, error));
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_FALSE(player.IsOpen());
    }
    AnsiString error;
    EXPECT_FALSE(player.Seek(0, error));
    EXPECT_EQ(player.PositionNs(), -1);
}

}  // namespace
