// The GStreamer layer against the test cameras: formats read from capabilities, the device
// list, pictures of the device's colour through the raw and the JPEG road, notices that reach
// the GUI thread one at a time, colour balance, and a source that fails or ends.
#include "platform/media/GStreamer.h"
#include "platform/media/tests/PumpUntil.h"
#include "platform/media/testing/VideoTestDevices.h"

#include "platform/core/Threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

using media::TVideoCapture;
using media::TVideoDevice;
using media::TVideoFormat;
using media::TVideoState;

std::shared_ptr<TVideoDevice> Device(const char* name) {
    std::vector<std::shared_ptr<TVideoDevice>> devices;
    AnsiString error;
    EXPECT_TRUE(media::ListVideoDevices(devices, error)) << error.str();
    for (auto& d : devices)
        if (d->DisplayName() == name) return d;
    ADD_FAILURE() << "no device " << name;
    return nullptr;
}

struct Pixel {
    int r, g, b;
};

// The middle pixel of the newest frame, and its size.
bool Middle(const TVideoCapture& capture, Pixel& pixel, int& width, int& height) {
    return capture.ReadNewestFrame([&](const media::TVideoFrameView& f) {
        const uint8_t* p = f.Pixels + (f.Height / 2) * f.Stride + (f.Width / 2) * 4;
        pixel = {p[2], p[1], p[0]};
        width = f.Width;
        height = f.Height;
    });
}

void ExpectColour(const Pixel& p, uint32_t rgb, int tolerance) {
    EXPECT_NEAR(p.r, int(rgb >> 16 & 0xFF), tolerance);
    EXPECT_NEAR(p.g, int(rgb >> 8 & 0xFF), tolerance);
    EXPECT_NEAR(p.b, int(rgb & 0xFF), tolerance);
}

class VideoCapture : public ::testing::Test {
protected:
    void SetUp() override { mediatest::UseVideoTestDevices(mediatest::StandardVideoTestDevices()); }

    // Opens and plays the device at the size, counting frame notices; true once one came.
    bool Start(TVideoCapture& capture, const char* device, int width, int height, const char* format = "") {
        capture.OnNewFrame = [this] { ++notices; };
        const auto d = Device(device);
        AnsiString error;
        if (!d || !capture.Open(*d, width, height, format, error) || !capture.Play(error)) {
            ADD_FAILURE() << error.str();
            return false;
        }
        return WaitUntil([&] { return notices > 0; });
    }
    int notices = 0;
};

TEST(VideoFormats, CapabilitiesGiveOneEntryPerFormatAndSize) {
    const struct {
        const char* caps;
        std::vector<TVideoFormat> formats;
    } cases[] = {
        {"video/x-raw,format=YUY2,width=640,height=480", {{"YUY2", 640, 480}}},
        {"image/jpeg,width=1280,height=720; video/x-raw,format=NV12,width=1280,height=720",
         {{"MJPG", 1280, 720}, {"NV12", 1280, 720}}},
        // Lists expand in order; the same entry twice is kept once.
        {"video/x-raw,format={YUY2,NV12},width={320,640},height=240; video/x-raw,format=YUY2,width=320,height=240",
         {{"YUY2", 320, 240}, {"YUY2", 640, 240}, {"NV12", 320, 240}, {"NV12", 640, 240}}},
        // A range gives the usual sizes inside it, steps included.
        {"video/x-raw,format=YUY2,width=[160,800],height=[120,600]",
         {{"YUY2", 160, 120}, {"YUY2", 320, 240}, {"YUY2", 640, 480}, {"YUY2", 800, 600}}},
        {"video/x-raw,format=YUY2,width=[0,1920,640],height=[120,1080]",
         {{"YUY2", 640, 480}, {"YUY2", 1280, 720}, {"YUY2", 1920, 1080}}},
        {"video/x-raw,format=GRAY8,width=[1,2000],height=480", {{"GRAY8", 640, 480}}},
        // Kinds of picture other than raw and JPEG, and entries without a size, give nothing.
        {"video/x-h264,width=640,height=480; video/x-raw,format=YUY2; audio/x-raw,rate=8000", {}},
        {"ANY", {}},
        {"not caps at all", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caps);
        EXPECT_EQ(media::VideoFormatsOfCaps(c.caps), c.formats);
    }
}

TEST_F(VideoCapture, DevicesComeInTheMonitorsOrderWithTheirFormats) {
    std::vector<std::shared_ptr<TVideoDevice>> devices;
    AnsiString error;
    ASSERT_TRUE(media::ListVideoDevices(devices, error)) << error.str();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->DisplayName(), "Test Cam A");
    EXPECT_EQ(devices[0]->Formats(),
              (std::vector<TVideoFormat>{{"YUY2", 640, 480}, {"YUY2", 320, 240}, {"MJPG", 1280, 720}}));
    EXPECT_EQ(devices[1]->DisplayName(), "Test Cam B");

    // Every list probes the devices attached now.
    mediatest::UseVideoTestDevices({});
    ASSERT_TRUE(media::ListVideoDevices(devices, error));
    EXPECT_TRUE(devices.empty());
}

TEST_F(VideoCapture, FramesHaveTheDevicesColourAndSize) {
    const struct {
        const char* device;
        int width, height;
        const char* format;
        uint32_t colour;
        int tolerance;  // YUV rounds the colour, JPEG more
    } cases[] = {
        {"Test Cam A", 320, 240, "", 0xC81E1E, 8},
        {"Test Cam A", 1280, 720, "", 0xC81E1E, 8},  // a JPEG size of a device that also sends raw
        {"Test Cam B", 320, 240, "", 0x1E3CC8, 12},  // decoded from JPEG
        {"Test Cam A", 0, 0, "", 0xC81E1E, 8},       // the device's own first size
        {"Test Cam A", 320, 240, "YUY2", 0xC81E1E, 8},
        {"Test Cam B", 0, 0, "MJPG", 0x1E3CC8, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device + std::string(" ") + std::to_string(c.width) + c.format);
        TVideoCapture capture;
        ASSERT_TRUE(Start(capture, c.device, c.width, c.height, c.format));
        EXPECT_EQ(capture.State(), TVideoState::Playing);
        Pixel p;
        int width = 0, height = 0;
        ASSERT_TRUE(Middle(capture, p, width, height));
        EXPECT_EQ(width, c.width ? c.width : c.colour == 0xC81E1E ? 640 : 320);
        EXPECT_EQ(height, c.height ? c.height : c.colour == 0xC81E1E ? 480 : 240);
        ExpectColour(p, c.colour, c.tolerance);
        notices = 0;
    }
}

// A GUI that does not drain the queue finds one notice waiting, however many frames passed;
// after Close nothing of the capture is left in the queue.
TEST_F(VideoCapture, AtMostOneNoticeWaitsAndCloseDropsIt) {
    TVideoCapture capture;
    ASSERT_TRUE(Start(capture, "Test Cam A", 320, 240));
    notices = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // frames arrive meanwhile
    CheckSynchronize();
    EXPECT_EQ(notices, 1);
    ASSERT_TRUE(WaitUntil([&] { return notices > 1; })) << "the next frame brings the next notice";

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    capture.Close();
    const int before = notices;
    CheckSynchronize();
    EXPECT_EQ(notices, before);
    EXPECT_FALSE(capture.IsOpen());
    EXPECT_EQ(capture.State(), TVideoState::Stopped);
    EXPECT_FALSE(capture.ReadNewestFrame([](const media::TVideoFrameView&) {}));
}

TEST_F(VideoCapture, ColourBalanceOfASourceThatHasIt) {
    mediatest::UseVideoTestDevices({{"Balanced", "video/x-raw,format=I420,width=160,height=120", 0xC81E1E, true}});
    TVideoCapture capture;
    ASSERT_TRUE(Start(capture, "Balanced", 160, 120));
    std::vector<std::string> labels;
    for (const auto& c : capture.ColorBalanceChannels()) labels.push_back(c.Label.LowerCase().str());
    EXPECT_EQ(labels, (std::vector<std::string>{"hue", "saturation", "brightness", "contrast"}));

    // No saturation: grey pictures from then on.
    ASSERT_TRUE(capture.SetColorBalance(capture.ColorBalanceChannels()[1].Label, -1000));
    EXPECT_FALSE(capture.SetColorBalance("no such control", 0));
    notices = 0;
    Pixel p{};
    int w = 0, h = 0;
    ASSERT_TRUE(WaitUntil([&] { return notices > 1 && Middle(capture, p, w, h) && std::abs(p.r - p.b) < 8; }));

    mediatest::UseVideoTestDevices(mediatest::StandardVideoTestDevices());
    TVideoCapture standard;
    ASSERT_TRUE(Start(standard, "Test Cam A", 320, 240));
    EXPECT_TRUE(standard.ColorBalanceChannels().empty());
}

TEST_F(VideoCapture, ASourceThatCannotBeMadeOrDoesNotFitFails) {
    mediatest::UseVideoTestDevices({{"Broken", "video/x-raw,format=YUY2,width=320,height=240", 0, false, true},
                                    {"Small", "video/x-raw,format=YUY2,width=320,height=240", 0}});
    TVideoCapture capture;
    AnsiString error;
    EXPECT_FALSE(capture.Open(*Device("Broken"), 320, 240, "", error));
    EXPECT_EQ(error, "The video device \"Broken\" gave no source to capture from.");
    EXPECT_FALSE(capture.IsOpen());
    EXPECT_FALSE(capture.Open(*Device("Small"), 1920, 1080, "", error));
    EXPECT_EQ(error, "The video device \"Small\" offers no picture of 1920x1080.");
    EXPECT_FALSE(capture.Open(*Device("Small"), 0, 0, "MJPG", error));
    EXPECT_EQ(error, "The video device \"Small\" offers no MJPG picture.");
    EXPECT_FALSE(capture.IsOpen());
    EXPECT_FALSE(capture.Play(error));
}

// A source that ends stops the capture on the GUI thread and says why; it can play again.
TEST_F(VideoCapture, ASourceThatEndsStopsTheCapture) {
    mediatest::UseVideoTestDevices({{"Short", "video/x-raw,format=YUY2,width=160,height=120", 0x00FF00, false, false, 3}});
    TVideoCapture capture;
    AnsiString reason;
    capture.OnStopped = [&](const AnsiString& why) { reason = why; };
    ASSERT_TRUE(Start(capture, "Short", 160, 120));
    ASSERT_TRUE(WaitUntil([&] { return capture.State() == TVideoState::Stopped; }));
    EXPECT_EQ(reason, "The video source ended.");
    EXPECT_TRUE(capture.IsOpen());
    AnsiString error;
    notices = 0;
    ASSERT_TRUE(capture.Play(error)) << error.str();
    EXPECT_TRUE(WaitUntil([&] { return notices > 0; }));
}

}  // namespace
