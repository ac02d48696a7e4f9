#include "platform/imaging/IEResample.h"
#include "platform/imaging/IEResampleWorkers.h"
#include "platform/imaging/IERender.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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
    // The kernel's values (sines for Lanczos) cost more than the rest of the axis, and a ratio
    // such as 1/2 repeats one window for every output: outputs whose centres lie the same
    // fraction past a pixel, with the same window around it, share values computed once.
    // For a centre c >= 0, c - floor(c) is exact, so each j - c is the very same double.
    std::map<std::tuple<uint64_t, int, int>, std::pair<size_t, double>> seen;  // -> offset in values, sum
    std::vector<double> values;
    std::vector<double> fresh;
    for (int i = 0; i < dstLen; ++i) {
        const double center = (i + 0.5) / scale - 0.5;
        const int lo = std::max(int(std::floor(center - support)), 0);
        const int hi = std::min(int(std::ceil(center + support)), srcLen - 1);
        const double* ws = nullptr;
        double sum = 0;
        const auto compute = [&](std::vector<double>& into) {
            for (int j = lo; j <= hi; ++j) {
                into.push_back(k.f((j - center) / widen));
                sum += into.back();
            }
        };
        if (center >= 0 && lo <= hi) {
            const double whole = std::floor(center);
            const auto key = std::make_tuple(std::bit_cast<uint64_t>(center - whole), lo - int(whole), hi - int(whole));
            auto [at, added] = seen.try_emplace(key, values.size(), 0.0);
            if (added) {
                compute(values);
                at->second.second = sum;
            }
            ws = &values[at->second.first];
            sum = at->second.second;
        } else {
            fresh.clear();
            compute(fresh);
            ws = fresh.data();
        }
        const size_t count = size_t(std::max(hi - lo + 1, 0));
        const int first = std::clamp(lo, 0, srcLen - a.taps);
        a.first[size_t(i)] = first;
        int16_t* w = &a.w[size_t(i) * size_t(a.taps)];
        if (sum == 0) {  // centre outside every kernel: take the nearest pixel
            w[std::clamp(int(std::lround(center)), 0, srcLen - 1) - first] = 16384;
            continue;
        }
        int acc = 0, big = lo - first;
        for (size_t j = 0; j < count; ++j) {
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

// Drops the zero weights at both ends of every window, the same count for all outputs: a
// kernel reaching exactly to its support adds nothing there, yet would cost a tap each.
void Trim(Axis& a, int srcLen)
{
    const size_t outs = a.first.size();
    std::vector<int> lead(outs);
    int span = 1;
    for (size_t i = 0; i < outs; ++i) {
        const int16_t* w = &a.w[i * size_t(a.taps)];
        int lo = 0, hi = a.taps - 1;
        while (lo < hi && w[lo] == 0) ++lo;
        while (hi > lo && w[hi] == 0) --hi;
        lead[i] = lo;
        span = std::max(span, hi - lo + 1);
    }
    if (span == a.taps) return;
    std::vector<int16_t> w(outs * size_t(span), 0);
    for (size_t i = 0; i < outs; ++i) {
        const int start = std::min(a.first[i] + lead[i], srcLen - span);
        const int shift = start - a.first[i];
        for (int j = 0; j < span && shift + j < a.taps; ++j)
            w[i * size_t(span) + size_t(j)] = a.w[i * size_t(a.taps) + size_t(shift + j)];
        a.first[i] = start;
    }
    a.taps = span;
    a.w = std::move(w);
}

inline uint8_t ToByte(int v)
{
    v = (v + 8192) >> 14;
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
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

// Runs work(begin, end) over [0, count) in contiguous parts, on several threads when the
// job (about taps multiply-adds) is large enough to pay for them. Threads take the parts in
// turn, several each, so that one thread slowed by a busy machine does not hold the rest.
template <class Work>
void InParts(int count, double taps, const Work& work)
{
    constexpr double kTapsPerThread = 4e6;
    const int cores = std::min(IECoreCount(), 8);
    const int threads = std::clamp(int(taps / kTapsPerThread), 1, std::min(cores, count));
    if (threads <= 1) {
        work(0, count);
        return;
    }
    IERunInParts(count, threads, std::min(count, threads * 6), work);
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


// ---- the two passes, with AVX2 kernels where the processor has them ----------------------
//
// The kernels compute exactly what the plain loops do (16-bit weights times bytes summed in
// 32 bits, rounded and clamped alike), so the picture does not depend on the machine.

constexpr int kReadPad = 32;  // bytes a kernel may read past the last pixel it uses

std::atomic<TIEResampleKernels> widestKernels{TIEResampleKernels::Best};

#if defined(__x86_64__) || defined(__i386__)

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && widestKernels.load(std::memory_order_relaxed) != TIEResampleKernels::Plain;
}

bool HasAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has && widestKernels.load(std::memory_order_relaxed) == TIEResampleKernels::Best;
}

#define PICTAVO_AVX2 __attribute__((target("avx2")))

// The 32-bit sums, rounded and clamped to bytes: packs and packus saturate as ToByte clamps.
PICTAVO_AVX2 inline __m256i Round14(__m256i v) {
    return _mm256_srai_epi32(_mm256_add_epi32(v, _mm256_set1_epi32(8192)), 14);
}

PICTAVO_AVX2 inline __m256i Load32(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// Adds rows s0 and s1 times the weight pair wp to the sums of their 32 bytes.
PICTAVO_AVX2 inline void AddPair(__m256i s0, __m256i s1, __m256i wp, __m256i* a) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = _mm256_unpacklo_epi8(s0, s1), hi = _mm256_unpackhi_epi8(s0, s1);
    a[0] = _mm256_add_epi32(a[0], _mm256_madd_epi16(_mm256_unpacklo_epi8(lo, zero), wp));
    a[1] = _mm256_add_epi32(a[1], _mm256_madd_epi16(_mm256_unpackhi_epi8(lo, zero), wp));
    a[2] = _mm256_add_epi32(a[2], _mm256_madd_epi16(_mm256_unpacklo_epi8(hi, zero), wp));
    a[3] = _mm256_add_epi32(a[3], _mm256_madd_epi16(_mm256_unpackhi_epi8(hi, zero), wp));
}

// The 32 sums as bytes, back in their order (the unpacks and packs work within halves alike).
PICTAVO_AVX2 inline void StoreSums(const __m256i* a, uint8_t* d) {
    const __m256i p01 = _mm256_packs_epi32(Round14(a[0]), Round14(a[1]));
    const __m256i p23 = _mm256_packs_epi32(Round14(a[2]), Round14(a[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(p01, p23));
}

// Out row = sum of taps source rows times their weights, 32 bytes a step: each pair of rows
// is interleaved into 16-bit pairs that one multiply-add weighs. rows and pairs hold an even
// count (an odd last row paired with itself at weight 0); pairs: both weights of a pair.
PICTAVO_AVX2 void VerticalAvx2(const uint8_t* const* rows, const int32_t* pairs, int taps, uint8_t* dst, int bytes,
                               int i = 0) {
    const __m256i zero = _mm256_setzero_si256();
    for (; i + 32 <= bytes; i += 32) {
        __m256i a[4] = {zero, zero, zero, zero};
        for (int j = 0; j < taps; j += 2)
            AddPair(Load32(rows[j] + i), Load32(rows[j + 1] + i), _mm256_set1_epi32(pairs[j / 2]), a);
        StoreSums(a, dst + i);
    }
    for (; i < bytes; ++i) {
        int32_t acc = 0;
        for (int j = 0; j < taps; j += 2)
            acc += int32_t(int16_t(pairs[j / 2])) * rows[j][i] + (pairs[j / 2] >> 16) * rows[j + 1][i];
        dst[i] = ToByte(acc);
    }
}

// Three channels: a step takes four taps, pixels 0 and 1 of a 16-byte load in the low half
// and pixels 2 and 3 in the high half, each channel's pair as two 16-bit lanes.
// ww holds groups x 16 weights per output: w0 w1 (three times) 0 0 | w2 w3 (three times) 0 0.
PICTAVO_AVX2 inline __m256i Sums3(const uint8_t* p, const __m256i* w, int groups) {
    const __m256i pick = _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1,  //
                                          6, -1, 9, -1, 7, -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1);
    __m256i acc = _mm256_setzero_si256();
    for (int g = 0; g < groups; ++g, p += 12) {
        const __m256i v = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        acc = _mm256_add_epi32(acc, _mm256_madd_epi16(_mm256_shuffle_epi8(v, pick), _mm256_loadu_si256(w + g)));
    }
    return acc;
}

PICTAVO_AVX2 void Horizontal3Avx2(const uint8_t* s, int readable, uint8_t* d, int dstWidth, const Axis& a,
                                  const std::vector<int16_t>& ww, int x = 0) {
    const int groups = (a.taps + 3) / 4;
    const auto safe = [&](int i) { return (a.first[size_t(i)] + 4 * groups - 4) * 3 + 16 <= readable; };
    const auto weights = [&](int i) { return reinterpret_cast<const __m256i*>(&ww[size_t(i) * size_t(groups) * 16]); };
    // Four outputs at a time: their sums folded, rounded, packed and stored as 12 bytes (16
    // written, the last four belonging to the next outputs).
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m128i compact = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i round = _mm256_set1_epi32(8192);
    for (; x + 6 <= dstWidth; x += 4) {
        if (!(safe(x) && safe(x + 1) && safe(x + 2) && safe(x + 3))) break;
        const __m256i A = Sums3(s + size_t(a.first[size_t(x)]) * 3, weights(x), groups);
        const __m256i B = Sums3(s + size_t(a.first[size_t(x + 1)]) * 3, weights(x + 1), groups);
        const __m256i C = Sums3(s + size_t(a.first[size_t(x + 2)]) * 3, weights(x + 2), groups);
        const __m256i D = Sums3(s + size_t(a.first[size_t(x + 3)]) * 3, weights(x + 3), groups);
        __m256i ab = _mm256_add_epi32(_mm256_permute2x128_si256(A, B, 0x20), _mm256_permute2x128_si256(A, B, 0x31));
        __m256i cd = _mm256_add_epi32(_mm256_permute2x128_si256(C, D, 0x20), _mm256_permute2x128_si256(C, D, 0x31));
        ab = _mm256_srai_epi32(_mm256_add_epi32(ab, round), 14);
        cd = _mm256_srai_epi32(_mm256_add_epi32(cd, round), 14);
        const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(ab, cd), _mm256_setzero_si256());
        // Dwords now A C . . | B D . .: into A B C D, then three bytes of each.
        const __m128i abcd = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(bytes, order));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + size_t(x) * 3), _mm_shuffle_epi8(abcd, compact));
    }
    for (; x < dstWidth; ++x) {
        const int first = a.first[size_t(x)];
        uint32_t px;
        if (safe(x)) {
            const __m256i acc = Sums3(s + size_t(first) * 3, weights(x), groups);
            __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
            sum = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(8192)), 14);
            sum = _mm_packs_epi32(sum, sum);
            px = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
        } else {
            const int16_t* w = &a.w[size_t(x) * size_t(a.taps)];
            const uint8_t* p = s + size_t(first) * 3;
            int32_t acc[3] = {};
            for (int j = 0; j < a.taps; ++j)
                for (int c = 0; c < 3; ++c) acc[c] += int32_t(w[j]) * p[j * 3 + c];
            px = uint32_t(ToByte(acc[0])) | uint32_t(ToByte(acc[1])) << 8 | uint32_t(ToByte(acc[2])) << 16;
        }
        d[x * 3] = uint8_t(px), d[x * 3 + 1] = uint8_t(px >> 8), d[x * 3 + 2] = uint8_t(px >> 16);
    }
}

// One channel: eight taps a step, widened to 16 bits; ww holds groups x 8 weights per output.
PICTAVO_AVX2 void Horizontal1Avx2(const uint8_t* s, int readable, uint8_t* d, int dstWidth, const Axis& a,
                                  const std::vector<int16_t>& ww) {
    const int groups = (a.taps + 7) / 8;
    for (int x = 0; x < dstWidth; ++x) {
        const int first = a.first[size_t(x)];
        if (first + 8 * groups <= readable) {
            const uint8_t* p = s + first;
            __m128i acc = _mm_setzero_si128();
            for (int g = 0; g < groups; ++g, p += 8) {
                const __m128i v = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&ww[(size_t(x) * size_t(groups) + size_t(g)) * 8]));
                acc = _mm_add_epi32(acc, _mm_madd_epi16(v, w));
            }
            acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, 0x4E));
            acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, 0xB1));
            d[x] = ToByte(_mm_cvtsi128_si32(acc));
        } else {
            const int16_t* w = &a.w[size_t(x) * size_t(a.taps)];
            int32_t acc = 0;
            for (int j = 0; j < a.taps; ++j) acc += int32_t(w[j]) * s[first + j];
            d[x] = ToByte(acc);
        }
    }
}

// The same 64 bytes a step, where the processor has the 512-bit byte and word operations.
// (The zero-masked forms of the intrinsics: the plain ones trip GCC's uninitialised-value
// warning.)
#define PICTAVO_AVX512 __attribute__((target("avx512f,avx512bw")))

PICTAVO_AVX512 inline __m512i Round14x(__m512i v) {
    return _mm512_maskz_srai_epi32(0xFFFF, _mm512_add_epi32(v, _mm512_set1_epi32(8192)), 14);
}

PICTAVO_AVX512 void VerticalAvx512(const uint8_t* const* rows, const int32_t* pairs, int taps, uint8_t* dst,
                                   int bytes) {
    const __m512i zero = _mm512_setzero_si512();
    int i = 0;
    for (; i + 64 <= bytes; i += 64) {
        __m512i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
        for (int j = 0; j < taps; j += 2) {
            const __m512i wp = _mm512_set1_epi32(pairs[j / 2]);
            const __m512i s0 = _mm512_loadu_si512(rows[j] + i), s1 = _mm512_loadu_si512(rows[j + 1] + i);
            const __m512i lo = _mm512_unpacklo_epi8(s0, s1), hi = _mm512_unpackhi_epi8(s0, s1);
            a0 = _mm512_add_epi32(a0, _mm512_madd_epi16(_mm512_unpacklo_epi8(lo, zero), wp));
            a1 = _mm512_add_epi32(a1, _mm512_madd_epi16(_mm512_unpackhi_epi8(lo, zero), wp));
            a2 = _mm512_add_epi32(a2, _mm512_madd_epi16(_mm512_unpacklo_epi8(hi, zero), wp));
            a3 = _mm512_add_epi32(a3, _mm512_madd_epi16(_mm512_unpackhi_epi8(hi, zero), wp));
        }
        const __m512i p01 = _mm512_packs_epi32(Round14x(a0), Round14x(a1));
        const __m512i p23 = _mm512_packs_epi32(Round14x(a2), Round14x(a3));
        _mm512_storeu_si512(dst + i, _mm512_packus_epi16(p01, p23));
    }
    VerticalAvx2(rows, pairs, taps, dst, bytes, i);
}

// Three channels, two outputs a register: x in the low half, x + 1 in the high half, each
// half as in the AVX2 kernel. ww2 holds, per pair of outputs and group, both outputs' 16
// weights.
PICTAVO_AVX512 inline __m512i Sums3Pair(const uint8_t* p, const uint8_t* q, const int16_t* w, int groups) {
    const __m512i pick = _mm512_maskz_broadcast_i64x4(0xFF, _mm256_setr_epi8(0, -1, 3, -1, 1, -1, 4, -1, 2, -1, 5, -1, -1, -1, -1, -1,  //
                                                                 6, -1, 9, -1, 7, -1, 10, -1, 8, -1, 11, -1, -1, -1, -1, -1));
    __m512i acc = _mm512_setzero_si512();
    for (int g = 0; g < groups; ++g, p += 12, q += 12, w += 32) {
        __m512i v = _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        v = _mm512_mask_broadcast_i32x4(v, 0xFF00, _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
        acc = _mm512_add_epi32(acc, _mm512_madd_epi16(_mm512_shuffle_epi8(v, pick), _mm512_loadu_si512(w)));
    }
    return acc;
}

PICTAVO_AVX512 void Horizontal3Avx512(const uint8_t* s, int readable, uint8_t* d, int dstWidth, const Axis& a,
                                      const std::vector<int16_t>& ww, const std::vector<int16_t>& ww2) {
    const int groups = (a.taps + 3) / 4;
    const auto safe = [&](int i) { return (a.first[size_t(i)] + 4 * groups - 4) * 3 + 16 <= readable; };
    const auto at = [&](int i) { return s + size_t(a.first[size_t(i)]) * 3; };
    const __m512i zero = _mm512_setzero_si512(), round = _mm512_set1_epi32(8192);
    const __m128i compact = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    for (; x + 6 <= dstWidth; x += 4) {
        if (!(safe(x) && safe(x + 1) && safe(x + 2) && safe(x + 3))) break;
        const int16_t* w = &ww2[size_t(x / 2) * size_t(groups) * 32];
        const __m512i ab = Sums3Pair(at(x), at(x + 1), w, groups);
        const __m512i cd = Sums3Pair(at(x + 2), at(x + 3), w + size_t(groups) * 32, groups);
        // Each output's two quarters added, then the outputs in order: A B C D.
        const __m512i abSum = _mm512_add_epi32(ab, _mm512_maskz_shuffle_i64x2(0xFF, ab, ab, _MM_SHUFFLE(2, 3, 0, 1)));
        const __m512i cdSum = _mm512_add_epi32(cd, _mm512_maskz_shuffle_i64x2(0xFF, cd, cd, _MM_SHUFFLE(2, 3, 0, 1)));
        __m512i sums = _mm512_maskz_shuffle_i64x2(0xFF, abSum, cdSum, _MM_SHUFFLE(2, 0, 2, 0));
        sums = _mm512_maskz_max_epi32(0xFFFF, _mm512_maskz_srai_epi32(0xFFFF, _mm512_add_epi32(sums, round), 14), zero);
        const __m128i bytes = _mm512_maskz_cvtusepi32_epi8(0xFFFF, sums);  // clamped to 255 as ToByte does
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + size_t(x) * 3), _mm_shuffle_epi8(bytes, compact));
    }
    Horizontal3Avx2(s, readable, d, dstWidth, a, ww, x);
}

#undef PICTAVO_AVX512

#undef PICTAVO_AVX2

#else

bool HasAvx2() { return false; }
bool HasAvx512() { return false; }
void VerticalAvx512(const uint8_t* const*, const int32_t*, int, uint8_t*, int) {}
void Horizontal3Avx512(const uint8_t*, int, uint8_t*, int, const Axis&, const std::vector<int16_t>&,
                       const std::vector<int16_t>&) {}
void VerticalAvx2(const uint8_t* const*, const int32_t*, int, uint8_t*, int) {}
void Horizontal3Avx2(const uint8_t*, int, uint8_t*, int, const Axis&, const std::vector<int16_t>&) {}
void Horizontal1Avx2(const uint8_t*, int, uint8_t*, int, const Axis&, const std::vector<int16_t>&) {}

#endif

// The vertical pass (one output row from the source rows its window covers) and the
// horizontal one (one output row from one source row), each on whichever kernel fits.
class Passes {
public:
    Passes(const Axis& ax, const Axis& ay, int n)
        : ax_(ax), ay_(ay), n_(n), simd_(HasAvx2()), wide_(simd_ && HasAvx512()) {
        if (!simd_ || (n != 1 && n != 3)) return;
        // The horizontal weights laid out as the kernel loads them, zero past the last tap.
        const int per = n == 3 ? 4 : 8, groups = (ax.taps + per - 1) / per, lanes = n == 3 ? 16 : 8;
        ww_.assign(ax.first.size() * size_t(groups) * size_t(lanes), 0);
        for (size_t x = 0; x < ax.first.size(); ++x)
            for (int j = 0; j < ax.taps; ++j) {
                const int16_t v = ax.w[x * size_t(ax.taps) + size_t(j)];
                int16_t* g = &ww_[(x * size_t(groups) + size_t(j / per)) * size_t(lanes)];
                if (n == 1) g[j % 8] = v;
                else
                    for (int c = 0; c < 3; ++c) g[(j % 4 / 2) * 8 + c * 2 + j % 2] = v;
            }
        if (!wide_ || n != 3) return;
        // For the 512-bit kernel the same weights two outputs at a time, group by group.
        ww2_.assign((ax.first.size() + 1) / 2 * size_t(groups) * 32, 0);
        for (size_t x = 0; x < ax.first.size(); ++x)
            for (int g = 0; g < groups; ++g)
                std::copy_n(&ww_[(x * size_t(groups) + size_t(g)) * 16], 16,
                            &ww2_[((x / 2) * size_t(groups) + size_t(g)) * 32 + (x % 2) * 16]);
    }

    void Vertical(const uint8_t* src, int srcStride, int y, uint8_t* dst, int bytes) const {
        const int taps = ay_.taps, even = taps + taps % 2;
        const int16_t* w = &ay_.w[size_t(y) * size_t(taps)];
        const uint8_t* rowsOnStack[32] = {};
        int32_t pairsOnStack[16] = {};
        std::vector<const uint8_t*> rowsOnHeap;
        std::vector<int32_t> pairsOnHeap;
        const uint8_t** rows = rowsOnStack;
        int32_t* pairs = pairsOnStack;
        if (even > 32) {
            rowsOnHeap.resize(size_t(even)), rows = rowsOnHeap.data();
            pairsOnHeap.resize(size_t(even / 2)), pairs = pairsOnHeap.data();
        }
        for (int j = 0; j < taps; ++j) rows[j] = src + size_t(ay_.first[size_t(y)] + j) * size_t(srcStride);
        if (simd_) {
            rows[even - 1] = rows[taps - 1];  // an odd last row weighs 0 the second time
            for (int j = 0; j < even; j += 2)
                pairs[j / 2] = int32_t(uint32_t(uint16_t(w[j])) | uint32_t(j + 1 < taps ? uint16_t(w[j + 1]) : 0) << 16);
            if (wide_) VerticalAvx512(rows, pairs, even, dst, bytes);
            else VerticalAvx2(rows, pairs, even, dst, bytes);
            return;
        }
        for (int i = 0; i < bytes; ++i) {
            int32_t acc = 0;
            for (int j = 0; j < taps; ++j) acc += int32_t(w[j]) * rows[j][i];
            dst[i] = ToByte(acc);
        }
    }

    // readable: bytes from s that may be read, used or not.
    void Horizontal(const uint8_t* s, int readable, uint8_t* dst, int dstWidth) const {
        if (wide_ && n_ == 3) Horizontal3Avx512(s, readable, dst, dstWidth, ax_, ww_, ww2_);
        else if (simd_ && n_ == 3) Horizontal3Avx2(s, readable, dst, dstWidth, ax_, ww_);
        else if (simd_ && n_ == 1) Horizontal1Avx2(s, readable, dst, dstWidth, ax_, ww_);
        else Columns(n_, s, 0, dst, 0, 1, dstWidth, ax_);
    }

private:
    const Axis& ax_;
    const Axis& ay_;
    const int n_;
    const bool simd_, wide_;
    std::vector<int16_t> ww_, ww2_;
};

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
    Axis ax = MakeAxis(srcWidth, dstWidth, k), ay = MakeAxis(srcHeight, dstHeight, k);
    // A tap of the row pass costs about a quarter of one of the column pass.
    const double rowsFirst = double(dstHeight) * srcWidth * ay.taps + 4.0 * dstHeight * dstWidth * ax.taps;
    const double columnsFirst = 4.0 * srcHeight * dstWidth * ax.taps + double(dstHeight) * dstWidth * ay.taps;
    // Every output row is computed the same way whichever thread takes it.
    const double taps = std::min(rowsFirst, columnsFirst);
    Trim(ax, srcWidth);
    Trim(ay, srcHeight);
    const Passes passes(ax, ay, n);
    if (rowsFirst <= columnsFirst) {
        // One output row at a time through a row of the intermediate that stays in the cache.
        const int rowBytes = srcWidth * n;
        InParts(dstHeight, taps, [&](int y0, int y1) {
            std::vector<uint8_t> tmp(size_t(rowBytes) + kReadPad, 0);
            for (int y = y0; y < y1; ++y) {
                passes.Vertical(src, srcStride, y, tmp.data(), rowBytes);
                passes.Horizontal(tmp.data(), rowBytes + kReadPad, dst + size_t(y) * size_t(dstStride), dstWidth);
            }
        });
    } else {
        const size_t tmpStride = size_t(dstWidth) * size_t(n);
        std::unique_ptr<uint8_t[]> tmp(new uint8_t[tmpStride * size_t(srcHeight)]);
        // Bytes readable from the start of source row y: the rows below it as well.
        const auto readable = [&](int y) {
            return int(std::min<int64_t>(int64_t(srcHeight - 1 - y) * srcStride + int64_t(srcWidth) * n, INT32_MAX));
        };
        InParts(srcHeight, taps, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                passes.Horizontal(src + size_t(y) * size_t(srcStride), readable(y), tmp.get() + size_t(y) * tmpStride,
                                  dstWidth);
        });
        InParts(dstHeight, taps, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                passes.Vertical(tmp.get(), int(tmpStride), y, dst + size_t(y) * size_t(dstStride), int(tmpStride));
        });
    }
}

void IESetResampleKernels(TIEResampleKernels widest) { widestKernels = widest; }
