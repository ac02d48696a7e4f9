#include "platform/testsupport/TestArtifacts.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

std::string ArtifactDir(const std::string& testName) {
    const char* root = std::getenv("PICTAVO_TEST_ARTIFACTS");
    std::filesystem::path dir = root && *root ? root : "test-artifacts";
    std::string safe = testName;
    for (char& c : safe)
        if (c == '/' || c == ' ') c = '_';
    dir /= safe;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string() + "/";
}

}  // namespace testsupport
