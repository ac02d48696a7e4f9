#include "platform/imaging/codecs/Quantize.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

struct Box {
    int lo[3], hi[3];  // inclusive 5-bit ranges
    uint64_t count;
};

inline int Bin(int r, int g, int b) { return (r << 10) | (g << 5) | b; }

}  // namespace

IEPalettized IEQuantize(const TIEBitmap& bmp, int maxColors)
{
    const int w = bmp.Width(), h = bmp.Height();
    IEPalettized out;
    out.indices.resize(size_t(w) * size_t(h));
    // Exact palette when the picture has few enough colours.
    std::unordered_map<uint32_t, uint8_t> exact;
    bool fits = true;
    for (int y = 0; y < h && fits; ++y)
        for (int x = 0; x < w; ++x) {
            TRGB c = bmp.GetPixels(x, y);
            uint32_t key = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
            auto it = exact.find(key);
            if (it == exact.end()) {
                if (int(exact.size()) >= maxColors) { fits = false; break; }
                it = exact.emplace(key, uint8_t(exact.size())).first;
                out.palette.insert(out.palette.end(), {c.r, c.g, c.b});
            }
            out.indices[size_t(y) * size_t(w) + size_t(x)] = it->second;
        }
    if (fits) return out;

    // Median cut on a 5-bit histogram.
    std::vector<uint64_t> count(32768), sum[3] = {std::vector<uint64_t>(32768), std::vector<uint64_t>(32768), std::vector<uint64_t>(32768)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TRGB c = bmp.GetPixels(x, y);
            int b = Bin(c.r >> 3, c.g >> 3, c.b >> 3);
            ++count[size_t(b)];
            sum[0][size_t(b)] += c.r; sum[1][size_t(b)] += c.g; sum[2][size_t(b)] += c.b;
        }
    auto shrink = [&](Box& bx) {
        int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
        uint64_t n = 0;
        for (int r = bx.lo[0]; r <= bx.hi[0]; ++r)
            for (int g = bx.lo[1]; g <= bx.hi[1]; ++g)
                for (int b = bx.lo[2]; b <= bx.hi[2]; ++b) {
                    uint64_t c = count[size_t(Bin(r, g, b))];
                    if (!c) continue;
                    n += c;
                    int v[3] = {r, g, b};
                    for (int k = 0; k < 3; ++k) { lo[k] = std::min(lo[k], v[k]); hi[k] = std::max(hi[k], v[k]); }
                }
        bx.count = n;
        if (n) for (int k = 0; k < 3; ++k) { bx.lo[k] = lo[k]; bx.hi[k] = hi[k]; }
    };
    std::vector<Box> boxes{{{0, 0, 0}, {31, 31, 31}, 0}};
    shrink(boxes[0]);
    while (int(boxes.size()) < maxColors) {
        // Split the box with the most pixels times its longest side.
        int best = -1;
        uint64_t bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int side = 0;
            for (int k = 0; k < 3; ++k) side = std::max(side, boxes[i].hi[k] - boxes[i].lo[k]);
            uint64_t score = side ? boxes[i].count * uint64_t(side) : 0;
            if (score > bestScore) { bestScore = score; best = int(i); }
        }
        if (best < 0) break;
        Box bx = boxes[size_t(best)];
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (bx.hi[k] - bx.lo[k] > bx.hi[axis] - bx.lo[axis]) axis = k;
        // Median along the axis.
        std::vector<uint64_t> slice(32);
        for (int r = bx.lo[0]; r <= bx.hi[0]; ++r)
            for (int g = bx.lo[1]; g <= bx.hi[1]; ++g)
                for (int b = bx.lo[2]; b <= bx.hi[2]; ++b) {
                    int v[3] = {r, g, b};
                    slice[size_t(v[axis])] += count[size_t(Bin(r, g, b))];
                }
        uint64_t acc = 0;
        int cut = bx.lo[axis];
        for (int i = bx.lo[axis]; i < bx.hi[axis]; ++i) {
            acc += slice[size_t(i)];
            cut = i;
            if (acc * 2 >= bx.count) break;
        }
        Box a = bx, b = bx;
        a.hi[axis] = cut;
        b.lo[axis] = cut + 1;
        shrink(a);
        shrink(b);
        boxes[size_t(best)] = a;
        if (b.count) boxes.push_back(b);
    }
    // Palette from the boxes' means, then one refinement toward the mean of each entry's bins.
    std::vector<std::array<double, 3>> pal;
    for (const Box& bx : boxes) {
        uint64_t n = 0, s[3] = {0, 0, 0};
        for (int r = bx.lo[0]; r <= bx.hi[0]; ++r)
            for (int g = bx.lo[1]; g <= bx.hi[1]; ++g)
                for (int b = bx.lo[2]; b <= bx.hi[2]; ++b) {
                    size_t i = size_t(Bin(r, g, b));
                    n += count[i];
                    for (int k = 0; k < 3; ++k) s[k] += sum[k][i];
                }
        if (n) pal.push_back({double(s[0]) / n, double(s[1]) / n, double(s[2]) / n});
    }
    std::vector<int> nearest(32768, -1);
    auto nearestOf = [&](int bin) {
        double r = ((bin >> 10) & 31) * 8 + 4, g = ((bin >> 5) & 31) * 8 + 4, b = (bin & 31) * 8 + 4;
        if (count[size_t(bin)]) {
            r = double(sum[0][size_t(bin)]) / count[size_t(bin)];
            g = double(sum[1][size_t(bin)]) / count[size_t(bin)];
            b = double(sum[2][size_t(bin)]) / count[size_t(bin)];
        }
        int best = 0;
        double bd = 1e18;
        for (size_t i = 0; i < pal.size(); ++i) {
            double d = (pal[i][0] - r) * (pal[i][0] - r) * 3 + (pal[i][1] - g) * (pal[i][1] - g) * 4 + (pal[i][2] - b) * (pal[i][2] - b) * 2;
            if (d < bd) { bd = d; best = int(i); }
        }
        return best;
    };
    for (int pass = 0; pass < 2; ++pass) {
        std::fill(nearest.begin(), nearest.end(), -1);
        if (pass == 1) break;
        std::vector<std::array<double, 4>> acc(pal.size(), {0, 0, 0, 0});
        for (int bin = 0; bin < 32768; ++bin) {
            if (!count[size_t(bin)]) continue;
            int i = nearestOf(bin);
            acc[size_t(i)][0] += double(sum[0][size_t(bin)]);
            acc[size_t(i)][1] += double(sum[1][size_t(bin)]);
            acc[size_t(i)][2] += double(sum[2][size_t(bin)]);
            acc[size_t(i)][3] += double(count[size_t(bin)]);
        }
        for (size_t i = 0; i < pal.size(); ++i)
            if (acc[i][3] > 0) pal[i] = {acc[i][0] / acc[i][3], acc[i][1] / acc[i][3], acc[i][2] / acc[i][3]};
    }
    out.palette.clear();
    for (const auto& p : pal)
        for (int k = 0; k < 3; ++k) out.palette.push_back(uint8_t(std::clamp(int(p[size_t(k)] + 0.5), 0, 255)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TRGB c = bmp.GetPixels(x, y);
            int bin = Bin(c.r >> 3, c.g >> 3, c.b >> 3);
            int& n = nearest[size_t(bin)];
            if (n < 0) n = nearestOf(bin);
            out.indices[size_t(y) * size_t(w) + size_t(x)] = uint8_t(n);
        }
    return out;
}
