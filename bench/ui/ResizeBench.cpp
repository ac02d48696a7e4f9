// Resizing painted controls, which paint all of their picture again at every new size: a
// 1920 x 1080 form with the editor's layout (a side panel of word-wrapped help labels, a
// splitter, a panel filling the rest, a status bar), resized as a splitter drag and a window
// drag do, each step painted at once. Baseline in the same run: one QPainter fill of the
// window's area. "ratio" is a step's time over the baseline's; "median_ratio" the same of
// their medians.

#include "bench/BenchSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StatusBar.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <vector>

namespace {

constexpr int kFormW = 1920, kFormH = 1080;

struct TEditorLayout {
    TForm* form = nullptr;
    TPanel* side = nullptr;

    TEditorLayout() {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, kFormW, kFormH);
        auto* bar = new TStatusBar(form);
        bar->SetParent(form);
        for (int i = 0; i < 4; ++i) bar->Panels()->Add()->SetWidth(150);
        side = new TPanel(form);
        side->SetParent(form);
        side->SetAlign(alLeft);
        side->SetWidth(178);
        for (int i = 0; i < 3; ++i) {
            auto* help = new TLabel(form);
            help->SetParent(side);
            help->SetWordWrap(true);
            help->SetAlign(alTop);
            help->SetCaption(
                "You are currently in object-editing mode. To add an object, choose its tool and drag on the "
                "picture. To change an object, simply select it with your mouse and then change it.");
        }
        auto* splitter = new TSplitter(form);
        splitter->SetParent(form);
        splitter->SetLeft(200);
        auto* rest = new TPanel(form);
        rest->SetParent(form);
        rest->SetAlign(alClient);
        form->Show();
        Application->ProcessMessages();
    }
    ~TEditorLayout() {
        form->Hide();
        form->Free();
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void Resize(benchmark::State& state, const std::function<void(TEditorLayout&, bool)>& step) {
    TEditorLayout layout;
    QImage window(kFormW, kFormH, QImage::Format_RGB32);
    std::vector<double> base, work;
    bool wide = false;
    for (auto _ : state) {
        base.push_back(bench::Seconds([&] {
            QPainter p(&window);
            p.fillRect(window.rect(), Qt::lightGray);
        }));
        wide = !wide;
        work.push_back(bench::Seconds([&] {
            step(layout, wide);
            layout.form->Update();
        }));
    }
    double b = 0, w = 0;
    for (double t : base) b += t;
    for (double t : work) w += t;
    const double n = double(state.iterations());
    state.counters["ratio"] = b > 0 ? w / b : 0;
    state.counters["ms_per_step"] = n > 0 ? w * 1000 / n : 0;
    state.counters["baseline_ms"] = n > 0 ? b * 1000 / n : 0;
    const double mb = Median(base);
    state.counters["median_ratio"] = mb > 0 ? Median(work) / mb : 0;
}

void BM_SplitterDrag(benchmark::State& state) {
    Resize(state, [](TEditorLayout& l, bool wide) { l.side->SetWidth(wide ? 262 : 178); });
}

void BM_WindowDrag(benchmark::State& state) {
    Resize(state, [](TEditorLayout& l, bool wide) { l.form->SetWidth(wide ? kFormW : kFormW - 40); });
}

BENCHMARK(BM_SplitterDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowDrag)->Unit(benchmark::kMillisecond);

}  // namespace
