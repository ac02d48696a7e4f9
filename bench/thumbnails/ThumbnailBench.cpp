// Thumbnails. A 1920 x 1080 JPEG screenshot made into a 160 x 120 thumbnail through the
// decoder's DCT scaling, against a full decode plus the same resample in the same run:
// "speedup" is the full way's time over the thumbnail's (goal: 3 at least). Forty PNG
// screenshots through the loader's worker threads, against the same thumbnails made one
// after another on the calling thread: "speedup" reported. Requests for 50,000 pictures as a
// scrolled list makes them, against as many cache lookups.

#include "bench/BenchSupport.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IERender.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ThumbnailLoader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Desktop-like: flat panels, bars and rows of small strokes.
void Screenshot(TIEBitmap& b, int w, int h, unsigned seed) {
    b.Allocate(w, h);
    b.Fill(0xF0F0F0);
    std::mt19937 rng(seed);
    for (int i = 0; i < 40; ++i) {
        const int x = int(rng() % unsigned(w - 200)), y = int(rng() % unsigned(h - 100));
        b.FillRect(x, y, x + 100 + int(rng() % 300), y + 20 + int(rng() % 200), int32_t(rng() & 0xFFFFFF));
    }
    for (int y = 40; y < h; y += 18)
        for (int x = 10; x < w - 10; x += 7)
            if (rng() % 3) b.FillRect(x, y, x + 4, y + 9, 0x202020);
}

void Save(TIEBitmap& b, const std::string& path) {
    TImageEnIO io(&b);
    io.SaveToFile(path.c_str());
}

void BM_JpegThumbnail(benchmark::State& state) {
    const std::string folder = bench::ScratchFolder("bench-thumbnails");
    TIEBitmap shot;
    Screenshot(shot, 1920, 1080, 1);
    const std::string file = folder + "/shot.jpg";
    Save(shot, file);
    double full = 0, reduced = 0;
    std::vector<uint8_t> out(160 * 90 * 3);
    for (auto _ : state) {
        full += bench::Seconds([&] {
            TImageEnIO io;
            io.LoadFromFile(file.c_str());
            const TIEBitmap& b = *io.IEBitmap();
            IEResampleBlock(b.Scanline(0), b.RowLen(), b.Width(), b.Height(), 3, out.data(), 160 * 3, 160, 90, rfTriangle);
            benchmark::DoNotOptimize(out.data());
        });
        reduced += bench::Seconds([&] {
            const TThumbnail t = IEMakeThumbnail(file.c_str(), 160, 120);
            if (!t || t->Width() != 160) state.SkipWithError("no thumbnail");
        });
    }
    state.counters["speedup"] = reduced > 0 ? full / reduced : 0;
    state.counters["thumbnail_ms"] = state.iterations() ? reduced * 1000 / double(state.iterations()) : 0;
    state.counters["full_ms"] = state.iterations() ? full * 1000 / double(state.iterations()) : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_JpegThumbnail)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PngScreenshotsThroughTheLoader(benchmark::State& state) {
    const std::string folder = bench::ScratchFolder("bench-thumbnails");
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i) {
        TIEBitmap shot;
        Screenshot(shot, 1920, 1080, unsigned(i + 2));
        files.push_back(folder + "/shot" + std::to_string(i) + ".png");
        Save(shot, files.back());
    }
    TIEThumbnailLoader loader;
    TObject owner;
    double alone = 0, pooled = 0;
    uint64_t round = 0;
    for (auto _ : state) {
        alone += bench::Seconds([&] {
            for (const std::string& f : files) benchmark::DoNotOptimize(IEMakeThumbnail(f.c_str(), 160, 120));
        });
        ++round;  // a new write time each round: the cache does not answer
        pooled += bench::Seconds([&] {
            int answers = 0;
            for (const std::string& f : files) {
                TThumbnailRequest r;
                r.Path = f.c_str();
                r.WriteTime = round;
                r.Width = 160;
                r.Height = 120;
                loader.Request(r, &owner, [&](const TThumbnail&) { ++answers; });
            }
            while (answers < int(files.size())) CheckSynchronize(100);
        });
    }
    state.counters["speedup"] = pooled > 0 ? alone / pooled : 0;
    state.counters["threads"] = loader.ThreadCount();
    state.counters["loader_ms"] = state.iterations() ? pooled * 1000 / double(state.iterations()) : 0;
    state.counters["calling_thread_ms"] = state.iterations() ? alone * 1000 / double(state.iterations()) : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PngScreenshotsThroughTheLoader)->Unit(benchmark::kMillisecond)->Iterations(3);

// A list scrolled through a folder of 50,000 pictures asks for each one as it shows it, far
// faster than one worker makes them: the requests against as many cache lookups of the same
// pictures ("ratio"; it stays small when a request does not search what waits).
void BM_RequestsWhileScrolling(benchmark::State& state) {
    constexpr int kPictures = 50000;
    const std::string folder = bench::ScratchFolder("bench-thumbnails");
    TIEBitmap shot;
    Screenshot(shot, 640, 400, 3);
    const std::string file = folder + "/shot.png";
    Save(shot, file);
    const auto request = [&](int i) {
        TThumbnailRequest r;
        r.Path = file.c_str();
        r.WriteTime = uint64_t(i);  // 50,000 pictures to the cache
        r.Width = 160;
        r.Height = 120;
        return r;
    };
    TObject owner;
    double base = 0, work = 0;
    for (auto _ : state) {
        TIEThumbnailLoader loader(1);
        base += bench::Seconds([&] {
            TThumbnail picture;
            for (int i = 0; i < kPictures; ++i) benchmark::DoNotOptimize(loader.Find(request(i), picture));
        });
        work += bench::Seconds([&] {
            // Scrolling back shows some again.
            for (int i = 0; i < kPictures; ++i) {
                loader.Request(request(i), &owner, [](const TThumbnail&) {});
                if (i % 10 == 9) loader.Request(request(i / 2), &owner, [](const TThumbnail&) {});
            }
        });
        loader.Cancel(&owner);
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["requests_ms"] = state.iterations() ? work * 1000 / double(state.iterations()) : 0;
    state.counters["lookups_ms"] = state.iterations() ? base * 1000 / double(state.iterations()) : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RequestsWhileScrolling)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
