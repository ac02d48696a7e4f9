// Auto-adjust (both stages, shrink) of a loose rectangle around a window on a 3840 x 2160
// screenshot-like image, against one plain pass over the selection's pixels in the same run
// ("ratio"). The loose rectangle is selected again, untimed, before each adjust.

#include "app/MainForm.h"
#include "bench/BenchSupport.h"
#include "bench/ProgramBenchSupport.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IELayer.h"
#include "vector/TImageEnVideoView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 3840, kHeight = 2160;
// The window inside the desktop, and the loose rectangle drawn around it (one past).
constexpr int kWinLeft = 800, kWinTop = 400, kWinRight = 3000, kWinBottom = 1700;
constexpr int kSelLeft = 560, kSelTop = 230, kSelRight = 3240, kSelBottom = 1930;

// A flat desktop with a window: title bar, side panel, lines of text-like marks.
void Screenshot(TIEBitmap* b) {
    b->Allocate(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = b->Scanline(y);
        for (int x = 0; x < kWidth; ++x) {
            uint8_t v = 58;  // the desktop
            if (x >= kWinLeft && x <= kWinRight && y >= kWinTop && y <= kWinBottom) {
                v = 245;
                if (y < kWinTop + 32) v = uint8_t(90 + (y - kWinTop));
                else if (x < kWinLeft + 240) v = 228;
                else if ((y / 16) % 3 == 1 && (x / 8) % 6 != 0 && (x * 5 + y) % 7) v = 20;
                if (x == kWinLeft || x == kWinRight || y == kWinBottom) v = 120;  // the frame
            }
            row[x * 3] = v, row[x * 3 + 1] = v, row[x * 3 + 2] = v;
        }
    }
}

void BM_AutoAdjustShrink(benchmark::State& state) {
    bench::Forms forms;
    TImageEnVideoView* view = MainForm->ImageEnWin;
    Screenshot(view->Layers(0)->Bitmap());
    view->SetSelectionBase(iesbBitmap);
    double base = 0, work = 0;
    uint64_t sum = 0;
    for (auto _ : state) {
        view->Select(kSelLeft, kSelTop, kSelRight, kSelBottom);
        const TIEBitmap* b = view->IEBitmap();
        base += bench::Seconds([&] {
            for (int y = kSelTop; y < kSelBottom; ++y) {
                const uint8_t* row = b->Scanline(y);
                for (int x = kSelLeft * 3; x < kSelRight * 3; ++x) sum += row[x];
            }
        });
        work += bench::Seconds([] { MainForm->AutoAdjustSelection(false, true); });
    }
    benchmark::DoNotOptimize(sum);
    if (view->SelX1() != kWinLeft || view->SelX2() != kWinRight || view->SelY1() != kWinTop ||
        view->SelY2() != kWinBottom)
        state.SkipWithError("the adjusted selection does not hug the window");
    state.counters["ratio"] = base > 0 ? work / base : 0;
}
BENCHMARK(BM_AutoAdjustShrink)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
