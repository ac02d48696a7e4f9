// TImageEnVect: geometry of polylines and of the area selection (lengths, areas and
// centroids in measure units, point reduction), and objects made from image regions.
#include "vector/ievect.h"

#include "platform/imaging/IEVectorize.h"

#include <algorithm>
#include <cmath>

namespace {

struct PointF {
    double x, y;
};

// The stored points of a polyline as shown in its current rectangle.
std::vector<PointF> MappedPoints(const TImageEnVect& view, const TIEVObject& o) {
    double fx, fy;
    view.CalcZxZyPolyline(o, fx, fy);
    std::vector<PointF> out;
    out.reserve(o.PolyPoints.size());
    for (const TPoint& p : o.PolyPoints)
        out.push_back({o.x1 + (double(p.x) - o.PolyBaseRect.Left) * fx, o.y1 + (double(p.y) - o.PolyBaseRect.Top) * fy});
    return out;
}

std::vector<TPoint> RoundedPoints(const TImageEnVect& view, const TIEVObject& o) {
    std::vector<TPoint> out;
    for (const PointF& p : MappedPoints(view, o)) out.emplace_back(IEVRoundCoord(p.x), IEVRoundCoord(p.y));
    return out;
}

const TIEVObject* Polyline(const TImageEnVect& view, int hobj) {
    const TIEVObject* o = view.GetObj(hobj);
    return o && o->Kind == iekPOLYLINE && !o->PolyPoints.empty() ? o : nullptr;
}

// Centroid of a closed polygon in its own coordinates; false when its area is 0.
template <class P>
bool Centroid(const std::vector<P>& pts, TPoint& out) {
    double s = 0, sx = 0, sy = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const P& a = pts[i == 0 ? pts.size() - 1 : i - 1];
        const P& b = pts[i];
        const double g = double(a.x) * b.y - double(b.x) * a.y;
        s += g;
        sx += g * (double(a.x) + b.x);
        sy += g * (double(a.y) + b.y);
    }
    if (s == 0) return false;
    out = TPoint(IEVRoundCoord(std::trunc(sx / (3 * s))), IEVRoundCoord(std::trunc(sy / (3 * s))));
    return true;
}

double SqDist(const TPoint& a, const TPoint& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Squared distance from p to segment a-b (to the nearer end when p projects outside it).
double SqSegDist(const TPoint& p, const TPoint& a, const TPoint& b) {
    double x = a.x, y = a.y;
    const double dx = double(b.x) - x, dy = double(b.y) - y;
    if (dx != 0 || dy != 0) {
        const double t = ((p.x - x) * dx + (p.y - y) * dy) / (dx * dx + dy * dy);
        if (t > 1) x = b.x, y = b.y;
        else if (t > 0) x += dx * t, y += dy * t;
    }
    return (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
}

// One pass of point reduction at tolerance tol: near neighbours go, then Douglas-Peucker.
std::vector<TPoint> Reduce(const std::vector<TPoint>& pts, double tol) {
    if (pts.size() < 2) return pts;
    const double tol2 = tol * tol;
    std::vector<TPoint> kept{pts[0]};
    size_t lastKept = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        if (SqDist(pts[i], kept.back()) >= tol2) {
            kept.push_back(pts[i]);
            lastKept = i;
        }
    }
    if (lastKept != pts.size() - 1) kept.push_back(pts.back());

    std::vector<char> mark(kept.size(), 0);
    mark.front() = mark.back() = 1;
    std::vector<std::pair<size_t, size_t>> spans{{0, kept.size() - 1}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        double best = 0;
        size_t at = 0;
        for (size_t i = a + 1; i < b; ++i) {
            const double d = SqSegDist(kept[i], kept[a], kept[b]);
            if (d > best) best = d, at = i;
        }
        if (best > tol2) {
            mark[at] = 1;
            spans.push_back({a, at});
            spans.push_back({at, b});
        }
    }
    std::vector<TPoint> out;
    for (size_t i = 0; i < kept.size(); ++i)
        if (mark[i]) out.push_back(kept[i]);
    return out;
}

// ---- staircase straightening --------------------------------------------------------------
// A traced outline is a closed chain of one-pixel steps. Each step becomes a unit edge on a
// grid of 1/32 pixel; straight segments are grown from vertex to vertex over the edges as
// long as the steps could come from one digital straight line (two directions, one of them
// never twice in a row) and some ray from the segment's start passes within half a pixel of
// every edge's midpoint. Every output vertex is an edge midpoint, so it lies on the outline.

constexpr int kGrid = 32, kHalf = 16;

struct Edge {
    int dx, dy;    // unit direction
    double mx, my; // midpoint on the grid
};

// The angular window of rays from the start that pass near every point added so far,
// measured against a reference direction.
struct Wedge {
    double refX, refY;
    double lo = -10, hi = 10;
    bool Empty() const { return lo > hi; }
    double AngleOf(double vx, double vy) const { return std::atan2(refX * vy - refY * vx, refX * vx + refY * vy); }
    void Narrow(double vx, double vy) {
        const double d = std::hypot(vx, vy);
        if (d <= kHalf) return;
        const double a = AngleOf(vx, vy), w = std::asin(kHalf / d);
        lo = std::max(lo, a - w);
        hi = std::min(hi, a + w);
    }
    bool Holds(double vx, double vy) const {
        const double a = AngleOf(vx, vy);
        return a >= lo - 1e-12 && a <= hi + 1e-12;
    }
};

// The outline's unit steps; false unless every side is horizontal or vertical.
bool UnitEdges(const std::vector<TPoint>& pts, std::vector<Edge>& edges) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const TPoint a = pts[i], b = pts[(i + 1) % n];
        if (a.x != b.x && a.y != b.y) return false;
        const int sx = (b.x > a.x) - (b.x < a.x), sy = (b.y > a.y) - (b.y < a.y);
        const int64_t steps = std::abs(int64_t(b.x) - a.x) + std::abs(int64_t(b.y) - a.y);
        if (int64_t(edges.size()) + steps > 4000000) return false;
        for (int64_t k = 0; k < steps; ++k) {
            const double x = (double(a.x) + sx * k) * kGrid + kHalf, y = (double(a.y) + sy * k) * kGrid + kHalf;
            edges.push_back({sx, sy, x + sx * kHalf, y + sy * kHalf});
        }
    }
    return true;
}

// Grows one segment from start (lying on edge first) over the following edges, up to edge
// limit (unrolled index) whose point is limitPoint. Answers the unrolled index of the edge
// whose midpoint ends the segment (limit: the segment ends at limitPoint).
size_t GrowSegment(const std::vector<Edge>& edges, size_t first, double sx, double sy, size_t limit) {
    const size_t m = edges.size();
    auto dirOf = [&](size_t k) { return edges[k % m].dx * 2 + edges[k % m].dy; };  // 4 distinct codes
    const Edge& e0 = edges[first % m];
    Wedge w{double(e0.dx), double(e0.dy)};
    int dirA = dirOf(first), dirB = 0;
    bool repA = false, repB = false;
    size_t last = first;
    for (size_t k = first + 1; k <= limit; ++k) {
        const int d = dirOf(k);
        if (d != dirA && d != dirB) {
            if (dirB != 0 || d == -dirA) break;  // a third direction, or a reversal
            dirB = d;
        }
        if (d == dirOf(k - 1)) (d == dirA ? repA : repB) = true;
        if (repA && repB) break;
        const Edge& e = edges[k % m];
        Wedge next = w;
        next.Narrow(e.mx - sx, e.my - sy);
        if (next.Empty()) break;
        w = next;
        last = k;
    }
    // The last midpoint the final wedge still holds ends the segment; a last step that turns
    // is left to the next segment, so that corners stay where they are.
    for (size_t k = last; k > first; --k) {
        const Edge& e = edges[k % m];
        if (!w.Holds(e.mx - sx, e.my - sy) && k != first + 1) continue;
        if (k > first + 1 && k == last && last < limit && dirOf(k) != dirOf(k - 1))
            return k - 1;
        return k;
    }
    return first + 1;
}

bool StraightenStaircase(std::vector<TPoint> pts, std::vector<TPoint>& out) {
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    while (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
    if (pts.size() < 3) return false;
    std::vector<Edge> edges;
    if (!UnitEdges(pts, edges) || edges.size() < 3) return false;
    const size_t m = edges.size();

    // The start: the first edge's midpoint or up to 15 units along it, whichever lets the
    // first segment run furthest (the earliest on a tie).
    const Edge& e0 = edges[0];
    double bestX = e0.mx, bestY = e0.my;
    size_t bestEnd = 0;
    for (int t = 0; t < kHalf; ++t) {
        const double x = e0.mx + e0.dx * t, y = e0.my + e0.dy * t;
        const size_t end = GrowSegment(edges, 0, x, y, m - 1);
        if (end > bestEnd) bestEnd = end, bestX = x, bestY = y;
    }

    auto put = [&](double x, double y) {
        out.emplace_back(int(std::floor(x / kGrid)), int(std::floor(y / kGrid)));
    };
    put(bestX, bestY);
    size_t at = 0;
    double sx = bestX, sy = bestY;
    while (true) {
        const size_t end = GrowSegment(edges, at, sx, sy, m);
        if (end >= m) break;  // back at the start
        const Edge& e = edges[end];
        sx = e.mx, sy = e.my;
        put(sx, sy);
        at = end;
        if (out.size() > pts.size() + 1) return false;
    }
    out.erase(std::unique(out.begin(), out.end()), out.end());
    while (out.size() > 1 && out.front() == out.back()) out.pop_back();
    return out.size() > 2;
}

}  // namespace

void TImageEnVect::RecalcPolylineBox(TIEVObject& obj) {
    if (obj.PolyPoints.empty()) return;
    const std::vector<TPoint> shown = RoundedPoints(*this, obj);
    TRect r(shown[0].x, shown[0].y, shown[0].x, shown[0].y);
    for (const TPoint& p : shown) IEVWidenBounds(r, p.x, p.y);
    obj.x1 = r.Left, obj.y1 = r.Top, obj.x2 = r.Right, obj.y2 = r.Bottom;
    TRect b(obj.PolyPoints[0].x, obj.PolyPoints[0].y, obj.PolyPoints[0].x, obj.PolyPoints[0].y);
    for (const TPoint& p : obj.PolyPoints) IEVWidenBounds(b, p.x, p.y);
    obj.PolyBaseRect = b;
}

double TImageEnVect::GetPolylineLen(int hobj) const {
    const TIEVObject* o = Polyline(*this, hobj);
    if (!o) return 0;
    double cx, cy;
    CalcCoef(cx, cy, MUnit());
    const std::vector<PointF> p = MappedPoints(*this, *o);
    double len = 0;
    for (size_t i = 1; i < p.size(); ++i) len += std::hypot((p[i].x - p[i - 1].x) * cx, (p[i].y - p[i - 1].y) * cy);
    return len;
}

double TImageEnVect::GetObjDiagLen(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    if (!o) return 0;
    double cx, cy;
    CalcCoef(cx, cy, MUnit());
    return std::hypot(std::abs(double(o->x2) - o->x1 + 1) * cx, std::abs(double(o->y2) - o->y1 + 1) * cy);
}

double TImageEnVect::GetPolylineArea(int hobj) const {
    const TIEVObject* o = Polyline(*this, hobj);
    if (!o) return 0;
    double cx, cy;
    CalcCoef(cx, cy, MUnit());
    const std::vector<PointF> p = MappedPoints(*this, *o);
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const PointF& a = p[i == 0 ? p.size() - 1 : i - 1];
        sum += (a.x - p[i].x) * (a.y + p[i].y);
    }
    return std::abs(sum * cx * cy / 2);
}

TPoint TImageEnVect::GetPolylineCentroid(int hobj) const {
    const TIEVObject* o = Polyline(*this, hobj);
    TPoint c(0, 0);
    if (o && !Centroid(MappedPoints(*this, *o), c)) c = TPoint(0, 0);
    return c;
}

double TImageEnVect::GetSelectionArea() {
    double cx, cy;
    CalcCoef(cx, cy, MUnit());
    const std::vector<TPoint>& sel = PolySel();
    if (sel.size() >= 3) {
        double sum = 0;
        size_t first = 0;
        for (size_t i = 0; i <= sel.size(); ++i) {
            if (i < sel.size() && sel[i].x != IESELBREAK) continue;
            // The polygon first .. i-1, closed back to its first point.
            for (size_t k = first; k < i; ++k) {
                const TPoint& a = sel[k];
                const TPoint& b = sel[k + 1 < i ? k + 1 : first];
                sum += double(a.x) * b.y - double(b.x) * a.y;
            }
            first = i + 1;
        }
        return std::abs(sum / 2) * cx * cy;
    }
    const TIEMask& mask = *SelectionMask();
    if (mask.IsEmpty() || mask.BitsPerPixel() != 1) return 0;
    double n = 0;
    for (int y = std::max(mask.Y1(), 0); y <= std::min(mask.Y2(), mask.Height() - 1); ++y) {
        const uint8_t* row = mask.Scanline(y);
        for (int x = std::max(mask.X1(), 0); x <= std::min(mask.X2(), mask.Width() - 1); ++x) n += row[x] != 0;
    }
    return n * cx * cy;
}

TPoint TImageEnVect::GetSelectionCentroid() {
    const std::vector<TPoint>& sel = PolySel();
    TPoint c(0, 0);
    if (sel.size() >= 3) {
        const auto end = std::find_if(sel.begin(), sel.end(), [](const TPoint& p) { return p.x == IESELBREAK; });
        if (!Centroid(std::vector<TPoint>(sel.begin(), end), c)) c = TPoint(0, 0);
        return c;
    }
    const TIEMask& mask = *SelectionMask();
    if (mask.IsEmpty()) return c;
    double n = 0, sx = 0, sy = 0;
    for (int y = std::max(mask.Y1(), 0); y <= std::min(mask.Y2(), mask.Height() - 1); ++y) {
        const uint8_t* row = mask.Scanline(y);
        for (int x = std::max(mask.X1(), 0); x <= std::min(mask.X2(), mask.Width() - 1); ++x)
            if (row[x]) n += 1, sx += x, sy += y;
    }
    if (n > 0) c = TPoint(IEVRoundCoord(sx / n + 1), IEVRoundCoord(sy / n + 1));
    return c;
}

void TImageEnVect::SimplifyPolygon(int hobj, int maxPoints) {
    const TIEVObject* o = GetObj(hobj);
    // Fewer than two points can never be reached: every pass keeps both ends.
    if (!o || o->Kind != iekPOLYLINE || maxPoints < 2) return;
    std::vector<TPoint> pts = RoundedPoints(*this, *o);
    double tol = 0.1;
    for (;;) {
        pts = Reduce(pts, tol);
        if (int(pts.size()) <= maxPoints) break;
        tol += 0.1;
    }
    SetObjPolylinePoints(hobj, pts);
}

int TImageEnVect::CreatePolygonFromEdge(int x, int y, bool maxFilter, int tolerance) {
    const int layer = LayersCurrent();
    const std::vector<TPoint> outline =
        MakeMagicWandPoints(IEBitmap(), VXScr2Bmp(x, layer), VYScr2Bmp(y, layer), maxFilter, tolerance);
    if (outline.empty()) return -1;
    const int h = AddVObject(template_);
    SetObjKind(h, iekPOLYLINE);
    std::vector<TPoint> closed = outline;
    closed.push_back(outline.front());
    SetObjPolylinePoints(h, closed);
    Update();
    return h;
}

int TImageEnVect::CreatePolygonsFromSelection() {
    if (!Selected()) return 0;
    const TIEMask& mask = *SelectionMask();
    if (mask.IsEmpty()) return 0;
    const std::vector<TPoint> outlines = IEVectorize(mask, TRect(mask.X1(), mask.Y1(), mask.X2(), mask.Y2()), 4);
    int count = 0, current = -1;
    auto dropIfDegenerate = [&] {
        // The newest record: taken back without an undo step or change event.
        if (current >= 0 && GetObjPolylinePointsCount(current) < 3) {
            RemoveVObjData(objects_[size_t(current)]);
            RemoveVObject(current);
            if (size_t(current) + 1 == objects_.size()) objects_.pop_back();
            --count;
        }
    };
    for (const TPoint& p : outlines) {
        if (p.x == IEPOLYGONMARK) {
            dropIfDegenerate();
            current = AddVObject(template_);
            TIEVObject& o = objects_[size_t(current)];
            o.Kind = iekPOLYLINE;
            ObjResetPolylinePoints(o);
            o.x1 = o.y1 = 1000000;
            o.x2 = o.y2 = -1000000;
            // The outlines go all the way round.
            o.PolylineClosed = true;
            ++count;
        } else if (current >= 0) {
            AddPolyLinePoint(current, p.x, p.y);
        }
    }
    dropIfDegenerate();
    Update();
    return count;
}

int TImageEnVect::CreateImageFromSelectedArea(int feather, bool smooth) {
    TIEBitmap bmp;
    if (!CopySelectionToIEBitmap(&bmp, true) || bmp.IsEmpty()) return -1;
    TIEBitmap* alpha = bmp.AlphaChannel();
    const int w = bmp.Width(), h = bmp.Height();
    if (feather > 0) {
        const int step = 256 / feather;
        // A running value ramps up from every edge, in all four directions.
        auto ramp = [&](uint8_t* a, int count, ptrdiff_t stride) {
            int v = 0;
            for (int i = 0; i < count; ++i, a += stride) {
                if (v < *a) {
                    v = std::min(v + step, 255);
                    *a = uint8_t(v);
                } else {
                    v = *a;
                }
            }
        };
        const ptrdiff_t rowStride = h > 1 ? alpha->Scanline(1) - alpha->Scanline(0) : 0;
        for (int y = 0; y < h; ++y) {
            ramp(alpha->Scanline(y), w, 1);
            ramp(alpha->Scanline(y) + w - 1, w, -1);
        }
        for (int x = 0; x < w; ++x) {
            ramp(alpha->Scanline(0) + x, h, rowStride);
            ramp(alpha->Scanline(h - 1) + x, h, -rowStride);
        }
    }
    if (smooth) {
        auto at = [&](int x, int y) {
            return int(alpha->Scanline(std::clamp(y, 0, h - 1))[std::clamp(x, 0, w - 1)]);
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* a = alpha->Scanline(y) + x;
                if (*a) *a = uint8_t((at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1)) / 4);
            }
    }
    alpha->Full = false;
    const int hobj = AddVObject(template_);
    SetObjKind(hobj, iekBITMAP);
    SetObjBitmap(hobj, &bmp);
    SetObjRect(hobj, TRect(SelX1(), SelY1(), SelX2(), SelY2()));
    Update();
    return hobj;
}

bool TImageEnVect::RemovePolygonJaggedEdges(int hobj) {
    const TIEVObject* o = GetObj(hobj);
    bool done = false;
    if (o && o->Kind == iekPOLYLINE) {
        std::vector<TPoint> pts = RoundedPoints(*this, *o);
        const bool repeatsFirst = pts.size() > 1 && pts.front() == pts.back();
        std::vector<TPoint> out;
        if (StraightenStaircase(pts, out)) {
            if (repeatsFirst) out.push_back(out.front());
            if (out.size() <= pts.size()) {
                SetObjPolylinePoints(hobj, out);
                done = true;
            }
        }
    }
    Update();
    return done;
}
