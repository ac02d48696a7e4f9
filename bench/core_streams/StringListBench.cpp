// String lists of 10,000 entries of about 70 bytes (e-mail target lines), each operation as a
// ratio ("ratio") to copying the list's text once in the same iterations: the text set and
// read back, the comma text written and read, a sort, a copy (Assign) and a look-up of the
// last entry (IndexOf, which each line of a loop that checks for duplicates pays).

#include "bench/BenchSupport.h"
#include "platform/core/Strings.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int kEntries = 10000;

AnsiString Entry(int i) {
    char line[128];
    // Out of order, so that the sort has work to do.
    const int n = (i * 7919) % kEntries;
    std::snprintf(line, sizeof line, "toname=Person %05d | toemail=person%05d@example.com | message= |", n, n);
    return line;
}

const AnsiString& Text() {
    static const AnsiString text = [] {
        std::string t;
        for (int i = 0; i < kEntries; ++i) t += Entry(i).str() + "\r\n";
        return AnsiString(std::move(t));
    }();
    return text;
}

void Measure(benchmark::State& state, const std::function<void(TStringList&)>& step) {
    double base = 0, work = 0;
    for (auto _ : state) {
        base += bench::Seconds([] {
            std::string copy = Text().str();
            benchmark::DoNotOptimize(copy.data());
        });
        TStringList list;
        list.SetText(Text());
        work += bench::Seconds([&] { step(list); });
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
}

void BM_SetAndReadText(benchmark::State& state) {
    Measure(state, [](TStringList& l) {
        l.SetText(Text());
        benchmark::DoNotOptimize(l.Text());
    });
}
BENCHMARK(BM_SetAndReadText)->Unit(benchmark::kMillisecond);

void BM_CommaText(benchmark::State& state) {
    Measure(state, [](TStringList& l) {
        const AnsiString comma = l.CommaText();
        l.SetCommaText(comma);
    });
}
BENCHMARK(BM_CommaText)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
    Measure(state, [](TStringList& l) { l.Sort(); });
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

void BM_Assign(benchmark::State& state) {
    Measure(state, [](TStringList& l) {
        TStringList copy;
        copy.Assign(&l);
    });
}
BENCHMARK(BM_Assign)->Unit(benchmark::kMillisecond);

void BM_IndexOfLast(benchmark::State& state) {
    Measure(state, [](TStringList& l) { benchmark::DoNotOptimize(l.IndexOf(Entry(kEntries - 1))); });
}
BENCHMARK(BM_IndexOfLast)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
