// Image file output and input on screenshot-like pictures, against the bare libraries in the
// same run: PNG save against libpng with its default (adaptive) filters at the same zlib
// level, JPEG save against a bare TurboJPEG compress. After the runs the ratios are printed
// ("ours / baseline": time below 1 is faster, size at most 1 is no larger). A damaged file is
// measured against an intact one at least as long. The PNG saves include pictures of 8000 x
// 8000 (64 megapixels, 192 MB of pixels) at the program's default level: a save of that size
// is what an end of the session can find running, and waits for.
#include "platform/core/Streams.h"
#include "platform/imaging/ImageEnIO.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Ordinary widgets: window frames, title bars with a gradient, toolbars, buttons, list rows,
// text-like strokes on flat backgrounds.
void MakeWidgets(TIEBitmap& b, int w, int h)
{
    b.Allocate(w, h);
    b.Fill(0xF0F0F0);
    std::mt19937 rng(7);
    auto rect = [&](int x, int y, int rw, int rh, int32_t c) { b.FillRect(x, y, x + rw - 1, y + rh - 1, c); };
    for (int win = 0; win < 6; ++win) {
        int x = int(rng() % unsigned(w * 2 / 3)), y = int(rng() % unsigned(h * 2 / 3));
        int ww = w / 3 + int(rng() % unsigned(w / 4)), wh = h / 3 + int(rng() % unsigned(h / 4));
        rect(x - 1, y - 1, ww + 2, wh + 2, 0x707070);
        rect(x, y, ww, wh, 0xFFFFFF);
        for (int i = 0; i < 28; ++i) {  // title bar gradient
            int32_t v = 0x80 + i * 3;
            rect(x, y + i, ww, 1, (v << 16) | (0x60 + i * 2) << 8 | 0x30);
        }
        rect(x, y + 28, ww, 32, 0xEDEDED);  // toolbar
        for (int bx = x + 6; bx < x + ww - 30; bx += 34) {
            rect(bx, y + 32, 26, 24, 0xD8D8D8);
            rect(bx + 4, y + 36, 18, 16, int32_t(rng() & 0xFFFFFF));
        }
        for (int row = y + 70; row < y + wh - 20; row += 20) {  // list rows with "text"
            if ((row / 20) % 2) rect(x + 4, row, ww - 8, 20, 0xF7F7F7);
            int tx = x + 10;
            int words = 3 + int(rng() % 8);
            for (int wd = 0; wd < words && tx < x + ww - 40; ++wd) {
                int len = 3 + int(rng() % 9);
                for (int c = 0; c < len; ++c, tx += 7) {
                    rect(tx, row + 6, 1, 9, 0x202020);
                    if (rng() % 2) rect(tx + 1, row + 6, 4, 1, 0x202020);
                    if (rng() % 2) rect(tx + 1, row + 14, 4, 1, 0x202020);
                    if (rng() % 3 == 0) rect(tx + 5, row + 6, 1, 9, 0x505050);
                }
                tx += 6;
            }
        }
    }
}

// A photo-like picture: smooth shapes with fine noise.
void MakePhoto(TIEBitmap& b, int w, int h)
{
    b.Allocate(w, h);
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double u = double(x) / w, v = double(y) / h;
            double r = 128 + 90 * std::sin(6 * u + 2 * v) + noise(rng);
            double g = 110 + 80 * std::cos(4 * v - 3 * u * u) + noise(rng);
            double bl = 100 + 70 * std::sin(9 * u * v + 1) + noise(rng);
            auto c = [](double d) { return uint8_t(std::clamp(d, 0.0, 255.0)); };
            b.SetPixels(x, y, {c(bl), c(g), c(r)});
        }
}

struct Picture {
    const char* name;
    int w, h;
    bool photo;
};
const Picture kPictures[] = {{"widgets1080", 1920, 1080, false}, {"widgets2160", 3840, 2160, false},
                             {"photo1080", 1920, 1080, true},     {"widgets64M", 8000, 8000, false},
                             {"photo64M", 8000, 8000, true}};
constexpr int kScreenPictures = 3;    // the first ones, saved at two levels
constexpr int kDefaultPngLevel = 4;   // the program's default compression setting

TIEBitmap& PictureOf(int i)
{
    static std::map<int, std::unique_ptr<TIEBitmap>> cache;
    auto& p = cache[i];
    if (!p) {
        p = std::make_unique<TIEBitmap>();
        if (kPictures[i].photo) MakePhoto(*p, kPictures[i].w, kPictures[i].h);
        else MakeWidgets(*p, kPictures[i].w, kPictures[i].h);
    }
    return *p;
}

void WriteFn(png_structp png, png_bytep data, size_t n) { static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png))->insert(static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png))->end(), data, data + n); }
void FlushFn(png_structp) {}

// libpng as an application would call it: default filters, the given zlib level.
size_t LibpngSave(const TIEBitmap& b, int level)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, WriteFn, FlushFn);
    png_set_IHDR(png, info, png_uint_32(b.Width()), png_uint_32(b.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < b.Height(); ++y) png_write_row(png, b.Scanline(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.size();
}

void BM_PngSave(benchmark::State& state, bool ours)
{
    TIEBitmap& b = PictureOf(int(state.range(0)));
    int level = int(state.range(1));
    size_t size = 0;
    for (auto _ : state) {
        if (ours) {
            TImageEnIO io(&b);
            io.Params.PNG_Compression = level;
            TMemoryStream s;
            io.SaveToStream(&s, ioPNG);
            size = size_t(s.Size());
        } else {
            size = LibpngSave(b, level);
        }
    }
    state.counters["bytes"] = double(size);
    state.SetLabel(kPictures[state.range(0)].name);
}

void BM_JpegSave(benchmark::State& state, bool ours)
{
    TIEBitmap& b = PictureOf(int(state.range(0)));
    size_t size = 0;
    tjhandle tj = tjInitCompress();
    for (auto _ : state) {
        if (ours) {
            TImageEnIO io(&b);
            io.Params.JPEG_Quality = 84;
            TMemoryStream s;
            io.SaveToStream(&s, ioJPEG);
            size = size_t(s.Size());
        } else {
            unsigned char* out = nullptr;
            unsigned long n = 0;
            tjCompress2(tj, b.Scanline(0), b.Width(), b.RowLen(), b.Height(), TJPF_BGR, &out, &n, TJSAMP_420, 84, 0);
            size = n;
            tjFree(out);
        }
    }
    tjDestroy(tj);
    state.counters["bytes"] = double(size);
    state.SetLabel(kPictures[state.range(0)].name);
}

// Loads the file in s again and again; a damaged file is expected to fail.
void TimeLoads(benchmark::State& state, TMemoryStream& s, TIOFileType type, bool damaged = false)
{
    TIEBitmap back;
    TImageEnIO in(&back);
    for (auto _ : state) {
        s.SetPosition(0);
        if (in.LoadFromStreamFormat(&s, type) == damaged)
            state.SkipWithError(damaged ? "damaged file loaded" : "load failed");
    }
    state.counters["bytes"] = double(s.Size());
}

void BM_Load(benchmark::State& state, TIOFileType type)
{
    TIEBitmap& b = PictureOf(0);
    TImageEnIO io(&b);
    TMemoryStream s;
    io.SaveToStream(&s, type);
    TimeLoads(state, s, type);
}

// A damaged file: the first bytes of a 1920 x 1080 picture's file, the header declaring the
// whole picture. Its baseline is an intact picture whose file is at least as long: a damaged
// file should cost no more than its size.
constexpr int32_t kDamagedBytes = 512;

void BM_LoadDamaged(benchmark::State& state, TIOFileType type)
{
    TIEBitmap& b = PictureOf(0);
    TImageEnIO io(&b);
    TMemoryStream whole;
    io.SaveToStream(&whole, type);
    TMemoryStream s;
    s.Write(whole.Memory(), kDamagedBytes);
    TimeLoads(state, s, type, true);
}

void BM_LoadIntactSmall(benchmark::State& state, TIOFileType type)
{
    TIEBitmap b;
    b.Allocate(16, 16);
    std::mt19937 rng(5);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) b.SetPixels(x, y, {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
    TImageEnIO io(&b);
    TMemoryStream s;
    io.SaveToStream(&s, type);
    if (s.Size() < kDamagedBytes) state.SkipWithError("intact file shorter than the damaged one");
    else TimeLoads(state, s, type);
}

void PngArgs(benchmark::internal::Benchmark* b)
{
    for (int pic = 0; pic < kScreenPictures; ++pic)
        for (int level : {4, 1}) b->Args({pic, level});
    // The large ones also at the levels a copy kept before an end can take: none and the fastest.
    for (int pic = kScreenPictures; pic < int(std::size(kPictures)); ++pic)
        for (int level : {kDefaultPngLevel, 1, 0}) b->Args({pic, level});
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

BENCHMARK_CAPTURE(BM_PngSave, ours, true)->Apply(PngArgs);
BENCHMARK_CAPTURE(BM_PngSave, libpng, false)->Apply(PngArgs);
BENCHMARK_CAPTURE(BM_JpegSave, ours, true)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_JpegSave, turbojpeg, false)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, png, ioPNG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, jpeg, ioJPEG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, tiff, ioTIFF)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, gif, ioGIF)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, bmp, ioBMP)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, pcx, ioPCX)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, tga, ioTGA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, pnm, ioPXM)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, jp2, ioJP2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadDamaged, tga, ioTGA);
BENCHMARK_CAPTURE(BM_LoadIntactSmall, tga, ioTGA);
BENCHMARK_CAPTURE(BM_LoadDamaged, pcx, ioPCX);
BENCHMARK_CAPTURE(BM_LoadIntactSmall, pcx, ioPCX);
BENCHMARK_CAPTURE(BM_LoadDamaged, bmp, ioBMP);
BENCHMARK_CAPTURE(BM_LoadIntactSmall, bmp, ioBMP);

// Keeps every run's time and size so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            Result& x = results[r.benchmark_name()];
            x.time = r.GetAdjustedRealTime();
            auto it = r.counters.find("bytes");
            x.bytes = it != r.counters.end() ? double(it->second) : 0;
        }
    }
    struct Result {
        double time = 0, bytes = 0;
    };
    std::map<std::string, Result> results;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (ours / baseline):\n");
    for (const auto& [name, r] : reporter.results) {
        std::string base = name;
        static const char* const kPairs[][2] = {{"BM_PngSave/ours", "BM_PngSave/libpng"},
                                                {"BM_JpegSave/ours", "BM_JpegSave/turbojpeg"},
                                                {"BM_LoadDamaged/", "BM_LoadIntactSmall/"}};
        for (const auto& pair : kPairs) {
            if (base.rfind(pair[0], 0) != 0) continue;
            std::string other = std::string(pair[1]) + base.substr(std::string(pair[0]).size());
            auto it = reporter.results.find(other);
            if (it == reporter.results.end() || it->second.time == 0) continue;
            std::printf("  %-34s time %.2f  size %.3f\n", name.c_str(), r.time / it->second.time,
                        it->second.bytes ? r.bytes / it->second.bytes : 0.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
