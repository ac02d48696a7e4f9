// A second start's hand-over as a ratio to starting a program that ends at once: the
// measured child hands two arguments to the first instance (this process) and ends; the
// time runs until the first instance's OnInstanceStarted fired and the child was reaped.
// Baseline: fork and exec /bin/true, then reap it.
#include "bench/BenchSupport.h"
#include "platform/system/OneInstance.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

void BM_SecondStartHandOver(benchmark::State& state) {
    const std::string folder = bench::ScratchFolder("pictavo-bench-one");
    TOneInstance first(nullptr);
    first.SetSemaphoreAppName("PictavoBench");
    first.SetFolder(folder);
    first.SetDisplayName(":bench");
    first.SetArguments({});
    int arrived = 0;
    first.OnInstanceStarted = TInstanceStartedEvent::FromFunction([&](TObject*, TStrings*) { ++arrived; });
    if (!first.Init() || first.Handle() < 0) {
        state.SkipWithError("no first instance");
        return;
    }
    double baseline = 0, measured = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const pid_t plain = fork();
        if (plain == 0) {
            execl("/bin/true", "true", static_cast<char*>(nullptr));
            _exit(127);
        }
        waitpid(plain, nullptr, 0);
        auto t1 = Clock::now();
        const int before = arrived;
        const pid_t second = fork();
        if (second == 0) {
            TOneInstance s(nullptr);
            s.SetSemaphoreAppName("PictavoBench");
            s.SetFolder(folder);
            s.SetDisplayName(":bench");
            s.SetArguments({"-capture", "region"});
            s.Init();
            _exit(3);
        }
        while (arrived == before) first.HandleConnections();
        waitpid(second, nullptr, 0);
        auto t2 = Clock::now();
        baseline += std::chrono::duration<double>(t1 - t0).count();
        measured += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio_to_plain_start"] = measured / baseline;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SecondStartHandOver)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
