// The view's region selection: polygons (in the current layer's bitmap pixels) and the mask
// made from them, or a mask alone (magic wand).
#include "platform/imaging/IEVectorize.h"
#include "platform/imaging/ImageEnView.h"

#include <algorithm>
#include <cmath>

TPoint TImageEnView::ToSelectionPoint(int x, int y) const {
    if (selectionBase_ == iesbBitmap) return Point(x, y);
    const TIELayer* l = layers_[size_t(layersCurrent_)].get();
    return Point(l->ConvXScr2Bmp(x), l->ConvYScr2Bmp(y));
}

void TImageEnView::RebuildMaskFromPolygons() {
    const TIEBitmap* b = layers_[size_t(layersCurrent_)]->Bitmap();
    mask_.AllocateBits(b->Width(), b->Height(), 1);
    std::vector<TPoint> poly;
    auto flush = [&] {
        mask_.DrawPolygon(1, poly);
        poly.clear();
    };
    for (const TPoint& p : polySel_) {
        if (p.x == IESELBREAK) flush();
        else poly.push_back(p);
    }
    flush();
}

void TImageEnView::SelectionChanged() {
    Invalidate();
    if (OnSelectionChange) OnSelectionChange(this);
}

void TImageEnView::Select(int x1, int y1, int x2, int y2, TIESelOp op) {
    TPoint a, b;
    if (selectionBase_ == iesbBitmap) {
        a = Point(x1, y1), b = Point(x2, y2);
    } else {
        // Client rectangles name the bitmap pixels they cover.
        const TIELayer* l = layers_[size_t(layersCurrent_)].get();
        a = Point(l->ConvXScr2Bmp(std::min(x1, x2)), l->ConvYScr2Bmp(std::min(y1, y2)));
        b = Point(l->ConvXScr2Bmp(std::max(x1, x2) - 1) + 1, l->ConvYScr2Bmp(std::max(y1, y2) - 1) + 1);
    }
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    if (op == iespReplace || polySel_.empty()) polySel_.clear();
    else polySel_.push_back(Point(IESELBREAK, IESELBREAK));
    polySel_.insert(polySel_.end(), {a, Point(b.x, a.y), b, Point(a.x, b.y)});
    selecting_ = false;
    RebuildMaskFromPolygons();
    SelectionChanged();
}

void TImageEnView::SelectEllipse(int cx, int cy, int width, int height, TIESelOp op) {
    const TPoint c = ToSelectionPoint(cx, cy);
    double rx = width / 2.0, ry = height / 2.0;
    if (selectionBase_ == iesbClientArea) rx /= zoomX_ / 100.0, ry /= zoomY_ / 100.0;
    if (op == iespReplace || polySel_.empty()) polySel_.clear();
    else polySel_.push_back(Point(IESELBREAK, IESELBREAK));
    const int n = std::clamp(int(2 * M_PI * std::max(rx, ry) / 2), 16, 720);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        polySel_.push_back(Point(int(std::lround(c.x + rx * std::cos(t))), int(std::lround(c.y + ry * std::sin(t)))));
    }
    selecting_ = false;
    RebuildMaskFromPolygons();
    SelectionChanged();
}

void TImageEnView::AddSelPoint(int x, int y) {
    if (!selecting_) {
        polySel_.clear();
        selecting_ = true;
    }
    polySel_.push_back(ToSelectionPoint(x, y));
    RebuildMaskFromPolygons();
    Invalidate();
}

void TImageEnView::AddSelBreak() {
    if (!polySel_.empty() && polySel_.back().x != IESELBREAK) polySel_.push_back(Point(IESELBREAK, IESELBREAK));
}

void TImageEnView::EndSelect() {
    selecting_ = false;
    while (!polySel_.empty() && polySel_.back().x == IESELBREAK) polySel_.pop_back();
    RebuildMaskFromPolygons();
    SelectionChanged();
}

void TImageEnView::SelectMagicWand(int x, int y, TIESelOp op) {
    TIEMask wand;
    const TIEBitmap* b = layers_[size_t(layersCurrent_)]->Bitmap();
    if (MakeMagicWandPoints(b, x, y, MagicWandMaxFilter, MagicWandTolerance, &wand).empty()) return;
    if (MagicWandMode == iewGlobal) {
        // Every pixel of the picked colour, connected or not.
        const TRGB ref = b->GetPixels(x, y);
        for (int yy = 0; yy < b->Height(); ++yy)
            for (int xx = 0; xx < b->Width(); ++xx) {
                const TRGB p = b->GetPixels(xx, yy);
                if (std::abs(p.r - ref.r) <= MagicWandTolerance && std::abs(p.g - ref.g) <= MagicWandTolerance &&
                    std::abs(p.b - ref.b) <= MagicWandTolerance)
                    wand.SetPixel(xx, yy, 1);
            }
    }
    if (MagicWandMode == iewExclusive) wand.Invert();
    if (op == iespAdd && !mask_.IsEmpty() && mask_.Width() == wand.Width() && mask_.Height() == wand.Height()) {
        for (int yy = 0; yy < wand.Height(); ++yy)
            for (int xx = 0; xx < wand.Width(); ++xx)
                if (mask_.GetPixel(xx, yy)) wand.SetPixel(xx, yy, 1);
    }
    mask_.Assign(&wand);
    polySel_.clear();
    selecting_ = false;
    SelectionChanged();
}

void TImageEnView::DeSelect() {
    const bool had = Selected() || !polySel_.empty();
    polySel_.clear();
    mask_.AllocateBits(0, 0);
    selecting_ = false;
    if (had) SelectionChanged();
}

void TImageEnView::SetSelection(const std::vector<TPoint>& polygons, const TIEMask* mask) {
    polySel_ = polygons;
    selecting_ = false;
    if (mask) mask_.Assign(mask);
    else RebuildMaskFromPolygons();
    SelectionChanged();
}

bool TImageEnView::Selected() const { return !mask_.IsEmpty(); }
int TImageEnView::SelX1() const { return Selected() ? mask_.X1() : 0; }
int TImageEnView::SelY1() const { return Selected() ? mask_.Y1() : 0; }
int TImageEnView::SelX2() const { return Selected() ? mask_.X2() : 0; }
int TImageEnView::SelY2() const { return Selected() ? mask_.Y2() : 0; }

bool TImageEnView::CopySelectionToIEBitmap(TIEBitmap* dest, bool maskAlpha) const {
    if (!dest || !Selected()) return false;
    const TIEBitmap* src = layers_[size_t(layersCurrent_)]->Bitmap();
    const int x1 = mask_.X1(), y1 = mask_.Y1(), w = mask_.X2() - x1 + 1, h = mask_.Y2() - y1 + 1;
    dest->Allocate(w, h, src->PixelFormat());
    const int bpp = src->PixelFormat() == ie8g ? 1 : 3;
    for (int y = 0; y < h; ++y) {
        if (y1 + y >= src->Height()) break;
        const int n = std::min(w, src->Width() - x1);
        if (n > 0) std::copy_n(src->Scanline(y1 + y) + x1 * bpp, n * bpp, dest->Scanline(y));
    }
    if (src->HasAlphaChannel() || maskAlpha) {
        TIEBitmap* a = dest->AlphaChannel();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int v = src->GetAlpha(x1 + x, y1 + y);
                if (maskAlpha && !mask_.GetPixel(x1 + x, y1 + y)) v = 0;
                a->Scanline(y)[x] = uint8_t(v);
            }
        a->SyncFull();
    }
    return true;
}

// The outline of the mask as a dotted line of black and white screen pixels.
void TImageEnView::DrawSelectionOutline(TIEBitmap* bitmap, const TRect& clip) {
    const TIELayer* l = layers_[size_t(layersCurrent_)].get();
    TRect t;
    if (!IntersectRect(t, l->ClientAreaBox(), clip)) return;
    // One more pixel on each side to see the neighbours.
    const int w = t.Width() + 2, h = t.Height() + 2;
    std::vector<int> xs(static_cast<size_t>(w)), ys(static_cast<size_t>(h));
    for (int i = 0; i < w; ++i) xs[size_t(i)] = l->ConvXScr2Bmp(t.Left - 1 + i);
    for (int i = 0; i < h; ++i) ys[size_t(i)] = l->ConvYScr2Bmp(t.Top - 1 + i);
    auto in = [&](int i, int j) { return mask_.GetPixel(xs[size_t(i)], ys[size_t(j)]) != 0; };
    for (int j = 1; j < h - 1; ++j) {
        uint8_t* row = bitmap->Scanline(t.Top + j - 1);
        for (int i = 1; i < w - 1; ++i) {
            if (!in(i, j) || (in(i - 1, j) && in(i + 1, j) && in(i, j - 1) && in(i, j + 1))) continue;
            const int x = t.Left + i - 1, y = t.Top + j - 1;
            const uint8_t v = ((x + y) / 4) % 2 ? 255 : 0;
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
        }
    }
}
