#include "platform/imaging/IEVectorize.h"

#include <algorithm>
#include <cstdlib>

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

std::vector<TPoint> MakeMagicWandPoints(const TIEBitmap* bitmap, int x, int y, bool maxFilter, int tolerance,
                                        TIEMask* mask) {
    TIEMask own;
    TIEMask* m = mask ? mask : &own;
    if (!bitmap || x < 0 || y < 0 || x >= bitmap->Width() || y >= bitmap->Height()) {
        if (mask) mask->AllocateBits(0, 0);
        return {};
    }
    const int w = bitmap->Width(), h = bitmap->Height();
    m->AllocateBits(w, h, 1);
    const TRGB ref = bitmap->GetPixels(x, y);
    auto similar = [&](int px, int py) {
        const TRGB p = bitmap->GetPixels(px, py);
        return std::abs(p.r - ref.r) <= tolerance && std::abs(p.g - ref.g) <= tolerance &&
               std::abs(p.b - ref.b) <= tolerance;
    };
    std::vector<TPoint> stack{Point(x, y)};
    m->SetPixel(x, y, 1);
    while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        for (int d = 0; d < 4; ++d) {
            const int nx = p.x + kDx[d], ny = p.y + kDy[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || m->GetPixel(nx, ny) || !similar(nx, ny)) continue;
            m->SetPixel(nx, ny, 1);
            stack.push_back(Point(nx, ny));
        }
    }
    if (maxFilter) {
        TIEMask grown;
        grown.Assign(m);
        for (int py = m->Y1(); py <= m->Y2(); ++py)
            for (int px = m->X1(); px <= m->X2(); ++px)
                if (m->GetPixel(px, py))
                    for (int d = 0; d < 4; ++d) grown.SetPixel(px + kDx[d], py + kDy[d], 1);
        m->Assign(&grown);
    }
    std::vector<TPoint> outline = IEVectorize(*m, Rect(m->X1(), m->Y1(), m->X2(), m->Y2()), 1);
    // The first outline traced is the outer one (it starts at the topmost, leftmost pixel).
    std::vector<TPoint> first;
    for (size_t i = 1; i < outline.size() && outline[i].x != IEPOLYGONMARK; ++i) first.push_back(outline[i]);
    return first;
}
