#include "platform/media/testing/SaneTestDevice.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace mediatest {

namespace {

constexpr const char* kTestConf =
    "number_of_devices 2\n"
    "mode Gray\n"
    "depth 8\n"
    "hand-scanner false\n"
    "three-pass false\n"
    "three-pass-order RGB\n"
    "resolution_min 25.0\n"
    "resolution_max 1200.0\n"
    "resolution_quant 25.0\n"
    "resolution 50.0\n"
    "test-picture \"Color pattern\"\n"
    "invert-endianess false\n"
    "read-limit false\n"
    "read-limit-size 1\n"
    "read-delay false\n"
    "read-delay-duration 1000\n"
    "read-status-code \"Default\"\n"
    "fuzzy-parameters false\n"
    "ppl-loss 0\n"
    "non-blocking false\n"
    "select-fd false\n"
    "enable-test-options false\n"
    "geometry_min 0.0\n"
    "geometry_max 200.0\n"
    "geometry_quant 1.0\n"
    "tl_x 0.0\n"
    "tl_y 0.0\n"
    "br_x 80.0\n"
    "br_y 100.0\n";

class SaneTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        namespace fs = std::filesystem;
        const char* tmp = std::getenv("TMPDIR");
        const fs::path dir = fs::path(tmp && *tmp ? tmp : "/tmp") / ("sane.d." + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "dll.conf") << "test\n";
        std::ofstream(dir / "test.conf") << kTestConf;
        ::setenv("SANE_CONFIG_DIR", dir.c_str(), 1);
    }
};

}  // namespace

bool UseSaneTestDevice() {
    ::testing::AddGlobalTestEnvironment(new SaneTestEnvironment);
    return true;
}

}  // namespace mediatest
