// The screen grab into a pf32bit bitmap, on Xvfb screens of 1920x1080 and 3840x2160 that
// the benchmark starts itself (PICTAVO_BENCH_SCREENS="WxH,..." chooses others), against two
// baselines measured in the same run:
//   vs_shm: grab time over a bare XShmGetImage of the same area into a kept segment
//           (goal: at most 2);
//   qt_over_grab: QScreen::grabWindow of the same area over the grab time (goal: at least 3).

#include "bench/desktop/BenchScreens.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <string>

namespace {

using benchscreens::BareShm;
using benchscreens::Seconds;

void BM_Grab(benchmark::State& state) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const TRect screen = desk.ScreenRect();
    BareShm bare(screen.Width(), screen.Height());
    QScreen* qscreen = QGuiApplication::primaryScreen();
    TBitmap bitmap;
    // The first grab sets up the kept segment and the bitmap's buffer: not what is measured.
    bare.Grab();
    desk.GrabScreen(screen, bitmap);
    double grab = 0, shm = 0, qt = 0;
    for (auto _ : state) {
        shm += Seconds([&] { bare.Grab(); });
        grab += Seconds([&] { desk.GrabScreen(screen, bitmap); });
        qt += Seconds([&] {
            QPixmap p = qscreen->grabWindow(0, 0, 0, screen.Width(), screen.Height());
            benchmark::DoNotOptimize(p);
        });
    }
    state.counters["vs_shm"] = shm > 0 ? grab / shm : 0;
    state.counters["qt_over_grab"] = grab > 0 ? qt / grab : 0;
    state.counters["grab_ms"] = 1000 * grab / double(state.iterations());
    state.SetLabel(std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()) + " " +
                   desk.BackendName());
}

}  // namespace

int main(int argc, char** argv) {
    const int failures = benchscreens::ForEachScreen("bench_desktop", [&](const std::string& size) {
        QGuiApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RegisterBenchmark(("BM_Grab/" + size).c_str(), BM_Grab)->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        desktop::Desktop::Shutdown();
        return 0;
    });
    return failures ? 1 : 0;
}
