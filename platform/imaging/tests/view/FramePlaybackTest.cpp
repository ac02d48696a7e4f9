// The view's frame playback of an animated GIF: frames in order with their own delays, each
// composed with the disposal of the one before, once or looped, the frame index and event of
// each step, and the same pictures as loading each frame on its own.
#include "platform/core/tests/ScratchDir.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/tests/view/ViewTestUtil.h"
#include "platform/media/testing/PlaybackTestFiles.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

class FramePlayback : public ::testing::Test {
protected:
    void SetUp() override {
        // Red over the picture, a green square left, a blue one right (delays 10, 20, 0).
        mediatest::WriteTestGif(dir.File("moving.gif"), 20, 10,
                                {{0xFF0000, 0, 0, 20, 10, 10}, {0x00FF00, 0, 0, 5, 5, 20}, {0x0000FF, 15, 5, 5, 5, 0}});
        view->OnSeekFrame = TNotifyEvent::FromFunction([this](TObject* sender) {
            EXPECT_EQ(sender, view);
            seen.emplace_back(view->IO()->Params.ImageIndex, Clock::now());
        });
        ASSERT_TRUE(view->IO()->LoadFromFile(dir.File("moving.gif").c_str()));
    }
    ScratchDir dir;
    viewtest::ViewHost<> host{40, 30};
    TImageEnView* view = host.view;
    std::vector<std::pair<int, Clock::time_point>> seen;
};

TEST_F(FramePlayback, PlaysOnceWithEachFramesDelayAndStopsOnTheLast) {
    const auto start = Clock::now();
    view->SetPlaying(true);
    EXPECT_TRUE(view->Playing());
    ASSERT_TRUE(uitest::WaitUntil([&] { return !view->Playing(); }));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 1);
    EXPECT_EQ(seen[1].first, 2);
    EXPECT_GE(seen[0].second - start, std::chrono::milliseconds(90));
    EXPECT_GE(seen[1].second - seen[0].second, std::chrono::milliseconds(190));
    EXPECT_EQ(view->IO()->Params.ImageIndex, 2);
    EXPECT_EQ(view->IO()->Params.GIF_DelayTime, 0) << "the stored delay, though it showed for 10";
    for (const auto until = Clock::now() + std::chrono::milliseconds(300); Clock::now() < until;) uitest::ProcessEvents();
    EXPECT_EQ(seen.size(), 2u) << "nothing more once stopped";
}

TEST_F(FramePlayback, LoopsWithPlayLoopAndAStepCostsNoLoad) {
    view->PlayLoop = true;
    view->SetPlaying(true);
    // Frame 2's delay of 0 plays as 10 hundredths: the loop comes round within the time.
    ASSERT_TRUE(uitest::WaitUntil([&] { return seen.size() >= 5; }));
    std::vector<int> order;
    for (const auto& s : seen) order.push_back(s.first);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_GE(seen[2].second - seen[1].second, std::chrono::milliseconds(90));
    view->SetPlaying(false);
    EXPECT_FALSE(view->Playing());
}

// Each step shows what a load of that frame shows, also after a frame was loaded meanwhile.
TEST_F(FramePlayback, StepsComposeAsTheLoaderDoes) {
    TIEBitmap expected;
    TImageEnIO reader(&expected);
    for (const int loaded : {0, 2, 1}) {
        SCOPED_TRACE(loaded);
        view->IO()->Params.ImageIndex = loaded;
        ASSERT_TRUE(view->IO()->LoadFromFile(dir.File("moving.gif").c_str()));
        for (int step = 1; step <= 4; ++step) {
            view->PlayNextFrame();
            const int frame = (loaded + step) % 3;
            ASSERT_EQ(view->IO()->Params.ImageIndex, frame);
            reader.Params.ImageIndex = frame;
            ASSERT_TRUE(reader.LoadFromFile(dir.File("moving.gif").c_str()));
            EXPECT_TRUE(BitmapCompareXEx(view->IEBitmap(), &expected, true)) << "frame " << frame;
        }
    }
}

TEST_F(FramePlayback, AStillImageDoesNotPlay) {
    TIEBitmap still(4, 4);
    TImageEnIO writer(&still);
    writer.SaveToFile(dir.File("still.gif").c_str());
    ASSERT_TRUE(view->IO()->LoadFromFile(dir.File("still.gif").c_str()));
    view->SetPlaying(true);
    EXPECT_FALSE(view->Playing());
    writer.SaveToFile(dir.File("still.png").c_str());
    ASSERT_TRUE(view->IO()->LoadFromFile(dir.File("still.png").c_str()));
    view->SetPlaying(true);
    EXPECT_FALSE(view->Playing());
}

}  // namespace
