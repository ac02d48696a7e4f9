// The new-image pipeline, each as a ratio ("ratio") to a plain baseline timed in the same run:
// - ScreenShot(0) with a component step that hands a prepared 32-bit picture to OnCapture at
//   once, the post-capture dialog, the sound and automatic saving off, at 1920 x 1080 and
//   3840 x 2160, against one memcpy of the same pixels (the road adds the row check, the
//   24-bit conversion, the copy into the editor and the undo clear);
// - the solid-colour check of a picture whose rows are all equal (the full scan), against a
//   memcmp loop over the same rows;
// each also at 16384 x 16384, the largest picture the program takes.
// The forms run offscreen on the fake desktop and tray, in a HOME of their own.

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/ProgramEntry.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/CaptureSteps.h"
#include "capturectl/NewImageRun.h"
#include "platform/desktop/fake/FakeDesktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/FakeTrayHost.h"
#include "platform/ui/RadioGroup.h"

#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<TBitmap> Screen(int w, int h) {
    auto b = std::make_unique<TBitmap>(w, h, pf32bit);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = b->ScanLine(y);
        for (int x = 0; x < w * 4; ++x) row[x] = (x & 3) == 3 ? 0 : uint8_t(x * 7 + y * 13);
    }
    return b;
}

// The grab writes the prepared pixels into the component's bitmap, as a grab does.
class PreparedSteps : public ICaptureSteps {
public:
    const TBitmap* picture = nullptr;
    void Sleep(int) override {}
    TBitmap* CaptureWholeDesktop(TASGScreenCapture& c) override {
        TBitmap* b = c.Bitmap();
        b->SetPixelFormat(pf32bit);
        b->SetSizeUncleared(picture->Width(), picture->Height());
        std::memcpy(b->Bits(), picture->Bits(), size_t(picture->Stride()) * size_t(picture->Height()));
        c.SetObjectRWidth(picture->Width());
        c.SetObjectRHeight(picture->Height());
        c.OnCapture(&c);
        return new TBitmap();
    }
};

// The program's forms after start-up, once for the whole run.
void EnsureProgram() {
    static bool done = false;
    if (done) return;
    done = true;
    static const std::string home = bench::ScratchFolder("pictavo-bench");
    setenv("HOME", home.c_str(), 1);
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(var);
    desktop::Desktop::Replace(std::make_unique<desktop::FakeDesktop>());
    ui::TrayHost::Replace(std::make_unique<ui::FakeTrayHost>());
    CreateProgramForms();
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    OptionsForm->OnCaptureRadio->SetItemIndex(0);
    OptionsForm->CheckBoxDontAutoSave->SetChecked(true);
    OptionsForm->CaptureSoundCheckBox->SetChecked(false);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    });
}

void BM_ScreenShotWorkspace(benchmark::State& state) {
    EnsureProgram();
    const auto picture = Screen(int(state.range(0)), int(state.range(1)));
    std::vector<uint8_t> target(size_t(picture->Stride()) * size_t(picture->Height()));
    PreparedSteps steps;
    steps.picture = picture.get();
    ICaptureSteps* previous = SetCaptureSteps(&steps);
    bench::Ratio(
        state, [&] { std::memcpy(target.data(), picture->Bits(), target.size()); },
        [&] { MainForm->ScreenShot(capmode::workspace); });
    SetCaptureSteps(previous);
}
BENCHMARK(BM_ScreenShotWorkspace)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
// The largest picture the program takes: about 4.5 GB in all with the baseline's copy.
BENCHMARK(BM_ScreenShotWorkspace)->Args({16384, 16384})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SolidColourCheck(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    auto b = std::make_unique<TBitmap>(w, h, pf32bit);
    std::memset(b->Bits(), 0x5A, size_t(b->Stride()) * size_t(h));
    const TBitmap& solid = *b;
    const size_t rowBytes = size_t(w) * 4;
    bool equal = false;
    bench::Ratio(
        state,
        [&] {
            equal = true;
            for (int y = 0; y < solid.Height() && equal; ++y)
                equal = std::memcmp(solid.ScanLine(y), solid.ScanLine(0), rowBytes) == 0;
            benchmark::DoNotOptimize(equal);
        },
        [&] {
            equal = newimage::AllRowsEqual(solid);
            benchmark::DoNotOptimize(equal);
        });
}
BENCHMARK(BM_SolidColourCheck)->Args({1920, 1080})->Args({16384, 16384})->Unit(benchmark::kMillisecond);

}  // namespace
