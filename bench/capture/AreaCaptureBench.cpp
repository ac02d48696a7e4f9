// The region overlay and the auto-scroll overlap search, on Xvfb screens of 1920x1080 and
// 3840x2160 that the benchmark starts itself (PICTAVO_BENCH_SCREENS="WxH,..." chooses
// others):
//   BM_RegionOverlayStart: from the overlay's creation (what CaptureSelection does with
//       Delay 0 and Minimize off) to its first frame painted and flushed to the server,
//       beside a bare grab of the whole desktop in the same run; goal: the overlay is up
//       within 3x the grab time plus one frame (within_goal = 1). Two overlays, each with a
//       grab, run before the measured ones, as the grab's own set-up does: the first
//       overlay of a process also pays for the first full-screen window and buffers, which
//       the layer keeps from then on (first_overlay_ms), and on some virtual machines the
//       first and second touch of a page cost far more than the copies themselves, which
//       the layer's kept buffers pay once (second_overlay_ms).
//   BM_OverlapSearch: one overlap search on a pair of 1920x1080 views 100 rows apart,
//       against one full compare of two equal views (search_over_compare).

#include "bench/desktop/BenchScreens.h"
#include "capture/AutoScrollSearch.h"
#include "capture/CaptureTheRect.h"
#include "capture/Pixelformatfix.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using benchscreens::Seconds;

constexpr double kFrameSeconds = 1.0 / 60;

void BM_RegionOverlayStart(benchmark::State& state) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    TRect screen;
    MyGetAvailableScreenBoundries(screen);
    TBitmap grab;
    desk.GrabScreen(screen, grab);  // sets up the kept segment: not what is measured
    // The time from creating the overlay to its first frame on the server; the overlay is
    // closed afterwards.
    const auto startOverlay = [&] {
        bool painted = false;
        const double seconds = Seconds([&] {
            Application->CreateForm(CaptureRectForm);
            CaptureRectForm->OnPaint = TNotifyEvent::FromFunction([&](TObject*) { painted = true; });
            CaptureRectForm->DoInit();
            CaptureRectForm->Show();
            while (!painted) Application->ProcessMessages();
            // The frame has reached the server once a request behind it is answered.
            TBitmap probe;
            desk.GrabScreen(Bounds(screen.Left, screen.Top, 1, 1), probe);
        });
        CaptureRectForm->Hide();
        CaptureRectForm->Free();
        CaptureRectForm = nullptr;
        Application->ProcessMessages();
        return seconds;
    };
    const double first = startOverlay();
    desk.GrabScreen(screen, grab);
    const double second = startOverlay();
    desk.GrabScreen(screen, grab);
    double overlay = 0, bare = 0;
    for (auto _ : state) {
        overlay += startOverlay();
        bare += Seconds([&] { desk.GrabScreen(screen, grab); });
    }
    const double n = double(state.iterations());
    state.counters["first_overlay_ms"] = 1000 * first;
    state.counters["second_overlay_ms"] = 1000 * second;
    state.counters["overlay_ms"] = 1000 * overlay / n;
    state.counters["grab_ms"] = 1000 * bare / n;
    state.counters["overlay_over_grab"] = bare > 0 ? overlay / bare : 0;
    state.counters["within_goal"] = overlay / n <= 3 * bare / n + kFrameSeconds ? 1 : 0;
    state.SetLabel(std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()) + " " + desk.BackendName());
}

void FillView(TBitmap& view, int offset) {
    for (int y = 0; y < view.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(view.ScanLine(y));
        for (int x = 0; x < view.Width(); ++x)
            row[x] = (uint32_t(y + offset) * 2654435761u ^ uint32_t(x) * 40503u) & 0x00FFFFFFu;
    }
}

void BM_OverlapSearch(benchmark::State& state) {
    constexpr int w = 1920, h = 1080, shift = 100;
    TBitmap previous(w, h, pf32bit), current(w, h, pf32bit), same(w, h, pf32bit);
    FillView(previous, 0);
    FillView(current, shift);
    same.Assign(&previous);
    double search = 0, compare = 0;
    int found = 0;
    for (auto _ : state) {
        search += Seconds([&] { found = autoscroll::LocateOverlap(previous, current, w, h, true); });
        compare += Seconds([&] {
            benchmark::DoNotOptimize(std::memcmp(previous.Bits(), same.Bits(), size_t(previous.Stride()) * h));
        });
    }
    if (found != h - shift) state.SkipWithError("wrong overlap");
    const double n = double(state.iterations());
    state.counters["search_ms"] = 1000 * search / n;
    state.counters["search_over_compare"] = compare > 0 ? search / compare : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int failures = benchscreens::ForEachScreen("bench_capture_areas", [&](const std::string& size) {
        Application->Initialize();
        benchmark::Initialize(&argc, argv);
        benchmark::RegisterBenchmark(("BM_RegionOverlayStart/" + size).c_str(), BM_RegionOverlayStart)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark("BM_OverlapSearch/1920x1080", BM_OverlapSearch)->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        DoneApplication();
        desktop::Desktop::Shutdown();
        return 0;
    });
    return failures ? 1 : 0;
}
