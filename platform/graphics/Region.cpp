#include "platform/graphics/Region.h"

#include "platform/graphics/qt/GraphicsQt.h"

#include <QPolygon>
#include <QRegion>

struct TRegion::Impl {
    QRegion region;
};

TRegion::TRegion() : impl_(std::make_unique<Impl>()) {}
TRegion::TRegion(const TRegion& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
TRegion& TRegion::operator=(const TRegion& other) {
    impl_->region = other.impl_->region;
    return *this;
}
TRegion::~TRegion() = default;

bool TRegion::IsEmpty() const { return impl_->region.isEmpty(); }
TRect TRegion::Bounds() const { return FromQRect(impl_->region.boundingRect()); }
bool TRegion::Contains(int x, int y) const { return impl_->region.contains(QPoint(x, y)); }
bool operator==(const TRegion& a, const TRegion& b) { return a.impl_->region == b.impl_->region; }

std::vector<TRect> TRegion::Rects() const {
    std::vector<TRect> out;
    for (const QRect& r : impl_->region) out.push_back(FromQRect(r));
    return out;
}

const QRegion& ToQRegion(const TRegion& rgn) { return rgn.impl()->region; }
void SetQRegion(TRegion& rgn, const QRegion& q) { rgn.impl()->region = q; }

namespace {

int Kind(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN Make(const QRegion& r) {
    HRGN h = new TRegion();
    SetQRegion(*h, r);
    return h;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return Make(QRegion(ToQRect(NormalizeRect(TRect(left, top, right, bottom)))));
}

HRGN CreateRectRgnIndirect(const TRect& r) { return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom); }

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return Make(QRegion(ToQRect(NormalizeRect(TRect(left, top, right, bottom))), QRegion::Ellipse));
}

HRGN CreatePolygonRgn(std::span<const TPoint> points, int fillMode) {
    QPolygon poly(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i) poly.setPoint(int(i), points[i].x, points[i].y);
    if (points.size() < 3) return Make(QRegion());
    return Make(QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    if (!dest || !a || (mode != RGN_COPY && !b)) return ERROR;
    const QRegion& ra = ToQRegion(*a);
    QRegion result;
    switch (mode) {
    case RGN_AND: result = ra.intersected(ToQRegion(*b)); break;
    case RGN_OR: result = ra.united(ToQRegion(*b)); break;
    case RGN_XOR: result = ra.xored(ToQRegion(*b)); break;
    case RGN_DIFF: result = ra.subtracted(ToQRegion(*b)); break;
    case RGN_COPY: result = ra; break;
    default: return ERROR;
    }
    SetQRegion(*dest, result);
    return Kind(result);
}

bool PtInRegion(HRGN rgn, int x, int y) { return rgn && rgn->Contains(x, y); }

bool RectInRegion(HRGN rgn, const TRect& r) { return rgn && ToQRegion(*rgn).intersects(ToQRect(NormalizeRect(r))); }

int GetRgnBox(HRGN rgn, TRect* box) {
    if (!rgn) return ERROR;
    if (box) *box = rgn->IsEmpty() ? TRect() : rgn->Bounds();
    return Kind(ToQRegion(*rgn));
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    if (!rgn) return ERROR;
    SetQRegion(*rgn, ToQRegion(*rgn).translated(dx, dy));
    return Kind(ToQRegion(*rgn));
}

bool EqualRgn(HRGN a, HRGN b) { return a && b && *a == *b; }

bool SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    if (!rgn) return false;
    SetQRegion(*rgn, QRegion(ToQRect(NormalizeRect(TRect(left, top, right, bottom)))));
    return true;
}

bool DeleteObject(HRGN rgn) {
    if (!rgn) return false;
    delete rgn;
    return true;
}
