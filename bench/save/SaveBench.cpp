// The editor's picture written to a file at the sizes users reach (8000 x 8000 and the largest
// the program opens, 16384 x 16384), photo-like with noise, on the program's own forms:
// - BM_SavePeakMemory/<side>/<objects>: SaveImageToFile as PNG at the slider's level, with 0
//   or 20 objects. "peak_ratio": the most address space the process held above what it held
//   before the save (sampled every millisecond), over the picture's own bytes (3 a pixel);
//   "peak_rss_ratio" the same for the resident memory (VmHWM after clear_refs). A save that
//   needs little more than the picture itself stays well below 1.
// - BM_RecoveryCopy/<side>: the copy an end that cannot wait keeps in Temp (the fastest
//   compression) against the ordinary save of the same picture to the same folder, timed in
//   the same iterations: "ratio" (below 1 is faster), with both times.
// - BM_SaveStopsAtASignal/<side>: a save running when SIGTERM arrives (raised 300 ms into it):
//   "stop_ms", the time from the signal to the save's return (the window's thread is free to
//   end the program), against "save_ms", the whole save.
// - BM_LoadLargest/<side>: LoadAnImageFile of the picture's PNG ("ms_per_load"): the time the
//   window's thread is held by an open.

#include "app/MainForm.h"
#include "bench/BenchSupport.h"
#include "bench/ProgramBenchSupport.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/Session.h"
#include "vector/TImageEnVideoView.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {

// Photo-like: smooth colour fields with grain, the rows filled on several threads.
void ShowPhoto(int side, int objects) {
    TImageEnVect* ed = MainForm->ImageEnWin;
    ed->RemoveAllObjects();
    ed->LayersClear();
    ed->SetLayersCurrent(0);
    MainForm->PaintLayerIndex = -1;
    TIEBitmap* b = ed->IEBitmap();
    b->Allocate(side, side);
    std::vector<std::thread> threads;
    const int parts = 8;
    for (int p = 0; p < parts; ++p)
        threads.emplace_back([=] {
            std::mt19937 rng{unsigned(p)};
            for (int y = side * p / parts; y < side * (p + 1) / parts; ++y) {
                uint8_t* row = b->Scanline(y);
                for (int x = 0; x < side; ++x) {
                    const int n = int(rng() % 17) - 8;
                    row[3 * x] = uint8_t(std::clamp(100 + (x * 97 / side) + n, 0, 255));
                    row[3 * x + 1] = uint8_t(std::clamp(90 + (y * 113 / side) + n, 0, 255));
                    row[3 * x + 2] = uint8_t(std::clamp(140 - ((x + y) * 61 / side) + n, 0, 255));
                }
            }
        });
    for (std::thread& t : threads) t.join();
    bench::AddObjects(ed, side, side, objects);
}

long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return 0;
}

// The most address space and resident memory above what the process held before, while work ran.
struct Peak {
    double vmBytes = 0, rssBytes = 0;
};
Peak PeakDuring(const std::function<void()>& work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long vmBefore = StatusKb("VmSize"), rssBefore = StatusKb("VmRSS");
    std::atomic<bool> done{false};
    std::atomic<long> vmMost{vmBefore};
    std::thread sampler([&] {
        while (!done) {
            vmMost = std::max(vmMost.load(), StatusKb("VmSize"));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done = true;
    sampler.join();
    return {double(vmMost - vmBefore) * 1024, double(StatusKb("VmHWM") - rssBefore) * 1024};
}

void BM_SavePeakMemory(benchmark::State& state) {
    bench::Forms forms;
    const int side = int(state.range(0));
    ShowPhoto(side, int(state.range(1)));
    const std::string folder = bench::ScratchFolder("bench-save");
    const AnsiString path = (folder + "/big.png").c_str();
    Peak most;
    for (auto _ : state) {
        const Peak p = PeakDuring([&] {
            if (!MainForm->SaveImageToFile(path, false, false, true, false, false))
                state.SkipWithError("the picture was not written");
        });
        most.vmBytes = std::max(most.vmBytes, p.vmBytes);
        most.rssBytes = std::max(most.rssBytes, p.rssBytes);
    }
    const double picture = double(side) * side * 3;
    state.counters["peak_ratio"] = most.vmBytes / picture;
    state.counters["peak_rss_ratio"] = most.rssBytes / picture;
    state.counters["picture_MB"] = picture / 1e6;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SavePeakMemory)
    ->Args({8000, 0})->Args({8000, 20})->Args({16384, 0})->Args({16384, 20})
    ->ArgNames({"side", "objects"})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecoveryCopy(benchmark::State& state) {
    bench::Forms forms;
    const int side = int(state.range(0));
    ShowPhoto(side, 20);
    const std::string folder = bench::ScratchFolder("bench-save");
    MainForm->TempFolder = folder.c_str();
    const AnsiString saved = (folder + "/saved.png").c_str(), kept = (folder + "/kept.png").c_str();
    double base = 0, work = 0;
    for (auto _ : state) {
        base += bench::Seconds([&] { MainForm->SaveImageToFile(saved, false, false, true, false, false); });
        work += bench::Seconds([&] {
            MainForm->SaveFastest = true;
            MainForm->SaveImageToFile(kept, false, false, true, false, false);
            MainForm->SaveFastest = false;
        });
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["copy_ms"] = work * 1000 / double(state.iterations());
    state.counters["save_ms"] = base * 1000 / double(state.iterations());
    state.counters["copy_MB"] = double(std::filesystem::file_size(kept.str())) / 1e6;
    state.counters["save_MB"] = double(std::filesystem::file_size(saved.str())) / 1e6;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecoveryCopy)->Arg(8000)->Arg(16384)->ArgName("side")->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveStopsAtASignal(benchmark::State& state) {
    bench::Forms forms;
    const int side = int(state.range(0));
    ShowPhoto(side, 20);
    const std::string folder = bench::ScratchFolder("bench-save");
    const AnsiString path = (folder + "/big.png").c_str();
    const double whole = bench::Seconds([&] { MainForm->SaveImageToFile(path, false, false, true, false, false); });
    if (InstallTerminationSignals() < 0) {
        state.SkipWithError("no signal pipe");
        return;
    }
    double stop = 0;
    for (auto _ : state) {
        std::chrono::steady_clock::time_point raised;
        std::thread signaller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            raised = std::chrono::steady_clock::now();
            raise(SIGTERM);
        });
        MainForm->SaveImageToFile(path, false, false, true, false, false);
        const auto returned = std::chrono::steady_clock::now();
        signaller.join();
        stop += std::chrono::duration<double>(returned - raised).count();
        DrainTerminationSignals();
    }
    RemoveTerminationSignals();
    state.counters["stop_ms"] = stop * 1000 / double(state.iterations());
    state.counters["save_ms"] = whole * 1000;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveStopsAtASignal)->Arg(8000)->Arg(16384)->ArgName("side")->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadLargest(benchmark::State& state) {
    bench::Forms forms;
    MainForm->Initialized = true;
    const int side = int(state.range(0));
    ShowPhoto(side, 0);
    const std::string folder = bench::ScratchFolder("bench-save");
    const AnsiString path = (folder + "/big.png").c_str();
    MainForm->SaveImageToFile(path, false, false, true, false, false);
    double work = 0;
    for (auto _ : state)
        work += bench::Seconds([&] {
            if (!MainForm->LoadAnImageFile(path, true)) state.SkipWithError("the picture was not loaded");
        });
    state.counters["ms_per_load"] = work * 1000 / double(state.iterations());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadLargest)->Arg(8000)->Arg(16384)->ArgName("side")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
