// Cutting a 1920 x 1080 (and a 16384 x 16384) window capture to the window's shape, each as a
// ratio ("ratio") to one plain copy of the image's pixels timed in the same iteration; the
// image (and the alpha mask) are put back before each iteration, outside the timing:
// - the dark-background walks with the grow pass and the crop, for a window grabbed with a
//   20-pixel margin and rounded black corners;
// - the alpha-mask trim of the same capture with a 20-pixel shadow in its mask.
// The forms run offscreen on the fake desktop and tray, in a HOME of their own.

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/ProgramEntry.h"
#include "capture/ZIDCapture.h"
#include "platform/desktop/fake/FakeDesktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/FakeTrayHost.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kMargin = 20, kRadius = 12;

HWND EnsureProgram() {
    static HWND window = 0;
    if (window) return window;
    static const std::string home = bench::ScratchFolder("pictavo-bench");
    setenv("HOME", home.c_str(), 1);
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(var);
    auto fake = std::make_unique<desktop::FakeDesktop>();
    desktop::FakeWindow w;
    w.Rect = TRect(kMargin, kMargin, 1920 - kMargin, 1080 - kMargin);
    window = fake->AddWindow(w);
    desktop::Desktop::Replace(std::move(fake));
    ui::TrayHost::Replace(std::make_unique<ui::FakeTrayHost>());
    CreateProgramForms();
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    OptionsForm->CheckBoxEnableAeroOptionsWin810->SetChecked(true);
    OptionsForm->acCheckGroupBoxEnableBackgroundColorRemoval->SetChecked(true);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    });
    return window;
}

// Outside the rounded corner of radius kRadius at a window corner.
bool OutsideCorner(int x, int y, int w, int h) {
    const int dx = std::max({kRadius - 1 - x, x - (w - kRadius), 0}), dy = std::max({kRadius - 1 - y, y - (h - kRadius), 0});
    return dx * dx + dy * dy > (kRadius - 1) * (kRadius - 1);
}

// A desktop-grey margin around a window of flat panels and text-like bands whose corners
// show black.
void Capture(TIEBitmap& b, int width, int height) {
    b.Allocate(width, height);
    const int ww = width - 2 * kMargin, wh = height - 2 * kMargin;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b.Scanline(y);
        for (int x = 0; x < width; ++x) {
            const int wx = x - kMargin, wy = y - kMargin;
            uint8_t v = 150;
            if (wx >= 0 && wy >= 0 && wx < ww && wy < wh) {
                if (OutsideCorner(wx, wy, ww, wh)) v = 0;
                else if (wy < 30) v = 210;
                else v = (wy / 14) % 3 == 1 && (wx / 7) % 5 ? 40 : 245;
            }
            row[x * 3] = v, row[x * 3 + 1] = v, row[x * 3 + 2] = uint8_t(v + (v < 250 ? 5 : 0));
        }
    }
}

// Puts the capture back into the view without sharing its pixels, so that no copy on write
// lands in the timing.
void Restore(TIEBitmap* image, const TIEBitmap& source) {
    const int w = source.Width(), h = source.Height();
    image->RemoveAlphaChannel();
    if (image->Width() != w || image->Height() != h) image->Allocate(w, h);
    for (int y = 0; y < h; ++y) std::memcpy(image->Scanline(y), source.Scanline(y), size_t(w) * 3);
}

// The shadow rises from 0 at the image's edge to 180 next to the window.
void ShadowMask(TBitmap& mask, int width, int height) {
    mask.SetPixelFormat(pf32bit);
    mask.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = mask.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int d = std::min({x, y, width - 1 - x, height - 1 - y});
            row[x * 4 + 2] = d >= kMargin ? 255 : uint8_t(d * 9);
        }
    }
}

void BM_MaskSelectWindowRegionWithCrop(benchmark::State& state) {
    const HWND window = EnsureProgram();
    const int width = int(state.range(0)), height = int(state.range(1));
    TIEBitmap source;
    Capture(source, width, height);
    TImageEnView* view = MainForm->ImageEnView_Temp2;
    std::vector<uint8_t> target(size_t(source.RowLen()) * height);
    double base = 0, work = 0;
    bool shaped = false;
    for (auto _ : state) {
        Restore(view->IEBitmap(), source);
        base += bench::Seconds([&] { std::memcpy(target.data(), source.Scanline(0), target.size()); });
        work += bench::Seconds([&] {
            shaped = MainForm->MaskSelectWindowRegion(window, kMargin, kMargin, width - 2 * kMargin,
                                                      height - 2 * kMargin, view, true);
        });
    }
    if (!shaped || view->IEBitmap()->Width() != width - 2 * kMargin) state.SkipWithError("the window was not cut");
    state.counters["ratio"] = base > 0 ? work / base : 0;
}
BENCHMARK(BM_MaskSelectWindowRegionWithCrop)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskSelectWindowRegionWithCrop)->Args({16384, 16384})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CropAeroAlphaBorder(benchmark::State& state) {
    const HWND window = EnsureProgram();
    const int width = int(state.range(0)), height = int(state.range(1));
    TIEBitmap source;
    Capture(source, width, height);
    TImageEnView* view = MainForm->ImageEnView_Temp2;
    TASGScreenCapture* capture = MainForm->ZIDScreenCapture;
    TBitmap shadow;
    ShadowMask(shadow, width, height);
    capture->SetLastExtraMargin(kMargin);
    std::vector<uint8_t> target(size_t(source.RowLen()) * height);
    double base = 0, work = 0;
    bool changed = false;
    for (auto _ : state) {
        Restore(view->IEBitmap(), source);
        TBitmap* mask = capture->AlphaMask();
        mask->SetSize(width, height);
        for (int y = 0; y < height; ++y) std::memcpy(mask->ScanLine(y), shadow.ScanLine(y), size_t(width) * 4);
        base += bench::Seconds([&] { std::memcpy(target.data(), source.Scanline(0), target.size()); });
        work += bench::Seconds([&] {
            changed = MainForm->CropAeroAlphaBorder(capture, view, 0, 200, 255, clWhite, true, window, false, false);
        });
    }
    if (!changed || view->IEBitmap()->Width() != width - 2 * kMargin) state.SkipWithError("the shadow was not cut");
    state.counters["ratio"] = base > 0 ? work / base : 0;
}
BENCHMARK(BM_CropAeroAlphaBorder)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CropAeroAlphaBorder)->Args({16384, 16384})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
