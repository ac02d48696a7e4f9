#include "platform/imaging/IEGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr double kTwoPi = 2 * M_PI;
double Normalize(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a >= kTwoPi ? 0 : a;
}
}  // namespace

double IEAngle(int x1, int y1, int x2, int y2, int x3, int y3) {
    const double ax = x2 - x1, ay = y2 - y1, bx = x3 - x1, by = y3 - y1;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la == 0 || lb == 0) return 0;
    return std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0));
}

double IEAngle2(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) return 0;
    return Normalize(std::atan2(double(y1 - y2), double(x2 - x1)));  // y down: up is positive
}

double IEAngle3(int x1, int y1, int x2, int y2, int x3, int y3) {
    return Normalize(IEAngle2(x2, y2, x3, y3) - IEAngle2(x2, y2, x1, y1));
}

double IEDistPoint2Point(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double IEDistPoint2Seg(double x, double y, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
    if (len2 == 0) return std::hypot(x - x1, y - y1);
    const double t = std::clamp(((x - x1) * dx + (y - y1) * dy) / len2, 0.0, 1.0);
    return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

double IEDistPoint2Rect(double x, double y, int x1, int y1, int x2, int y2, int penWidth, bool filled) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const double w = std::max(penWidth, 1) - 1;
    const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
    if (inside) {
        if (filled) return 0;
        // Distance to the band of the outline, penWidth pixels inward.
        const double edge = std::min({x - x1, x2 - x, y - y1, y2 - y});
        return std::max(0.0, edge - w);
    }
    const double dx = std::max({double(x1) - x, 0.0, x - x2});
    const double dy = std::max({double(y1) - y, 0.0, y - y2});
    return std::hypot(dx, dy);
}

double IEDistPoint2Ellipse(double x, double y, int x1, int y1, int x2, int y2, int penWidth, bool filled) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0, a = (x2 - x1) / 2.0, b = (y2 - y1) / 2.0;
    if (a <= 0 || b <= 0) return IEDistPoint2Seg(x, y, x1, y1, x2, y2);
    const double nx = (x - cx) / a, ny = (y - cy) / b;
    const bool inside = nx * nx + ny * ny <= 1;
    if (inside && filled) return 0;
    // Nearest outline point by sampling the angle, then a local refinement.
    auto dist = [&](double t) { return std::hypot(x - (cx + a * std::cos(t)), y - (cy + b * std::sin(t))); };
    double best = 1e300, bestT = 0;
    constexpr int kSteps = 72;
    for (int i = 0; i < kSteps; ++i) {
        const double t = kTwoPi * i / kSteps, d = dist(t);
        if (d < best) best = d, bestT = t;
    }
    for (double step = kTwoPi / kSteps; step > 1e-4; step /= 2) {
        for (double t : {bestT - step, bestT + step}) {
            const double d = dist(t);
            if (d < best) best = d, bestT = t;
        }
    }
    const double w = std::max(penWidth, 1) - 1;
    return inside ? std::max(0.0, best - w) : best;
}

bool IEPointInPolygon(std::span<const TPoint> points, double x, double y) {
    bool in = false;
    const size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TPoint& a = points[i];
        const TPoint& b = points[j];
        if ((a.y > y) != (b.y > y) && x < double(b.x - a.x) * (y - a.y) / double(b.y - a.y) + a.x) in = !in;
    }
    return in;
}

double IEDistPoint2Polyline(double x, double y, std::span<const TPoint> points, bool closed, int penWidth) {
    if (points.empty()) return 1e300;
    double best = std::hypot(x - points[0].x, y - points[0].y);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        best = std::min(best, IEDistPoint2Seg(x, y, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y));
    if (closed && points.size() > 2) {
        const TPoint& a = points.back();
        best = std::min(best, IEDistPoint2Seg(x, y, a.x, a.y, points[0].x, points[0].y));
    }
    return std::max(0.0, best - std::max(penWidth, 1) / 2.0 + 0.5);
}

void CastPolySelCC(int ax, int ay, int& x, int& y) {
    const int dx = std::abs(ax - x), dy = std::abs(ay - y);
    if (dy > dx + 30) {
        x = ax;
        return;
    }
    if (dy < dx - 30) {
        y = ay;
        return;
    }
    const int e = std::abs(dx - dy);
    if (x < ax && y < ay) {
        // Left of and above: the longer distance shrinks toward the anchor.
        if (dx > dy) x += e;
        else y += e;
    } else if ((x > ax && y > ay) || (x < ax && y >= ay) || (x >= ax && y < ay)) {
        // The shorter distance grows away from the anchor.
        if (dx < dy) x += (x < ax ? -e : e);
        else y += (y < ay ? -e : e);
    }
}
