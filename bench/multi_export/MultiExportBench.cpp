// BM_PdfExportHold: the PDF export of the program (ExportFilesToMultiImage) of three large
// screenshot-like pictures (16384 x 16384 by default; PICTAVO_BENCH_SIDE sets the side), with a
// timer of the window's thread ticking every 20 ms: "ratio" is the longest time the thread went
// without ticking over the export's whole time (goal: far below 1: the pages are made away from
// the window's thread), "longest_hold_ms" that time. Run it under `ulimit -v`.
//
// Full-HD screenshots combined into one animated GIF by the export's builder (each file read,
// quantized and written as the next frame, in one pass on its worker), against the PDF export
// of the same files in the same run (each file read and added as a JPEG page). "ratio" is the
// GIF's time over the PDF's; it stays about the same from 10 to 30 pictures when the GIF's
// cost grows with the number of frames. BM_GifByInsertion builds the same animation by
// inserting each frame into the file written so far, which reads the whole file back every
// time: its ratio grows with the number of frames.

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "bench/BenchSupport.h"
#include "bench/ProgramBenchSupport.h"
#include "files/MultiPictureBuilder.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Timer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Screenshot-like pictures: flat panels, bars and a little noise, a different layout each.
std::vector<AnsiString> MakePictures(const std::string& folder, int count) {
    std::vector<AnsiString> files;
    uint32_t seed = 12345;
    for (int n = 0; n < count; ++n) {
        TImageEnIO io;
        TIEBitmap* b = io.IEBitmap();
        b->Allocate(1920, 1080);
        b->Fill(0xF0F0F0);
        for (int y = 0; y < 1080; ++y) {
            uint8_t* row = b->Scanline(y);
            for (int x = 0; x < 1920; ++x) {
                const bool panel = (x / (240 + n * 7)) % 2 == 0 && (y / 90) % 3 != 0;
                const bool bar = y % 18 < 3 && x > 300;
                seed = seed * 1664525u + 1013904223u;
                const uint8_t noise = uint8_t(seed >> 28);
                row[3 * x] = uint8_t(panel ? 200 + noise : bar ? 40 : 240);
                row[3 * x + 1] = uint8_t(panel ? 120 + n * 3 : bar ? 90 : 240);
                row[3 * x + 2] = uint8_t(panel ? 60 : bar ? 200 : 240 - noise);
            }
        }
        const std::string path = folder + "/shot" + std::to_string(n) + ".png";
        io.SaveToFile(path.c_str());
        files.emplace_back(path);
    }
    return files;
}

double PdfExport(const std::vector<AnsiString>& files, const std::string& target) {
    return bench::Seconds([&] {
        TImageEnIO io;
        io.CreatePDFFile(target.c_str());
        for (const AnsiString& f : files) {
            io.Params.SetDefaultParams();
            if (!io.LoadFromFile(f)) continue;
            io.Params.JPEG_Quality = 99;
            io.Params.PDF_Compression = ioPDF_JPEG;
            io.SaveToPDF();
        }
        io.ClosePDFFile();
    });
}

struct Pictures {
    std::string folder;
    std::vector<AnsiString> files;
    explicit Pictures(int count) : folder(bench::ScratchFolder("bench-multi-export")) {
        if (!folder.empty()) files = MakePictures(folder, count);
    }
    ~Pictures() {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
};

void BM_AnimatedGif(benchmark::State& state) {
    const Pictures p(int(state.range(0)));
    if (p.files.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    double pdf = 0, gif = 0;
    bool whole = true;
    for (auto _ : state) {
        pdf += PdfExport(p.files, p.folder + "/out.pdf");
        gif += bench::Seconds([&] {
            TMultiPictureBuilder builder(TMultiPictureBuilder::TKind::AnimatedGif, p.files, (p.folder + "/out.gif").c_str(), 200);
            builder.Start();
            builder.WaitFor(600000);
            whole = whole && builder.Outcome().Written == int(p.files.size());
        });
    }
    if (!whole) state.SkipWithError("a frame was left out");
    state.counters["ratio"] = pdf > 0 ? gif / pdf : 0;
    state.counters["gif_ms"] = gif * 1000 / double(state.iterations());
    state.counters["pdf_ms"] = pdf * 1000 / double(state.iterations());
}
BENCHMARK(BM_AnimatedGif)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GifByInsertion(benchmark::State& state) {
    const Pictures p(int(state.range(0)));
    if (p.files.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    double pdf = 0, gif = 0;
    for (auto _ : state) {
        pdf += PdfExport(p.files, p.folder + "/out.pdf");
        const std::string target = p.folder + "/grown.gif";
        std::filesystem::remove(target);
        gif += bench::Seconds([&] {
            TImageEnIO io;
            int written = 0;
            for (const AnsiString& f : p.files) {
                io.Params.SetDefaultParams();
                if (!io.LoadFromFile(f)) continue;
                io.Params.GIF_DelayTime = 200;
                io.Params.ImageIndex = written++;
                io.InsertToFileGIF(target.c_str());
            }
        });
    }
    state.counters["ratio"] = pdf > 0 ? gif / pdf : 0;
    state.counters["gif_ms"] = gif * 1000 / double(state.iterations());
    state.counters["pdf_ms"] = pdf * 1000 / double(state.iterations());
}
BENCHMARK(BM_GifByInsertion)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PdfExportHold(benchmark::State& state) {
    bench::Forms forms;
    const char* sideText = std::getenv("PICTAVO_BENCH_SIDE");
    const int side = sideText && std::atoi(sideText) > 0 ? std::atoi(sideText) : 16384;
    const std::string folder = bench::ScratchFolder("bench-pdf-hold");
    if (folder.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::vector<AnsiString> files = bench::SelectedShots(folder, 3, side, side, 1);
    const std::string pdf = folder + "/shot100_3pages.pdf";

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double longest = 0, total = 0;
    TTimer ticks(nullptr);
    ticks.SetInterval(20);
    ticks.OnTimer = TNotifyEvent::FromFunction([&](TObject*) {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double>(now - last).count());
        last = now;
    });
    for (auto _ : state) {
        std::filesystem::remove(pdf);
        longest = 0;
        total += bench::Seconds([&] {
            last = Clock::now();
            ticks.SetEnabled(true);
            MainForm->ExportFilesToMultiImage(false, "pdfout", "pdf", true, false);
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, std::chrono::duration<double>(now - last).count());
            ticks.SetEnabled(false);
        });
        if (!std::filesystem::exists(pdf)) state.SkipWithError("the PDF was not written");
    }
    state.counters["ratio"] = total > 0 ? longest * double(state.iterations()) / total : 0;
    state.counters["longest_hold_ms"] = longest * 1000;
    state.counters["export_ms"] = state.iterations() ? total * 1000 / double(state.iterations()) : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PdfExportHold)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
