#include "platform/imaging/IERender.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double Sinc(double x) { return x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x); }

double Cubic(double x, double B, double C)
{
    x = std::fabs(x);
    if (x < 1) return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
    if (x < 2) return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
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

// Weights of every output coordinate along one axis, in 1/16384 units.
struct Contrib {
    int first = 0;
    std::vector<int> w;
};

std::vector<Contrib> Contributions(int srcLen, int dstLen, Kernel k)
{
    std::vector<Contrib> out(static_cast<size_t>(dstLen));
    double scale = double(dstLen) / srcLen;
    double widen = scale < 1 ? 1 / scale : 1;
    double support = k.support * widen;
    for (int i = 0; i < dstLen; ++i) {
        double center = (i + 0.5) / scale - 0.5;
        int lo = int(std::floor(center - support)), hi = int(std::ceil(center + support));
        lo = std::max(lo, 0);
        hi = std::min(hi, srcLen - 1);
        std::vector<double> ws;
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            double v = k.f((j - center) / widen);
            ws.push_back(v);
            sum += v;
        }
        Contrib& c = out[size_t(i)];
        c.first = lo;
        if (sum == 0) {  // centre outside every kernel: take the nearest pixel
            c.first = std::clamp(int(std::lround(center)), 0, srcLen - 1);
            c.w = {16384};
            continue;
        }
        int acc = 0;
        for (double v : ws) {
            int q = int(std::lround(v / sum * 16384));
            c.w.push_back(q);
            acc += q;
        }
        // Rounding leftovers go to the largest weight so flat areas stay exactly flat.
        auto big = std::max_element(c.w.begin(), c.w.end());
        *big += 16384 - acc;
    }
    return out;
}

inline uint8_t ToByte(int v)
{
    v = (v + 8192) >> 14;
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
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
            int y0 = int(int64_t(y) * srcHeight / dstHeight), y1 = std::max(y0 + 1, int(int64_t(y + 1) * srcHeight / dstHeight));
            uint8_t* d = dst + size_t(y) * size_t(dstStride);
            for (int x = 0; x < dstWidth; ++x) {
                int x0 = int(int64_t(x) * srcWidth / dstWidth), x1 = std::max(x0 + 1, int(int64_t(x + 1) * srcWidth / dstWidth));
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
    Kernel k = KernelOf(filter);
    std::vector<Contrib> cx = Contributions(srcWidth, dstWidth, k);
    std::vector<Contrib> cy = Contributions(srcHeight, dstHeight, k);
    // Horizontal pass into 32-bit rows (14-bit fixed point), then vertical.
    std::vector<int> tmp(size_t(dstWidth) * size_t(n) * size_t(srcHeight));
    for (int y = 0; y < srcHeight; ++y) {
        const uint8_t* s = src + size_t(y) * size_t(srcStride);
        int* t = tmp.data() + size_t(y) * size_t(dstWidth) * size_t(n);
        for (int x = 0; x < dstWidth; ++x) {
            const Contrib& c = cx[size_t(x)];
            for (int ch = 0; ch < n; ++ch) {
                int acc = 0;
                for (size_t j = 0; j < c.w.size(); ++j) acc += c.w[j] * s[(c.first + int(j)) * n + ch];
                t[x * n + ch] = acc;
            }
        }
    }
    const size_t row = size_t(dstWidth) * size_t(n);
    std::vector<int64_t> acc(row);
    for (int y = 0; y < dstHeight; ++y) {
        const Contrib& c = cy[size_t(y)];
        std::fill(acc.begin(), acc.end(), 0);
        for (size_t j = 0; j < c.w.size(); ++j) {
            const int* t = tmp.data() + size_t(c.first + int(j)) * row;
            int64_t w = c.w[j];
            for (size_t i = 0; i < row; ++i) acc[i] += w * t[i];
        }
        uint8_t* d = dst + size_t(y) * size_t(dstStride);
        for (size_t i = 0; i < row; ++i) d[i] = ToByte(int((acc[i] + (1 << 13)) >> 14));
    }
}
