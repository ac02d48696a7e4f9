#pragma once
// Small helpers of the benchmarks: timing one call, and a scratch folder below TMPDIR.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace bench {

inline double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A new empty folder named after prefix; empty when none could be made.
inline std::string ScratchFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
    return mkdtemp(folder.data()) ? folder : std::string();
}

}  // namespace bench
