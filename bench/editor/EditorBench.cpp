// The object file and the flattened render of a screenshot with 50 mixed objects.
// SaveObjectFile of a 1920 x 1080 screenshot-like image against the bare level-1 PNG encode
// of the same image in the same run ("ratio", goal below 1.5; the file is flushed to disk, so
// "ratio_in_memory" also gives the same bytes written into memory). RenderFlattenedView of a
// 3840 x 2160 image with a paint layer in "Mul", per render, beside drawing the objects
// alone (DrawObjectsToBitmap onto a copy of the image).
// A paint stroke of 200 mouse moves with width 10 across a 3840 x 2160 image, per move with
// the scheduled repaint of the stroke's box, against drawing the same circles on a QImage with
// a bare QPainter ("ratio", goal within 3). The clip-art grid filled with 500 files: the time
// until the first screen of thumbnails has arrived, beside making the same files' thumbnails
// one after another on the calling thread ("ratio" of the two, reported).
// The clip-art page's "Rescan Dirs." over a clip-art folder of 5,000 folders of 10 files each
// (50,000 files): the folder list and the grid of its first folder, against a bare walk of the
// same tree collecting its folders ("ratio"; the page's walks are bounded together to about a
// second, so above that size the ratio falls). The same page with a clip-art folder that holds
// only a link to "/" ("ms_per_rescan").
// Pixelation outside a 400 x 300 selection of a 3840 x 2160 screenshot-like image against one
// plain read-and-write pass over its pixels ("ratio", goal within 3). One "<" step of the fine
// rotation preview of a 4000 x 3000 image against one rotation of its reduced copy alone
// ("ratio", goal within 1.5: the preview never touches the full image).

#include "app/MainForm.h"
#include "bench/BenchSupport.h"
#include "bench/ProgramBenchSupport.h"
#include "editor/ObjectFile.h"
#include "platform/core/Streams.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnIO.h"
#include "editor/ClipartBrowser.h"
#include "util/HxConfigManager.h"
#include "editor/FormFineRotate.h"
#include "platform/imaging/ImageEnMView.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ThumbnailLoader.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpeedButton.h"
#include "vector/TImageEnVideoView.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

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

constexpr int kMoves = 200, kStrokeWidth = 10;

// The stroke's positions in image pixels: a shallow diagonal across the image.
TPoint StrokePoint(int i) { return TPoint{100 + i * 18, 900 + i * 3}; }

void BM_PaintStroke(benchmark::State& state) {
    bench::Forms forms;
    bench::ShowShot(3840, 2160, 0);
    MainForm->Initialized = true;
    MainForm->Show();
    TImageEnVideoView* ed = MainForm->ImageEnWin;
    ed->SetZoom(100);
    MainForm->SpeedButtonPaintModePaint->SetDown(true);
    MainForm->NumberEdit_Width_Brush->SetValue(kStrokeWidth);
    MainForm->PreparePaintLayer();
    QImage canvas(3840, 2160, QImage::Format_RGB32);
    const int r = kStrokeWidth / 2 + 1;
    double stroke = 0, bare = 0;
    for (auto _ : state) {
        ed->Proc()->ClearAllUndo();
        // The same circles the stroke's walk draws, on a bare painter.
        bare += bench::Seconds([&] {
            QPainter p(&canvas);
            p.setPen(Qt::red);
            p.setBrush(Qt::red);
            TPoint last = StrokePoint(0);
            for (int i = 0; i < kMoves; ++i) {
                const TPoint at = StrokePoint(i);
                const int dx = at.x - last.x, dy = at.y - last.y, n = std::max(std::abs(dx), std::abs(dy));
                double fx = last.x, fy = last.y;
                while (n > 1 && (std::abs(fx - at.x) > 1 || std::abs(fy - at.y) > 1)) {
                    p.drawEllipse(int(fx - r), int(fy - r), 2 * r, 2 * r);
                    fx += double(dx) / n, fy += double(dy) / n;
                }
                p.drawEllipse(at.x - r, at.y - r, 2 * r, 2 * r);
                last = at;
            }
        });
        stroke += bench::Seconds([&] {
            for (int i = 0; i < kMoves; ++i) {
                const TPoint at = StrokePoint(i);
                MainForm->PaintAtMouse(TShiftState{ssLeft}, ed->XBmp2Scr(at.x), ed->YBmp2Scr(at.y));
                MainForm->DoDelayedEditorUpdate();
            }
            MainForm->PaintAtMouse(TShiftState{}, 0, 0);
        });
    }
    state.counters["ratio"] = bare > 0 ? stroke / bare : 0;
    state.counters["us_per_move"] = state.iterations() ? stroke * 1e6 / kMoves / double(state.iterations()) : 0;
    state.counters["bare_us_per_move"] = state.iterations() ? bare * 1e6 / kMoves / double(state.iterations()) : 0;
    MainForm->Hide();
}
BENCHMARK(BM_PaintStroke)->Unit(benchmark::kMillisecond);

void BM_ClipartGrid(benchmark::State& state) {
    bench::Forms forms;
    const std::string folder = bench::ScratchFolder("bench-clipart");
    for (int i = 0; i < 500; ++i) {
        TIEBitmap b(96, 96);
        b.Fill(0x102030 * (i % 7 + 1));
        TImageEnIO io(&b);
        io.SaveToFile((folder + "/clip" + std::to_string(1000 + i) + ".png").c_str());
    }
    TImageEnMView* grid = MainForm->ImageEnMViewClipart;
    grid->SetBounds(0, 0, 160, 300);
    double firstScreen = 0, serial = 0;
    for (auto _ : state) {
        // A fresh loader each time: nothing comes from its cache.
        TIEThumbnailLoader loader;
        SetThumbnailLoader(&loader);
        firstScreen += bench::Seconds([&] {
            ClipartLoadFiles(*MainForm->ClipartFileCollector, grid, folder.c_str(), TMainForm::ClipartPageWalkMs);
            grid->RequestVisibleThumbnails();
            const int last = grid->LastVisibleImage();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (bool ready = false; !ready && std::chrono::steady_clock::now() < deadline;) {
                Application->ProcessMessages();
                ready = true;
                for (int i = 0; i <= last && ready; ++i) ready = grid->ThumbnailReady(i);
            }
        });
        grid->Clear();
        SetThumbnailLoader(nullptr);
        serial += bench::Seconds([&] {
            for (int i = 0; i < 500; ++i)
                IEMakeThumbnail((folder + "/clip" + std::to_string(1000 + i) + ".png").c_str(), grid->ThumbWidth(),
                                grid->ThumbHeight());
        });
    }
    state.counters["first_screen_ms"] = state.iterations() ? firstScreen * 1000 / double(state.iterations()) : 0;
    state.counters["serial_500_ms"] = state.iterations() ? serial * 1000 / double(state.iterations()) : 0;
    state.counters["ratio"] = serial > 0 ? firstScreen / serial : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ClipartGrid)->Unit(benchmark::kMillisecond);

void BM_ClipartPageRescan(benchmark::State& state) {
    bench::Forms forms;
    const std::string root = (MainForm->ConfigFolder + "MyClipart").str();
    for (int f = 0; f < 5000; ++f) {
        const std::string sub = root + "/set" + std::to_string(f / 100) + "/pack" + std::to_string(f);
        std::filesystem::create_directories(sub);
        for (int i = 0; i < 10; ++i) std::ofstream(sub + "/clip" + std::to_string(i) + ".png") << "x";
    }
    double page = 0, walk = 0;
    int listed = 0;
    for (auto _ : state) {
        walk += bench::Seconds([&] {
            HxConfigEntryManager bare;
            bare.SetFileFilter("*.*", true, true);
            bare.SetCheckDuplicateLabels(false);
            bare.SetSearchFolders(root);
            bare.timeLimit = bare.folderLimit = bare.itemLimit = 0;
            bare.Scan(true);
            bare.SortEntries();
        });
        page += bench::Seconds([&] { MainForm->ButtonRescanClipartDirsClick(nullptr); });
        listed = MainForm->ComboBox_ClipartDir->Items()->Count();
    }
    state.counters["ratio"] = walk > 0 ? page / walk : 0;
    state.counters["ms_per_rescan"] = state.iterations() ? page * 1000 / double(state.iterations()) : 0;
    state.counters["folders_listed"] = listed;
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ClipartPageRescan)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ClipartPageWithLinkToRoot(benchmark::State& state) {
    bench::Forms forms;
    const std::string root = (MainForm->ConfigFolder + "MyClipart").str();
    std::filesystem::create_directories(root);
    std::filesystem::create_directory_symlink("/", root + "/everything");
    double page = 0;
    for (auto _ : state) page += bench::Seconds([&] { MainForm->ButtonRescanClipartDirsClick(nullptr); });
    state.counters["ms_per_rescan"] = state.iterations() ? page * 1000 / double(state.iterations()) : 0;
    state.counters["folders_listed"] = MainForm->ComboBox_ClipartDir->Items()->Count();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ClipartPageWithLinkToRoot)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PixelateOutside(benchmark::State& state) {
    bench::Forms forms;
    bench::ShowShot(3840, 2160, 0);
    TIEBitmap* image = MainForm->ImageEnWin->IEBitmap();
    TIEBitmap plain;
    plain.Assign(image);
    bench::Ratio(
        state,
        [&] {
            for (int y = 0; y < plain.Height(); ++y) {
                uint8_t* row = plain.Scanline(y);
                for (int x = 0; x < plain.Width() * 3; ++x) row[x] = uint8_t(255 - row[x]);
            }
        },
        [&] { MainForm->PixelateBitmap(image, 1700, 900, 2099, 1199, 5, 25, 10, true, false); });
}
BENCHMARK(BM_PixelateOutside)->Unit(benchmark::kMillisecond);

void BM_FineRotateStep(benchmark::State& state) {
    bench::Forms forms;
    bench::ShowShot(4000, 3000, 0);
    TImageEnVideoView* ed = MainForm->ImageEnWin;
    ed->SetAlign(alNone);
    ed->SetBounds(0, 0, 1000, 600);
    FormFineRotate->OpenPreview();
    TIEBitmap reduced;
    reduced.Assign(MainForm->ImageEnView_Temp2->IEBitmap());
    TIEBitmap turned;
    TImageEnProc proc(nullptr);
    proc.SetAttachedIEBitmap(&turned);
    proc.AutoUndo = false;
    bench::Ratio(
        state,
        [&] {
            turned.Assign(&reduced);
            proc.Rotate(FormFineRotate->GetAngle() + 0.05, false, ierFast, -1);
        },
        [&] { FormFineRotate->ButtonRotateLeftClick(nullptr); });
    state.counters["preview_width"] = reduced.Width();
    FormFineRotate->TearDownPreview();
}
BENCHMARK(BM_FineRotateStep)->Unit(benchmark::kMillisecond);

}  // namespace
