// The view's video-capture object (TImageEnIO::DShowParams) against the test cameras: inputs
// and formats, the graph's states, frames into the view's event and bitmap, the picture
// controls' page; and the copy of a BGRx frame into a 24-bit bitmap.
#include "platform/core/Exceptions.h"
#include "platform/core/Strings.h"
#include "platform/imaging/IEColorBalanceForm.h"
#include "platform/imaging/IEDirectShow.h"
#include "platform/imaging/tests/view/ViewTestUtil.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/media/GStreamer.h"
#include "platform/media/testing/PlaybackTestFiles.h"
#include "platform/media/testing/VideoTestDevices.h"
#include "platform/ui/Button.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

TEST(IECopyBGRxFrame, EveryPixelLandsInItsPlaceWhateverTheStride) {
    for (const int width : {1, 7, 33}) {
        for (const int padding : {0, 12}) {
            SCOPED_TRACE(std::to_string(width) + " wide, padding " + std::to_string(padding));
            const int height = 9, stride = width * 4 + padding;
            std::vector<uint8_t> frame(size_t(stride * height), 0xEE);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    uint8_t* p = &frame[size_t(y * stride + x * 4)];
                    p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y), p[3] = 0x55;
                }
            TIEBitmap bitmap(3, 3, ie8g);
            IECopyBGRxFrame(frame.data(), width, height, stride, &bitmap);
            ASSERT_EQ(bitmap.Width(), width);
            ASSERT_EQ(bitmap.Height(), height);
            ASSERT_EQ(bitmap.PixelFormat(), ie24RGB);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(bitmap.GetPixels(x, y), (TRGB{uint8_t(x), uint8_t(y), uint8_t(x ^ y)})) << x << "," << y;
        }
    }
}

class DirectShow : public ::testing::Test {
protected:
    void SetUp() override { mediatest::UseVideoTestDevices(mediatest::StandardVideoTestDevices()); }
    viewtest::ViewHost<> host{80, 60};
    TIEDirectShow* graph = host.view->IO()->DShowParams();
    int frames = 0;
    void CountFrames() {
        host.view->OnDShowNewFrame = TNotifyEvent::FromFunction([this](TObject* sender) {
            EXPECT_EQ(sender, host.view);
            ++frames;
        });
    }
};

TEST_F(DirectShow, TheGraphOfTheChosenInputRunsAndStops) {
    EXPECT_EQ(graph->VideoFormatsCount(), 0);
    EXPECT_THROW(graph->Connect(), Exception) << "no input chosen";
    TStrings* inputs = graph->VideoInputs();
    ASSERT_EQ(inputs->Count(), 2);
    EXPECT_EQ(inputs->Strings(1), "Test Cam B");
    graph->SetVideoInput(1);
    ASSERT_EQ(graph->VideoFormatsCount(), 1);
    EXPECT_EQ(graph->VideoFormats(0).Name, "MJPG");
    EXPECT_EQ(graph->VideoFormats(0).Width, 320);
    EXPECT_THROW(graph->VideoFormats(1), EListError);

    CountFrames();
    graph->Connect();
    EXPECT_TRUE(graph->GraphCreated());
    EXPECT_EQ(graph->State(), gsPaused);
    graph->Run();
    EXPECT_EQ(graph->State(), gsRunning);
    TIEBitmap small(10, 10);
    ASSERT_TRUE(uitest::WaitUntil([&] { return graph->GetSample(&small, true); }));
    EXPECT_EQ(frames, 0) << "without the sample grabber no event is raised";
    graph->SetEnableSampleGrabber(true);
    ASSERT_TRUE(uitest::WaitUntil([&] { return frames > 0; }));
    ASSERT_TRUE(graph->GetSample(host.view->IEBitmap(), true));
    EXPECT_EQ(host.view->IEBitmap()->Width(), 320);
    const TRGB blue = host.view->IEBitmap()->GetPixels(160, 120);
    EXPECT_NEAR(blue.b, 0xC8, 12);
    EXPECT_NEAR(blue.r, 0x1E, 12);
    // A bitmap of another size is left alone unless it may take the frame's.
    TIEBitmap other(10, 10);
    EXPECT_FALSE(graph->GetSample(&other, false));
    EXPECT_EQ(other.Width(), 10);

    graph->Disconnect();
    EXPECT_FALSE(graph->GraphCreated());
    EXPECT_EQ(graph->State(), gsStopped);
    EXPECT_FALSE(graph->GetSample(&other, true));
    EXPECT_THROW(graph->Run(), Exception);
}

TEST_F(DirectShow, ThePictureControlsPageOfASourceThatHasThem) {
    mediatest::UseVideoTestDevices({{"Balanced", "video/x-raw,format=I420,width=160,height=120", 0xC81E1E, true}});
    graph->VideoInputs();
    graph->SetVideoInput(0, 0, 160, 120);
    EXPECT_FALSE(graph->ShowPropertyPages(iepVideoInputSource, ietFilter, true)) << "no graph, no page";
    graph->Connect();
    graph->Run();
    EXPECT_TRUE(graph->ShowPropertyPages(iepVideoInputSource, ietFilter, true));
    EXPECT_FALSE(graph->ShowPropertyPages(iepVideoInput, ietFilter, true));

    bool shown = false;
    uitest::WhenModal([&](TCustomForm* form) {
        auto* page = dynamic_cast<TIEColorBalanceForm*>(form);
        ASSERT_TRUE(page);
        shown = true;
        EXPECT_EQ(page->Caption(), "Input source properties");
        ASSERT_EQ(page->Sliders.size(), 4u);
        TTrackBar* saturation = page->Sliders[1];
        EXPECT_EQ(saturation->Min(), -1000);
        saturation->SetPosition(saturation->Min());
        // The next frames are grey.
        TIEBitmap b;
        EXPECT_TRUE(uitest::WaitUntil([&] {
            if (!graph->GetSample(&b, true)) return false;
            const TRGB p = b.GetPixels(80, 60);
            return std::abs(p.r - p.b) < 8 && std::abs(p.r - p.g) < 8;
        }));
        uitest::Click(page->ButtonClose);
    });
    EXPECT_TRUE(graph->ShowPropertyPages(iepVideoInputSource, ietFilter, false));
    EXPECT_TRUE(shown);

    mediatest::UseVideoTestDevices(mediatest::StandardVideoTestDevices());
    graph->VideoInputs();
    graph->SetVideoInput(0, 0, 320, 240);
    graph->Connect();
    EXPECT_FALSE(graph->ShowPropertyPages(iepVideoInputSource, ietFilter, true)) << "the standard cameras have none";
}

// A file counted in frames and in 100-ns units: the first frame paused, a seek shown as a new
// frame, the stopped state that keeps its place, the end as event code 1 through the view.
TEST_F(DirectShow, AFilePlaysCountedInFrames) {
    media::UseAudioSink("fakesink");
    ScratchDir dir;
    mediatest::WriteTestVideo(dir.File("clip.avi"), 50);
    int events = 0;
    host.view->OnDShowEvent = TNotifyEvent::FromFunction([&](TObject*) { ++events; });
    CountFrames();
    graph->SetFileInput(dir.File("clip.avi").c_str());
    graph->SetEnableSampleGrabber(true);
    graph->SetRenderAudio(true);
    EXPECT_EQ(graph->TimeFormat(), tfFrame);
    graph->Connect();
    EXPECT_EQ(graph->State(), gsPaused);
    EXPECT_EQ(graph->Duration(), 50);
    EXPECT_EQ(graph->Position(), 0);
    graph->SetTimeFormat(tfTime);
    EXPECT_EQ(graph->Duration(), 20000000) << "two seconds in 100-ns units";
    graph->SetTimeFormat(tfFrame);

    frames = 0;
    graph->SetPosition(30);
    EXPECT_EQ(graph->Position(), 30);
    ASSERT_TRUE(uitest::WaitUntil([&] { return frames > 0; })) << "the paused seek's frame is a new frame";
    ASSERT_TRUE(graph->GetSample(host.view->IEBitmap(), true));
    EXPECT_NEAR(host.view->IEBitmap()->GetPixels(16, 12).g, mediatest::TestVideoGrey(30), 2);

    graph->SetPosition(45);
    graph->Run();
    EXPECT_EQ(graph->State(), gsRunning);
    ASSERT_TRUE(uitest::WaitUntil([&] { return events > 0; }));
    int code = 0;
    ASSERT_TRUE(graph->GetEventCode(code));
    EXPECT_EQ(code, IEEC_COMPLETE);
    EXPECT_FALSE(graph->GetEventCode(code));
    graph->Stop();
    EXPECT_EQ(graph->State(), gsStopped);
    EXPECT_TRUE(graph->GraphCreated());
    EXPECT_EQ(graph->Position(), 49) << "stopping keeps the place";
    graph->Pause();
    EXPECT_EQ(graph->State(), gsPaused);
    graph->Disconnect();
    EXPECT_EQ(graph->Position(), 0);

    graph->SetFileInput(dir.File("missing.avi").c_str());
    EXPECT_THROW(graph->Connect(), Exception);
    EXPECT_FALSE(graph->GraphCreated());
    EXPECT_THROW(graph->Pause(), Exception);
    graph->Stop();  // nothing to stop
}

}  // namespace
