// Save Copy As of a large picture (16384 x 16384 by default, with 20 objects) against the same
// command on a 1920 x 1080 screenshot in the same run, each cancelled in its dialog after
// "copy.jp2" was typed there (the dialog's preview then encodes JPEG 2000):
// - "ratio_to_dialog": the large picture's time from the command until the dialog shows over
//   the small one's (goal: about 1, the dialog shows at once whatever the size);
// - "ratio_after_cancel": the same for the time from Cancel until the command has returned
//   (the window's thread waits for the preview's encoding under way; goal: about 1);
// - "large_ms_to_dialog", "large_ms_after_cancel": the large picture's times;
// - "large_mb_to_dialog": the memory the command had taken above the picture's own when the
//   dialog showed (peak resident size).
// Run it under `ulimit -v` (the large picture alone is 768 MB). PICTAVO_BENCH_SIDE sets the
// large picture's side.

#include "app/MainForm.h"
#include "bench/BenchSupport.h"
#include "bench/ProgramBenchSupport.h"
#include "platform/imaging/SaveImageEnDialog.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommonDialog.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
long StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    return 0;
}

// The peak resident size starts again from the current one.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Run {
    double toDialog = 0, afterCancel = 0;
    double mbToDialog = 0;
    bool shown = false;
};

Run SaveCopyAsCancelled(int width, int height) {
    bench::ShowShot(width, height, 20);
    Run run;
    Clock::time_point cancelled;
    ResetPeak();
    const long before = StatusKb("VmRSS");
    const Clock::time_point start = Clock::now();
    const TCommonDialogHandler previous = SetCommonDialogHandler([&](TCommonDialog* d) {
        run.shown = true;
        run.toDialog = Since(start);
        run.mbToDialog = double(StatusKb("VmHWM") - before) / 1024;
        if (auto* dialog = dynamic_cast<TSaveImageEnDialog*>(d)) dialog->DialogNameTyped("copy.jp2");
        // The preview's encoding gets under way, as it does while a person reads the dialog.
        const Clock::time_point reading = Clock::now();
        while (Since(reading) < 0.2) Application->ProcessMessages();
        cancelled = Clock::now();
        return false;
    });
    MainForm->SaveCopyAsItemClick(nullptr);
    run.afterCancel = Since(cancelled);
    SetCommonDialogHandler(previous);
    MainForm->ImageEnWin->RemoveAllObjects();
    MainForm->ImageEnWin->IEBitmap()->FreeImage();
    return run;
}

void BM_SaveCopyAsDialog(benchmark::State& state) {
    bench::Forms forms;
    const char* side = std::getenv("PICTAVO_BENCH_SIDE");
    const int large = side && std::atoi(side) > 0 ? std::atoi(side) : 16384;
    // Once untimed: the first run pays for what the program sets up on first use.
    SaveCopyAsCancelled(1920, 1080);
    Run small, big;
    for (auto _ : state) {
        const Run s = SaveCopyAsCancelled(1920, 1080);
        const Run b = SaveCopyAsCancelled(large, large);
        if (!s.shown || !b.shown) state.SkipWithError("the dialog did not show");
        small.toDialog += s.toDialog, small.afterCancel += s.afterCancel;
        big.toDialog += b.toDialog, big.afterCancel += b.afterCancel;
        big.mbToDialog = std::max(big.mbToDialog, b.mbToDialog);
    }
    const double n = double(state.iterations());
    state.counters["ratio_to_dialog"] = small.toDialog > 0 ? big.toDialog / small.toDialog : 0;
    state.counters["ratio_after_cancel"] = small.afterCancel > 0 ? big.afterCancel / small.afterCancel : 0;
    state.counters["large_ms_to_dialog"] = n > 0 ? big.toDialog * 1000 / n : 0;
    state.counters["large_ms_after_cancel"] = n > 0 ? big.afterCancel * 1000 / n : 0;
    state.counters["small_ms_to_dialog"] = n > 0 ? small.toDialog * 1000 / n : 0;
    state.counters["large_mb_to_dialog"] = big.mbToDialog;
}
BENCHMARK(BM_SaveCopyAsDialog)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
