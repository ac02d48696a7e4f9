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
    (void)hobj;
    return false;
}
