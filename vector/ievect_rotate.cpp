// TImageEnVect: turning objects, and the curves text objects are laid out along.
#include "vector/ievect.h"

#include "platform/imaging/ImageEnProc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = 0.01745329252;  // the curves' step, a hair above one degree

void Order(TIEVObject& o) {
    if (o.x1 > o.x2) std::swap(o.x1, o.x2);
    if (o.y1 > o.y2) std::swap(o.y1, o.y2);
}

}  // namespace

void TImageEnVect::CalcRotateValues(const TIEVObject& obj, double angle, TIERotateCenter center, int& cx, int& cy,
                                    double& sinA, double& cosA) const {
    const double a = angle * kPi / 180;
    sinA = std::sin(a);
    cosA = std::cos(a);
    if (center == ierObject) {
        cx = int((int64_t(obj.x1) + obj.x2) / 2);
        cy = int((int64_t(obj.y1) + obj.y2) / 2);
        return;
    }
    const int w = ImageWidth(), h = ImageHeight();
    switch (std::isfinite(angle) ? int(std::clamp(std::trunc(angle), -1e9, 1e9)) : 0) {
        case 90: cx = cy = w / 2; break;
        case 180: cx = w / 2, cy = h / 2; break;
        case 270: cx = cy = h / 2; break;
        default: break;
    }
}

void TImageEnVect::RotateObjectEx(TIEVObject& obj, double angle, double sinA, double cosA, int cx, int cy) {
    auto turn = [&](int& x, int& y) {
        const double dx = double(x) - cx, dy = double(y) - cy;
        const int nx = IEVRoundCoord(cx + std::nearbyint(dx * cosA + dy * sinA));
        const int ny = IEVRoundCoord(cy + std::nearbyint(-dx * sinA + dy * cosA));
        x = nx;
        y = ny;
    };
    turn(obj.x1, obj.y1);
    turn(obj.x2, obj.y2);
    switch (obj.Kind) {
        case iekMEMO:
        case iekBOX:
        case iekEXTENDED: Order(obj); break;
        case iekBITMAP: {
            TIEBitmap* bmp = GetBitmap(obj.BitmapIdx);
            if (!bmp) break;
            // A picture shared with other objects is copied first: they keep theirs upright.
            if (GetBitmapRefCount(obj.BitmapIdx) > 1) {
                const int own = AllocBitmap();
                bitmaps_[size_t(own)].bitmap = std::make_unique<TIEBitmap>();
                bitmaps_[size_t(own)].bitmap->Assign(bmp);
                bitmaps_[size_t(own)].refCount = 1;
                FreeBitmap(obj.BitmapIdx);
                obj.BitmapIdx = own;
                bmp = bitmaps_[size_t(own)].bitmap.get();
            }
            // The corners the turn opens up come out transparent.
            bmp->AlphaChannel();
            TImageEnProc proc(nullptr);
            proc.AutoUndo = false;
            proc.SetAttachedIEBitmap(bmp);
            proc.Rotate(angle, true, ierBilinear, -1);
            break;
        }
        case iekTEXT:
            Order(obj);
            if (obj.Font && std::isfinite(angle))
                obj.Font->lfEscapement = int32_t(std::clamp(obj.Font->lfEscapement + std::trunc(angle * 10), -1e9, 1e9));
            break;
        case iekPOLYLINE:
            for (TPoint& p : obj.PolyPoints) turn(p.x, p.y);
            turn(obj.PolyBaseRect.Left, obj.PolyBaseRect.Top);
            turn(obj.PolyBaseRect.Right, obj.PolyBaseRect.Bottom);
            break;
        case iekANGLE:
            for (int i = 0; i < CountAnglePoints(obj.AnglePoints); ++i) turn(obj.AnglePoints[i].x, obj.AnglePoints[i].y);
            break;
        default: break;
    }
}

void TImageEnVect::RotateObject(int hobj, double angle, TIERotateCenter center) {
    auto rotateOne = [&](int h) {
        TIEVObject* o = GetObj(h);
        if (!o) return;
        // Without a defined centre an object turns around its own.
        int cx = int((int64_t(o->x1) + o->x2) / 2), cy = int((int64_t(o->y1) + o->y2) / 2);
        double s, c;
        CalcRotateValues(*o, angle, center, cx, cy, s, c);
        RotateObjectEx(*o, angle, s, c, cx, cy);
    };
    if (hobj == IEV_SELECTED) {
        for (int h : std::vector<int>(selected_)) rotateOne(h);
    } else {
        rotateOne(hobj);
    }
    Update();
}

void TImageEnVect::RotateAllObjects(double angle, TIERotateCenter center) {
    for (int h : std::vector<int>(order_)) {
        TIEVObject& o = objects_[size_t(h)];
        int cx = int((int64_t(o.x1) + o.x2) / 2), cy = int((int64_t(o.y1) + o.y2) / 2);
        double s, c;
        CalcRotateValues(o, angle, center, cx, cy, s, c);
        RotateObjectEx(o, angle, s, c, cx, cy);
    }
    Update();
}

void TImageEnVect::SetObjTextCurve(int hobj, double x, double y) {
    if (TIEVObject* o = GetObj(hobj)) o->Curve.push_back({x, y});
}

void TImageEnVect::SetObjTextCurveShape(int hobj, TIECurve shape, int startAngle, bool reverse) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->Curve.clear();
    const double s = startAngle * kPi / 180;
    // From a to b by one degree, the first value included and the walk ending with the
    // first value at or beyond b.
    auto walk = [](double a, double b, auto&& put) {
        const double dir = b >= a ? 1 : -1;
        for (int i = 0;; ++i) {
            const double v = a + dir * i * kDegree;
            put(v);
            if (dir > 0 ? v >= b : v <= b) break;
        }
    };
    auto onEllipse = [o](double a) { o->Curve.push_back({std::sin(a) / 2 + 0.5, std::cos(a) / 2 + 0.5}); };
    switch (shape) {
        case iecEllipse:
            if (reverse) walk(s + 2 * kPi, s, onEllipse);
            else walk(s, s + 2 * kPi, onEllipse);
            break;
        case iecArc:
            if (reverse) walk(s + kPi / 2, s - kPi / 2, onEllipse);
            else walk(s - kPi / 2, s + kPi / 2, onEllipse);
            break;
        case iecCosine: {
            double x = 0;
            walk(s + 2 * kPi, s, [&](double a) {
                x += 1.0 / 360;
                o->Curve.push_back({x, std::cos(a) / 2 + 0.5});
            });
            break;
        }
        case iecVertical:
            o->Curve.push_back({0.5, reverse ? 0.0 : 1.0});
            o->Curve.push_back({0.5, reverse ? 1.0 : 0.0});
            break;
        case iecHorizontal:
            o->Curve.push_back({reverse ? 0.0 : 1.0, 0.5});
            o->Curve.push_back({reverse ? 1.0 : 0.0, 0.5});
            break;
        case iecNone: break;
    }
    UpdateFor(hobj);
}

bool TImageEnVect::SetObjTextCurveFromPolyline(int hobj, int hpolyline) {
    TIEVObject* o = GetObj(hobj);
    const TIEVObject* p = GetObj(hpolyline);
    if (!o || !p || p->Kind != iekPOLYLINE) return false;
    const double w = std::abs(double(p->PolyBaseRect.Right) - p->PolyBaseRect.Left);
    const double h = std::abs(double(p->PolyBaseRect.Bottom) - p->PolyBaseRect.Top);
    // A flat polyline has no box to take fractions of.
    if (w == 0 || h == 0) return false;
    std::vector<TIEVCurvePoint> curve;
    curve.reserve(p->PolyPoints.size());
    for (const TPoint& q : p->PolyPoints)
        curve.push_back({(q.x - double(p->PolyBaseRect.Left)) / w, (q.y - double(p->PolyBaseRect.Top)) / h});
    o->Curve = std::move(curve);
    return true;
}
