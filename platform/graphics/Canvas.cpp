#include "platform/graphics/Canvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/CanvasTarget.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

PICTAVO_BEGIN_PROPS(TCanvas, TPersistent)
    PICTAVO_PROP(Brush)
    PICTAVO_PROP_DEFAULT(CopyMode, cmSrcCopy)
    PICTAVO_PROP(Font)
    PICTAVO_PROP(Pen)
PICTAVO_END_PROPS

struct CanvasLock {
    std::recursive_mutex mutex;
};

namespace {

constexpr uint32_t kRgbMask = 0xFFFFFFu;

uint32_t QRgbOf(TColor c) {
    const TColorRef ref = ColorToRGB(c);
    return (uint32_t(GetRValue(ref)) << 16) | (uint32_t(GetGValue(ref)) << 8) | GetBValue(ref);
}

uint32_t Rop2(TPenMode mode, uint32_t p, uint32_t d) {
    switch (mode) {
    case pmBlack: return 0;
    case pmWhite: return kRgbMask;
    case pmNop: return d;
    case pmNot: return ~d & kRgbMask;
    case pmCopy: return p;
    case pmNotCopy: return ~p & kRgbMask;
    case pmMergePenNot: return (p | ~d) & kRgbMask;
    case pmMaskPenNot: return p & ~d & kRgbMask;
    case pmMergeNotPen: return (~p | d) & kRgbMask;
    case pmMaskNotPen: return ~p & d & kRgbMask;
    case pmMerge: return p | d;
    case pmNotMerge: return ~(p | d) & kRgbMask;
    case pmMask: return p & d;
    case pmNotMask: return ~(p & d) & kRgbMask;
    case pmXor: return p ^ d;
    case pmNotXor: return ~(p ^ d) & kRgbMask;
    }
    return p;
}

// Ternary raster operation: bit P*4+S*2+D of the operation's third byte gives the result.
uint32_t Rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
    const uint32_t table = (rop >> 16) & 0xFF;
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (table & (1u << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r & kRgbMask;
}

bool FourBytes(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// Pixel colour as 0xRRGGBB.
uint32_t ReadPixel(const QImage& img, int x, int y) {
    const QImage::Format f = img.format();
    if (FourBytes(f)) return reinterpret_cast<const uint32_t*>(img.constScanLine(y))[x] & kRgbMask;
    if (f == QImage::Format_BGR888) {
        const uchar* p = img.constScanLine(y) + 3 * x;
        return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    }
    if (f == QImage::Format_Grayscale8) return img.constScanLine(y)[x] * 0x010101u;
    if (f == QImage::Format_RGB555 || f == QImage::Format_RGB16) {
        const uint32_t w = reinterpret_cast<const uint16_t*>(img.constScanLine(y))[x];
        const bool six = f == QImage::Format_RGB16;
        const uint32_t r = six ? (w >> 11) & 31 : (w >> 10) & 31, b = w & 31;
        const uint32_t g = six ? (w >> 5) & 63 : (w >> 5) & 31;
        const uint32_t g8 = six ? (g << 2) | (g >> 4) : (g << 3) | (g >> 2);
        return (((r << 3) | (r >> 2)) << 16) | (g8 << 8) | ((b << 3) | (b >> 2));
    }
    return img.pixel(x, y) & kRgbMask;
}

uint8_t GreyOf(uint32_t rgb) {
    return uint8_t((((rgb >> 16) & 0xFF) * 77 + ((rgb >> 8) & 0xFF) * 150 + (rgb & 0xFF) * 29 + 128) >> 8);
}

// Writes a colour; RGB32 keeps the fourth byte, which is data in bitmaps.
void WritePixel(QImage& img, int x, int y, uint32_t rgb) {
    const QImage::Format f = img.format();
    if (FourBytes(f)) {
        uint32_t& px = reinterpret_cast<uint32_t*>(img.scanLine(y))[x];
        px = f == QImage::Format_RGB32 ? (px & ~kRgbMask) | rgb : 0xFF000000u | rgb;
        return;
    }
    if (f == QImage::Format_BGR888) {
        uchar* p = img.scanLine(y) + 3 * x;
        p[0] = uchar(rgb);
        p[1] = uchar(rgb >> 8);
        p[2] = uchar(rgb >> 16);
        return;
    }
    if (f == QImage::Format_Grayscale8) {
        img.scanLine(y)[x] = GreyOf(rgb);
        return;
    }
    // Truncating keeps raster operations such as XOR reversible in 5- and 6-bit channels.
    if (f == QImage::Format_RGB555 || f == QImage::Format_RGB16) {
        const uint32_t r = (rgb >> 19) & 31, b = (rgb >> 3) & 31;
        reinterpret_cast<uint16_t*>(img.scanLine(y))[x] =
            f == QImage::Format_RGB16 ? uint16_t((r << 11) | (((rgb >> 10) & 63) << 5) | b)
                                      : uint16_t((r << 10) | (((rgb >> 11) & 31) << 5) | b);
        return;
    }
    img.setPixel(x, y, 0xFF000000u | rgb);
}

QRect ToQt(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The outline rectangle Qt strokes so that the shape covers left..right-1 like the platform.
QRect ShapeRect(int x1, int y1, int x2, int y2, const TPen& pen) {
    const TRect n = NormalizeRect(TRect(x1, y1, x2, y2));
    QRect r(n.Left, n.Top, n.Width() - 1, n.Height() - 1);
    if (pen.Style() == psInsideFrame && pen.Width() > 1) {
        const int in = pen.Width() / 2;
        r.adjust(in, in, -in, -in);
    }
    return r;
}

// Qt's angle (1/16 degree, counter-clockwise) of the point where the ray from the ellipse's
// centre toward (x, y) meets it.
int ArcAngle(const QRect& box, int x, int y) {
    const double cx = box.x() + box.width() / 2.0, cy = box.y() + box.height() / 2.0;
    const double rx = std::max(box.width() / 2.0, 0.5), ry = std::max(box.height() / 2.0, 0.5);
    const double a = std::atan2(-(y - cy) / ry, (x - cx) / rx);
    return int(std::lround(a * 180.0 / M_PI * 16.0));
}

int SpanAngle(int start, int end) {
    int span = end - start;
    while (span <= 0) span += 360 * 16;
    return span;
}

}  // namespace

// One drawing call: the target's image from BeginDraw to EndDraw, with the area that
// changed.
struct TCanvas::Impl {
    class Session {
    public:
        explicit Session(const TCanvas* c) : canvas(c) {
            if (!c->target_) return;
            image = c->target_->BeginDraw();
            if (!image) lent = c->target_->Painter();
        }
        ~Session() {
            if (own) own->end();
            if (lent && lentSaved) lent->restore();
            if (image) canvas->target_->EndDraw(changed);
        }
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        // Something to paint on: the image, or the painter of a target without pixels.
        bool Paintable() const { return image || lent; }
        // A painter for this call, clipped like the canvas; a lent one gets its state back.
        QPainter& Paint() {
            if (image) {
                own.reset();
                view = PaintView(*image);
                own.emplace(&view);
                Clip(*own);
                return *own;
            }
            lent->save();
            lentSaved = true;
            Clip(*lent);
            return *lent;
        }

        QRect Bounds() const {
            if (image) return image->rect();
            if (lent && lent->device()) return QRect(0, 0, lent->device()->width(), lent->device()->height());
            return QRect();
        }
        // Part of r that drawing may touch: inside the image and the clip region.
        QRect Limit(const QRect& r) const {
            QRect out = r & Bounds();
            if (canvas->clip_) out &= ToQRegion(*canvas->clip_).boundingRect();
            return out;
        }
        void Touch(const QRect& r) {
            if (r.isEmpty()) return;
            TRect t = FromQRect(r);
            UnionRect(changed, changed, t);
        }
        void Clip(QPainter& p) const {
            if (canvas->clip_) p.setClipRegion(ToQRegion(*canvas->clip_));
        }

        const TCanvas* canvas;
        QImage* image = nullptr;
        QPainter* lent = nullptr;
        bool lentSaved = false;
        QImage view;  // what own paints on: the image's pixels
        std::optional<QPainter> own;
        TRect changed;
    };

    static QPen MakePen(const TPen& pen) {
        if (pen.Style() == psClear) return QPen(Qt::NoPen);
        QPen q(ToQColor(pen.Color()));
        const int w = pen.Width();
        q.setWidth(w);
        if (w <= 1) {
            q.setCosmetic(true);
            q.setCapStyle(Qt::FlatCap);
            q.setJoinStyle(Qt::MiterJoin);
            // The platform's dash lengths for one-pixel pens; wider pens draw solid.
            switch (pen.Style()) {
            case psDash: q.setDashPattern({18, 6}); break;
            case psDot: q.setDashPattern({3, 3}); break;
            case psDashDot: q.setDashPattern({9, 6, 3, 6}); break;
            case psDashDotDot: q.setDashPattern({9, 3, 3, 3, 3, 3}); break;
            default: break;
            }
        } else {
            q.setCapStyle(Qt::RoundCap);
            q.setJoinStyle(Qt::RoundJoin);
        }
        return q;
    }

    static QBrush MakeBrush(const TBrush& brush) {
        if (brush.Bitmap() && !brush.Bitmap()->Empty()) return QBrush(BitmapToQImage(*brush.Bitmap()));
        const QColor c = ToQColor(brush.Color());
        switch (brush.Style()) {
        case bsSolid: return QBrush(c);
        case bsClear: return QBrush(Qt::NoBrush);
        case bsHorizontal: return QBrush(c, Qt::HorPattern);
        case bsVertical: return QBrush(c, Qt::VerPattern);
        case bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
        case bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
        case bsCross: return QBrush(c, Qt::CrossPattern);
        case bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
        }
        return QBrush(c);
    }

    static bool SolidBrush(const TCanvas& c) { return c.brush_->Style() == bsSolid && !c.brush_->Bitmap(); }
    static bool StyledPen(const TPen& pen) {
        return pen.Width() <= 1 && pen.Style() >= psDash && pen.Style() <= psDashDotDot;
    }

    // Runs draw with the canvas's pen and brush. A solid brush also paints the gaps of
    // styled lines, as the platform's opaque background does: a first pass strokes them in
    // the brush colour. (Qt's own opaque mode shifts the outlines of ellipses.)
    template <class F>
    static void WithPenAndBrush(QPainter& p, const TCanvas& c, bool withBrush, F&& draw) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBackgroundMode(Qt::TransparentMode);
        p.setBrush(withBrush ? MakeBrush(*c.brush_) : QBrush(Qt::NoBrush));
        if (StyledPen(*c.pen_) && SolidBrush(c)) {
            TPen gap;
            gap.SetColor(c.brush_->Color());
            p.setPen(MakePen(gap));
            draw(p);
            p.setBrush(Qt::NoBrush);
        }
        p.setPen(MakePen(*c.pen_));
        draw(p);
    }

    // Draws a shape whose pixels lie within bounds (target coordinates). pmCopy paints
    // straight; other pen modes paint into a transparent scratch image first and combine
    // what was painted with the pixels below.
    template <class F>
    static void Shape(TCanvas& c, const QRect& bounds, bool withBrush, F&& draw) {
        Session s(&c);
        const TPenMode mode = c.pen_->Mode();
        // A lent painter has no pixels to combine with.
        if (!s.image && !(s.lent && mode == pmCopy)) return;
        const QRect area = s.Limit(bounds.adjusted(-1, -1, 1, 1));
        if (area.isEmpty()) return;
        c.Changing();
        if (mode == pmCopy) {
            WithPenAndBrush(s.Paint(), c, withBrush, draw);
        } else {
            const QImage scratch = Scratch(s, area, [&](QPainter& p) { WithPenAndBrush(p, c, withBrush, draw); });
            Combine(*s.image, scratch, area.topLeft(), [mode](uint32_t src, uint32_t dst) { return Rop2(mode, src, dst); });
        }
        s.Touch(area);
        c.Changed();
    }

    // What paint draws (in target coordinates, within the clip) on a transparent image of
    // area; the raster modes then combine it with the target's pixels.
    template <class F>
    static QImage Scratch(const Session& s, const QRect& area, F&& paint) {
        QImage scratch = NewPictureImage(area.width(), area.height(), QImage::Format_ARGB32);
        scratch.fill(Qt::transparent);
        QPainter p(&scratch);
        p.translate(-area.topLeft());
        s.Clip(p);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        paint(p);
        p.end();
        return scratch;
    }

    // Applies op(source colour, target colour) wherever the scratch image has paint.
    // Grey targets combine grey levels, so that XOR drawn twice restores them.
    template <class Op>
    static void Combine(QImage& target, const QImage& scratch, QPoint at, Op op) {
        const bool grey = target.format() == QImage::Format_Grayscale8;
        for (int y = 0; y < scratch.height(); ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(scratch.constScanLine(y));
            for (int x = 0; x < scratch.width(); ++x) {
                if ((src[x] >> 24) == 0) continue;
                const int tx = at.x() + x, ty = at.y() + y;
                const uint32_t s = grey ? GreyOf(src[x]) * 0x010101u : src[x] & kRgbMask;
                WritePixel(target, tx, ty, op(s, ReadPixel(target, tx, ty)));
            }
        }
    }

    // The source rectangle of a canvas as an opaque RGB32 image; outside parts are black.
    static QImage Grab(TCanvas& source, const QRect& r) {
        Session s(&source);
        const QRect part = s.image ? r & s.Bounds() : QRect();
        if (part.isEmpty()) {
            QImage black = NewPictureImage(r.width(), r.height(), QImage::Format_RGB32);
            black.fill(0xFF000000u);
            return black;
        }
        QImage piece =
            Opaque(CheckedPictureImage(s.image->copy(part).convertToFormat(QImage::Format_RGB32), part.width(), part.height()));
        if (part == r) return piece;
        QImage out = NewPictureImage(r.width(), r.height(), QImage::Format_RGB32);
        out.fill(0xFF000000u);
        for (int y = 0; y < piece.height(); ++y)
            std::memcpy(out.scanLine(part.top() - r.top() + y) + 4 * (part.left() - r.left()), piece.constScanLine(y),
                        size_t(piece.width()) * 4);
        return out;
    }

    // RGB32 pixels whose fourth byte is data become plainly opaque.
    static QImage Opaque(QImage img) {
        for (int y = 0; y < img.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) row[x] |= 0xFF000000u;
        }
        return img;
    }

    // Puts src (its alpha 0 where transparent) into dest, stretched without smoothing and
    // mirrored for negative extents, with raster operation rop.
    static void Blit(TCanvas& c, TRect dest, QImage src, uint32_t rop) {
        rop &= 0x00FFFFFFu;
        if (dest.Width() == 0 || dest.Height() == 0 || src.isNull()) return;
        const bool mirrorX = dest.Width() < 0, mirrorY = dest.Height() < 0;
        dest = NormalizeRect(dest);
        if (src.size() != QSize(dest.Width(), dest.Height()))
            src = CheckedPictureImage(src.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation),
                                      dest.Width(), dest.Height());
        if (mirrorX || mirrorY) src = CheckedPictureImage(src.mirrored(mirrorX, mirrorY), src.width(), src.height());
        Session s(&c);
        if (!s.image && !(s.lent && rop == SRCCOPY)) return;
        const QRect target = ToQt(dest);
        const QRect area = s.Limit(target);
        if (area.isEmpty()) return;
        c.Changing();
        if (rop == SRCCOPY && s.image && !c.clip_ && src.format() == QImage::Format_RGB32 &&
            FourBytes(s.image->format())) {
            // Opaque rows straight into 32-bit pixels: the common paint of a frozen screen.
            for (int y = area.top(); y <= area.bottom(); ++y)
                std::memcpy(s.image->scanLine(y) + 4 * area.left(),
                            src.constScanLine(y - target.top()) + 4 * (area.left() - target.left()),
                            size_t(area.width()) * 4);
        } else if (rop == SRCCOPY) {
            s.Paint().drawImage(target.topLeft(), src);
        } else {
            const QImage mask = Scratch(s, area, [&](QPainter& p) {
                p.drawImage(target.topLeft(), src.convertToFormat(QImage::Format_ARGB32));
            });
            const uint32_t pattern = QRgbOf(c.brush_->Color());
            Combine(*s.image, mask, area.topLeft(),
                    [rop, pattern](uint32_t srcPx, uint32_t dst) { return Rop3(rop, pattern, srcPx, dst); });
        }
        s.Touch(area);
        c.Changed();
    }

    // A 32-bit bitmap's rows straight into a 32-bit target, made opaque on the way, inside the
    // clip region; false when the case needs a converted copy (stretching, another raster
    // operation or format, drawing onto its own pixels).
    static bool OpaqueCopy(TCanvas& c, const TRect& dest, const QImage& src) {
        if ((uint32_t(c.copyMode_) & 0x00FFFFFFu) != SRCCOPY || src.isNull() ||
            src.format() != QImage::Format_RGB32 || dest.Width() != src.width() || dest.Height() != src.height())
            return false;
        Session s(&c);
        if (!s.image || !FourBytes(s.image->format()) || s.image->constBits() == src.constBits()) return false;
        const QRect target = ToQt(dest);
        const QRect area = s.Limit(target);
        if (area.isEmpty()) return true;
        c.Changing();
        const QRegion parts = c.clip_ ? ToQRegion(*c.clip_) & area : QRegion(area);
        for (const QRect& r : parts) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                auto* to = reinterpret_cast<uint32_t*>(s.image->scanLine(y)) + r.left();
                const auto* from =
                    reinterpret_cast<const uint32_t*>(src.constScanLine(y - target.top())) + (r.left() - target.left());
                for (int x = 0; x < r.width(); ++x) to[x] = from[x] | 0xFF000000u;
            }
        }
        s.Touch(area);
        c.Changed();
        return true;
    }

    // A plain copy between two 32-bit targets, row by row without an intermediate image;
    // false when the case needs the general path (stretching, clipping, one shared target).
    static bool DirectCopy(TCanvas& dest, const TRect& d, TCanvas& source, const TRect& sr, uint32_t rop) {
        if ((rop & 0x00FFFFFFu) != SRCCOPY || &dest == &source || dest.target_ == source.target_ || dest.clip_ ||
            d.Width() != sr.Width() || d.Height() != sr.Height() || IsRectEmpty(d))
            return false;
        Session src(&source);
        if (!src.image || !FourBytes(src.image->format()) || !src.image->rect().contains(ToQt(sr))) return false;
        Session dst(&dest);
        if (!dst.image || !FourBytes(dst.image->format())) return false;
        const QRect area = dst.Limit(ToQt(d));
        if (area.isEmpty()) return true;
        dest.Changing();
        // 32-bit bitmaps keep the fourth byte as data; images with alpha get opaque pixels.
        const bool forceOpaque = dst.image->format() != QImage::Format_RGB32;
        const bool srcData = src.image->format() == QImage::Format_RGB32;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* to = reinterpret_cast<uint32_t*>(dst.image->scanLine(y)) + area.left();
            const auto* from = reinterpret_cast<const uint32_t*>(src.image->constScanLine(y - d.Top + sr.Top)) +
                               (area.left() - d.Left + sr.Left);
            if (forceOpaque && srcData) {
                for (int x = 0; x < area.width(); ++x) to[x] = from[x] | 0xFF000000u;
            } else {
                std::memcpy(to, from, size_t(area.width()) * 4);
            }
        }
        dst.Touch(area);
        dest.Changed();
        return true;
    }

    static void DrawText(TCanvas& c, int x, int y, const AnsiString& text, const TRect* clip, bool fillClip);
};

// ---- construction ---------------------------------------------------------------------

TCanvas::TCanvas() { Init(); }

TCanvas::TCanvas(TCanvasTarget* target) : target_(target) { Init(); }

void TCanvas::Init() {
    pen_ = std::make_unique<TPen>();
    brush_ = std::make_unique<TBrush>();
    font_ = std::make_unique<TFont>();
    lock_ = std::make_unique<CanvasLock>();
}

TCanvas::~TCanvas() = default;

void TCanvas::SetTarget(TCanvasTarget* target) { target_ = target; }
void TCanvas::SetPen(TPen* v) { pen_->Assign(v); }
void TCanvas::SetBrush(TBrush* v) { brush_->Assign(v); }
void TCanvas::SetFont(TFont* v) { font_->Assign(v); }

void TCanvas::Changing() { OnChanging(this); }
void TCanvas::Changed() { OnChange(this); }

HDC TCanvas::Handle() const { return reinterpret_cast<HDC>(const_cast<TCanvas*>(this)); }
TCanvas* TCanvas::FromHandle(HDC dc) { return reinterpret_cast<TCanvas*>(dc); }

void TCanvas::Lock() {
    lock_->mutex.lock();
    ++lockCount_;
}

void TCanvas::Unlock() {
    --lockCount_;
    lock_->mutex.unlock();
}

bool TCanvas::TryLock() {
    if (!lock_->mutex.try_lock()) return false;
    ++lockCount_;
    return true;
}

// ---- clipping -------------------------------------------------------------------------

void TCanvas::SetClipRegion(const TRegion* rgn) {
    if (rgn) clip_ = std::make_unique<TRegion>(*rgn);
    else clip_.reset();
}

bool TCanvas::HasClipRegion() const { return clip_ != nullptr; }

TRect TCanvas::ClipRect() const {
    Impl::Session s(this);
    if (!s.image) return TRect();
    return FromQRect(s.Limit(s.Bounds()));
}

// ---- pixels ---------------------------------------------------------------------------

TColor TCanvas::Pixels(int x, int y) const {
    Impl::Session s(this);
    if (!s.image || !s.image->rect().contains(x, y)) return -1;
    const uint32_t rgb = ReadPixel(*s.image, x, y);
    return TColor(RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    Impl::Session s(this);
    if (!s.image || !s.image->rect().contains(x, y)) return;
    if (clip_ && !clip_->Contains(x, y)) return;
    Changing();
    WritePixel(*s.image, x, y, QRgbOf(color));
    s.Touch(QRect(x, y, 1, 1));
    Changed();
}

// ---- lines and shapes -----------------------------------------------------------------

namespace {

QRect PointsBounds(std::span<const TPoint> points, int penWidth) {
    if (points.empty()) return QRect();
    int l = points[0].x, t = points[0].y, r = l, b = t;
    for (const TPoint& p : points) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    const int m = penWidth / 2 + 1;
    return QRect(QPoint(l - m, t - m), QPoint(r + m, b + m));
}

QPolygon ToPolygon(std::span<const TPoint> points) {
    QPolygon poly(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i) poly.setPoint(int(i), points[i].x, points[i].y);
    return poly;
}

QRect BoxBounds(const QRect& box, int penWidth) {
    const int m = penWidth / 2 + 1;
    return box.normalized().adjusted(-m, -m, m, m);
}

}  // namespace

void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
    const TPoint pts[] = {penPos_, TPoint(x, y)};
    penPos_ = pts[1];
    Polyline(pts);
}

// One-pixel lines are set pixel by pixel as the platform does: every pixel from the start
// up to, not including, the last point; the dash pattern counts pixels along the path.
void TCanvas::Polyline(std::span<const TPoint> points) {
    if (points.size() < 2 || pen_->Style() == psClear) return;
    if (pen_->Width() > 1) {
        const QPolygon poly = ToPolygon(points);
        Impl::Shape(*this, PointsBounds(points, pen_->Width()), false, [&](QPainter& p) { p.drawPolyline(poly); });
        return;
    }
    static const std::vector<int> kPatterns[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
    const std::vector<int>& pattern = pen_->Style() <= psDashDotDot ? kPatterns[pen_->Style()] : kPatterns[0];
    int period = 0;
    for (int n : pattern) period += n;

    Impl::Session s(this);
    if (!s.image) return;
    const QRect limit = s.Limit(s.Bounds());
    const bool gaps = Impl::SolidBrush(*this);
    const bool grey = s.image->format() == QImage::Format_Grayscale8;
    uint32_t ink = QRgbOf(pen_->Color()), gap = QRgbOf(brush_->Color());
    if (grey) {
        ink = GreyOf(ink) * 0x010101u;
        gap = GreyOf(gap) * 0x010101u;
    }
    const TPenMode mode = pen_->Mode();
    int step = 0;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    auto visit = [&](int px, int py) {
        bool isInk = true;
        if (period) {
            int pos = step % period;
            for (size_t i = 0; i < pattern.size(); ++i) {
                if (pos < pattern[i]) {
                    isInk = i % 2 == 0;
                    break;
                }
                pos -= pattern[i];
            }
        }
        ++step;
        if ((!isInk && !gaps) || !limit.contains(px, py) || (clip_ && !clip_->Contains(px, py))) return;
        if (left == INT_MAX) Changing();
        WritePixel(*s.image, px, py, Rop2(mode, isInk ? ink : gap, ReadPixel(*s.image, px, py)));
        left = std::min(left, px);
        top = std::min(top, py);
        right = std::max(right, px);
        bottom = std::max(bottom, py);
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) LineDDA(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, visit);
    if (left == INT_MAX) return;
    s.Touch(QRect(QPoint(left, top), QPoint(right, bottom)));
    Changed();
}

void TCanvas::PolyBezier(std::span<const TPoint> points) {
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
    QPainterPath path(QPointF(points[0].x, points[0].y));
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x, points[i + 2].y);
    Impl::Shape(*this, PointsBounds(points, pen_->Width()), false, [&](QPainter& p) { p.drawPath(path); });
}

void TCanvas::Polygon(std::span<const TPoint> points) {
    if (points.size() < 2) return;
    const QPolygon poly = ToPolygon(points);
    Impl::Shape(*this, PointsBounds(points, pen_->Width()), true,
                [&](QPainter& p) { p.drawPolygon(poly, Qt::OddEvenFill); });
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // An outline alone is a closed line: each pixel once, so XOR frames erase cleanly.
    const TRect n = NormalizeRect(TRect(x1, y1, x2, y2));
    if (brush_->Style() == bsClear && !brush_->Bitmap() && pen_->Width() <= 1 && n.Width() > 1 && n.Height() > 1) {
        const TPoint frame[] = {{n.Left, n.Top}, {n.Right - 1, n.Top}, {n.Right - 1, n.Bottom - 1},
                                {n.Left, n.Bottom - 1}, {n.Left, n.Top}};
        Polyline(frame);
        return;
    }
    const QRect box = ShapeRect(x1, y1, x2, y2, *pen_);
    Impl::Shape(*this, BoxBounds(box, pen_->Width()), true, [&](QPainter& p) { p.drawRect(box); });
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    const QRect box = ShapeRect(x1, y1, x2, y2, *pen_);
    Impl::Shape(*this, BoxBounds(box, pen_->Width()), true,
                [&](QPainter& p) { p.drawRoundedRect(box, x3 / 2.0, y3 / 2.0, Qt::AbsoluteSize); });
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const QRect box = ShapeRect(x1, y1, x2, y2, *pen_);
    Impl::Shape(*this, BoxBounds(box, pen_->Width()), true, [&](QPainter& p) { p.drawEllipse(box); });
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const QRect box = ShapeRect(x1, y1, x2, y2, *pen_);
    const int start = ArcAngle(box, x3, y3), span = SpanAngle(start, ArcAngle(box, x4, y4));
    Impl::Shape(*this, BoxBounds(box, pen_->Width()), false, [&](QPainter& p) { p.drawArc(box, start, span); });
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const QRect box = ShapeRect(x1, y1, x2, y2, *pen_);
    const int start = ArcAngle(box, x3, y3), span = SpanAngle(start, ArcAngle(box, x4, y4));
    Impl::Shape(*this, BoxBounds(box, pen_->Width()), true, [&](QPainter& p) { p.drawChord(box, start, span); });
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const QRect box = ShapeRect(x1, y1, x2, y2, *pen_);
    const int start = ArcAngle(box, x3, y3), span = SpanAngle(start, ArcAngle(box, x4, y4));
    Impl::Shape(*this, BoxBounds(box, pen_->Width()), true, [&](QPainter& p) { p.drawPie(box, start, span); });
}

// ---- rectangles -----------------------------------------------------------------------

void TCanvas::FillRect(const TRect& r) {
    if (brush_->Style() == bsClear && !brush_->Bitmap()) return;
    Impl::Session s(this);
    if (!s.Paintable()) return;
    const QRect area = s.Limit(ToQt(NormalizeRect(r)));
    if (area.isEmpty()) return;
    Changing();
    {
        QPainter& p = s.Paint();
        p.fillRect(ToQt(NormalizeRect(r)), Impl::MakeBrush(*brush_));
    }
    s.Touch(area);
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    const TRect n = NormalizeRect(r);
    if (IsRectEmpty(n)) return;
    FillRect(TRect(n.Left, n.Top, n.Right, n.Top + 1));
    FillRect(TRect(n.Left, n.Bottom - 1, n.Right, n.Bottom));
    FillRect(TRect(n.Left, n.Top + 1, n.Left + 1, n.Bottom - 1));
    FillRect(TRect(n.Right - 1, n.Top + 1, n.Right, n.Bottom - 1));
}

void TCanvas::DrawFocusRect(const TRect& r) {
    const TRect n = NormalizeRect(r);
    if (IsRectEmpty(n)) return;
    Impl::Session s(this);
    if (!s.image) return;
    const QRect box = ToQt(n);
    const QRect area = s.Limit(box);
    if (area.isEmpty()) return;
    QImage scratch = NewPictureImage(area.width(), area.height(), QImage::Format_ARGB32);
    Changing();
    scratch.fill(Qt::transparent);
    auto mark = [&](int x, int y) {
        if (((x + y) & 1) == 0 && area.contains(x, y) && (!clip_ || clip_->Contains(x, y)))
            scratch.setPixel(x - area.left(), y - area.top(), 0xFFFFFFFFu);
    };
    for (int x = n.Left; x < n.Right; ++x) {
        mark(x, n.Top);
        mark(x, n.Bottom - 1);
    }
    for (int y = n.Top; y < n.Bottom; ++y) {
        mark(n.Left, y);
        mark(n.Right - 1, y);
    }
    Impl::Combine(*s.image, scratch, area.topLeft(), [](uint32_t src, uint32_t dst) { return src ^ dst; });
    s.Touch(area);
    Changed();
}

// ---- text -----------------------------------------------------------------------------

TSize TCanvas::TextExtent(const AnsiString& text) const {
    const QFontMetrics m(ToQFont(*font_));
    return TSize(m.horizontalAdvance(QString::fromUtf8(text.c_str(), text.Length())), m.ascent() + m.descent());
}

void TCanvas::Impl::DrawText(TCanvas& c, int x, int y, const AnsiString& text, const TRect* clip, bool fillClip) {
    Session s(&c);
    if (!s.Paintable()) return;
    const QFont font = ToQFont(*c.font_);
    const QFontMetrics m(font);
    const QString str = QString::fromUtf8(text.c_str(), text.Length());
    const QRect cell(0, 0, m.horizontalAdvance(str), m.ascent() + m.descent());
    const double angle = -c.font_->Orientation() / 10.0;
    QTransform at;
    at.translate(x, y);
    at.rotate(angle);
    QRect touched = at.mapRect(cell).adjusted(-2, -2, 2, 2);
    if (clip) touched = fillClip ? ToQt(*clip) : (touched & ToQt(*clip));
    const QRect area = s.Limit(touched);
    if (area.isEmpty()) return;
    c.Changing();
    {
        QPainter& p = s.Paint();
        if (clip) p.setClipRect(ToQt(NormalizeRect(*clip)), c.clip_ ? Qt::IntersectClip : Qt::ReplaceClip);
        const bool opaque = c.brush_->Style() == bsSolid;
        if (fillClip && opaque) p.fillRect(ToQt(NormalizeRect(*clip)), ToQColor(c.brush_->Color()));
        p.setTransform(at);
        if (opaque && !fillClip) p.fillRect(cell, ToQColor(c.brush_->Color()));
        p.setFont(font);
        p.setPen(ToQColor(c.font_->Color()));
        p.drawText(QPoint(0, m.ascent()), str);
    }
    s.Touch(area);
    c.Changed();
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    Impl::DrawText(*this, x, y, text, nullptr, false);
    penPos_ = TPoint(x + TextWidth(text), y);
}

void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text) {
    Impl::DrawText(*this, x, y, text, &r, true);
}

void TCanvas::TextRect(TRect& r, const AnsiString& text, TTextFormat format) {
    const QFont font = ToQFont(*font_);
    const QFontMetrics m(font);
    QString str = QString::fromUtf8(text.c_str(), text.Length());
    int flags = 0;
    flags |= format.Contains(tfCenter) ? Qt::AlignHCenter : format.Contains(tfRight) ? Qt::AlignRight : Qt::AlignLeft;
    flags |= format.Contains(tfVerticalCenter) ? Qt::AlignVCenter : format.Contains(tfBottom) ? Qt::AlignBottom : Qt::AlignTop;
    if (format.Contains(tfSingleLine)) flags |= Qt::TextSingleLine;
    else if (format.Contains(tfWordBreak)) flags |= Qt::TextWordWrap;
    if (format.Contains(tfExpandTabs)) flags |= Qt::TextExpandTabs;
    if (format.Contains(tfNoClip)) flags |= Qt::TextDontClip;
    flags |= format.Contains(tfNoPrefix) ? 0 : Qt::TextShowMnemonic;
    const QRect box = ToQt(NormalizeRect(r));
    if (format.Contains(tfEndEllipsis) && (format.Contains(tfSingleLine) || !format.Contains(tfWordBreak)))
        str = m.elidedText(str, Qt::ElideRight, box.width(), flags);
    if (format.Contains(tfCalcRect)) {
        // One line measures like TextExtent; more lines take the line spacing.
        QSize size(m.horizontalAdvance(str), m.ascent() + m.descent());
        if (!(flags & Qt::TextSingleLine) && (str.contains(QChar(u'\n')) || (flags & Qt::TextWordWrap)))
            size = m.boundingRect(QRect(box.left(), box.top(), box.width() > 0 ? box.width() : (1 << 20), 1 << 20),
                                  flags, str).size();
        r.Right = r.Left + size.width();
        r.Bottom = r.Top + size.height();
        return;
    }
    Impl::Session s(this);
    if (!s.Paintable()) return;
    const QRect area = s.Limit(box);
    if (area.isEmpty()) return;
    Changing();
    {
        QPainter& p = s.Paint();
        p.setFont(font);
        p.setPen(ToQColor(font_->Color()));
        if (brush_->Style() == bsSolid) {
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(ToQColor(brush_->Color()));
        }
        p.drawText(box, flags, str);
    }
    s.Touch(area);
    Changed();
}

// ---- pictures and copies --------------------------------------------------------------

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    graphic->Draw(this, r);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    if (!source) return;
    if (Impl::DirectCopy(*this, dest, *source, sourceRect, uint32_t(copyMode_))) return;
    const TRect n = NormalizeRect(sourceRect);
    QImage src = Impl::Grab(*source, ToQt(n));
    // A rectangle given right-to-left mirrors, as a stretch with a negative extent does.
    const bool flipX = (sourceRect.Width() < 0), flipY = (sourceRect.Height() < 0);
    if (flipX || flipY) src = src.mirrored(flipX, flipY);
    Impl::Blit(*this, dest, src, uint32_t(copyMode_));
}

// Lives here beside the blitting it needs.
void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
    if (Empty() || !canvas) return;
    // Read only: a view that writes would first give this bitmap pixels of its own.
    if (!Transparent() && TCanvas::Impl::OpaqueCopy(*canvas, rect, BitmapView(std::as_const(*this)))) return;
    QImage src = BitmapToQImage(*this);
    if (Transparent()) {
        src = CheckedPictureImage(src.convertToFormat(QImage::Format_ARGB32), src.width(), src.height());
        const TColorRef key = ColorToRGB(TransparentColor());
        const uint32_t keyRgb = (uint32_t(GetRValue(key)) << 16) | (uint32_t(GetGValue(key)) << 8) | GetBValue(key);
        for (int y = 0; y < src.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(src.scanLine(y));
            for (int x = 0; x < src.width(); ++x)
                if ((row[x] & kRgbMask) == keyRgb) row[x] = 0;
        }
    }
    TCanvas::Impl::Blit(*canvas, rect, src, uint32_t(canvas->CopyMode()));
}

void DrawQImage(TCanvas* canvas, const TRect& dest, const QImage& image, uint32_t rop) {
    if (canvas) TCanvas::Impl::Blit(*canvas, dest, image, rop);
}

// ---- drawing-context calls ------------------------------------------------------------

bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                uint32_t rop) {
    TCanvas* d = TCanvas::FromHandle(dest);
    TCanvas* s = TCanvas::FromHandle(source);
    if (!d) return false;
    QImage src;
    const uint32_t r = rop & 0x00FFFFFFu;
    // Operations without a source (PATCOPY, DSTINVERT, BLACKNESS ...) need no source canvas.
    const bool needsSource = ((r >> 2) & 0x330000u) != (r & 0x330000u);
    if (needsSource) {
        if (!s) return false;
        if (TCanvas::Impl::DirectCopy(*d, Bounds(x, y, width, height), *s, Bounds(sx, sy, sw, sh), rop)) return true;
        const TRect n = NormalizeRect(Bounds(sx, sy, sw, sh));
        src = TCanvas::Impl::Grab(*s, ToQt(n));
        if (sw < 0 || sh < 0) src = CheckedPictureImage(src.mirrored(sw < 0, sh < 0), src.width(), src.height());
    } else {
        src = NewPictureImage(std::abs(width), std::abs(height), QImage::Format_RGB32);
        src.fill(0xFF000000u);
    }
    TCanvas::Impl::Blit(*d, Bounds(x, y, width, height), src, rop);
    return true;
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, uint32_t rop) {
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

bool SelectClipRgn(HDC dc, const TRegion* rgn) {
    TCanvas* c = TCanvas::FromHandle(dc);
    if (!c) return false;
    c->SetClipRegion(rgn);
    return true;
}

void LineDDAPoints(int x1, int y1, int x2, int y2, void (*proc)(int, int, void*), void* data) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx - dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        proc(x, y, data);
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}
