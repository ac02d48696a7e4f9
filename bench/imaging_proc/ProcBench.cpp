// The image processor's operations on screenshot-like and photo-like pictures, each against a
// baseline measured in the same iteration: "ratio" is the operation's time over the
// baseline's (below 1 is faster).
//   Blur(3) inside a half-image selection of 3840 x 2160 / a plain 2-D convolution of the
//     same half with the same 19 x 19 kernel.
//   Resample 3840 x 2160 to 1920 x 1080 (Lanczos3, Bicubic) / QImage::scaled, smooth.
//   Rotate by 3 degrees, bicubic, transparent corners / QPainter with smooth transforms.
//   AutoCrop of 3840 x 2160 with a 40-pixel border, ConvertToBW_FloydSteinberg and
//     ConvertTo(256) of 1920 x 1080 / one plain pass that reads every pixel.
//   SkewDetection(600, 90, 0.1, true) of a 2480 x 3508 page / one Resample of that page to
//     600 pixels wide.
//   An undo snapshot of 3840 x 2160 (SaveUndo) and its restore (Undo) / a raw copy of the
//     pixels; "size_ratio" is the snapshot's bytes over the raw bytes.
//   The previews dialog's update after one slider step on the HSV page over a 3840 x 2160
//     image / one HSVvar of the reduced copy alone.
//   The FFT page's forward and inverse transform (FFTFilter without a mask) of a 1920 x 1080
//     grey picture / one plain pass that reads every pixel.

#include "platform/imaging/IEFFT.h"
#include "platform/imaging/IEPreviews.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/TrackBar.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

// Wall time and the process's processor time (all threads: Qt scales images on several).
struct Time {
    double wall = 0, cpu = 0;
    Time& operator+=(const Time& t) {
        wall += t.wall, cpu += t.cpu;
        return *this;
    }
};

Time Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
            double(std::clock() - c0) / CLOCKS_PER_SEC};
}

// Desktop-like: a light background, windows with frames, title bars and toolbars, rows of
// short dark strokes standing for text.
void Screenshot(TIEBitmap& b, int w, int h) {
    b.Allocate(w, h);
    b.Fill(0xEFEBE8);
    std::mt19937 rng(17);
    for (int win = 0; win < 7; ++win) {
        const int x = int(rng() % unsigned(w / 2)), y = int(rng() % unsigned(h / 2));
        const int ww = w / 4 + int(rng() % unsigned(w / 3)), wh = h / 4 + int(rng() % unsigned(h / 3));
        b.FillRect(x, y, x + ww, y + wh, 0x606060);
        b.FillRect(x + 1, y + 1, x + ww - 1, y + wh - 1, 0xFFFFFF);
        for (int i = 0; i < 30; ++i)
            b.FillRect(x + 1, y + 1 + i, x + ww - 1, y + 1 + i, int32_t(0x804020 + i * 0x020304));
        b.FillRect(x + 1, y + 31, x + ww - 1, y + 62, 0xF0F0F0);
        for (int row = y + 70; row < y + wh - 16; row += 18)
            for (int tx = x + 8; tx < x + ww - 60; tx += 7 + int(rng() % 3) * 6)
                b.FillRect(tx, row, tx + 4, row + 9, rng() % 5 ? 0x202020 : 0xC06030);
    }
}

// Photo-like: smooth colour fields with grain.
void Photo(TIEBitmap& b, int w, int h) {
    b.Allocate(w, h);
    std::mt19937 rng(4);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = b.Scanline(y);
        for (int x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            const int grain = int(rng() % 9) - 4;
            p[3 * x] = uint8_t(std::clamp(int(100 + 70 * std::sin(9 * u * v + 1)) + grain, 0, 255));
            p[3 * x + 1] = uint8_t(std::clamp(int(110 + 80 * std::cos(4 * v - 3 * u * u)) + grain, 0, 255));
            p[3 * x + 2] = uint8_t(std::clamp(int(128 + 90 * std::sin(6 * u + 2 * v)) + grain, 0, 255));
        }
    }
}

const TIEBitmap& Picture(bool photo, int w, int h) {
    static std::map<std::tuple<bool, int, int>, std::unique_ptr<TIEBitmap>> cache;
    auto& p = cache[{photo, w, h}];
    if (!p) {
        p = std::make_unique<TIEBitmap>();
        if (photo) Photo(*p, w, h);
        else Screenshot(*p, w, h);
    }
    return *p;
}

QImage ToQImage(const TIEBitmap& b) {
    QImage q(b.Width(), b.Height(), QImage::Format_RGB32);
    for (int y = 0; y < b.Height(); ++y) {
        const uint8_t* s = b.Scanline(y);
        auto* d = reinterpret_cast<uint32_t*>(q.scanLine(y));
        for (int x = 0; x < b.Width(); ++x)
            d[x] = 0xFF000000u | uint32_t(s[3 * x + 2]) << 16 | uint32_t(s[3 * x + 1]) << 8 | s[3 * x];
    }
    return q;
}

// One pass over every byte of the picture.
uint64_t PlainPass(const TIEBitmap& b) {
    uint64_t sum = 0;
    for (int y = 0; y < b.Height(); ++y) {
        const uint8_t* p = b.Scanline(y);
        for (int i = 0; i < b.Width() * (b.PixelFormat() == ie8g ? 1 : 3); ++i) sum += p[i];
    }
    return sum;
}

// ratio: wall times; cpu_ratio: processor times, which a baseline on several threads or a
// busy machine does not blur.
void Report(benchmark::State& state, const Time& work, const Time& base) {
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ratio"] = base.wall > 0 ? work.wall / base.wall : 0;
    state.counters["cpu_ratio"] = base.cpu > 0 ? work.cpu / base.cpu : 0;
    state.counters["ms"] = work.wall * 1000 / n;
    state.counters["baseline_ms"] = base.wall * 1000 / n;
}

// A processor on a bitmap of its own, automatic undo off.
struct Bare {
    TIEBitmap bmp;
    TImageEnProc proc{nullptr};
    Bare() {
        proc.AutoUndo = false;
        proc.SetAttachedIEBitmap(&bmp);
    }
};

// A form holding a view, for operations that need the view's selection.
struct Host {
    TForm* form;
    TImageEnView* view;
    Host() {
        form = CreateComponent<TForm>(Application);
        form->SetBounds(0, 0, 320, 240);
        view = new TImageEnView(form);
        view->SetParent(form);
        view->SetBounds(0, 0, 320, 240);
        view->Proc()->AutoUndo = false;
    }
    ~Host() { form->Free(); }
};

// The plain 2-D convolution: every output pixel sums the 19 x 19 neighbourhood.
void Convolve2D(const TIEBitmap& src, TIEBitmap& dst, const TRect& r, double sigma) {
    const int half = int(std::ceil(3 * sigma)), n = 2 * half + 1;
    std::vector<double> g(static_cast<size_t>(n));
    double s = 0;
    for (int i = 0; i < n; ++i) s += g[size_t(i)] = std::exp(-double(i - half) * (i - half) / (2 * sigma * sigma));
    std::vector<int> k(size_t(n) * size_t(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            k[size_t(j * n + i)] = int(std::lround(g[size_t(i)] * g[size_t(j)] / (s * s) * 65536));
    const int W = src.Width(), H = src.Height();
    for (int y = r.Top; y < r.Bottom; ++y) {
        uint8_t* out = dst.Scanline(y);
        for (int x = r.Left; x < r.Right; ++x) {
            int acc[3] = {0, 0, 0};
            for (int j = 0; j < n; ++j) {
                const uint8_t* row = src.Scanline(std::clamp(y + j - half, 0, H - 1));
                const int* kr = &k[size_t(j * n)];
                for (int i = 0; i < n; ++i) {
                    const uint8_t* p = row + 3 * std::clamp(x + i - half, 0, W - 1);
                    acc[0] += kr[i] * p[0], acc[1] += kr[i] * p[1], acc[2] += kr[i] * p[2];
                }
            }
            for (int c = 0; c < 3; ++c) out[3 * x + c] = uint8_t(std::clamp((acc[c] + 32768) >> 16, 0, 255));
        }
    }
}

void BM_BlurHalfSelection(benchmark::State& state) {
    const TIEBitmap& pic = Picture(state.range(0), 3840, 2160);
    Host h;
    h.view->IEBitmap()->Assign(&pic);
    h.view->SetSelectionBase(iesbBitmap);
    h.view->Select(0, 0, 1920, 2160);
    TIEBitmap out;
    out.Assign(&pic);
    Time work, base;
    for (auto _ : state) {
        h.view->IEBitmap()->AssignImage(&pic);
        work += Seconds([&] { h.view->Proc()->Blur(3); });
        base += Seconds([&] { Convolve2D(pic, out, Rect(0, 0, 1920, 2160), 3); });
    }
    Report(state, work, base);
    state.SetLabel(state.range(0) ? "photo" : "screenshot");
}

// Times op on a fresh copy of pic (a processor's own bitmap) against baseline, both in every
// iteration. Each runs warmUps times untimed first, so neither pays alone for what a first
// use in the process costs (new pages, threads starting).
void Compare(benchmark::State& state, const TIEBitmap& pic, const std::function<void(TImageEnProc&)>& op,
             const std::function<void()>& baseline, int warmUps = 0) {
    Bare b;
    for (int i = 0; i < warmUps; ++i) {
        b.bmp.Assign(&pic);
        op(b.proc);
        baseline();
    }
    Time work, base;
    for (auto _ : state) {
        b.bmp.Assign(&pic);
        work += Seconds([&] { op(b.proc); });
        base += Seconds(baseline);
    }
    Report(state, work, base);
}

void BM_Resample(benchmark::State& state) {
    const TIEBitmap& pic = Picture(state.range(1), 3840, 2160);
    const QImage q = ToQImage(pic);
    const auto filter = TResampleFilter(state.range(0));
    Compare(state, pic, [&](TImageEnProc& p) { p.Resample(1920, 1080, filter); }, [&] {
        QImage s = q.scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(s.constBits());
    }, 1);
    state.SetLabel(std::string(filter == rfLanczos3 ? "Lanczos3 " : "Bicubic ") +
                   (state.range(1) ? "photo" : "screenshot"));
}

void BM_Rotate3Bicubic(benchmark::State& state) {
    const TIEBitmap& pic = Picture(state.range(0), 3840, 2160);
    const QImage q = ToQImage(pic);
    Compare(state, pic, [](TImageEnProc& p) { p.Rotate(3, true, ierBicubic, -1); }, [&] {
        // The same size as ours: ceil(w cos 3 + h sin 3) x ceil(w sin 3 + h cos 3).
        QImage target(3948, 2358, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(target.width() / 2.0, target.height() / 2.0);
        p.rotate(-3);
        p.drawImage(QPointF(-q.width() / 2.0, -q.height() / 2.0), q);
    });
    state.SetLabel(state.range(0) ? "photo" : "screenshot");
}

void BM_AutoCrop(benchmark::State& state) {
    TIEBitmap framed;
    framed.Allocate(3840, 2160);
    framed.Fill(0x336699);
    Picture(state.range(0), 3760, 2080).CopyRectTo(&framed, 0, 0, 40, 40, 3760, 2080);
    const bool crop = state.range(1);
    bool right = true;
    Compare(
        state, framed,
        [&](TImageEnProc& p) { right = right && p.AutoCrop(10, 0x336699, crop) == Rect(40, 40, 3800, 2120); },
        [&] { benchmark::DoNotOptimize(PlainPass(framed)); });
    if (!right) state.SkipWithError("wrong rectangle");
    state.SetLabel(std::string(state.range(0) ? "photo" : "screenshot") + (crop ? " cropped" : " found"));
}

void BM_ColourDepth(benchmark::State& state) {
    const TIEBitmap& pic = Picture(state.range(1), 1920, 1080);
    Compare(state, pic, [&](TImageEnProc& p) {
        if (state.range(0)) p.ConvertTo(256);
        else p.ConvertToBW_FloydSteinberg();
    }, [&] { benchmark::DoNotOptimize(PlainPass(pic)); });
    state.SetLabel(std::string(state.range(0) ? "ConvertTo(256) " : "FloydSteinberg ") +
                   (state.range(1) ? "photo" : "screenshot"));
}

// A scanned page: text-like lines on white, turned by 2 degrees.
void BM_SkewDetection(benchmark::State& state) {
    TIEBitmap page;
    page.Allocate(2480, 3508);
    page.Fill(0xFFFFFF);
    std::mt19937 rng(9);
    for (int y = 250; y < 3250; y += 60)
        for (int x = 200; x < 2200;) {
            const int len = 60 + int(rng() % 260);
            for (int cx = x; cx < x + len; cx += 18) page.FillRect(cx, y, cx + 11, y + 30 - int(rng() % 8), 0);
            x += len + 30 + int(rng() % 30);
        }
    TImageEnProc proc(nullptr);
    proc.AutoUndo = false;
    proc.SetAttachedIEBitmap(&page);
    proc.Rotate(2, true, ierBicubic, 0xFFFFFF);
    Bare reducer;
    Time work, base;
    double angle = 0;
    for (auto _ : state) {
        work += Seconds([&] { angle = proc.SkewDetection(600, 90, 0.1, true); });
        reducer.bmp.Assign(&page);
        base += Seconds([&] { reducer.proc.Resample(600, page.Height() * 600 / page.Width(), rfTriangle); });
    }
    Report(state, work, base);
    state.counters["angle"] = angle;
}

void BM_UndoSnapshot(benchmark::State& state) {
    const TIEBitmap& pic = Picture(state.range(0), 3840, 2160);
    Bare b;
    b.bmp.Assign(&pic);
    b.proc.SetUndoLimit(1);
    TIEBitmap raw;
    Time save, restore, base;
    for (auto _ : state) {
        save += Seconds([&] { b.proc.SaveUndo(); });
        restore += Seconds([&] { b.proc.Undo(); });
        base += Seconds([&] { raw.Assign(&pic); });
    }
    if (!BitmapCompareXEx(&b.bmp, &pic)) state.SkipWithError("the restore differs");
    Report(state, save, base);
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["restore_ratio"] = base.wall > 0 ? restore.wall / base.wall : 0;
    state.counters["restore_ms"] = restore.wall * 1000 / n;
    const double rawBytes = 3840.0 * 2160 * 3;
    state.counters["size_ratio"] = double(b.proc.UndoBytes()) / rawBytes;
    state.counters["MB_per_100_steps"] = double(b.proc.UndoBytes()) * 100 / 1e6;
    state.SetLabel(state.range(0) ? "photo" : "screenshot");
}

void BM_PreviewSliderStep(benchmark::State& state) {
    Host h;
    h.view->IEBitmap()->Assign(&Picture(false, 3840, 2160));
    auto* form = CreateComponent<TIEPreviewsForm>(Application);
    form->SetBounds(0, 0, 1000, 700);
    form->Prepare(h.view->Proc(), TPreviewEffects{peHSV}, true);
    TTrackBar* hue = form->Sliders(peHSV)[0];
    Bare reduced;
    Time work, base;
    int step = 0;
    for (auto _ : state) {
        ++step;
        work += Seconds([&] { hue->SetPosition(step % 2 ? 10 : 20); });
        reduced.bmp.Assign(&form->ReducedImage());
        base += Seconds([&] { reduced.proc.HSVvar(step % 2 ? 10 : 20, 0, 0); });
    }
    Report(state, work, base);
    state.counters["reduced_width"] = form->ReducedImage().Width();
    form->Free();
}

void BM_FFTForwardInverse(benchmark::State& state) {
    TIEBitmap grey;
    grey.Assign(&Picture(false, 1920, 1080));
    grey.SetPixelFormat(ie8g);
    Compare(state, grey, [](TImageEnProc& p) { p.FFTFilter(TIEFFTMask{}); },
            [&] { benchmark::DoNotOptimize(PlainPass(grey)); });
}

BENCHMARK(BM_BlurHalfSelection)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resample)->ArgsProduct({{rfLanczos3, rfBicubic}, {0, 1}})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate3Bicubic)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoCrop)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourDepth)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkewDetection)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshot)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewSliderStep)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFTForwardInverse)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
