// Skew detection: the rotation that lines up the rows of a scanned page.
//
// The page is turned into points (edge pixels, or dark pixels), each candidate angle rotates
// them as Rotate would, and the angle whose row profile (the count of points per row, with
// each point shared between the two rows it falls between) varies most wins: text lines
// that run along the rows give tall, narrow peaks. The search steps through the whole range
// at 0.5 degrees (or an eighth of a narrower range), then narrows to the best step and
// divides it by five, until the step reaches the precision asked for.
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A Sobel magnitude |gx| + |gy| above this counts as an edge: a step of about 40 levels.
constexpr int kSkewEdgeThreshold = 160;

struct SkewPoints {
    std::vector<float> x, y;  // centred on the page
    double reach = 0;         // half the page's diagonal
};

// The grey levels of the bitmap on white (transparent areas count as paper), reduced to
// width pixels wide when width is below the bitmap's.
std::vector<uint8_t> SkewGrey(const TIEBitmap& bmp, int width, int& w, int& h) {
    const int W = bmp.Width(), H = bmp.Height();
    std::vector<uint8_t> grey(size_t(W) * size_t(H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const TRGB c = bmp.GetPixels(x, y);
            const int a = bmp.GetAlpha(x, y);
            grey[size_t(y) * size_t(W) + size_t(x)] =
                uint8_t((IEGrey(c.r, c.g, c.b) * a + 255 * (255 - a) + 127) / 255);
        }
    w = W, h = H;
    if (width <= 0 || width >= W) return grey;
    const int rh = std::max(1, int(int64_t(H) * width / W));
    std::vector<uint8_t> reduced(size_t(width) * size_t(rh));
    IEResampleBlock(grey.data(), W, W, H, 1, reduced.data(), width, width, rh, rfTriangle);
    w = width, h = rh;
    return reduced;
}

SkewPoints FindSkewPoints(const std::vector<uint8_t>& g, int w, int h, bool edgesOnly) {
    SkewPoints pts;
    pts.reach = std::hypot(w, h) / 2 + 2;
    auto at = [&](int x, int y) {
        return int(g[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))]);
    };
    int threshold = 0;
    if (!edgesOnly) {
        uint64_t hist[256] = {};
        for (uint8_t v : g) ++hist[v];
        // Otsu's split between ink and paper.
        double total = double(g.size()), sumAll = 0, w0 = 0, sum0 = 0, best = -1;
        for (int i = 0; i < 256; ++i) sumAll += double(i) * double(hist[i]);
        for (int t = 0; t < 255; ++t) {
            w0 += double(hist[t]), sum0 += double(t) * double(hist[t]);
            const double w1 = total - w0;
            if (w0 == 0 || w1 == 0) continue;
            const double d = sum0 / w0 - (sumAll - sum0) / w1, between = w0 * w1 * d * d;
            if (between > best) best = between, threshold = t;
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool on;
            if (edgesOnly) {
                const int gx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) - at(x - 1, y - 1) -
                               2 * at(x - 1, y) - at(x - 1, y + 1);
                const int gy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1) -
                               2 * at(x, y - 1) - at(x + 1, y - 1);
                on = std::abs(gx) + std::abs(gy) > kSkewEdgeThreshold;
            } else {
                on = at(x, y) <= threshold;
            }
            if (!on) continue;
            pts.x.push_back(float(x + 0.5 - w / 2.0));
            pts.y.push_back(float(y + 0.5 - h / 2.0));
        }
    return pts;
}

// Variance of the row profile after turning the points counter-clockwise by angle degrees.
double ProfileVariance(const SkewPoints& pts, double angle, std::vector<double>& bins) {
    const double a = angle * M_PI / 180, s = std::sin(a), c = std::cos(a);
    const int n = int(2 * pts.reach) + 2;
    bins.assign(size_t(n), 0.0);
    for (size_t i = 0; i < pts.x.size(); ++i) {
        const double f = -pts.x[i] * s + pts.y[i] * c + pts.reach;
        const int k = std::clamp(int(f), 0, n - 2);
        const double frac = std::clamp(f - k, 0.0, 1.0);
        bins[size_t(k)] += 1 - frac;
        bins[size_t(k) + 1] += frac;
    }
    double sum = 0, sq = 0;
    for (double b : bins) sum += b, sq += b * b;
    return sq / n - (sum / n) * (sum / n);
}

double SearchSkew(const SkewPoints& pts, double start, double range, double precision) {
    if (pts.x.empty() || !(range > 0)) return start;
    // Wider than a turn repeats itself; finer steps than this measure nothing more.
    range = std::min(range, 360.0);
    precision = precision > 0 ? std::max(precision, 1e-4) : 0.1;
    std::vector<double> bins;
    double lo = start - range / 2, hi = start + range / 2, best = start;
    double step = std::max(precision, std::min(0.5, range / 8));
    for (;;) {
        double bestScore = -1;
        for (double a = lo; a <= hi + step / 2; a += step) {
            const double score = ProfileVariance(pts, a, bins);
            if (score > bestScore) bestScore = score, best = a;
        }
        if (step <= precision) return best;
        lo = best - step, hi = best + step;
        step = std::max(precision, step / 5);
    }
}

}  // namespace

double TImageEnProc::SkewDetection(int resampleWidth, int range, double precision, bool edgesOnly) {
    const TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty()) return 0;
    int w, h;
    const std::vector<uint8_t> grey = SkewGrey(*bmp, resampleWidth, w, h);
    return SearchSkew(FindSkewPoints(grey, w, h, edgesOnly), 0, range, precision);
}

double TImageEnProc::SkewDetectionFine(double start, double resolution, int range, bool edgesOnly) {
    const TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty() || !std::isfinite(start)) return 0;
    start = std::remainder(start, 360.0);
    int w, h;
    const std::vector<uint8_t> grey = SkewGrey(*bmp, 0, w, h);
    return SearchSkew(FindSkewPoints(grey, w, h, edgesOnly), start, range, resolution);
}
