// The resampling kernels for this processor, up to 256 bits wide and the widest, against
// the plain loops: the same bytes for every smoothing filter, channel count, odd size, padded
// row and both pass orders, on one thread and on several.
#include "platform/imaging/IEResample.h"
#include "platform/imaging/IERender.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Size {
    int sw, sh, dw, dh;
};

std::vector<uint8_t> Resampled(const std::vector<uint8_t>& src, int stride, const Size& s, int n, TResampleFilter f,
                         TIEResampleKernels kernels) {
    IESetResampleKernels(kernels);
    const int dstStride = s.dw * n + 5;
    std::vector<uint8_t> dst(size_t(dstStride) * size_t(s.dh), 0xA5);
    IEResampleBlock(src.data(), stride, s.sw, s.sh, n, dst.data(), dstStride, s.dw, s.dh, f);
    IESetResampleKernels(TIEResampleKernels::Best);
    return dst;
}

TEST(ResampleKernels, SameBytesAsThePlainLoops) {
    const Size sizes[] = {
        {1, 1, 7, 9},     {7, 9, 1, 1},     {9, 7, 33, 33},   {33, 33, 9, 7},    {33, 9, 97, 5},
        {97, 5, 33, 9},   {257, 131, 100, 61}, {100, 61, 257, 131}, {64, 40, 63, 41},
        {2000, 1200, 700, 420},  // large enough for several threads
    };
    const TResampleFilter filters[] = {rfTriangle, rfHermite, rfBell,   rfBSpline, rfLanczos3,
                                       rfMitchell, rfLinear,   rfBicubic, rfBilinear};
    std::mt19937 rng(58);
    for (const Size& s : sizes)
        for (int n : {1, 3, 4}) {
            // Noise with the extremes in it: the sums overshoot and get clamped.
            const int stride = s.sw * n + 3;
            std::vector<uint8_t> src(size_t(stride) * size_t(s.sh));
            for (uint8_t& b : src) b = rng() % 3 ? uint8_t(rng()) : (rng() % 2 ? 0 : 255);
            for (TResampleFilter f : filters) {
                if (s.sw * s.sh > 100000 && f != rfLanczos3 && f != rfTriangle) continue;
                const auto plain = Resampled(src, stride, s, n, f, TIEResampleKernels::Plain);
                for (TIEResampleKernels k : {TIEResampleKernels::Upto256Bit, TIEResampleKernels::Best})
                    ASSERT_EQ(plain, Resampled(src, stride, s, n, f, k))
                        << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh << ", " << n << " channels, filter "
                        << int(f) << ", kernels " << int(k);
            }
        }
}

}  // namespace
