// The workspace capture of the capture component (Delay 0, Minimize and Auto off) into its
// 32-bit Bitmap and the caller's copy, on Xvfb screens of 1920x1080 and 3840x2160 that the
// benchmark starts itself (PICTAVO_BENCH_SCREENS="WxH,..." chooses others), against two
// baselines measured in the same run:
//   vs_shm: capture time over a bare XShmGetImage of the same area into a kept segment
//           (goal: at most 2);
//   qt_over_capture: QScreen::grabWindow of the same area over the capture time (goal: at
//           least 3);
//   fresh_ms: filling one screen's worth of memory just taken from the system, what each
//           new full-screen buffer costs before a pixel is copied (first-touch page faults,
//           slow on some virtual machines).

#include "bench/desktop/BenchScreens.h"
#include "capture/ZIDCapture.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstring>
#include <memory>
#include <string>

#include <sys/mman.h>

namespace {

using benchscreens::BareShm;
using benchscreens::Seconds;

void BM_CaptureWholeDesktop(benchmark::State& state) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const TRect screen = desk.ScreenRect();
    BareShm bare(screen.Width(), screen.Height());
    QScreen* qscreen = QGuiApplication::primaryScreen();
    auto capture = std::make_unique<TASGScreenCapture>(nullptr);
    capture->SetDelay(0);
    capture->SetMinimize(false);
    capture->SetAuto(false);
    // The first grab sets up the kept segment: not what is measured.
    bare.Grab();
    delete capture->CaptureWholeDesktop();
    double cap = 0, shm = 0, qt = 0, fresh = 0;
    for (auto _ : state) {
        shm += Seconds([&] { bare.Grab(); });
        cap += Seconds([&] {
            std::unique_ptr<TBitmap> b(capture->CaptureWholeDesktop());
            benchmark::DoNotOptimize(b);
        });
        qt += Seconds([&] {
            QPixmap p = qscreen->grabWindow(0, 0, 0, screen.Width(), screen.Height());
            benchmark::DoNotOptimize(p);
        });
        fresh += Seconds([&] {
            const size_t bytes = size_t(screen.Width()) * size_t(screen.Height()) * 4;
            void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) return;
            std::memset(p, 0, bytes);
            benchmark::DoNotOptimize(p);
            munmap(p, bytes);
        });
    }
    state.counters["vs_shm"] = shm > 0 ? cap / shm : 0;
    state.counters["qt_over_capture"] = cap > 0 ? qt / cap : 0;
    state.counters["capture_ms"] = 1000 * cap / double(state.iterations());
    state.counters["shm_ms"] = 1000 * shm / double(state.iterations());
    state.counters["fresh_ms"] = 1000 * fresh / double(state.iterations());
    state.SetLabel(std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()) + " " +
                   desk.BackendName());
}

}  // namespace

int main(int argc, char** argv) {
    const int failures = benchscreens::ForEachScreen("bench_capture", [&](const std::string& size) {
        Application->Initialize();
        benchmark::Initialize(&argc, argv);
        benchmark::RegisterBenchmark(("BM_CaptureWholeDesktop/" + size).c_str(), BM_CaptureWholeDesktop)
            ->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        DoneApplication();
        desktop::Desktop::Shutdown();
        return 0;
    });
    return failures ? 1 : 0;
}
