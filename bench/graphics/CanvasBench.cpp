// Canvas work the overlays repeat on every mouse move and paint, each against a plain
// baseline in the same run: "ratio" is the canvas time over the baseline time.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// An XOR rubber band drawn and erased, against the same frame in copy mode.
void BM_XorFrameVsCopyFrame(benchmark::State& state) {
    TBitmap b(1920, 1080, pf32bit);
    TCanvas* c = b.Canvas();
    c->Brush()->SetStyle(bsClear);
    auto frame = [&](TPenMode mode) {
        c->Pen()->SetMode(mode);
        c->Rectangle(100, 100, 1500, 900);
        c->Rectangle(100, 100, 1500, 900);
    };
    bench::Ratio(state, [&] { frame(pmCopy); }, [&] { frame(pmXor); });
}
BENCHMARK(BM_XorFrameVsCopyFrame);

// A preview line from an anchor to the mouse in pmNot, against copy mode.
void BM_NotLineVsCopyLine(benchmark::State& state) {
    TBitmap b(1920, 1080, pf32bit);
    TCanvas* c = b.Canvas();
    auto line = [&](TPenMode mode) {
        c->Pen()->SetMode(mode);
        c->MoveTo(10, 10);
        c->LineTo(1900, 1000);
    };
    bench::Ratio(state, [&] { line(pmCopy); }, [&] { line(pmNot); });
}
BENCHMARK(BM_NotLineVsCopyLine);

// Painting a frozen screen back into a window: CopyRect against copying the rows.
void BM_CopyRectVsMemcpy(benchmark::State& state) {
    TBitmap src(1920, 1080, pf32bit), dst(1920, 1080, pf32bit);
    const size_t bytes = size_t(src.Stride()) * src.Height();
    bench::Ratio(state, [&] { std::memcpy(dst.Bits(), src.Bits(), bytes); },
          [&] { dst.Canvas()->CopyRect(Rect(0, 0, 1920, 1080), src.Canvas(), Rect(0, 0, 1920, 1080)); });
}
BENCHMARK(BM_CopyRectVsMemcpy);

// Drawing a 24-bit picture onto a 32-bit one, against copying the rows.
void BM_DrawVsMemcpy(benchmark::State& state) {
    TBitmap src(1920, 1080, pf24bit), dst(1920, 1080, pf32bit);
    TBitmap same(1920, 1080, pf32bit);
    const size_t bytes = size_t(dst.Stride()) * dst.Height();
    bench::Ratio(state, [&] { std::memcpy(dst.Bits(), same.Bits(), bytes); }, [&] { dst.Canvas()->Draw(0, 0, &src); });
}
BENCHMARK(BM_DrawVsMemcpy);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
