// One camera frame into the webcam window's view, as each frame notice does it: the newest
// BGRx frame copied into the view's 24-bit bitmap (IECopyBGRxFrame, the copy GetSample makes)
// and the view shown again at its size (Update: fit and repaint), at 1280 x 720 and
// 1920 x 1080. Baseline in the same run: one plain copy of the frame's bytes. "ratio" is the
// frame's time over the baseline's.

#include "bench/BenchSupport.h"
#include "platform/imaging/IEDirectShow.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <cstring>
#include <vector>

namespace {

void FrameIntoView(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1)), stride = width * 4;
    std::vector<uint8_t> frame(size_t(stride) * size_t(height)), copy(frame.size());
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i * 7);
    // The webcam window's view: its designed client, large pictures shrunk to fit.
    auto* form = CreateComponent<TForm>(Application);
    form->SetPosition(poDesigned);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 351, 169);
    auto* view = new TImageEnView(form);
    view->SetParent(form);
    view->SetBounds(0, 0, 351, 169);
    view->SetAutoShrink(true);
    form->Show();
    IECopyBGRxFrame(frame.data(), width, height, stride, view->IEBitmap());
    view->Update();
    bench::Ratio(
        state, [&] { std::memcpy(copy.data(), frame.data(), frame.size()); },
        [&] {
            IECopyBGRxFrame(frame.data(), width, height, stride, view->IEBitmap());
            view->Update();
        });
    benchmark::DoNotOptimize(copy.data());
    form->Hide();
    form->Free();
}

BENCHMARK(FrameIntoView)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
