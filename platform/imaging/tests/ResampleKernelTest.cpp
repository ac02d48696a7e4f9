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

// The weights themselves, which every kernel set shares: each result's checksum as the
// weights were first computed from the filter functions one tap at a time. Ratios that
// repeat a window (halving, doubling), ratios that never do, and enlargements whose first
// centres lie before the first pixel.
TEST(ResampleKernels, WeightsKeepTheirValues) {
    struct Case {
        Size size;
        TResampleFilter filter;
        uint64_t sum;
    };
    const Case cases[] = {
        {{384, 216, 192, 108}, rfLanczos3, 1782003361570922347ull},
        {{384, 216, 128, 71}, rfLanczos3, 4262977812531165147ull},
        {{97, 61, 300, 200}, rfLanczos3, 13636239839076829089ull},
        {{384, 216, 192, 108}, rfBicubic, 9369180009719416991ull},
        {{101, 77, 33, 250}, rfMitchell, 11510760077580306503ull},
        {{50, 40, 149, 17}, rfBSpline, 1861565586261509306ull},
        {{300, 20, 299, 21}, rfHermite, 15753657950577563906ull},
        {{64, 64, 48, 80}, rfBell, 1227429631867696151ull},
        {{70, 30, 23, 90}, rfTriangle, 16909601601733481615ull},
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        const int n = 3, stride = c.size.sw * n;
        std::vector<uint8_t> src(size_t(stride) * size_t(c.size.sh));
        for (uint8_t& b : src) b = uint8_t(rng());
        uint64_t sum = 1469598103934665603ull;  // FNV-1a
        for (uint8_t b : Resampled(src, stride, c.size, n, c.filter, TIEResampleKernels::Plain))
            sum = (sum ^ b) * 1099511628211ull;
        EXPECT_EQ(sum, c.sum) << c.size.sw << "x" << c.size.sh << " to " << c.size.dw << "x" << c.size.dh
                              << ", filter " << int(c.filter);
    }
}

}  // namespace
