// The next frame of an animated GIF of 20 frames at 1920 x 1080 playing in a view: the view's
// frame playback composes it onto the frame shown and shows it (PlayNextFrame, the step its
// timer takes). Contrast: the same frame loaded on its own through Params.ImageIndex, which
// decodes the file and composes from the first frame. Baseline in the same run: one plain
// copy of the frame's pixels. "ratio" is the frame's time over the baseline's.

#include "bench/BenchSupport.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kFrames = 20;

// Each frame a full picture of four colour bands that move along with the frame.
const std::string& AnimatedGif() {
    static const std::string path = [] {
        const std::string file = bench::ScratchFolder("bench-gif") + "/moving.gif";
        TIEBitmap frame;
        frame.Allocate(kWidth, kHeight);
        TImageEnIO io(&frame);
        for (int i = 0; i < kFrames; ++i) {
            for (int band = 0; band < 4; ++band) {
                const int left = (band * kWidth / 4 + i * 40) % kWidth;
                frame.FillRect(left, 0, std::min(kWidth, left + kWidth / 4) - 1, kHeight - 1,
                               int32_t(0x3F << (band * 6)) + i);
            }
            io.Params.ImageIndex = i;
            io.Params.GIF_DelayTime = 4;
            io.InsertToFileGIF(file.c_str());
        }
        return file;
    }();
    return path;
}

struct ShownView {
    ShownView() {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 640, 400);
        view = new TImageEnView(form);
        view->SetParent(form);
        view->SetBounds(0, 0, 640, 400);
        view->SetAutoShrink(true);
        form->Show();
        view->IO()->LoadFromFile(AnimatedGif().c_str());
        view->ImageChange();
    }
    ~ShownView() {
        form->Hide();
        form->Free();
    }
    TForm* form = nullptr;
    TImageEnView* view = nullptr;
};

void Baseline(std::vector<uint8_t>& copy, const TIEBitmap* frame) {
    for (int y = 0; y < kHeight; ++y) std::memcpy(&copy[size_t(y) * kWidth * 3], frame->Scanline(y), kWidth * 3);
}

void GifNextFramePlaying(benchmark::State& state) {
    ShownView shown;
    shown.view->PlayLoop = true;
    shown.view->SetPlaying(true);
    shown.view->SetPlaying(false);  // decoded once; the steps below are the timer's
    std::vector<uint8_t> copy(size_t(kWidth) * kHeight * 3);
    bench::Ratio(state, [&] { Baseline(copy, shown.view->IEBitmap()); }, [&] { shown.view->PlayNextFrame(); });
    benchmark::DoNotOptimize(copy.data());
}

void GifNextFrameLoaded(benchmark::State& state) {
    ShownView shown;
    std::vector<uint8_t> copy(size_t(kWidth) * kHeight * 3);
    TIOParams& params = shown.view->IO()->Params;
    bench::Ratio(state, [&] { Baseline(copy, shown.view->IEBitmap()); }, [&] {
        params.ImageIndex = (params.ImageIndex + 1) % kFrames;
        shown.view->IO()->LoadFromFile(AnimatedGif().c_str());
        shown.view->ImageChange();
    });
    benchmark::DoNotOptimize(copy.data());
}

BENCHMARK(GifNextFramePlaying)->Unit(benchmark::kMillisecond);
BENCHMARK(GifNextFrameLoaded)->Unit(benchmark::kMillisecond);

}  // namespace
