// The view's region selection: polygons (in the current layer's bitmap pixels) and the mask
// made from them, or a mask alone (magic wand, inversion). A shape drawn onto a mask-only
// selection joins its mask, and the selection stays a mask.
#include "platform/imaging/IEVectorize.h"
#include "platform/imaging/ImageEnView.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets the pixels inside the polygons of list (IESELBREAK entries separate them).
void FillPolygons(TIEMask& mask, const std::vector<TPoint>& list) {
    std::vector<TPoint> poly;
    auto flush = [&] {
        mask.DrawPolygon(1, poly);
        poly.clear();
    };
    for (const TPoint& p : list) {
        if (p.x == IESELBREAK) flush();
        else poly.push_back(p);
    }
    flush();
}

// Pixel-wise union into mask (same size); answers whether the sizes matched.
bool Unite(TIEMask& mask, const TIEMask& other) {
    if (other.IsEmpty()) return true;
    if (other.Width() != mask.Width() || other.Height() != mask.Height()) return false;
    for (int y = other.Y1(); y <= other.Y2(); ++y) {
        const uint8_t* s = other.Scanline(y);
        uint8_t* d = mask.Scanline(y);
        for (int x = other.X1(); x <= other.X2(); ++x)
            if (s[x]) d[x] = 1;
    }
    mask.SyncRect();
    return true;
}

}  // namespace

TPoint TImageEnView::ToSelectionPoint(int x, int y) const {
    if (selectionBase_ == iesbBitmap) return Point(x, y);
    const TIELayer* l = layers_[size_t(layersCurrent_)].get();
    return Point(l->ConvXScr2Bmp(x), l->ConvYScr2Bmp(y));
}

void TImageEnView::RebuildMaskFromPolygons() {
    const TIEBitmap* b = layers_[size_t(layersCurrent_)]->Bitmap();
    mask_.AllocateBits(b->Width(), b->Height(), 1);
    FillPolygons(mask_, polySel_);
    if (!Unite(mask_, baseMask_)) baseMask_.AllocateBits(0, 0);
    ++selectionSerial_;
}

void TImageEnView::SelectionChanged() {
    ++selectionSerial_;
    UpdateAnimation();
    Invalidate();
    FireEvent(this, OnSelectionChange, this);
}

void TImageEnView::SelectionChanging() {
    ++selectionSerial_;
    UpdateAnimation();
    Invalidate();
    FireEvent(this, OnSelectionChanging, this);
}

// What a shape drawn with Shift adds to: the polygons, or a mask-only selection kept aside.
void TImageEnView::BeginAddTo(bool add) {
    pressSel_ = add ? polySel_ : std::vector<TPoint>();
    if (add && Selected() && polySel_.empty()) baseMask_.Assign(&mask_);
    else baseMask_.AllocateBits(0, 0);
}

// Puts the shape (polygons in bitmap pixels) into the selection.
void TImageEnView::CombineShape(const std::vector<TPoint>& shape, TIESelOp op) {
    selecting_ = false;
    baseMask_.AllocateBits(0, 0);
    if (op == iespReplace || !Selected()) {
        polySel_ = shape;
        RebuildMaskFromPolygons();
        return;
    }
    if (polySel_.empty()) {
        TIEMask add;
        add.AllocateBits(mask_.Width(), mask_.Height());
        FillPolygons(add, shape);
        Unite(mask_, add);
        ++selectionSerial_;
        return;
    }
    polySel_.push_back(Point(IESELBREAK, IESELBREAK));
    polySel_.insert(polySel_.end(), shape.begin(), shape.end());
    RebuildMaskFromPolygons();
}

std::vector<TPoint> TImageEnView::RectangleShape(int x1, int y1, int x2, int y2, bool client) const {
    TPoint a, b;
    if (!client) {
        a = Point(x1, y1), b = Point(x2, y2);
    } else {
        // Client rectangles name the bitmap pixels they cover.
        const TIELayer* l = layers_[size_t(layersCurrent_)].get();
        a = Point(l->ConvXScr2Bmp(std::min(x1, x2)), l->ConvYScr2Bmp(std::min(y1, y2)));
        b = Point(l->ConvXScr2Bmp(std::max(x1, x2) - 1) + 1, l->ConvYScr2Bmp(std::max(y1, y2) - 1) + 1);
    }
    if (a.x > b.x) std::swap(a.x, b.x);
    if (a.y > b.y) std::swap(a.y, b.y);
    return {a, Point(b.x, a.y), b, Point(a.x, b.y)};
}

std::vector<TPoint> TImageEnView::EllipseShape(int cx, int cy, int width, int height, bool client) const {
    const TIELayer* l = layers_[size_t(layersCurrent_)].get();
    const TPoint c = client ? Point(l->ConvXScr2Bmp(cx), l->ConvYScr2Bmp(cy)) : Point(cx, cy);
    double rx = width / 2.0, ry = height / 2.0;
    if (client) rx /= zoomX_ / 100.0, ry /= zoomY_ / 100.0;
    const int n = std::clamp(int(2 * M_PI * std::max(rx, ry) / 2), 16, 720);
    std::vector<TPoint> shape;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        shape.push_back(Point(int(std::lround(c.x + rx * std::cos(t))), int(std::lround(c.y + ry * std::sin(t)))));
    }
    return shape;
}

void TImageEnView::Select(int x1, int y1, int x2, int y2, TIESelOp op) {
    CombineShape(RectangleShape(x1, y1, x2, y2, selectionBase_ == iesbClientArea), op);
    SelectionChanged();
}

void TImageEnView::SelectEllipse(int cx, int cy, int width, int height, TIESelOp op) {
    CombineShape(EllipseShape(cx, cy, width, height, selectionBase_ == iesbClientArea), op);
    SelectionChanged();
}

void TImageEnView::AddSelPoint(int x, int y) {
    if (!selecting_) {
        polySel_.clear();
        baseMask_.AllocateBits(0, 0);
        selecting_ = true;
    }
    polySel_.push_back(ToSelectionPoint(x, y));
    RebuildMaskFromPolygons();
    UpdateAnimation();
    Invalidate();
}

void TImageEnView::AddSelBreak() {
    if (!polySel_.empty() && polySel_.back().x != IESELBREAK) polySel_.push_back(Point(IESELBREAK, IESELBREAK));
}

void TImageEnView::EndSelect() {
    selecting_ = false;
    while (!polySel_.empty() && polySel_.back().x == IESELBREAK) polySel_.pop_back();
    RebuildMaskFromPolygons();
    if (!baseMask_.IsEmpty()) {
        // The polygons joined a mask-only selection: the result is a mask too.
        polySel_.clear();
        baseMask_.AllocateBits(0, 0);
    }
    SelectionChanged();
}

void TImageEnView::SelectMagicWand(int x, int y, TIESelOp op) {
    const TIEBitmap* b = layers_[size_t(layersCurrent_)]->Bitmap();
    if (x < 0 || y < 0 || x >= b->Width() || y >= b->Height()) return;
    if (MagicWandMode == iewInclusive) {
        // The outer outline as a polygon: whatever it encloses is selected, holes included.
        const std::vector<TPoint> outline = MakeMagicWandPoints(b, x, y, MagicWandMaxFilter, MagicWandTolerance);
        if (outline.empty()) return;
        CombineShape(outline, op);
    } else {
        TIEMask wand;
        if (!MakeMagicWandMask(b, x, y, MagicWandMaxFilter, MagicWandTolerance, MagicWandMode == iewGlobal, &wand))
            return;
        selecting_ = false;
        baseMask_.AllocateBits(0, 0);
        if (op == iespAdd && Selected()) Unite(wand, mask_);
        mask_.Assign(&wand);
        polySel_.clear();
    }
    SelectionChanged();
}

void TImageEnView::DeSelect() {
    const bool had = Selected() || !polySel_.empty();
    polySel_.clear();
    mask_.AllocateBits(0, 0);
    baseMask_.AllocateBits(0, 0);
    selecting_ = false;
    if (had) SelectionChanged();
    else UpdateAnimation();
}

void TImageEnView::SetSelection(const std::vector<TPoint>& polygons, const TIEMask* mask) {
    polySel_ = polygons;
    selecting_ = false;
    baseMask_.AllocateBits(0, 0);
    if (mask) mask_.Assign(mask);
    else RebuildMaskFromPolygons();
    SelectionChanged();
}

void TImageEnView::SelectCustom() {
    polySel_.clear();
    baseMask_.AllocateBits(0, 0);
    selecting_ = false;
    mask_.SyncRect();
    SelectionChanged();
}

void TImageEnView::SaveSelection() { savedSelections_.emplace_back(polySel_, mask_); }

bool TImageEnView::RestoreSelection() {
    if (savedSelections_.empty()) return false;
    auto [polygons, mask] = std::move(savedSelections_.back());
    savedSelections_.pop_back();
    SetSelection(polygons, &mask);
    return true;
}

// Over the current layer's whole bitmap: nothing selected becomes everything.
void TImageEnView::InvertSelection() {
    const TIEBitmap* b = layers_[size_t(layersCurrent_)]->Bitmap();
    if (b->IsEmpty()) return;
    if (mask_.Width() != b->Width() || mask_.Height() != b->Height()) {
        TIEMask fitted;
        fitted.AllocateBits(b->Width(), b->Height(), mask_.BitsPerPixel());
        for (int y = 0; y < std::min(mask_.Height(), b->Height()); ++y)
            std::copy_n(mask_.Scanline(y), std::min(mask_.Width(), b->Width()), fitted.Scanline(y));
        fitted.SyncRect();
        mask_.Assign(&fitted);
    }
    mask_.Invert();
    polySel_.clear();
    baseMask_.AllocateBits(0, 0);
    selecting_ = false;
    SelectionChanged();
}

bool TImageEnView::IsPointInsideSelection(int x, int y) const {
    const TIELayer* l = layers_[size_t(layersCurrent_)].get();
    return mask_.GetPixel(l->ConvXScr2Bmp(x), l->ConvYScr2Bmp(y)) != 0;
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
