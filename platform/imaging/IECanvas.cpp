#include "platform/imaging/IECanvas.h"

#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/imaging/IEQtPaint.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QColor WithAlpha(TColor c, int transparency) {
    QColor q = ToQColor(c);
    q.setAlpha(std::clamp(transparency, 0, 255));
    return q;
}

Qt::PenStyle QtStyle(TPenStyle s) {
    switch (s) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle QtBrush(TBrushStyle s) {
    switch (s) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

}  // namespace

TIECanvas::TIECanvas(TCanvas* canvas, bool antialias)
    : Antialias(antialias), canvas_(canvas), font_(std::make_unique<TFont>()) {
    if (canvas_) font_->Assign(canvas_->Font());
}

TIECanvas::~TIECanvas() = default;

namespace {

struct Draw {
    TIECanvas* c;
    double width = c->Pen.Width;  // the pen's width as drawn
    bool HasPen() const { return c->Pen.Color != clNone && c->Pen.Style != psClear && c->Pen.Transparency > 0; }
    bool HasBrush() const { return c->Brush.Color != clNone && c->Brush.Style != bsClear && c->Brush.Transparency > 0; }
    // pmNot, pmXor and the other raster modes go through the class-library canvas, which
    // applies them pixel by pixel on every format.
    bool RasterMode() const { return c->Pen.Mode != pmCopy; }
    void Setup(QPainter& p, bool fill) const {
        p.setRenderHint(QPainter::Antialiasing, c->Antialias);
        if (HasPen()) {
            QPen pen(WithAlpha(c->Pen.Color, c->Pen.Transparency), std::max(width, 0.01), QtStyle(c->Pen.Style));
            pen.setJoinStyle(c->Pen.LineJoin == ieljMiter ? Qt::MiterJoin
                             : c->Pen.LineJoin == ieljBevel ? Qt::BevelJoin : Qt::RoundJoin);
            pen.setCapStyle(c->Pen.LineCap == ielcFlat ? Qt::FlatCap
                            : c->Pen.LineCap == ielcSquare ? Qt::SquareCap : Qt::RoundCap);
            p.setPen(pen);
        } else {
            p.setPen(Qt::NoPen);
        }
        if (fill && HasBrush()) p.setBrush(QBrush(WithAlpha(c->Brush.Color, c->Brush.Transparency), QtBrush(c->Brush.Style)));
        else p.setBrush(Qt::NoBrush);
    }
    // The class-library canvas with the pen and brush of this canvas.
    TCanvas* Plain() const {
        TCanvas* cv = c->Canvas();
        cv->Pen()->SetColor(c->Pen.Color == clNone ? clBlack : c->Pen.Color);
        cv->Pen()->SetWidth(std::max(1, int(std::lround(width))));
        cv->Pen()->SetStyle(HasPen() ? c->Pen.Style : psClear);
        cv->Pen()->SetMode(c->Pen.Mode);
        if (HasBrush()) {
            cv->Brush()->SetColor(c->Brush.Color);
            cv->Brush()->SetStyle(c->Brush.Style);
        } else {
            cv->Brush()->SetStyle(bsClear);
        }
        return cv;
    }
    // The area a shape in (x1, y1)-(x2, y2) may touch.
    TRect Area(double x1, double y1, double x2, double y2) const {
        const int m = int(std::ceil(width)) + 2;
        return Rect(int(std::floor(std::min(x1, x2))) - m, int(std::floor(std::min(y1, y2))) - m,
                    int(std::ceil(std::max(x1, x2))) + m, int(std::ceil(std::max(y1, y2))) + m);
    }
    // A shape box that keeps the pen inside the class library's excluded right/bottom edge.
    QRectF Inner(int x1, int y1, int x2, int y2) const {
        const double w = HasPen() ? width : 0;
        return QRectF(std::min(x1, x2) + w / 2, std::min(y1, y2) + w / 2, std::abs(x2 - x1) - w, std::abs(y2 - y1) - w);
    }
};

// A shape drawn inside a box: its pen is narrower than the box's smaller side, which leaves a
// shape to stroke that fills the box. A wider pen would turn the shape inside out around the
// box's centre and cover far more than the box (and a pen width read from a damaged file makes
// Qt stroke a shape thousands of pixels across).
Draw InBox(TIECanvas* c, int x1, int y1, int x2, int y2) {
    Draw d{c};
    const double side = std::max(1, std::min(std::abs(x2 - x1), std::abs(y2 - y1)) - 1);
    d.width = std::min(d.width, side);
    return d;
}

// The point where the ray from the centre of r toward (x, y) leaves the box, as an angle in
// Qt's degrees (counter-clockwise, 0 at three o'clock).
double RayAngle(const QRectF& r, int x, int y) {
    const double a = std::atan2(-(y - r.center().y()), x - r.center().x()) * 180 / M_PI;
    return a < 0 ? a + 360 : a;
}

}  // namespace

void TIECanvas::MoveTo(int x, int y) { penPos_ = Point(x, y); }

void TIECanvas::LineTo(int x, int y) {
    Line(penPos_.x, penPos_.y, x, y);
    penPos_ = Point(x, y);
}

void TIECanvas::Line(double x1, double y1, double x2, double y2) {
    Draw d{this};
    if (!d.HasPen()) return;
    if (d.RasterMode()) {
        TCanvas* cv = d.Plain();
        cv->MoveTo(int(std::lround(x1)), int(std::lround(y1)));
        cv->LineTo(int(std::lround(x2)), int(std::lround(y2)));
        return;
    }
    IEPaintOnCanvas(canvas_, d.Area(x1, y1, x2, y2), [&](QPainter& p) {
        d.Setup(p, false);
        p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
    });
}

void TIECanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Draw d = InBox(this, x1, y1, x2, y2);
    if (d.RasterMode()) return d.Plain()->Rectangle(x1, y1, x2, y2);
    // The frame lies inside its box, and an empty one within its pen's width of the box's
    // edges; a pixel more outside and two inside leave room for smoothing.
    const TRect box = Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    TRect inside;
    if (!d.HasBrush()) {
        const int m = int(std::ceil(d.width)) + 2;
        inside = Rect(box.Left + m, box.Top + m, box.Right - m, box.Bottom - m);
        if (IsRectEmpty(inside)) inside = TRect();
    }
    const bool mitred = d.HasPen() && Pen.Style == psSolid && Pen.LineJoin == ieljMiter;
    if (mitred && Pen.Transparency >= 255 && (!d.HasBrush() || (Brush.Style == bsSolid && Brush.Transparency >= 255))) {
        // Whole pixels on every edge of the band: it and the inside are plain opaque fills,
        // the same pixels smoothing would give.
        const double w = std::min({d.width, box.Width() / 2.0, box.Height() / 2.0});
        if (w >= 0 && w == std::floor(w)) {
            const int k = int(w);
            const TRect in = Rect(box.Left + k, box.Top + k, box.Right - k, box.Bottom - k);
            if (IEFillOpaqueRects(canvas_,
                                  {Rect(box.Left, box.Top, box.Right, in.Top), Rect(box.Left, in.Bottom, box.Right, box.Bottom),
                                   Rect(box.Left, in.Top, in.Left, in.Bottom), Rect(in.Right, in.Top, box.Right, in.Bottom)},
                                  Pen.Color) &&
                (!d.HasBrush() || IEFillOpaqueRects(canvas_, {in}, Brush.Color)))
                return;
        }
    }
    IEPaintOnCanvas(canvas_, Rect(box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1), [&](QPainter& p) {
        d.Setup(p, true);
        if (!mitred) {
            p.drawRect(d.Inner(x1, y1, x2, y2));
            return;
        }
        // A solid mitred frame is the band between two boxes: filled, it has exact corners.
        const QRectF outer(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
        const double w = std::min({d.width, outer.width() / 2, outer.height() / 2});
        const QRectF inner = outer.adjusted(w, w, -w, -w);
        const QBrush fill = p.brush();
        p.setPen(Qt::NoPen);
        if (fill.style() != Qt::NoBrush) p.fillRect(inner, fill);
        QPainterPath band;
        band.setFillRule(Qt::OddEvenFill);
        band.addRect(outer);
        band.addRect(inner);
        p.fillPath(band, WithAlpha(Pen.Color, Pen.Transparency));
    }, inside);
}

void TIECanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    Draw d = InBox(this, x1, y1, x2, y2);
    if (d.RasterMode()) return d.Plain()->RoundRect(x1, y1, x2, y2, cornerWidth, cornerHeight);
    IEPaintOnCanvas(canvas_, d.Area(x1, y1, x2, y2), [&](QPainter& p) {
        d.Setup(p, true);
        p.drawRoundedRect(d.Inner(x1, y1, x2, y2), cornerWidth / 2.0, cornerHeight / 2.0);
    });
}

void TIECanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Draw d = InBox(this, x1, y1, x2, y2);
    if (d.RasterMode()) return d.Plain()->Ellipse(x1, y1, x2, y2);
    IEPaintOnCanvas(canvas_, d.Area(x1, y1, x2, y2), [&](QPainter& p) {
        d.Setup(p, true);
        p.drawEllipse(d.Inner(x1, y1, x2, y2));
    });
}

namespace {

// Qt's start angle and span (sixteenths of a degree) of the counter-clockwise arc from the ray
// toward (x3, y3) to the ray toward (x4, y4).
std::pair<int, int> ArcAngles(const QRectF& r, int x3, int y3, int x4, int y4) {
    const double a0 = RayAngle(r, x3, y3), a1 = RayAngle(r, x4, y4);
    double span = a1 - a0;
    if (span <= 0) span += 360;
    return {int(std::lround(a0 * 16)), int(std::lround(span * 16))};
}

// Points at pixel centres, and their bounds.
QPolygonF PixelCentres(std::span<const TPoint> points, TRect& bounds) {
    QPolygonF poly;
    bounds = Rect(points[0].x, points[0].y, points[0].x, points[0].y);
    for (const TPoint& pt : points) {
        poly << QPointF(pt.x + 0.5, pt.y + 0.5);
        bounds = Rect(std::min(bounds.Left, pt.x), std::min(bounds.Top, pt.y), std::max(bounds.Right, pt.x),
                      std::max(bounds.Bottom, pt.y));
    }
    return poly;
}

}  // namespace

void TIECanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Draw d = InBox(this, x1, y1, x2, y2);
    if (d.RasterMode()) return d.Plain()->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    IEPaintOnCanvas(canvas_, d.Area(x1, y1, x2, y2), [&](QPainter& p) {
        d.Setup(p, false);
        const QRectF r = d.Inner(x1, y1, x2, y2);
        const auto [start, span] = ArcAngles(r, x3, y3, x4, y4);
        p.drawArc(r, start, span);
    });
}

void TIECanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Draw d = InBox(this, x1, y1, x2, y2);
    if (d.RasterMode()) return d.Plain()->Pie(x1, y1, x2, y2, x3, y3, x4, y4);
    IEPaintOnCanvas(canvas_, d.Area(x1, y1, x2, y2), [&](QPainter& p) {
        d.Setup(p, true);
        const QRectF r = d.Inner(x1, y1, x2, y2);
        const auto [start, span] = ArcAngles(r, x3, y3, x4, y4);
        p.drawPie(r, start, span);
    });
}

void TIECanvas::Polygon(std::span<const TPoint> points) {
    if (points.empty()) return;
    Draw d{this};
    if (d.RasterMode()) return d.Plain()->Polygon(points);
    TRect b;
    const QPolygonF poly = PixelCentres(points, b);
    IEPaintOnCanvas(canvas_, d.Area(b.Left, b.Top, b.Right, b.Bottom), [&](QPainter& p) {
        d.Setup(p, true);
        p.drawPolygon(poly, Qt::OddEvenFill);
    });
}

void TIECanvas::Polyline(std::span<const TPoint> points) {
    if (points.empty()) return;
    Draw d{this};
    if (!d.HasPen()) return;
    if (d.RasterMode()) return d.Plain()->Polyline(points);
    TRect b;
    const QPolygonF poly = PixelCentres(points, b);
    IEPaintOnCanvas(canvas_, d.Area(b.Left, b.Top, b.Right, b.Bottom), [&](QPainter& p) {
        d.Setup(p, false);
        p.drawPolyline(poly);
    });
}

void TIECanvas::FillRect(const TRect& r) {
    Draw d{this};
    if (!d.HasBrush()) return;
    IEPaintOnCanvas(canvas_, r, [&](QPainter& p) {
        p.fillRect(ToQRect(NormalizeRect(r)), QBrush(WithAlpha(Brush.Color, Brush.Transparency), QtBrush(Brush.Style)));
    });
}

namespace {
// Top-left of the text's box relative to the point TextOut is given.
QPointF TextOrigin(const QFontMetricsF& fm, const QString& s, TIETextAlign align) {
    if (align == ietaBaselineCenter) return QPointF(-fm.horizontalAdvance(s) / 2, -fm.ascent());
    return QPointF(0, 0);
}
}  // namespace

void TIECanvas::TextOut(int x, int y, const AnsiString& text) {
    const QString s = QString::fromUtf8(text.c_str(), text.Length());
    const QFont qf = ToQFont(*font_);
    const QFontMetricsF fm(qf);
    const int reach = int(std::ceil(fm.horizontalAdvance(s) + fm.height())) + 2;
    IEPaintOnCanvas(canvas_, Rect(x - reach, y - reach, x + reach, y + reach), [&](QPainter& p) {
        p.setRenderHint(QPainter::TextAntialiasing, Antialias);
        p.setRenderHint(QPainter::Antialiasing, Antialias);
        p.setFont(qf);
        p.setPen(WithAlpha(font_->Color(), Pen.Transparency));
        p.translate(x, y);
        p.rotate(-FontAngle);
        const QPointF o = TextOrigin(fm, s, TextAlign);
        p.drawText(QPointF(o.x(), o.y() + fm.ascent()), s);
    });
    penPos_ = Point(x + int(std::lround(fm.horizontalAdvance(s))), y);
}

void TIECanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text) {
    const QString s = QString::fromUtf8(text.c_str(), text.Length());
    const QFont qf = ToQFont(*font_);
    const QFontMetricsF fm(qf);
    IEPaintOnCanvas(canvas_, r, [&](QPainter& p) {
        p.setRenderHint(QPainter::TextAntialiasing, Antialias);
        p.setRenderHint(QPainter::Antialiasing, Antialias);
        p.setClipRect(ToQRect(NormalizeRect(r)), Qt::IntersectClip);
        p.setFont(qf);
        p.setPen(WithAlpha(font_->Color(), Pen.Transparency));
        p.translate(x, y);
        p.rotate(-FontAngle);
        p.drawText(QPointF(0, fm.ascent()), s);
    });
}

TSize TIECanvas::TextExtent(const AnsiString& text) const {
    const QFontMetricsF fm(ToQFont(*font_));
    const QString s = QString::fromUtf8(text.c_str(), text.Length());
    return TSize(int(std::ceil(fm.horizontalAdvance(s))), int(std::ceil(fm.height())));
}
