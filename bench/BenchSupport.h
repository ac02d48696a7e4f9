#pragma once
// Small helpers of the benchmarks: timing one call, the ratio of a measured call to a baseline
// timed in the same iterations, and a scratch folder below TMPDIR.

#include <benchmark/benchmark.h>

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

// Times baseline and measured once per iteration and reports measured / baseline as the
// counter "ratio".
inline void Ratio(benchmark::State& state, const std::function<void()>& baseline,
                  const std::function<void()>& measured) {
    double base = 0, work = 0;
    for (auto _ : state) {
        base += Seconds(baseline);
        work += Seconds(measured);
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
}

// A new empty folder named after prefix; empty when none could be made.
inline std::string ScratchFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
    return mkdtemp(folder.data()) ? folder : std::string();
}

}  // namespace bench
