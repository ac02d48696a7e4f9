// The editor's whole-picture steps on a picture near the largest the program opens, as the
// menus run them (automatic undo on, so each keeps its undo copy), against one plain
// read-and-write pass over the same pixels ("ratio"). Each step runs at two sizes, 4096 and
// 16000 pixels square (16000 leaves room for the steps that grow the canvas): a step whose
// ratio grows with the size does more than linear work. "seconds" is the time of one step on
// the window's thread; a termination signal waits for the step to end, so it is also how late
// the program notices the signal.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "bench/BenchSupport.h"
#include "bench/ProgramBenchSupport.h"
#include "platform/imaging/IEStepStop.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/SpinEdit.h"
#include "vector/TImageEnVideoView.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <unistd.h>

namespace {

struct Step {
    const char* name;
    bool selectsCentre;  // runs on a selection of the middle half each way
    std::function<void()> run;
};

const Step kSteps[] = {
    {"border outside", false, [] { MainForm->AddBorderItemOutsideClick(nullptr); }},
    {"border inside", false, [] { MainForm->AddBorderItemInsideClick(nullptr); }},
    {"shadow", false, [] { MainForm->AddShadowItemClick(nullptr); }},
    {"blur outside", true, [] { MainForm->EnhanceSelection(true, false, false, false, false, false, false, false, false, 0); }},
    {"grey outside", true, [] { MainForm->EnhanceSelection(false, true, false, false, false, false, false, false, false, 0); }},
    {"dim outside", true, [] { MainForm->EnhanceSelection(false, false, true, false, false, false, false, false, false, 0); }},
    {"interlace inside", true, [] { MainForm->EnhanceSelection(false, false, false, false, false, false, true, false, false, 0); }},
    {"shadow box", true, [] { MainForm->EnhanceSelection(false, false, false, true, false, false, false, false, false, 0); }},
    {"glow", true, [] { MainForm->EnhanceSelection(false, false, false, false, false, false, false, false, false, 1); }},
    {"pixelate outside", true, [] { MainForm->PixelateSelection(false); }},
    {"rotate 90", false, [] { MainForm->RotateImage(90, false); }},
    {"resize to half", false,
     [] {
         TImageEnVect* v = MainForm->ImageEnWin;
         MainForm->ResampleImageOfView(v, v->ImageWidth() / 2, v->ImageHeight() / 2);
     }},
    {"auto-adjust selection", true, [] { MainForm->AutoAdjustSelection(true, true); }},
    {"undo of a step", false,
     [] {
         // The step before is not timed apart: the undo list's copy is taken with it.
         MainForm->DoUndo();
     }},
};

void BM_EditorStep(benchmark::State& state) {
    const Step& step = kSteps[state.range(0)];
    const int side = int(state.range(1));
    bench::Forms forms;
    MainForm->Initialized = true;
    TImageEnVideoView* ed = MainForm->ImageEnWin;
    ed->Proc()->SetUndoLimit(2);
    ed->Proc()->AutoUndo = true;
    ed->SetSelectionBase(iesbBitmap);
    OptionsForm->BorderWidthEdit->SetValue(2);
    double base = 0, work = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::ShowShot(side, side, 0);
        ed->Proc()->ClearAllUndo();
        if (std::string(step.name) == "undo of a step") MainForm->RotateImage(180, false);
        if (step.selectsCentre) ed->Select(side / 4, side / 4, 3 * side / 4, 3 * side / 4);
        else ed->DeSelect();
        TIEBitmap* image = ed->IEBitmap();
        state.ResumeTiming();
        base += bench::Seconds([&] {
            for (int y = 0; y < image->Height(); ++y) {
                uint8_t* row = image->Scanline(y);
                for (int x = 0; x < image->Width() * 3; ++x) row[x] = uint8_t(255 - row[x]);
            }
        });
        work += bench::Seconds(step.run);
        state.PauseTiming();
        ed->Proc()->ClearAllUndo();
        ed->IEBitmap()->FreeImage();
        state.ResumeTiming();
    }
    state.SetLabel(step.name);
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["seconds"] = state.iterations() ? work / double(state.iterations()) : 0;
}

void StepArguments(benchmark::internal::Benchmark* b) {
    for (int s = 0; s < int(std::size(kSteps)); ++s)
        for (int side : {4096, 16000}) b->Args({s, side});
}
BENCHMARK(BM_EditorStep)->Apply(StepArguments)->Unit(benchmark::kMillisecond)->Iterations(1);


// How late a step under way gives way to a termination signal sent 0.2 s after it began
// ("seconds": from the signal to the step's end, the picture put back included; "ratio": that
// time against the plain pass). A step that cannot give way runs to its end.
void BM_EditorStepStop(benchmark::State& state) {
    const Step& step = kSteps[state.range(0)];
    const int side = int(state.range(1));
    bench::Forms forms;
    MainForm->Initialized = true;
    TImageEnVideoView* ed = MainForm->ImageEnWin;
    ed->Proc()->SetUndoLimit(2);
    ed->Proc()->AutoUndo = true;
    ed->SetSelectionBase(iesbBitmap);
    OptionsForm->BorderWidthEdit->SetValue(2);
    InstallTerminationSignals();
    double base = 0, late = 0;
    bool stopped = false;
    for (auto _ : state) {
        state.PauseTiming();
        bench::ShowShot(side, side, 0);
        ed->Proc()->ClearAllUndo();
        if (step.selectsCentre) ed->Select(side / 4, side / 4, 3 * side / 4, 3 * side / 4);
        else ed->DeSelect();
        TIEBitmap* image = ed->IEBitmap();
        state.ResumeTiming();
        base += bench::Seconds([&] {
            for (int y = 0; y < image->Height(); ++y) {
                uint8_t* row = image->Scanline(y);
                for (int x = 0; x < image->Width() * 3; ++x) row[x] = uint8_t(255 - row[x]);
            }
        });
        std::atomic<int64_t> sentAt{0};
        std::thread signal([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            sentAt = std::chrono::steady_clock::now().time_since_epoch().count();
            kill(getpid(), SIGTERM);
        });
        try {
            step.run();
        } catch (const EIEStepStopped&) {
            stopped = true;
        }
        const int64_t end = std::chrono::steady_clock::now().time_since_epoch().count();
        signal.join();
        late += std::max<double>(0, double(end - sentAt) * 1e-9);
        state.PauseTiming();
        DrainTerminationSignals();
        ed->Proc()->ClearAllUndo();
        ed->IEBitmap()->FreeImage();
        state.ResumeTiming();
    }
    RemoveTerminationSignals();
    state.SetLabel(std::string(step.name) + (stopped ? ", stopped" : ", ran to its end"));
    state.counters["ratio"] = base > 0 ? late / base : 0;
    state.counters["seconds"] = state.iterations() ? late / double(state.iterations()) : 0;
}

void StopArguments(benchmark::internal::Benchmark* b) {
    for (int s = 0; s < int(std::size(kSteps)); ++s)
        if (std::string(kSteps[s].name) != "undo of a step") b->Args({s, 16000});
}
BENCHMARK(BM_EditorStepStop)->Apply(StopArguments)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
