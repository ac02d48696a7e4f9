#include "platform/imaging/IEVectorize.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Directions of boundary edges between pixel corners: right, down, left, up (y downward).
constexpr int kDx[4] = {1, 0, -1, 0};
constexpr int kDy[4] = {0, 1, 0, -1};

// Drops vertices nearer than minSegment to the last kept one (the first always stays).
void Thin(std::vector<TPoint>& poly, int minSegment) {
    if (minSegment <= 1 || poly.size() <= 3) return;
    std::vector<TPoint> out{poly[0]};
    for (size_t i = 1; i < poly.size(); ++i) {
        const TPoint& last = out.back();
        if (std::abs(poly[i].x - last.x) < minSegment && std::abs(poly[i].y - last.y) < minSegment) continue;
        out.push_back(poly[i]);
    }
    if (out.size() >= 3) poly = std::move(out);
}

}  // namespace

std::vector<TPoint> IEVectorize(const TIEMask& mask, const TRect& rect, int minSegment) {
    std::vector<TPoint> result;
    const int x0 = std::max(rect.Left, 0), y0 = std::max(rect.Top, 0);
    const int x1 = std::min(rect.Right, mask.Width() - 1), y1 = std::min(rect.Bottom, mask.Height() - 1);
    if (x1 < x0 || y1 < y0) return result;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    const int vw = w + 1;  // corners per row
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask.GetPixel(x0 + x, y0 + y) != 0; };
    // Outgoing boundary edges per corner, one bit per direction; the set region lies right of
    // each edge's direction, so outer outlines run clockwise on screen.
    std::vector<uint8_t> out(size_t(vw) * size_t(h + 1), 0);
    auto corner = [&](int x, int y) -> uint8_t& { return out[size_t(y) * vw + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in(x, y)) continue;
            if (!in(x, y - 1)) corner(x, y) |= 1 << 0;
            if (!in(x + 1, y)) corner(x + 1, y) |= 1 << 1;
            if (!in(x, y + 1)) corner(x + 1, y + 1) |= 1 << 2;
            if (!in(x - 1, y)) corner(x, y + 1) |= 1 << 3;
        }
    for (int sy = 0; sy <= h; ++sy)
        for (int sx = 0; sx <= w; ++sx) {
            while (corner(sx, sy)) {
                int d = 0;
                while (!(corner(sx, sy) & (1 << d))) ++d;
                std::vector<TPoint> poly;
                int x = sx, y = sy, prev = -1;
                for (;;) {
                    if (d != prev) poly.push_back(Point(x0 + x, y0 + y));
                    corner(x, y) &= uint8_t(~(1 << d));
                    x += kDx[d], y += kDy[d];
                    prev = d;
                    const uint8_t c = corner(x, y);
                    if (!c) break;
                    // Where two regions touch diagonally, turn right first so that each
                    // outline stays with its own pixels.
                    const int order[3] = {(d + 1) % 4, d, (d + 3) % 4};
                    int next = -1;
                    for (int o : order)
                        if (c & (1 << o)) {
                            next = o;
                            break;
                        }
                    if (next < 0) break;
                    d = next;
                }
                Thin(poly, minSegment);
                result.push_back(Point(IEPOLYGONMARK, IEPOLYGONMARK));
                result.insert(result.end(), poly.begin(), poly.end());
            }
        }
    return result;
}

namespace {

// 1 for each pixel of row y within tolerance of ref in every channel, else 0.
void SimilarRow(const TIEBitmap* b, int y, TRGB ref, int tolerance, uint8_t* out) {
    const int w = b->Width();
    const uint8_t* p = b->Scanline(y);
    if (b->PixelFormat() == ie8g) {
        // A grey pixel reads as three equal channels.
        const int lo = std::max({ref.r, ref.g, ref.b}) - tolerance, hi = std::min({ref.r, ref.g, ref.b}) + tolerance;
        for (int x = 0; x < w; ++x) out[x] = p[x] >= lo && p[x] <= hi;
        return;
    }
    const unsigned span = unsigned(2 * tolerance);
    for (int x = 0; x < w; ++x, p += 3)
        out[x] = (unsigned(p[0] - ref.b + tolerance) <= span) & (unsigned(p[1] - ref.g + tolerance) <= span) &
                 (unsigned(p[2] - ref.r + tolerance) <= span);
}

// Span filling over the similarity map (1 similar, 2 taken): each pixel is looked at a few
// times at most, row by row.
void FloodFill(uint8_t* sim, int w, int h, int x, int y, TIEMask* mask) {
    std::vector<TPoint> stack{Point(x, y)};
    while (!stack.empty()) {
        const TPoint seed = stack.back();
        stack.pop_back();
        uint8_t* row = sim + size_t(seed.y) * size_t(w);
        if (row[seed.x] != 1) continue;
        int l = seed.x, r = seed.x;
        while (l > 0 && row[l - 1] == 1) --l;
        while (r < w - 1 && row[r + 1] == 1) ++r;
        std::fill(row + l, row + r + 1, uint8_t(2));
        std::fill(mask->Scanline(seed.y) + l, mask->Scanline(seed.y) + r + 1, uint8_t(1));
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= h) continue;
            const uint8_t* next = sim + size_t(ny) * size_t(w);
            for (int i = l; i <= r; ++i) {
                if (next[i] != 1) continue;
                stack.push_back(Point(i, ny));
                while (i <= r && next[i] == 1) ++i;
            }
        }
    }
}

}  // namespace

bool MakeMagicWandMask(const TIEBitmap* bitmap, int x, int y, bool maxFilter, int tolerance, bool global,
                       TIEMask* mask) {
    if (!mask) return false;
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->Width() || y >= bitmap->Height()) {
        mask->AllocateBits(0, 0);
        return false;
    }
    const int w = bitmap->Width(), h = bitmap->Height();
    tolerance = std::clamp(tolerance, 0, 255);
    mask->AllocateBits(w, h, 1);
    const TRGB ref = bitmap->GetPixels(x, y);
    if (global) {
        for (int row = 0; row < h; ++row) SimilarRow(bitmap, row, ref, tolerance, mask->Scanline(row));
    } else {
        std::unique_ptr<uint8_t[]> sim(new uint8_t[size_t(w) * size_t(h)]);
        for (int row = 0; row < h; ++row) SimilarRow(bitmap, row, ref, tolerance, sim.get() + size_t(row) * size_t(w));
        FloodFill(sim.get(), w, h, x, y, mask);
    }
    mask->SyncRect();
    if (maxFilter && !mask->IsEmpty()) {
        TIEMask grown;
        grown.Assign(mask);
        for (int py = mask->Y1(); py <= mask->Y2(); ++py)
            for (int px = mask->X1(); px <= mask->X2(); ++px)
                if (mask->GetPixel(px, py))
                    for (int d = 0; d < 4; ++d) grown.SetPixel(px + kDx[d], py + kDy[d], 1);
        mask->Assign(&grown);
    }
    return !mask->IsEmpty();
}

std::vector<TPoint> MakeMagicWandPoints(const TIEBitmap* bitmap, int x, int y, bool maxFilter, int tolerance,
                                        TIEMask* mask) {
    TIEMask own;
    TIEMask* m = mask ? mask : &own;
    if (!MakeMagicWandMask(bitmap, x, y, maxFilter, tolerance, false, m)) return {};
    std::vector<TPoint> outline = IEVectorize(*m, Rect(m->X1(), m->Y1(), m->X2(), m->Y2()), 1);
    // The first outline traced is the outer one (it starts at the topmost, leftmost pixel).
    std::vector<TPoint> first;
    for (size_t i = 1; i < outline.size() && outline[i].x != IEPOLYGONMARK; ++i) first.push_back(outline[i]);
    return first;
}
