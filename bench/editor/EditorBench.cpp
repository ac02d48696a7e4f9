// The object file and the flattened render of a screenshot with 50 mixed objects.
// SaveObjectFile of a 1920 x 1080 screenshot-like image against the bare level-1 PNG encode
// of the same image in the same run ("ratio", goal below 1.5; the file is flushed to disk, so
// "ratio_in_memory" also gives the same bytes written into memory). RenderFlattenedView of a
// 3840 x 2160 image with a paint layer in "Mul", per render, beside drawing the objects
// alone (DrawObjectsToBitmap onto a copy of the image).

#include "app/MainForm.h"
#include "bench/BenchSupport.h"
#include "bench/ProgramBenchSupport.h"
#include "editor/ObjectFile.h"
#include "platform/core/Streams.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnIO.h"
#include "vector/TImageEnVideoView.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_SaveObjectFile(benchmark::State& state) {
    bench::Forms forms;
    bench::ShowShot(1920, 1080, 50);
    const std::string folder = bench::ScratchFolder("bench-objects");
    const AnsiString path = (folder + "/shot.png.objects").c_str();
    TImageEnIO io(MainForm->ImageEnWin->Layers(0)->Bitmap());
    TObjectFileEditor editor;
    editor.View = MainForm->ImageEnWin;
    double base = 0, work = 0, memory = 0;
    for (auto _ : state) {
        memory += bench::Seconds([&] {
            TMemoryStream s;
            WriteObjectStream(s, editor);
        });
        base += bench::Seconds([&] {
            TMemoryStream s;
            io.Params.PNG_Compression = 1;
            io.SaveToStreamPNG(&s);
        });
        work += bench::Seconds([&] {
            if (!MainForm->SaveObjectFile(path)) state.SkipWithError("the object file was not written");
        });
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
    // The same bytes into memory: the encoding without the flush to disk.
    state.counters["ratio_in_memory"] = base > 0 ? memory / base : 0;
    state.counters["ms_per_file"] = state.iterations() ? work * 1000 / double(state.iterations()) : 0;
    state.counters["png_ms"] = state.iterations() ? base * 1000 / double(state.iterations()) : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveObjectFile)->Unit(benchmark::kMillisecond);

void BM_RenderFlattenedView(benchmark::State& state) {
    bench::Forms forms;
    bench::ShowShot(3840, 2160, 50);
    TImageEnVideoView* ed = MainForm->ImageEnWin;
    const int layer = ed->LayersAdd();
    ed->SetLayersCurrent(0);
    MainForm->PaintLayerIndex = layer;
    TIEBitmap* paint = ed->Layers(layer)->Bitmap();
    paint->Fill(0x40C0FF);
    paint->AlphaChannel()->Fill(0);
    paint->AlphaChannel()->FillRect(400, 300, 2400, 1500, 255);
    ed->Layers(layer)->Operation = ielMul;
    TIEBitmap copy;
    double render = 0, draw = 0;
    for (auto _ : state) {
        render += bench::Seconds([&] { MainForm->RenderFlattenedView(clWhite, false, false, false); });
        MainForm->ImageEnVectVect->IEBitmap()->FreeImage();
        state.PauseTiming();
        copy.Assign(ed->Layers(0)->Bitmap());
        state.ResumeTiming();
        draw += bench::Seconds([&] { ed->DrawObjectsToBitmap(&copy, true, false, true); });
    }
    state.counters["ratio"] = draw > 0 ? render / draw : 0;
    state.counters["ms_per_render"] = state.iterations() ? render * 1000 / double(state.iterations()) : 0;
    state.counters["draw_objects_ms"] = state.iterations() ? draw * 1000 / double(state.iterations()) : 0;
}
BENCHMARK(BM_RenderFlattenedView)->Unit(benchmark::kMillisecond);

}  // namespace
