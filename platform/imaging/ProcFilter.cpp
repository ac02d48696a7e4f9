// Neighbourhood filters of the processor: Gaussian blur, unsharp masking and the 3 x 3 preset.
// They read the whole layer (edges clamped) and write inside the selection, colour only.
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Gaussian weights for offsets -half..half in 1/16384, summing to exactly 16384 so that a
// flat area stays flat.
std::vector<uint32_t> GaussWeights(double sigma, int half) {
    std::vector<double> g(size_t(2 * half + 1));
    double sum = 0;
    for (int i = -half; i <= half; ++i) sum += g[size_t(i + half)] = std::exp(-double(i) * i / (2 * sigma * sigma));
    std::vector<uint32_t> w(g.size());
    int64_t total = 0;
    for (size_t i = 0; i < g.size(); ++i) total += w[i] = uint32_t(std::lround(g[i] / sum * 16384));
    w[size_t(half)] = uint32_t(int64_t(w[size_t(half)]) + 16384 - total);
    return w;
}

}  // namespace

void IEGaussianBlurRows(const TIEBitmap& bmp, const TRect& box, double sigma,
                        const std::function<void(int y, const uint8_t* row)>& sink) {
    const int n = bmp.PixelFormat() == ie8g ? 1 : 3;
    const int W = bmp.Width(), H = bmp.Height(), bw = box.Width();
    if (bw <= 0 || box.Height() <= 0) return;
    const int half = int(std::ceil(3 * sigma));
    const std::vector<uint32_t> w = GaussWeights(sigma, half);
    const int taps = 2 * half + 1;
    const size_t rowLen = size_t(bw) * size_t(n);
    // Horizontal results (levels times 256) of the source rows y - half .. y + half, kept in a
    // ring: each source row is read once, before the sink may have changed it.
    std::vector<uint16_t> ring(rowLen * size_t(taps));
    int ready = std::max(0, box.Top - half) - 1;  // the last source row in the ring
    std::vector<uint8_t> ext(size_t(bw + 2 * half) * size_t(n));
    std::vector<uint32_t> acc(rowLen);
    std::vector<uint8_t> out(rowLen);
    auto horizontal = [&](int y) {
        // The row padded with its edge pixels, so that every tap is one contiguous run.
        const uint8_t* src = bmp.Scanline(y);
        const int from = box.Left - half, to = box.Right + half;  // source columns, right outside
        const int lo = std::max(from, 0), hi = std::min(to, W);
        uint8_t* e = ext.data();
        for (int x = from; x < lo; ++x, e += n) std::memcpy(e, src, size_t(n));
        std::memcpy(e, src + size_t(lo) * size_t(n), size_t(hi - lo) * size_t(n));
        e += size_t(hi - lo) * size_t(n);
        for (int x = std::max(hi, from); x < to; ++x, e += n)
            std::memcpy(e, src + size_t(W - 1) * size_t(n), size_t(n));
        std::fill(acc.begin(), acc.end(), 0);
        for (int k = 0; k < taps; ++k) {
            const uint32_t wk = w[size_t(k)];
            const uint8_t* s = ext.data() + size_t(k) * size_t(n);
            for (size_t i = 0; i < rowLen; ++i) acc[i] += wk * s[i];
        }
        uint16_t* t = ring.data() + size_t(y % taps) * rowLen;
        for (size_t i = 0; i < rowLen; ++i) t[i] = uint16_t((acc[i] + 32) >> 6);
    };
    for (int y = box.Top; y < box.Bottom; ++y) {
        while (ready < std::min(H - 1, y + half)) horizontal(++ready);
        std::fill(acc.begin(), acc.end(), 0);
        for (int k = 0; k < taps; ++k) {
            const int sy = std::clamp(y - half + k, 0, H - 1);
            const uint32_t wk = w[size_t(k)];
            const uint16_t* t = ring.data() + size_t(sy % taps) * rowLen;
            for (size_t i = 0; i < rowLen; ++i) acc[i] += wk * t[i];
        }
        for (size_t i = 0; i < rowLen; ++i) out[i] = uint8_t((acc[i] + (1u << 21)) >> 22);
        sink(y, out.data());
    }
}

namespace {

// Writes a filtered row of the box back where the selection allows.
void WriteRow(TIEBitmap& bmp, const IEProcArea& area, int y, const uint8_t* src) {
    const int n = bmp.PixelFormat() == ie8g ? 1 : 3, bw = area.box.Width();
    uint8_t* row = bmp.Scanline(y) + size_t(area.box.Left) * size_t(n);
    const uint8_t* m = area.MaskRow(y);
    if (!m) {
        std::memcpy(row, src, size_t(bw) * size_t(n));
        return;
    }
    m += area.box.Left;
    for (int x = 0; x < bw; ++x)
        if (m[x]) std::memcpy(row + x * n, src + x * n, size_t(n));
}

}  // namespace

void TImageEnProc::Blur(double radius) {
    if (!(radius > 0) || !std::isfinite(radius)) return;
    PixelOp(IEProcCaption::Blur, [&](TIEBitmap* bmp, const IEProcArea& area) {
        // Beyond the picture's larger side a wider kernel only repeats the edges.
        const double sigma = std::min(radius, double(std::max(bmp->Width(), bmp->Height())));
        IEGaussianBlurRows(*bmp, area.box, sigma, [&](int y, const uint8_t* row) { WriteRow(*bmp, area, y, row); });
    });
}

void TImageEnProc::AutoSharp(int intensity, double rate) {
    if (intensity == 0 || !std::isfinite(rate)) return;
    intensity = std::clamp(intensity, -100000, 100000);
    PixelOp(IEProcCaption::Sharpen, [&](TIEBitmap* bmp, const IEProcArea& area) {
        const int n = bmp->PixelFormat() == ie8g ? 1 : 3, bw = area.box.Width();
        const double threshold = rate * 255;
        std::vector<uint8_t> sharp(size_t(bw) * size_t(n));
        IEGaussianBlurRows(*bmp, area.box, 1.0, [&](int y, const uint8_t* blurred) {
            const uint8_t* row = bmp->Scanline(y) + size_t(area.box.Left) * size_t(n);
            for (int i = 0; i < bw * n; ++i) {
                const int detail = row[i] - blurred[i];
                sharp[size_t(i)] =
                    std::abs(detail) > threshold ? IEClampByte(row[i] + detail * intensity / 100) : row[i];
            }
            WriteRow(*bmp, area, y, sharp.data());
        });
    });
}

void TImageEnProc::ApplyFilterPreset(int preset) {
    if (preset != 5) return;
    PixelOp(IEProcCaption::Filter, [&](TIEBitmap* bmp, const IEProcArea& area) {
        // High pass: nine times the centre less its eight neighbours.
        const int n = bmp->PixelFormat() == ie8g ? 1 : 3, bw = area.box.Width();
        const int W = bmp->Width(), H = bmp->Height();
        std::vector<uint8_t> out(size_t(bw) * size_t(area.box.Height()) * size_t(n));
        for (int y = area.box.Top; y < area.box.Bottom; ++y) {
            const uint8_t* rows[3] = {bmp->Scanline(std::max(y - 1, 0)), bmp->Scanline(y),
                                      bmp->Scanline(std::min(y + 1, H - 1))};
            uint8_t* o = out.data() + size_t(y - area.box.Top) * size_t(bw) * size_t(n);
            for (int x = area.box.Left; x < area.box.Right; ++x) {
                const int xs[3] = {std::max(x - 1, 0) * n, x * n, std::min(x + 1, W - 1) * n};
                for (int k = 0; k < n; ++k) {
                    int sum = 0;
                    for (const uint8_t* r : rows)
                        for (int xx : xs) sum += r[xx + k];
                    const int centre = rows[1][xs[1] + k];
                    *o++ = IEClampByte(10 * centre - sum);
                }
            }
        }
        for (int y = area.box.Top; y < area.box.Bottom; ++y)
            WriteRow(*bmp, area, y, out.data() + size_t(y - area.box.Top) * size_t(bw) * size_t(n));
    });
}
