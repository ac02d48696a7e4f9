// The capture component's whole-picture pixel checks on the largest picture the program takes
// (16384 x 16384, and 1920 x 1080), each as a ratio ("ratio") to a plain pass over the same
// bytes timed in the same run (memcmp of every row against the first):
// - IsSingleColorBitmap, which rejects a window that printed itself in one colour, on a
//   picture of one colour (the full scan);
// - VerifyBitmapNotSolid, which waits for the curtain behind a window to show, on a picture
//   of the curtain's colour (the full scan);
// - DoMergeWhiteImageIntoBlackExtractTransparency, the transparency of a window from its
//   pictures in front of white and of black.

#include "capture/Pixelformatfix.h"
#include "capture/ZIDCapture.h"
#include "platform/graphics/Bitmap.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<TBitmap> Filled(int w, int h, uint8_t value) {
    auto b = std::make_unique<TBitmap>(w, h, pf32bit);
    std::memset(b->Bits(), value, size_t(b->Stride()) * size_t(h));
    return b;
}

bool RowsEqualFirst(const TBitmap& b) {
    const size_t rowBytes = size_t(b.Width()) * 4;
    bool equal = true;
    for (int y = 0; y < b.Height() && equal; ++y) equal = std::memcmp(b.ScanLine(y), b.ScanLine(0), rowBytes) == 0;
    return equal;
}

void BM_IsSingleColorBitmap(benchmark::State& state) {
    const auto b = Filled(int(state.range(0)), int(state.range(1)), 0x5A);
    bool result = false;
    bench::Ratio(
        state, [&] { benchmark::DoNotOptimize(result = RowsEqualFirst(*b)); },
        [&] { benchmark::DoNotOptimize(result = IsSingleColorBitmap(*b)); });
}
BENCHMARK(BM_IsSingleColorBitmap)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsSingleColorBitmap)->Args({16384, 16384})->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_VerifyBitmapNotSolid(benchmark::State& state) {
    const auto b = Filled(int(state.range(0)), int(state.range(1)), 0xFF);
    bool result = false;
    bench::Ratio(
        state, [&] { benchmark::DoNotOptimize(result = RowsEqualFirst(*b)); },
        [&] { benchmark::DoNotOptimize(result = TASGScreenCapture::VerifyBitmapNotSolid(b.get(), 255)); });
}
BENCHMARK(BM_VerifyBitmapNotSolid)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyBitmapNotSolid)->Args({16384, 16384})->Iterations(2)->Unit(benchmark::kMillisecond);

// Half of the window translucent: its picture in front of white is lighter there.
void BM_MergeWhiteIntoBlack(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto white = Filled(w, h, 0x80), black = Filled(w, h, 0x80);
    for (int y = 0; y < h; ++y) std::memset(white->ScanLine(y), 0xC0, size_t(w / 2) * 4);
    TBitmap whiteCopy, blackCopy;
    bool result = false;
    double base = 0, work = 0;
    for (auto _ : state) {
        whiteCopy.Assign(white.get());
        blackCopy.Assign(black.get());
        whiteCopy.ScanLine(0);  // its own pixels, outside the timing
        blackCopy.ScanLine(0);
        base += bench::Seconds([&] { benchmark::DoNotOptimize(result = RowsEqualFirst(*white)); });
        work += bench::Seconds([&] {
            TASGScreenCapture::DoMergeWhiteImageIntoBlackExtractTransparency(&whiteCopy, &blackCopy);
        });
    }
    if (blackCopy.Empty()) state.SkipWithError("no transparency found");
    state.counters["ratio"] = base > 0 ? work / base : 0;
}
BENCHMARK(BM_MergeWhiteIntoBlack)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeWhiteIntoBlack)->Args({16384, 16384})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
