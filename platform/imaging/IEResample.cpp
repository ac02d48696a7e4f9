#include "platform/imaging/IERender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

double Sinc(double x) { return x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x); }

double Cubic(double x, double B, double C)
{
    x = std::fabs(x);
    if (x < 1) return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
    if (x < 2)
        return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
    return 0;
}

struct Kernel {
    double support;
    double (*f)(double);
};

Kernel KernelOf(TResampleFilter filter)
{
    switch (filter) {
    case rfHermite: return {1.0, [](double x) { x = std::fabs(x); return x < 1 ? (2 * x - 3) * x * x + 1 : 0.0; }};
    case rfBell:
        return {1.5, [](double x) {
                    x = std::fabs(x);
                    if (x < 0.5) return 0.75 - x * x;
                    if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
                    return 0.0;
                }};
    case rfBSpline: return {2.0, [](double x) { return Cubic(x, 1.0, 0.0); }};
    case rfLanczos3: return {3.0, [](double x) { return std::fabs(x) < 3 ? Sinc(x) * Sinc(x / 3) : 0.0; }};
    case rfMitchell: return {2.0, [](double x) { return Cubic(x, 1.0 / 3, 1.0 / 3); }};
    case rfBicubic: return {2.0, [](double x) { return Cubic(x, 0.0, 0.5); }};
    default: return {1.0, [](double x) { x = std::fabs(x); return x < 1 ? 1 - x : 0.0; }};
    }
}

// The weights of every output coordinate along one axis, in 1/16384 units, padded to one tap
// count: output i reads taps source pixels from first[i], all inside the source.
struct Axis {
    int taps = 0;
    std::vector<int> first;
    std::vector<int16_t> w;  // taps per output
};

Axis MakeAxis(int srcLen, int dstLen, Kernel k)
{
    const double scale = double(dstLen) / srcLen;
    const double widen = scale < 1 ? 1 / scale : 1;
    const double support = k.support * widen;
    Axis a;
    a.taps = std::min(srcLen, int(std::ceil(2 * support)) + 2);
    a.first.resize(size_t(dstLen));
    a.w.assign(size_t(dstLen) * size_t(a.taps), 0);
    std::vector<double> ws;
    for (int i = 0; i < dstLen; ++i) {
        const double center = (i + 0.5) / scale - 0.5;
        const int lo = std::max(int(std::floor(center - support)), 0);
        const int hi = std::min(int(std::ceil(center + support)), srcLen - 1);
        ws.clear();
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            ws.push_back(k.f((j - center) / widen));
            sum += ws.back();
        }
        const int first = std::clamp(lo, 0, srcLen - a.taps);
        a.first[size_t(i)] = first;
        int16_t* w = &a.w[size_t(i) * size_t(a.taps)];
        if (sum == 0) {  // centre outside every kernel: take the nearest pixel
            w[std::clamp(int(std::lround(center)), 0, srcLen - 1) - first] = 16384;
            continue;
        }
        int acc = 0, big = lo - first;
        for (size_t j = 0; j < ws.size(); ++j) {
            const int q = int(std::lround(ws[j] / sum * 16384));
            w[size_t(lo - first) + j] = int16_t(q);
            acc += q;
            if (std::abs(q) > std::abs(w[big])) big = lo - first + int(j);
        }
        // Rounding leftovers go to the largest weight so flat areas stay exactly flat.
        w[big] = int16_t(w[big] + 16384 - acc);
    }
    return a;
}

inline uint8_t ToByte(int v)
{
    v = (v + 8192) >> 14;
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Rows: out row y mixes whole source rows; every byte of a row is one lane, which the
// compiler vectorises.
void ResampleRows(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int rowBytes, int dstRows,
                  const Axis& a)
{
    std::vector<int32_t> acc(static_cast<size_t>(rowBytes));
    for (int y = 0; y < dstRows; ++y) {
        const int16_t* w = &a.w[size_t(y) * size_t(a.taps)];
        auto row = [&](int j) { return src + size_t(a.first[size_t(y)] + j) * size_t(srcStride); };
        int32_t* sum = acc.data();
        // The first tap sets the accumulators; then four source rows per sweep over them, a
        // quarter of the traffic.
        const int32_t wf = w[0];
        const uint8_t* sf = row(0);
        for (int i = 0; i < rowBytes; ++i) sum[i] = wf * int32_t(sf[i]);
        int j = 1;
        for (; j + 4 <= a.taps; j += 4) {
            const int32_t w0 = w[j], w1 = w[j + 1], w2 = w[j + 2], w3 = w[j + 3];
            const uint8_t *s0 = row(j), *s1 = row(j + 1), *s2 = row(j + 2), *s3 = row(j + 3);
            for (int i = 0; i < rowBytes; ++i)
                sum[i] += w0 * int32_t(s0[i]) + w1 * int32_t(s1[i]) + w2 * int32_t(s2[i]) + w3 * int32_t(s3[i]);
        }
        for (; j < a.taps; ++j) {
            const int32_t wj = w[j];
            const uint8_t* s = row(j);
            for (int i = 0; i < rowBytes; ++i) sum[i] += wj * int32_t(s[i]);
        }
        uint8_t* d = dst + size_t(y) * size_t(dstStride);
        for (int i = 0; i < rowBytes; ++i) d[i] = ToByte(sum[i]);
    }
}

// Columns within each row, N channels a pixel.
template <int N>
void ResampleColumns(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int rows, int dstWidth,
                     const Axis& a)
{
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = src + size_t(y) * size_t(srcStride);
        uint8_t* d = dst + size_t(y) * size_t(dstStride);
        for (int x = 0; x < dstWidth; ++x) {
            const int16_t* w = &a.w[size_t(x) * size_t(a.taps)];
            const uint8_t* p = s + size_t(a.first[size_t(x)]) * N;
            int32_t acc[N] = {};
            for (int j = 0; j < a.taps; ++j)
                for (int c = 0; c < N; ++c) acc[c] += int32_t(w[j]) * p[j * N + c];
            for (int c = 0; c < N; ++c) d[x * N + c] = ToByte(acc[c]);
        }
    }
}

// Columns of a band of up to Band rows at once: the band is laid out column by column (each
// source column holds Band * N bytes), so that every tap is one fixed-length run of lanes the
// compiler vectorises.
constexpr int kBand = 8;

template <int N>
void ResampleColumnsBand(const uint8_t* src, int srcStride, int rows, int srcWidth, uint8_t* dst, int dstStride,
                         int dstWidth, const Axis& a, std::vector<uint8_t>& t)
{
    constexpr int lanes = kBand * N;
    t.resize(size_t(srcWidth) * lanes);
    if (rows < kBand) std::fill(t.begin(), t.end(), 0);
    for (int r = 0; r < rows; ++r) {
        const uint8_t* s = src + size_t(r) * size_t(srcStride);
        uint8_t* d = t.data() + r * N;
        for (int x = 0; x < srcWidth; ++x)
            for (int c = 0; c < N; ++c) d[size_t(x) * lanes + c] = s[x * N + c];
    }
    for (int x = 0; x < dstWidth; ++x) {
        const int16_t* w = &a.w[size_t(x) * size_t(a.taps)];
        const uint8_t* p = t.data() + size_t(a.first[size_t(x)]) * lanes;
        int32_t acc[lanes] = {};
        for (int j = 0; j < a.taps; ++j) {
            const int32_t wj = w[j];
            const uint8_t* q = p + size_t(j) * lanes;
            for (int i = 0; i < lanes; ++i) acc[i] += wj * int32_t(q[i]);
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < N; ++c) dst[size_t(r) * size_t(dstStride) + size_t(x) * N + c] = ToByte(acc[r * N + c]);
    }
}

// Runs work(begin, end) over [0, count) in contiguous parts, on several threads when the
// job (about taps multiply-adds) is large enough to pay for them.
template <class Work>
void InParts(int count, double taps, const Work& work)
{
    constexpr double kTapsPerThread = 4e6;
    const int cores = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const int parts = std::clamp(int(taps / kTapsPerThread), 1, std::min(cores, count));
    if (parts <= 1) {
        work(0, count);
        return;
    }
    const auto part = [&](int i) { work(int(int64_t(count) * i / parts), int(int64_t(count) * (i + 1) / parts)); };
    std::vector<std::thread> threads;
    threads.reserve(size_t(parts - 1));
    int started = 1;
    try {
        for (; started < parts; ++started) threads.emplace_back(part, started);
    } catch (const std::system_error&) {
        // No thread to be had: the parts not started run here.
    }
    part(0);
    for (int i = started; i < parts; ++i) part(i);
    for (std::thread& t : threads) t.join();
}

void Columns(int n, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int rows, int dstWidth,
             const Axis& a)
{
    switch (n) {
        case 1: ResampleColumns<1>(src, srcStride, dst, dstStride, rows, dstWidth, a); break;
        case 3: ResampleColumns<3>(src, srcStride, dst, dstStride, rows, dstWidth, a); break;
        case 4: ResampleColumns<4>(src, srcStride, dst, dstStride, rows, dstWidth, a); break;
        default:  // any other layout, one channel at a time
            for (int c = 0; c < n; ++c) {
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < dstWidth; ++x) {
                        const int16_t* w = &a.w[size_t(x) * size_t(a.taps)];
                        const uint8_t* p =
                            src + size_t(y) * size_t(srcStride) + size_t(a.first[size_t(x)]) * size_t(n) + size_t(c);
                        int32_t acc = 0;
                        for (int j = 0; j < a.taps; ++j) acc += int32_t(w[j]) * p[j * n];
                        dst[size_t(y) * size_t(dstStride) + size_t(x) * size_t(n) + size_t(c)] = ToByte(acc);
                    }
            }
    }
}

}  // namespace

void IEResampleBlock(const uint8_t* src, int srcStride, int srcWidth, int srcHeight, int channels,
                     uint8_t* dst, int dstStride, int dstWidth, int dstHeight, TResampleFilter filter)
{
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return;
    const int n = channels;
    bool project = filter == rfProjectBW || filter == rfProjectWB;
    bool same = srcWidth == dstWidth && srcHeight == dstHeight;
    if (same || filter == rfNone || filter == rfNearest ||
        (project && dstWidth >= srcWidth && dstHeight >= srcHeight)) {
        std::vector<int> xs(static_cast<size_t>(dstWidth));
        for (int x = 0; x < dstWidth; ++x) xs[size_t(x)] = int(int64_t(x) * srcWidth / dstWidth);
        for (int y = 0; y < dstHeight; ++y) {
            const uint8_t* s = src + size_t(int64_t(y) * srcHeight / dstHeight) * size_t(srcStride);
            uint8_t* d = dst + size_t(y) * size_t(dstStride);
            if (same) { std::copy(s, s + size_t(dstWidth) * size_t(n), d); continue; }
            for (int x = 0; x < dstWidth; ++x)
                for (int c = 0; c < n; ++c) d[x * n + c] = s[xs[size_t(x)] * n + c];
        }
        return;
    }
    if (project) {
        // Each output pixel takes the darkest (BW) or lightest (WB) pixel of its source box,
        // judged by the sum of its colour channels.
        for (int y = 0; y < dstHeight; ++y) {
            int y0 = int(int64_t(y) * srcHeight / dstHeight),
                y1 = std::max(y0 + 1, int(int64_t(y + 1) * srcHeight / dstHeight));
            uint8_t* d = dst + size_t(y) * size_t(dstStride);
            for (int x = 0; x < dstWidth; ++x) {
                int x0 = int(int64_t(x) * srcWidth / dstWidth),
                    x1 = std::max(x0 + 1, int(int64_t(x + 1) * srcWidth / dstWidth));
                const uint8_t* best = nullptr;
                int bestKey = 0;
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx) {
                        const uint8_t* p = src + size_t(yy) * size_t(srcStride) + size_t(xx) * size_t(n);
                        int key = 0;
                        for (int c = 0; c < std::min(n, 3); ++c) key += p[c];
                        if (filter == rfProjectWB) key = -key;
                        if (!best || key < bestKey) { best = p; bestKey = key; }
                    }
                std::copy(best, best + n, d + x * n);
            }
        }
        return;
    }
    // Two passes through an 8-bit intermediate; the pass that shrinks its axis goes first,
    // so the other works on fewer pixels.
    const Kernel k = KernelOf(filter);
    const Axis ax = MakeAxis(srcWidth, dstWidth, k), ay = MakeAxis(srcHeight, dstHeight, k);
    // A tap of the row pass costs about a quarter of one of the column pass.
    const double rowsFirst = double(dstHeight) * srcWidth * ay.taps + 4.0 * dstHeight * dstWidth * ax.taps;
    const double columnsFirst = 4.0 * srcHeight * dstWidth * ax.taps + double(dstHeight) * dstWidth * ay.taps;
    // Every output row is computed the same way whichever thread takes it.
    const double taps = std::min(rowsFirst, columnsFirst);
    if (rowsFirst <= columnsFirst) {
        // In bands of output rows, so that the intermediate stays small and in the cache.
        const int rowBytes = srcWidth * n;
        const int bands = (dstHeight + kBand - 1) / kBand;
        InParts(bands, taps, [&](int firstBand, int endBand) {
            std::unique_ptr<uint8_t[]> tmp(new uint8_t[size_t(rowBytes) * kBand]);
            std::vector<uint8_t> columns;
            Axis part;
            part.taps = ay.taps;
            for (int y0 = firstBand * kBand; y0 < std::min(dstHeight, endBand * kBand); y0 += kBand) {
                const int rows = std::min(kBand, dstHeight - y0);
                part.first.assign(ay.first.begin() + y0, ay.first.begin() + y0 + rows);
                part.w.assign(ay.w.begin() + ptrdiff_t(y0) * ay.taps, ay.w.begin() + ptrdiff_t(y0 + rows) * ay.taps);
                ResampleRows(src, srcStride, tmp.get(), rowBytes, rowBytes, rows, part);
                uint8_t* d = dst + size_t(y0) * size_t(dstStride);
                if (n == 3)
                    ResampleColumnsBand<3>(tmp.get(), rowBytes, rows, srcWidth, d, dstStride, dstWidth, ax, columns);
                else if (n == 1)
                    ResampleColumnsBand<1>(tmp.get(), rowBytes, rows, srcWidth, d, dstStride, dstWidth, ax, columns);
                else Columns(n, tmp.get(), rowBytes, d, dstStride, rows, dstWidth, ax);
            }
        });
    } else {
        const size_t tmpStride = size_t(dstWidth) * size_t(n);
        std::unique_ptr<uint8_t[]> tmp(new uint8_t[tmpStride * size_t(srcHeight)]);
        InParts(srcHeight, taps, [&](int y0, int y1) {
            Columns(n, src + size_t(y0) * size_t(srcStride), srcStride, tmp.get() + size_t(y0) * tmpStride,
                    int(tmpStride), y1 - y0, dstWidth, ax);
        });
        InParts(dstHeight, taps, [&](int y0, int y1) {
            Axis part;
            part.taps = ay.taps;
            part.first.assign(ay.first.begin() + y0, ay.first.begin() + y1);
            part.w.assign(ay.w.begin() + ptrdiff_t(y0) * ay.taps, ay.w.begin() + ptrdiff_t(y1) * ay.taps);
            ResampleRows(tmp.get(), int(tmpStride), dst + size_t(y0) * size_t(dstStride), dstStride, int(tmpStride),
                         y1 - y0, part);
        });
    }
}
