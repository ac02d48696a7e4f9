#pragma once
// Shared by the image view benchmarks: the sizes, a timer for one call, a view that counts its
// paints on a borderless form of its size, and the counters every result reports ("ratio" is
// the measured time over the baseline's, both summed over the same iterations).

#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace viewbench {

constexpr int kImageW = 3840, kImageH = 2160, kViewW = 1920, kViewH = 1080;

inline double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

class TCountingView : public TImageEnView {
public:
    using TImageEnView::TImageEnView;
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        TImageEnView::Paint();
    }
};

// A view of the benchmark's size alone on a borderless form (not shown yet), which the caller
// frees.
template <class View>
View* MakeView(TForm*& form) {
    form = CreateComponent<TForm>(Application);
    form->SetPosition(poDesigned);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, kViewW, kViewH);
    auto* view = new View(form);
    view->SetParent(form);
    view->SetBounds(0, 0, kViewW, kViewH);
    return view;
}

inline void ReportRatio(benchmark::State& state, double work, double base, const std::string& perCall) {
    const double n = double(state.iterations());
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["ms_per_" + perCall] = n > 0 ? work * 1000 / n : 0;
    state.counters["baseline_ms"] = n > 0 ? base * 1000 / n : 0;
}

// Per-call times of both sides, for a ratio of their medians beside the ratio of sums: a
// busy machine's stalls land in a few calls, which the medians leave out.
struct TCallTimes {
    std::vector<double> work, base;
    static double Median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    void Report(benchmark::State& state) const {
        const double b = Median(base);
        state.counters["median_ratio"] = b > 0 ? Median(work) / b : 0;
    }
};

}  // namespace viewbench
