// TImageEnVect: measure units, and the drawing of rulers (a graduated scale or a dimension
// line with its value) and of angle objects (two rays, the angle's value and its arc).
//
// Drawing works in screen pixels: ticks and bars keep their size on screen at any zoom,
// while the measured values come from bitmap pixels through the unit coefficients.
#include "vector/IEVFont.h"
#include "vector/ievect.h"

#include "platform/core/SysUtils.h"
#include "platform/imaging/IEGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Unit per inch, by TIEUnits (pixels have none: they ignore the resolution).
constexpr double kPerInch[11] = {0,           1,        2.54 / 100000,      2.54 / 100, 2.54,        2.54 * 10,
                                 2.54 * 10000, 2.54 * 10000000, 1.0 / 12, 1.0 / 36, 1.0 / 63360};

// More ticks than this per screen pixel of ruler are never drawn (the rest are skipped): a
// fine unit at a small scale would otherwise draw billions of them in one paint.
constexpr double kMaxTicksPerPixel = 10;

// Measure text from damaged files stays within what a screen can show.
constexpr double kMaxMeasurePoints = 1000;

// Face and size of the measure text: the record's face at its height in points, scaled
// with the zoom, never below 3 points.
void SetMeasureFont(TIECanvas* canvas, const LOGFONTA& font, double invZoomY, TColor color) {
    TFont* f = canvas->Font();
    const AnsiString face = LogFontFaceName(font);
    if (!face.IsEmpty()) f->SetName(face);
    const double pts = std::abs(double(font.lfHeight)) / invZoomY;
    f->SetSize(int(std::clamp(std::isfinite(pts) ? std::trunc(pts) : 3.0, 3.0, kMaxMeasurePoints)));
    f->SetColor(color);
    canvas->FontAngle = 0;
}

void SetMeasurePen(TIECanvas* canvas, TColor color, int penWidth) {
    canvas->Pen.Mode = pmCopy;
    canvas->Pen.Width = std::clamp(penWidth, 0, 100000);  // as any other object from a damaged file
    canvas->Pen.Style = psSolid;
    canvas->Pen.Color = color;
    canvas->Brush.Style = bsClear;
    canvas->Brush.Color = clNone;
}

int Trunc(double v) { return int(std::clamp(std::isfinite(v) ? std::trunc(v) : 0.0, -1073741824.0, 1073741824.0)); }

// Widens bounds by the box of a text of size (w, h) drawn from origin o along the direction
// of angle degrees (counter-clockwise), with a margin.
void WidenByText(TRect& bounds, double ox, double oy, int w, int h, double angle, int margin) {
    const double a = angle * kPi / 180, ex = std::cos(a), ey = -std::sin(a);  // along the text
    const double dx = -ey, dy = ex;                                           // toward its bottom
    const double cx[4] = {0, w * ex, w * ex + h * dx, h * dx};
    const double cy[4] = {0, w * ey, w * ey + h * dy, h * dy};
    for (int i = 0; i < 4; ++i) {
        IEVWidenBounds(bounds, Trunc(ox + cx[i]) - margin, Trunc(oy + cy[i]) - margin);
        IEVWidenBounds(bounds, Trunc(ox + cx[i]) + margin, Trunc(oy + cy[i]) + margin);
    }
}

}  // namespace

void TImageEnVect::CalcCoef(double& cx, double& cy, TIEUnits unit) const {
    if (unit == ieuPIXELS || unit > ieuMILES) {
        cx = cy = 1.0;
    } else {
        cx = kPerInch[unit] / std::max(DPIX(), 1);
        cy = kPerInch[unit] / std::max(DPIY(), 1);
    }
    cx *= scale_;
    cy *= scale_;
}

AnsiString TImageEnVect::FormatMeasure(double value) const {
    return FloatToStrF(value, ffFixed, floatPrecision_, floatDigits_);
}

double TImageEnVect::GetAngleValue(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    if (!o || CountAnglePoints(o->AnglePoints) < 3) return 0;
    const TPoint* p = o->AnglePoints;
    return IEAngle3(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y) * 180 / kPi;
}

void TImageEnVect::SetObjRulerQuoteHorizon(bool v) {
    rulerQuoteHorizon_ = v;
    Update();
}

void TImageEnVect::SetObjAngleShowSmall(bool v) {
    angleShowSmall_ = v;
    Update();
}

void TImageEnVect::DrawRuler(TIECanvas* canvas, double length, int x1, int y1, int x2, int y2, TIEUnits unit,
                             TColor color, int penWidth, TIEVRulerType rulerType, double invZoomX, double invZoomY,
                             TRect& bounds, const LOGFONTA& font) {
    if (x1 == x2 && y1 == y2) return;
    SetMeasurePen(canvas, color, penWidth);
    SetMeasureFont(canvas, font, invZoomY, color);
    double cx, cy;
    CalcCoef(cx, cy, unit);

    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double screenLen = std::hypot(dx, dy);
    const double ux = dx / screenLen, uy = dy / screenLen;
    // The normal that points up the screen (left for lines straight down), where the
    // numbers go; cos q and sin q in the terms of the tick layout.
    const double cq = x1 <= x2 ? uy : -uy, sq = x1 <= x2 ? -ux : ux;
    const bool falling = (x1 < x2 && y1 < y2) || (x2 < x1 && y2 < y1);

    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
    IEVWidenBounds(bounds, x1, y1);
    IEVWidenBounds(bounds, x2, y2);

    if (rulerType == iertRULER) {
        const int t6 = Trunc(6 / invZoomY), t8 = Trunc(8 / invZoomY), t12 = Trunc(12 / invZoomY);
        // A tenth of the unit along the line, in screen pixels (for a horizontal or vertical
        // ruler simply zoom / (10 cx) or zoom / (10 cy)).
        const double perPixel = std::hypot(ux * cx * invZoomX, uy * cy * invZoomY);
        if (!(perPixel > 0) || !std::isfinite(perPixel)) return;
        const double step = 0.1 / perPixel;
        const int minX = std::min(x1, x2), maxX = std::max(x1, x2), minY = std::min(y1, y2), maxY = std::max(y1, y2);
        const int textH = canvas->TextHeight("0");
        const TRect clip = canvas->Canvas()->ClipRect();
        // The indices of the ticks whose place on the ruler lies within margin of the canvas:
        // only that part of the ruler is walked, so a damaged or far-reaching ruler costs no
        // more than one that fits.
        auto walk = [&](double margin, double& first, double& last) {
            double t0 = 0, t1 = screenLen;
            const double lo[2] = {clip.Left - margin, clip.Top - margin};
            const double hi[2] = {clip.Right + margin, clip.Bottom + margin};
            const double org[2] = {double(x1), double(y1)}, dir[2] = {ux, uy};
            for (int a = 0; a < 2; ++a) {
                if (dir[a] == 0) {
                    if (org[a] < lo[a] || org[a] > hi[a]) return false;
                    continue;
                }
                double ta = (lo[a] - org[a]) / dir[a], tb = (hi[a] - org[a]) / dir[a];
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
            }
            if (t0 > t1) return false;
            first = std::ceil(t0 / step * (1 - 1e-12));
            last = std::floor(t1 / step * (1 + 1e-12));
            last = std::min(last, first + std::floor((t1 - t0) * kMaxTicksPerPixel));
            return true;
        };
        auto meets = [&clip](double ax, double ay, double bx, double by, double reach) {
            return std::max(ax, bx) >= clip.Left - reach && std::min(ax, bx) < clip.Right + reach &&
                   std::max(ay, by) >= clip.Top - reach && std::min(ay, by) < clip.Bottom + reach;
        };
        // The place of tick i on the ruler (false: past the ruler's ends) and the end of the
        // tick len pixels across it; each tick from its index, so no error piles up.
        auto onRuler = [&](double i) {
            const int bx = x1 + Trunc(i * step * ux), by = y1 + Trunc(i * step * uy);
            return bx >= minX && bx <= maxX && by >= minY && by <= maxY;
        };
        auto across = [&](double i, double len) {
            return TPoint(x1 + Trunc(len * cq + i * step * ux), y1 + Trunc(len * sq + i * step * uy));
        };

        // Ticks reach at most t12 across the ruler. A tick that is drawn thus lies near the
        // canvas: a pen wider than twice its greatest distance from the canvas covers the
        // whole canvas, and a wider one would only cost more.
        canvas->Pen.Width = std::min(canvas->Pen.Width, 2 * (std::hypot(clip.Width(), clip.Height()) + 2.0 * t12) + 4);
        // Where ticks lie closer than a pixel, only the longest of those on one pixel of the
        // ruler is drawn: the others would only be drawn over.
        auto drawTick = [&](double i, int len) {
            const TPoint f = across(i, len), g = across(i, -len);
            if (!meets(f.x, f.y, g.x, g.y, 1)) return;
            canvas->MoveTo(f.x, f.y);
            canvas->LineTo(g.x, g.y);
            IEVWidenBounds(bounds, f.x, f.y);
            IEVWidenBounds(bounds, g.x, g.y);
        };
        double first = 0, last = -1;
        if (walk(t12 + 2.0, first, last)) {
            double pending = 0, pixel = 0;
            int pendingLen = -1;
            for (double i = first; i <= last; ++i) {
                if (!onRuler(i)) continue;
                const int len = std::fmod(i, 10) == 0 ? t12 : std::fmod(i, 5) == 0 ? t8 : t6;
                const double at = std::floor(i * step);
                if (pendingLen >= 0 && at == pixel) {
                    if (len > pendingLen) pending = i, pendingLen = len;
                    continue;
                }
                if (pendingLen >= 0) drawTick(pending, pendingLen);
                pending = i, pendingLen = len, pixel = at;
            }
            if (pendingLen >= 0) drawTick(pending, pendingLen);
        }

        // Every tenth tick carries its number, which may lie further away. Numbers overprint
        // each other where the unit is fine or the font huge: once they have covered the
        // canvas four times over in one paint the rest are skipped, as are those that miss the
        // canvas.
        if (!walk(t12 + 12.0 * textH + 40, first, last)) return;
        double inkLeft = 4.0 * std::max(clip.Width(), 0) * std::max(clip.Height(), 0);
        const int k = 2 * textH + 1;
        // Where a number goes for a half width hw; the place moves in a line with hw.
        auto place = [&](double fx, double fy, double hw) {
            return falling ? std::pair(fx + k * cq - 2 * hw * cq + hw * sq, fy + k * sq - hw * cq + 20)
                           : std::pair(fx + k * cq + hw * sq, fy + k * sq + hw * cq + 20);
        };
        // A number is no wider than as many of the widest digit (two pixels each are left for
        // kerning and rounding): measured once, when the first number comes near the canvas.
        int digitWidth = -1;
        for (double i = std::ceil(first / 10) * 10; i <= last && inkLeft > 0; i += 10) {
            if (!onRuler(i)) continue;
            const TPoint f = across(i, t12);
            const int fx = f.x, fy = f.y;
            // How far the number can lie from its tick, before measuring it: measuring costs
            // far more than drawing a tick, and a large font reaches far.
            const double digits = i < 100 ? 1 : std::floor(std::log10(i / 10)) + 1;
            if (!meets(fx, fy, fx, fy, k + 4 * digits * textH + textH + 20)) continue;
            if (digitWidth < 0) {
                digitWidth = 0;
                for (char c = '0'; c <= '9'; ++c) digitWidth = std::max(digitWidth, canvas->TextWidth(AnsiString(c)));
            }
            const double hwMax = digits * (digitWidth + 2) / 2.0;
            const auto [nx0, ny0] = place(fx, fy, 0);
            const auto [nx1, ny1] = place(fx, fy, hwMax);
            if (!meets(std::min(nx0, nx1), std::min(ny0, ny1), std::max(nx0, nx1 + 2 * hwMax), std::max(ny0, ny1) + textH, 1))
                continue;
            const AnsiString number = FloatToStrF(i / 10, ffFixed, 15, 0);
            const int hw = canvas->TextWidth(number) / 2;
            int tx, ty;
            if (falling) {
                tx = Trunc(fx + k * cq - 2 * hw * cq + hw * sq);
                ty = Trunc(fy + k * sq - hw * cq) + 20;
            } else {
                tx = Trunc(fx + k * cq + hw * sq);
                ty = Trunc(fy + k * sq + hw * cq) + 20;
            }
            if (!meets(tx, ty, double(tx) + 2 * hw, double(ty) + textH, 0)) continue;
            canvas->TextOut(tx, ty, number);
            WidenByText(bounds, tx, ty, 2 * hw, textH, 0, 15);
            inkLeft -= double(std::max(2 * hw, 1)) * std::max(textH, 1);
        }
        return;
    }

    // A dimension line: bars across both ends, the value along the line.
    const int bx = Trunc(9 / invZoomX), by = Trunc(9 / invZoomY);
    for (const TPoint& e : {TPoint(x1, y1), TPoint(x2, y2)}) {
        const int ax = e.x + Trunc(bx * cq), ay = e.y + Trunc(by * sq);
        const int zx = e.x - Trunc(bx * cq), zy = e.y - Trunc(by * sq);
        canvas->MoveTo(ax, ay);
        canvas->LineTo(zx, zy);
        IEVWidenBounds(bounds, ax, ay);
        IEVWidenBounds(bounds, zx, zy);
    }
    const double lineAngle = IEAngle2(x1, y1, x2, y2);
    double dir = 2 * kPi - lineAngle;
    if (rulerQuoteHorizon_ && dir > kPi / 2 && dir <= 3 * kPi / 2) dir += kPi;
    const double escapement = Trunc(-dir * 180 / kPi * 10) / 10.0;  // degrees, counter-clockwise

    if (length == -1) {
        length = std::hypot(std::abs(dx) * cx * invZoomX, std::abs(dy) * cy * invZoomY);
    }
    AnsiString text = FormatMeasure(length) + " " + ieMeasureUnits[std::min<int>(unit, ieuMILES)];
    if (OnPresentMeasure) OnPresentMeasure(this, text, length, ievtLENGTH);

    const bool fromEnd = rulerQuoteHorizon_ && lineAngle >= 1.5707953267948966 && lineAngle <= 3 * kPi / 2;
    const TPoint start = fromEnd ? TPoint(x2, y2) : TPoint(x1, y1);
    const TPoint far = fromEnd ? TPoint(x1, y1) : TPoint(x2, y2);
    const double ea = escapement * kPi / 180, ex = std::cos(ea), ey = -std::sin(ea);
    AnsiString shown = text;
    if (rulerType == iertQUOTEBEGIN) shown = " " + text;
    else if (rulerType == iertQUOTEEND) shown = text + " ";
    canvas->FontAngle = escapement;
    const TSize size = canvas->TextExtent(shown);
    double ox = start.x, oy = start.y;
    if (rulerType == iertQUOTECENTER) {
        ox = (x1 + x2) / 2.0 - size.cx / 2.0 * ex;
        oy = (y1 + y2) / 2.0 - size.cx / 2.0 * ey;
    } else if (rulerType == iertQUOTEEND) {
        ox = far.x - size.cx * ex;
        oy = far.y - size.cx * ey;
    }
    canvas->TextOut(Trunc(ox), Trunc(oy), shown);
    canvas->FontAngle = 0;
    WidenByText(bounds, ox, oy, size.cx, size.cy, escapement, 15);
}

void TImageEnVect::DrawAngle(TIECanvas* canvas, const TPoint points[3], TColor color, int penWidth, TRect& bounds,
                             bool toScreen, int multiplier, double, double invZoomY, const LOGFONTA& font,
                             int layer) {
    if (points[0].x == IEV_UNSET) return;
    SetMeasurePen(canvas, color, penWidth);
    SetMeasureFont(canvas, font, invZoomY, color);
    auto conv = [&](const TPoint& p) {
        return TPoint(VXBmp2Scr(p.x, toScreen, layer, multiplier), VYBmp2Scr(p.y, toScreen, layer, multiplier));
    };
    const int n = CountAnglePoints(std::span<const TPoint>(points, 3));
    TPoint s[3];
    for (int i = 0; i < n; ++i) s[i] = conv(points[i]);
    canvas->MoveTo(s[0].x, s[0].y);
    IEVWidenBounds(bounds, s[0].x, s[0].y);
    for (int i = 1; i < n; ++i) {
        canvas->LineTo(s[i].x, s[i].y);
        IEVWidenBounds(bounds, s[i].x, s[i].y);
    }
    if (n < 3) return;

    // The value from the bitmap points, as GetAngleValue measures it.
    double a = IEAngle3(points[0].x, points[0].y, points[1].x, points[1].y, points[2].x, points[2].y) * 180 / kPi;
    const bool small = angleShowSmall_ && a >= 180;
    if (small) a = 360 - a;
    const AnsiString text = FormatMeasure(a) + "\xC2\xB0";
    canvas->TextOut(s[1].x, s[1].y, text);
    const TSize size = canvas->TextExtent(text);
    IEVWidenBounds(bounds, s[1].x, s[1].y);
    IEVWidenBounds(bounds, s[1].x + size.cx, s[1].y + size.cy);

    const int r = std::min(Trunc(std::hypot(double(s[2].x) - s[1].x, double(s[2].y) - s[1].y)),
                           Trunc(std::hypot(double(s[0].x) - s[1].x, double(s[0].y) - s[1].y))) /
                  4;
    const TPoint& from = small ? s[2] : s[0];
    const TPoint& to = small ? s[0] : s[2];
    canvas->Arc(s[1].x - r, s[1].y - r, s[1].x + r, s[1].y + r, from.x, from.y, to.x, to.y);
    IEVWidenBounds(bounds, s[1].x - r, s[1].y - r);
    IEVWidenBounds(bounds, s[1].x + r, s[1].y + r);
}
