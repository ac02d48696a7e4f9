// Scrolling-capture pixel work on 1920 x 1080 blocks, each as a ratio ("ratio") to a plain
// baseline timed in the same run:
// - the overlap search of one pair against one full comparison of the two blocks row by row
//   (memcmp of every row pair at the same index): a text-like pair (toolbar, status bar and
//   lines of glyphs scrolled by a known offset), an all-white pair, a pair of repeating
//   stripes, and white blocks that differ only at the bottom (the search's quadratic case);
// - the content shift of a pair (text-like, stripes, white marked at the bottom), which the
//   margin guess finds for every pair it compares, against the same row comparison;
// - the margin guess on a 3 x 2 grid of text-like blocks, against the same row comparison;
// - assembly of 50 rows into one image, against copying the same rows with memcpy.

#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/SpinEdit.h"
#include "scrolling/BlockCompare.h"
#include "scrolling/ScrollingCaptureForm.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kW = 1920, kH = 1080, kToolbar = 40, kStatus = 22;

// A text-like document: lines of 14 rows with glyph-like dark runs on white, 8 white rows
// between lines, a left margin of 30 white pixels.
uint8_t DocPixel(int x, int y) {
    const int line = y / 22, inLine = y % 22;
    if (inLine >= 14 || x < 30) return 255;
    const uint32_t glyph = uint32_t(line * 131 + (x / 9)) * 2654435761u;
    if ((glyph >> 28) == 0) return 255;  // a space
    return ((glyph >> (inLine % 14)) ^ uint32_t(x)) & 1 ? 0 : 255;
}

std::unique_ptr<TBitmap> TextBlock(int offset) {
    auto b = std::make_unique<TBitmap>(kW, kH, pf24bit);
    for (int y = 0; y < kH; ++y) {
        uint8_t* row = b->ScanLine(y);
        for (int x = 0; x < kW; ++x) {
            uint8_t v;
            if (y < kToolbar) v = uint8_t(100 + (x * 7 + y * 3) % 90);
            else if (y >= kH - kStatus) v = uint8_t(180 + (x + y) % 40);
            else v = DocPixel(x, y - kToolbar + offset);
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
        }
    }
    return b;
}

std::unique_ptr<TBitmap> Filled(const std::function<uint8_t(int x, int y)>& pixel) {
    auto b = std::make_unique<TBitmap>(kW, kH, pf24bit);
    for (int y = 0; y < kH; ++y) {
        uint8_t* row = b->ScanLine(y);
        for (int x = 0; x < kW; ++x) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = pixel(x, y);
    }
    return b;
}

// One full comparison of two blocks, row pair by row pair.
int CompareRows(const TBitmap& a, const TBitmap& b) {
    int equal = 0;
    for (int y = 0; y < a.Height(); ++y) equal += std::memcmp(a.ScanLine(y), b.ScanLine(y), size_t(a.Stride())) == 0;
    return equal;
}

void OverlapPair(benchmark::State& state, const TBitmap& a, const TBitmap& b, int expected) {
    int found = 0;
    bench::Ratio(
        state, [&] { benchmark::DoNotOptimize(CompareRows(a, b)); },
        [&] { found = VerticalOverlapOf(a, b, 0, kToolbar, 0, kStatus); });
    if (found != expected) state.SkipWithError("unexpected overlap");
}

void BM_OverlapTextLike(benchmark::State& state) {
    const int offset = int(state.range(0));
    const auto a = TextBlock(0), b = TextBlock(offset);
    OverlapPair(state, *a, *b, kH - kToolbar - kStatus - offset);
}
BENCHMARK(BM_OverlapTextLike)->Arg(900)->Arg(500)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_OverlapAllWhite(benchmark::State& state) {
    const auto a = Filled([](int, int) { return 255; });
    OverlapPair(state, *a, *a, -1);
}
BENCHMARK(BM_OverlapAllWhite)->Unit(benchmark::kMicrosecond);

// Bands of 16 identical textured rows, two kinds in turn, scrolled by 8 rows.
void BM_OverlapStripes(benchmark::State& state) {
    const auto stripe = [](int shift) {
        return Filled([shift](int x, int y) { return uint8_t(((y + shift) / 16) % 2 ? x % 7 * 30 : x % 5 * 40); });
    };
    const auto a = stripe(0), b = stripe(8);
    int found = 0;
    bench::Ratio(
        state, [&] { benchmark::DoNotOptimize(CompareRows(*a, *b)); },
        [&] { found = VerticalOverlapOf(*a, *b, 0, kToolbar, 0, kStatus); });
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_OverlapStripes)->Unit(benchmark::kMicrosecond);

// White blocks; block 1 has a mark near its bottom that block 2 lacks: every attempt runs
// down the white rows to the mark.
void BM_OverlapWhiteMarkedBottom(benchmark::State& state) {
    const auto a = Filled([](int x, int y) { return uint8_t(y == kH - kStatus - 10 && x > 500 ? 0 : 255); });
    const auto b = Filled([](int, int) { return 255; });
    bench::Ratio(
        state, [&] { benchmark::DoNotOptimize(CompareRows(*a, *b)); },
        [&] { benchmark::DoNotOptimize(VerticalOverlapOf(*a, *b, 0, kToolbar, 0, kStatus)); });
}
BENCHMARK(BM_OverlapWhiteMarkedBottom)->Unit(benchmark::kMicrosecond);

// The content shift of a pair, which the margin guess works out for every pair it compares:
// the text-like pair, the stripes (content that repeats) and the white pair marked at the
// bottom.
void BM_ContentShift(benchmark::State& state) {
    std::unique_ptr<TBitmap> a, b;
    int expected = 0;
    switch (state.range(0)) {
        case 0:
            a = TextBlock(0), b = TextBlock(500), expected = 500;
            break;
        case 1: {
            const auto stripe = [](int shift) {
                return Filled([shift](int x, int y) { return uint8_t(((y + shift) / 16) % 2 ? x % 7 * 30 : x % 5 * 40); });
            };
            a = stripe(0), b = stripe(8), expected = -1;
            break;
        }
        default:
            a = Filled([](int x, int y) { return uint8_t(y == kH - kStatus - 10 && x > 500 ? 0 : 255); });
            b = Filled([](int, int) { return 255; }), expected = -1;
            break;
    }
    TContentShift shift;
    bench::Ratio(
        state, [&] { benchmark::DoNotOptimize(CompareRows(*a, *b)); },
        [&] { shift = ContentShiftOf(a.get(), b.get(), true); });
    if (expected >= 0 && shift.DY != expected) state.SkipWithError("unexpected shift");
}
BENCHMARK(BM_ContentShift)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A form with a grid of blocks; the grid borrows the bitmaps given.
struct FormWithGrid {
    explicit FormWithGrid(const std::vector<std::vector<const TBitmap*>>& grid) {
        form = CreateComponent<TScrollingCaptureForm>(Application);
        for (int r = 0; r < int(grid.size()); ++r) {
            for (int c = 0; c < int(grid[size_t(r)].size()); ++c) {
                form->CapturedBlocks.EnsureSize(r, c);
                form->CapturedBlocks.Row(r)[size_t(c)].Set(const_cast<TBitmap*>(grid[size_t(r)][size_t(c)]), false,
                                                            false, false);
            }
        }
        form->ResetAll(true, true);
    }
    ~FormWithGrid() { form->Free(); }
    TScrollingCaptureForm* form;
};

void BM_GuessMargins3x2(benchmark::State& state) {
    std::vector<std::unique_ptr<TBitmap>> blocks;
    for (int r = 0; r < 3; ++r) blocks.push_back(TextBlock(r * 700));
    FormWithGrid f({{blocks[0].get(), blocks[0].get()}, {blocks[1].get(), blocks[1].get()},
                    {blocks[2].get(), blocks[2].get()}});
    int l = 0, t = 0, r = 0, b = 0;
    bench::Ratio(
        state, [&] { benchmark::DoNotOptimize(CompareRows(*blocks[0], *blocks[1])); },
        [&] {
            l = t = r = b = -1;
            f.form->GuessMargins(l, t, r, b);
        });
    if (t != kToolbar || b != kStatus) state.SkipWithError("unexpected margins");
}
BENCHMARK(BM_GuessMargins3x2)->Unit(benchmark::kMillisecond);

// 50 rows of one block (the grid may share a bitmap), cropped by margins and an overlap.
void BM_Assemble50Rows(benchmark::State& state) {
    const auto block = TextBlock(0);
    FormWithGrid f(std::vector<std::vector<const TBitmap*>>(50, {block.get()}));
    f.form->SpinEdit_WindowMargin_Top->SetValue(kToolbar);
    f.form->SpinEdit_WindowMargin_Bottom->SetValue(kStatus);
    f.form->SpinEditScrollOverlap_Vert->SetValue(60);
    int64_t width = 0, height = 0;
    f.form->AssembleBlocks(nullptr, width, height, false, true, false);
    TIEBitmap target;
    target.Allocate(int(width), int(height), ie24RGB);
    std::vector<uint8_t> plain(size_t(target.RowLen()) * size_t(height));
    const int content = kH - kToolbar - kStatus;
    bench::Ratio(
        state,
        [&] {
            // The same rows: the first crop, then 49 crops below the overlap.
            size_t at = 0;
            for (int i = 0; i < 50; ++i) {
                const int top = kToolbar + (i > 0 ? 60 : 0);
                const int rows = content - (i > 0 ? 60 : 0);
                for (int y = 0; y < rows; ++y, at += size_t(target.RowLen()))
                    std::memcpy(plain.data() + at, block->ScanLine(top + y), size_t(kW) * 3);
            }
            benchmark::DoNotOptimize(plain.data());
        },
        [&] { f.form->AssembleBlocks(&target, width, height, true, true, false); });
}
BENCHMARK(BM_Assemble50Rows)->Unit(benchmark::kMillisecond);

}  // namespace
