// Writing and loading a 1920 x 1080 screenshot-like PNG, each as a ratio ("ratio") to the bare
// image-file road timed in the same iterations:
// - SaveImageToFile with no objects against TImageEnIO::SaveToFile of the same pixels at the
//   same compression (goal below 1.2: the render, the comment and the object-file check must
//   cost little); with 20 objects (reported: the objects are drawn in and the object file is
//   written besides);
// - LoadAnImageFile of that PNG with its object file against the bare PNG load plus
//   LoadObjectFile (goal below 1.2);
// - ExportFilesToMultiImage of 20 such PNGs into one PDF against the same 20 LoadFromFile and
//   SaveToPDF calls on a bare TImageEnIO with ClosePDFFile (goal within 1.2);
// - DoMoveOldScreenshots with 7 days over a listed folder of 5,000 files none of which is old
//   enough (the archive runs at every start with the option on) against a bare walk of the
//   folder with one stat per file (goal within 2).

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "bench/BenchSupport.h"
#include "bench/ProgramBenchSupport.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/JamShellList.h"
#include "vector/TImageEnVideoView.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The compression the writer takes from the slider, for the bare save.
int SliderPngCompression() {
    TImageEnView scratch(nullptr);
    MainForm->ApplyCompressionSettings(&scratch, -1);
    return scratch.IO()->Params.PNG_Compression;
}

void BM_SaveImageToFile(benchmark::State& state) {
    bench::Forms forms;
    bench::ShowShot(1920, 1080, int(state.range(0)));
    const std::string folder = bench::ScratchFolder("bench-files");
    const AnsiString path = (folder + "/shot.png").c_str(), bare = (folder + "/bare.png").c_str();
    TIEBitmap pixels;
    pixels.Assign(MainForm->ImageEnWin->IEBitmap());
    TImageEnIO io(&pixels);
    io.Params.PNG_Compression = SliderPngCompression();
    // Once untimed: the first write pays for what the program sets up on first use.
    io.SaveToFile(bare);
    MainForm->SaveImageToFile(path, false, false, false, false, false);
    double base = 0, work = 0;
    for (auto _ : state) {
        base += bench::Seconds([&] { io.SaveToFile(bare); });
        work += bench::Seconds([&] {
            if (!MainForm->SaveImageToFile(path, false, false, false, false, false))
                state.SkipWithError("the image was not written");
        });
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["ms_per_save"] = state.iterations() ? work * 1000 / double(state.iterations()) : 0;
    state.counters["bare_ms"] = state.iterations() ? base * 1000 / double(state.iterations()) : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveImageToFile)->Arg(0)->Arg(20)->ArgName("objects")->Unit(benchmark::kMillisecond);

void BM_LoadAnImageFile(benchmark::State& state) {
    bench::Forms forms;
    MainForm->Initialized = true;
    bench::ShowShot(1920, 1080, 20);
    const std::string folder = bench::ScratchFolder("bench-files");
    const AnsiString path = (folder + "/shot.png").c_str(), objects = path + ".objects";
    if (!MainForm->SaveImageToFile(path, false, false, false, false, false) || !std::filesystem::exists(objects.str())) {
        state.SkipWithError("the image and its object file were not written");
        return;
    }
    TIEBitmap pixels;
    TImageEnIO io(&pixels);
    MainForm->LoadAnImageFile(path, true);
    double base = 0, work = 0;
    for (auto _ : state) {
        base += bench::Seconds([&] {
            if (!io.LoadFromFile(path) || !MainForm->LoadObjectFile(path, objects, true))
                state.SkipWithError("the bare load failed");
        });
        work += bench::Seconds([&] {
            if (!MainForm->LoadAnImageFile(path, true) || MainForm->ImageEnWin->ObjectsCount() != 20)
                state.SkipWithError("the file was not loaded with its objects");
        });
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["ms_per_load"] = state.iterations() ? work * 1000 / double(state.iterations()) : 0;
    state.counters["bare_ms"] = state.iterations() ? base * 1000 / double(state.iterations()) : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadAnImageFile)->Unit(benchmark::kMillisecond);

void BM_ExportFilesToMultiImage(benchmark::State& state) {
    bench::Forms forms;
    const std::string folder = bench::ScratchFolder("bench-files");
    const std::vector<AnsiString> files = bench::SelectedShots(folder, 20, 1920, 1080);
    const std::string pdf = folder + "/shot100_20pages.pdf", bare = folder + "/bare.pdf";
    if (MainForm->JamShellList->SelCount() != 20) {
        state.SkipWithError("the files were not selected");
        return;
    }

    TIEBitmap pixels;
    TImageEnIO io(&pixels);
    double base = 0, work = 0;
    for (auto _ : state) {
        std::filesystem::remove(pdf);
        base += bench::Seconds([&] {
            io.CreatePDFFile(bare.c_str());
            for (const AnsiString& f : files) {
                io.LoadFromFile(f);
                io.Params.JPEG_Quality = 99;
                io.Params.PDF_Compression = ioPDF_JPEG;
                io.Params.PDF_PaperWidth = 1920 * 72 / 80;
                io.Params.PDF_PaperHeight = 1080 * 72 / 80;
                io.SaveToPDF();
            }
            io.ClosePDFFile();
        });
        work += bench::Seconds([&] { MainForm->ExportFilesToMultiImage(false, "pdfout", "pdf", true, false); });
        if (!std::filesystem::exists(pdf)) state.SkipWithError("the PDF was not written");
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["ms_per_export"] = state.iterations() ? work * 1000 / double(state.iterations()) : 0;
    state.counters["bare_ms"] = state.iterations() ? base * 1000 / double(state.iterations()) : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportFilesToMultiImage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DoMoveOldScreenshots(benchmark::State& state) {
    bench::Forms forms;
    MainForm->Initialized = true;
    const std::string folder = bench::ScratchFolder("bench-archive");
    for (int i = 0; i < 5000; ++i) std::ofstream(folder + "/shot" + std::to_string(10000 + i) + ".png") << "x";
    MainForm->ScreenshotPath = (folder + "/").c_str();
    MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();
    MainForm->JamShellList->SetPath(folder.c_str());
    if (MainForm->JamShellList->ItemCount() < 5000) {  // and ".."
        state.SkipWithError("the files were not listed");
        return;
    }
    double base = 0, work = 0;
    for (auto _ : state) {
        base += bench::Seconds([&] {
            int files = 0;
            DIR* dir = opendir(folder.c_str());
            while (const dirent* e = readdir(dir)) {
                struct stat st {};
                if (e->d_name[0] != '.' && stat((folder + "/" + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    ++files;
            }
            closedir(dir);
            benchmark::DoNotOptimize(files);
        });
        work += bench::Seconds([&] {
            if (MainForm->DoMoveOldScreenshots(7) != 0) state.SkipWithError("a file was archived");
        });
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["ms_per_run"] = state.iterations() ? work * 1000 / double(state.iterations()) : 0;
    state.counters["bare_ms"] = state.iterations() ? base * 1000 / double(state.iterations()) : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DoMoveOldScreenshots)->Unit(benchmark::kMillisecond);

}  // namespace
