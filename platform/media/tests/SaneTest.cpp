// The SANE layer against SANE's test backend: the device list, options brought to what their
// constraints allow, scans of every frame kind and depth the layer reads, the backends'
// reader threads kept from asynchronous cancellation, and a process that ends cleanly after
// every backend was loaded.
#include "platform/media/Sane.h"
#include "platform/media/testing/SaneTestDevice.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>
#include <string>

namespace {

const bool kSane = mediatest::UseSaneTestDevice();

using media::TSaneDevice;
using media::TSaneImage;
using media::TSaneOption;

std::unique_ptr<TSaneDevice> OpenTest0() {
    AnsiString error;
    auto device = TSaneDevice::Open("test:0", error);
    EXPECT_TRUE(device) << error.str();
    return device;
}

double Number(TSaneDevice& device, const char* name) {
    TSaneOption option;
    EXPECT_TRUE(device.FindOption(name, option)) << name;
    return option.Number;
}

// The test backend keeps its options per device for the whole process: each test starts
// from a plain flatbed scan of a small area (whole millimetres; the device's rows are the
// whole pixels inside).
void SmallArea(TSaneDevice& device, double widthMm, double heightMm) {
    ASSERT_TRUE(device.SetNumber("hand-scanner", 0));
    ASSERT_TRUE(device.SetText("read-return-value", "Default"));
    ASSERT_TRUE(device.SetNumber("resolution", 50));
    ASSERT_TRUE(device.SetNumber("tl-x", 0));
    ASSERT_TRUE(device.SetNumber("tl-y", 0));
    ASSERT_TRUE(device.SetNumber("br-x", widthMm));
    ASSERT_TRUE(device.SetNumber("br-y", heightMm));
}

TEST(Sane, ListsTheTestDevicesAndOpensOnlyThoseThatExist) {
    std::vector<media::TSaneDeviceInfo> devices;
    AnsiString error;
    ASSERT_TRUE(media::ListSaneDevices(devices, error)) << error.str();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].Name, "test:0");
    EXPECT_EQ(devices[1].Name, "test:1");
    EXPECT_EQ(devices[0].Vendor, "Noname");
    EXPECT_EQ(devices[0].Model, "frontend-tester");

    EXPECT_FALSE(TSaneDevice::Open("test:9", error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_TRUE(OpenTest0());
}

TEST(Sane, NearestAllowedFollowsTheConstraint) {
    TSaneOption range;
    range.Type = media::TSaneType::Fixed;
    range.Constraint = media::TSaneConstraint::Range;
    range.Min = 25, range.Max = 1200, range.Quant = 25;
    TSaneOption words;
    words.Type = media::TSaneType::Int;
    words.Constraint = media::TSaneConstraint::WordList;
    words.Words = {1, 8, 16};
    TSaneOption plain;
    plain.Type = media::TSaneType::Int;
    const struct {
        const TSaneOption* option;
        double value, expected;
    } cases[] = {
        {&range, 90, 100}, {&range, 0, 25}, {&range, 5000, 1200}, {&range, 1190, 1200}, {&range, 150, 150},
        {&words, 4, 1},    {&words, 5, 8},  {&words, 100, 16},     {&plain, 2.6, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(media::NearestAllowed(*c.option, c.value), c.expected) << c.value;
}

TEST(Sane, SetsOptionsToWhatTheDeviceAllows) {
    auto device = OpenTest0();
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->SetNumber("resolution", 90));
    EXPECT_EQ(Number(*device, "resolution"), 100) << "25 dpi steps";
    ASSERT_TRUE(device->SetNumber("br-x", 500));
    EXPECT_EQ(Number(*device, "br-x"), 200) << "the range's end";

    ASSERT_TRUE(device->SetText("mode", "Color"));
    TSaneOption mode;
    ASSERT_TRUE(device->FindOption("mode", mode));
    EXPECT_EQ(mode.Text, "Color");
    EXPECT_FALSE(device->SetText("mode", "Lineart")) << "not in the device's list";
    EXPECT_FALSE(device->LastError().IsEmpty());
    EXPECT_FALSE(device->SetNumber("no-such-option", 1));

    // Three-pass is offered in colour only: the device reloads its options after the mode.
    TSaneOption threePass;
    ASSERT_TRUE(device->FindOption("three-pass", threePass));
    EXPECT_TRUE(threePass.Active);
    ASSERT_TRUE(device->SetText("mode", "Gray"));
    ASSERT_TRUE(device->FindOption("three-pass", threePass));
    EXPECT_FALSE(threePass.Active);
}

// Each kind of frame and depth read into plain colour rows: three passes give the picture of
// one, solid pictures their value at every depth.
TEST(Sane, ScansEveryFrameKindAndDepth) {
    auto device = OpenTest0();
    ASSERT_TRUE(device);
    SmallArea(*device, 26, 13);
    ASSERT_TRUE(device->SetText("mode", "Color"));
    TSaneImage reference;
    ASSERT_TRUE(device->Scan(reference)) << device->LastError().str();
    ASSERT_EQ(reference.Width, 51);
    ASSERT_EQ(reference.Height, 25);
    ASSERT_EQ(reference.Rgb.size(), 51u * 25 * 3);
    ASSERT_GT(std::set<uint8_t>(reference.Rgb.begin(), reference.Rgb.end()).size(), 2u) << "a pattern of colours";

    struct Case {
        const char* name;
        const char* mode;
        int depth;
        bool threePass;
        const char* picture;
        int expected;  // every sample; -1: the colour reference
    };
    const Case cases[] = {
        {"colour white, 16 bits", "Color", 16, false, "Solid white", 255},
        {"colour black, 16 bits", "Color", 16, false, "Solid black", 0},
        {"three-pass", "Color", 8, true, "Color pattern", -1},
        {"grey white, 1 bit", "Gray", 1, false, "Solid white", 255},
        {"grey black, 1 bit", "Gray", 1, false, "Solid black", 0},
        {"colour white, 1 bit", "Color", 1, false, "Solid white", 255},
        {"grey white, 16 bits", "Gray", 16, false, "Solid white", 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(device->SetText("mode", c.mode));
        ASSERT_TRUE(device->SetNumber("depth", c.depth));
        if (std::string(c.mode) == "Color") {
            ASSERT_TRUE(device->SetNumber("three-pass", c.threePass));
        }
        ASSERT_TRUE(device->SetText("test-picture", c.picture));
        TSaneImage image;
        ASSERT_TRUE(device->Scan(image)) << device->LastError().str();
        EXPECT_EQ(image.Width, 51);
        EXPECT_EQ(image.Height, 25);
        if (c.expected < 0) {
            EXPECT_TRUE(image.Rgb == reference.Rgb);
            continue;
        }
        for (const uint8_t sample : image.Rgb) ASSERT_EQ(sample, c.expected);
    }

    // Grey is the same on all three channels.
    ASSERT_TRUE(device->SetText("mode", "Gray"));
    ASSERT_TRUE(device->SetNumber("depth", 8));
    ASSERT_TRUE(device->SetText("test-picture", "Grid"));
    TSaneImage grid;
    ASSERT_TRUE(device->Scan(grid));
    bool light = false, dark = false;
    for (size_t i = 0; i < grid.Rgb.size(); i += 3) {
        ASSERT_EQ(grid.Rgb[i], grid.Rgb[i + 1]);
        ASSERT_EQ(grid.Rgb[i], grid.Rgb[i + 2]);
        light = light || grid.Rgb[i] > 128;
        dark = dark || grid.Rgb[i] < 128;
    }
    EXPECT_TRUE(light && dark) << "a grid of black and white";
}

// A hand scanner does not tell its rows beforehand: they are read to the end of the data.
TEST(Sane, ReadsAHandScannerToTheEnd) {
    auto device = OpenTest0();
    ASSERT_TRUE(device);
    SmallArea(*device, 26, 13);
    ASSERT_TRUE(device->SetNumber("hand-scanner", 1));
    TSaneImage image;
    ASSERT_TRUE(device->Scan(image)) << device->LastError().str();
    EXPECT_GT(image.Width, 0);
    EXPECT_GT(image.Height, 0);
    EXPECT_EQ(image.Rgb.size(), size_t(image.Width) * image.Height * 3);
    ASSERT_TRUE(device->SetNumber("hand-scanner", 0));
}

TEST(Sane, AFailedOrCancelledScanSaysWhyAndLeavesTheDeviceUsable) {
    auto device = OpenTest0();
    ASSERT_TRUE(device);
    SmallArea(*device, 10, 10);
    ASSERT_TRUE(device->SetText("read-return-value", "SANE_STATUS_JAMMED"));
    TSaneImage image;
    EXPECT_FALSE(device->Scan(image));
    EXPECT_EQ(device->LastError(), "Document feeder jammed");
    EXPECT_EQ(image.Width, 0);

    ASSERT_TRUE(device->SetText("read-return-value", "Default"));
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(device->Scan(image, &cancel));
    EXPECT_FALSE(device->LastError().IsEmpty());
    EXPECT_NE(device->LastError(), "Document feeder jammed");

    EXPECT_TRUE(device->Scan(image)) << device->LastError().str();
}

// A backend's reader thread cancelled asynchronously inside malloc leaves the allocator
// locked for good: the backends must bind to the program's pthread_setcanceltype, which
// keeps their requests deferred, and only theirs.
TEST(Sane, BackendsGetDeferredCancellationOnly) {
    std::vector<media::TSaneDeviceInfo> devices;
    AnsiString error;
    ASSERT_TRUE(media::ListSaneDevices(devices, error)) << error.str();  // loads the backend
    void* backend = dlopen("libsane-test.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!backend) backend = dlopen("sane/libsane-test.so.1", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(backend) << "the test backend is loaded";
    EXPECT_TRUE(media::sane_detail::IsBackendCode(dlsym(backend, "sane_test_init")));
    dlclose(backend);
    EXPECT_FALSE(media::sane_detail::IsBackendCode(reinterpret_cast<void*>(&OpenTest0)));
    EXPECT_FALSE(media::sane_detail::IsBackendCode(reinterpret_cast<void*>(&dlsym)));

    void* bound = dlsym(RTLD_DEFAULT, "pthread_setcanceltype");
    void* own = reinterpret_cast<void*>(&OpenTest0);
    Dl_info boundInfo{}, ownInfo{};
    ASSERT_TRUE(bound && own && dladdr(bound, &boundInfo) && dladdr(own, &ownInfo));
    EXPECT_STREQ(boundInfo.dli_fname, ownInfo.dli_fname) << "the program's definition comes first";

    // Asked for by the program itself, asynchronous stays asynchronous.
    int old = -1;
    ASSERT_EQ(pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, &old), 0);
    int now = -1;
    ASSERT_EQ(pthread_setcanceltype(old, &now), 0);
    EXPECT_EQ(now, PTHREAD_CANCEL_ASYNCHRONOUS);
}

// A backend written in C++ keeps static objects that the process's exit destroys; its exit
// function, run after that from an exit handler, used them and crashed the end of every
// process that had listed the devices (which loads every backend the configuration names).
// Runs in a process of its own, where SANE starts with such a backend and the exit follows.
[[noreturn]] void ListWithACppBackendAndExit() {
    namespace fs = std::filesystem;
    const fs::path testOnly = std::getenv("SANE_CONFIG_DIR");
    const fs::path dir = testOnly / "with-genesys";
    fs::create_directories(dir);
    std::ofstream(dir / "dll.conf") << "genesys\ntest\n";
    std::ofstream(dir / "genesys.conf");  // no devices of its own to look for
    fs::copy_file(testOnly / "test.conf", dir / "test.conf", fs::copy_options::overwrite_existing);
    setenv("SANE_CONFIG_DIR", dir.c_str(), 1);
    std::vector<media::TSaneDeviceInfo> devices;
    AnsiString error;
    if (!media::ListSaneDevices(devices, error) || devices.size() != 2) std::_Exit(2);
    std::exit(0);
}

TEST(SaneDeathTest, AProcessExitsCleanlyAfterTheListLoadedABackendWithStaticObjects) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ListWithACppBackendAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
