// One block of a scrolling capture (the grab of a 1600 x 900 target, its conversion to 24
// bits and the comparison with an equal upper neighbour, which runs over every row), on an
// Xvfb screen of 1920x1080 that the benchmark starts itself (PICTAVO_BENCH_SCREENS="WxH,..."
// chooses others), against a bare XShmGetImage of the same size into a kept segment timed in
// the same run:
//   vs_shm: CaptureBlock over the bare grab (goal: at most 3);
//   grab_vs_shm: IDesktop::GrabScreen alone over the bare grab.

#include "bench/desktop/BenchScreens.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "scrolling/ScrollingCaptureForm.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using benchscreens::BareShm;
using benchscreens::Seconds;

void BM_CaptureBlock(benchmark::State& state) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const TRect target(160, 90, 1760, 990);
    BareShm bare(target.Width(), target.Height());
    auto* form = CreateComponent<TScrollingCaptureForm>(Application);
    form->TargetRect = target;
    form->CaptureBlock();  // cell (0, 0): the upper neighbour of what is measured
    form->CaptureState.CurrentRow = 1;
    // The first grabs set up the kept segments and buffers: not what is measured.
    form->CaptureBlock();
    TBitmap grab;
    desk.GrabScreen(target, grab);
    bare.Grab();
    double block = 0, alone = 0, shm = 0;
    for (auto _ : state) {
        shm += Seconds([&] { bare.Grab(); });
        block += Seconds([&] { form->CaptureBlock(); });
        alone += Seconds([&] { desk.GrabScreen(target, grab); });
    }
    const double n = double(state.iterations());
    state.counters["vs_shm"] = shm > 0 ? block / shm : 0;
    state.counters["grab_vs_shm"] = shm > 0 ? alone / shm : 0;
    state.counters["block_ms"] = 1000 * block / n;
    state.counters["grab_ms"] = 1000 * alone / n;
    state.counters["shm_ms"] = 1000 * shm / n;
    state.SetLabel(std::string(desk.BackendName()) + (form->CapturedBlocks.Row(1)[0].SameAsUpper ? "" : " NOT EQUAL"));
    form->Free();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("PICTAVO_BENCH_SCREENS", "1920x1080", 0);
    const int failures = benchscreens::ForEachScreen("bench_scrolling_capture", [&](const std::string& size) {
        Application->Initialize();
        benchmark::Initialize(&argc, argv);
        benchmark::RegisterBenchmark(("BM_CaptureBlock/" + size).c_str(), BM_CaptureBlock)
            ->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        DoneApplication();
        desktop::Desktop::Shutdown();
        return 0;
    });
    return failures ? 1 : 0;
}
