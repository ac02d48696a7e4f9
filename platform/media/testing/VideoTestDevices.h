#pragma once
// Test cameras as the only video sources a test process sees: a device provider of the test
// process (a static GStreamer plugin of primary rank) whose devices draw one solid colour with
// videotestsrc, live like a camera. The other device providers are ranked out, so no camera
// of the machine shows. A fixture sets its devices in SetUp:
//
//     mediatest::UseVideoTestDevices(mediatest::StandardVideoTestDevices());
//
// Each device list (media::ListVideoDevices) probes the current set again.

#include <cstdint>
#include <string>
#include <vector>

namespace mediatest {

struct TVideoTestDevice {
    std::string Name;
    // What the device offers, in GStreamer's caps syntax. A device that offers only
    // "image/jpeg" sends JPEG pictures (jpegenc); other JPEG sizes come as raw pictures.
    std::string Caps;
    uint32_t Colour = 0;        // 0xRRGGBB
    bool ColorBalance = false;  // the source has brightness, contrast, hue and saturation
    bool Broken = false;        // no source element can be made for it
    int Frames = 0;             // the source ends after this many frames; 0 never
};

// "Test Cam A": YUY2 at 640x480 and 320x240, MJPG at 1280x720, red (0xC81E1E).
// "Test Cam B": MJPG at 320x240 only, blue (0x1E3CC8).
std::vector<TVideoTestDevice> StandardVideoTestDevices();

// Starts GStreamer in the test process when needed and makes devices the video sources.
void UseVideoTestDevices(const std::vector<TVideoTestDevice>& devices);

}  // namespace mediatest
