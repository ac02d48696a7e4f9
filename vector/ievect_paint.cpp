// TImageEnVect: painting through the view's layers, fast drawing while the mouse drags,
// coordinates, flattening objects into bitmaps and the image, and copying between views.
#include "vector/ievect.h"

#include "platform/ui/Timer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The pixels of a bitmap beside a rectangle, kept while the objects are drawn and put back
// after them: objects show only as far as the picture reaches, since that is all that a
// flattening, and so a saved file, holds of them.
class TBesidePixels {
public:
    TBesidePixels(TBitmap* bitmap, const TRect& picture) : bitmap_(bitmap) {
        const int width = bitmap->Width(), height = bitmap->Height();
        if (!IntersectRect(inside_, picture, Rect(0, 0, width, height))) inside_ = TRect();
        if (inside_ == Rect(0, 0, width, height)) return;
        bytes_ = TBitmap::BitsPerPixel(bitmap->PixelFormat()) / 8;
        if (bytes_ < 1) return;
        Walk([this](uint8_t* p, size_t n) { kept_.insert(kept_.end(), p, p + n); });
    }
    TBesidePixels(const TBesidePixels&) = delete;
    TBesidePixels& operator=(const TBesidePixels&) = delete;
    void PutBack() {
        if (kept_.empty()) return;
        size_t at = 0;
        Walk([this, &at](uint8_t* p, size_t n) {
            std::memcpy(p, kept_.data() + at, n);
            at += n;
        });
    }

private:
    // Every run of pixels beside the rectangle, row by row.
    template <class Visit>
    void Walk(Visit visit) {
        const int width = bitmap_->Width();
        for (int y = 0; y < bitmap_->Height(); ++y) {
            uint8_t* row = bitmap_->ScanLine(y);
            if (IsRectEmpty(inside_) || y < inside_.Top || y >= inside_.Bottom) {
                visit(row, size_t(width) * size_t(bytes_));
                continue;
            }
            if (inside_.Left > 0) visit(row, size_t(inside_.Left) * size_t(bytes_));
            if (inside_.Right < width)
                visit(row + size_t(inside_.Right) * size_t(bytes_), size_t(width - inside_.Right) * size_t(bytes_));
        }
    }
    TBitmap* bitmap_;
    TRect inside_;
    int bytes_ = 0;
    std::vector<uint8_t> kept_;
};

}  // namespace

// ---- painting ------------------------------------------------------------------------------

void TImageEnVect::Paint() {
    if (!mouseStableTimer_->Enabled() && !(FastDrag && FastDragEnable) && MouseButtonDown()) {
        FastDrag = true;
        mouseStableTimer_->SetEnabled(true);
    }
    TImageEnView::Paint();
    // The paint covered the hint: show it again over the fresh picture.
    if (hintBackup_) hintBackup_->SetWidth(1);
    if (!DelayZoomRunning()) HintShow(IEV_UNSET, IEV_UNSET);
}

void TImageEnVect::MouseStableTimerEvent(TObject*) {
    if (MouseButtonDown()) return;
    mouseStableTimer_->SetEnabled(false);
    FastDrag = false;
    Update();
}

void TImageEnVect::AfterDrawLayer(int layer, TIEBitmap* bitmap, const TRect& rect) {
    TImageEnView::AfterDrawLayer(layer, bitmap, rect);
    if (!LayerAnchored || !bitmap || order_.empty()) return;
    TBesidePixels beside(bitmap->VclBitmap(), rect);
    DrawObjects(false, bitmap->VclBitmap(), objAntialias_, IEV_ALL, layer, nullptr);
    beside.PutBack();
}

void TImageEnVect::PaintToEx(TIEBitmap* bitmap, uint8_t** rows, const TRect* updateRect, bool drawBackground,
                             bool drawGadgets) {
    TImageEnView::PaintToEx(bitmap, rows, updateRect, drawBackground, drawGadgets);
    if (paintLock_ > 0 || !bitmap) return;
    if (drawBackground || drawGadgets || !order_.empty()) VPaintTo(bitmap->VclBitmap());
}

void TImageEnVect::VPaintTo(TBitmap* bitmap) {
    if (!LayerAnchored && !order_.empty()) {
        int x, y, width, height;
        VGetLayerCoords(x, y, width, height, -1);
        TBesidePixels beside(bitmap, Rect(x, y, x + width, y + height));
        DrawObjects(false, bitmap, objAntialias_, IEV_ALL, -1, nullptr);
        beside.PutBack();
    }
    // The grips stay where the objects reach: they show where to take an object that lies
    // beside the picture.
    DrawSelGrips(bitmap->Canvas());
    if (mouseInteractVt_.Contains(miEditPolyline)) DrawPolylinePoints(bitmap->Canvas());
}

void TImageEnVect::Resize() {
    TImageEnView::Resize();
    CancelInteracts();
    Update();
}

void TImageEnVect::Update() {
    TImageEnView::Update();
    UpdateTextEdit();
}

void TImageEnVect::ViewChange(int change) {
    TImageEnView::ViewChange(change);
    if (textEditing_ >= 0) UpdateTextEdit();
}

void TImageEnVect::SetObjAntialias(bool v) {
    if (objAntialias_ == v) return;
    objAntialias_ = v;
    Update();
}

void TImageEnVect::SetObjGraphicRender(bool v) {
    graphicRender_ = v;
    Update();
}

void TImageEnVect::SetBitmapResampleFilter(TResampleFilter v) {
    bitmapResampleFilter_ = v;
    Update();
}

// ---- coordinates ----------------------------------------------------------------------------

int TImageEnVect::VXBmp2Scr(int x, int layer) const {
    if (LayerAnchored && layer >= 0 && layer < LayersCount()) return Layers(layer)->ConvXBmp2Scr(x);
    return XBmp2Scr(x);
}

int TImageEnVect::VYBmp2Scr(int y, int layer) const {
    if (LayerAnchored && layer >= 0 && layer < LayersCount()) return Layers(layer)->ConvYBmp2Scr(y);
    return YBmp2Scr(y);
}

int TImageEnVect::VXScr2Bmp(int x, int layer) const {
    if (LayerAnchored && layer >= 0 && layer < LayersCount()) return Layers(layer)->ConvXScr2Bmp(x);
    return XScr2Bmp(x);
}

int TImageEnVect::VYScr2Bmp(int y, int layer) const {
    if (LayerAnchored && layer >= 0 && layer < LayersCount()) return Layers(layer)->ConvYScr2Bmp(y);
    return YScr2Bmp(y);
}

int TImageEnVect::VXBmp2Scr(int x, bool toScreen, int layer, int multiplier) const {
    return (toScreen ? VXBmp2Scr(x, layer) : x) * multiplier;
}

int TImageEnVect::VYBmp2Scr(int y, bool toScreen, int layer, int multiplier) const {
    return (toScreen ? VYBmp2Scr(y, layer) : y - bandTop_) * multiplier;
}

void TImageEnVect::VGetLayerCoords(int& x, int& y, int& width, int& height, int layer) const {
    if (LayerAnchored && layer >= 0 && layer < LayersCount()) {
        const TRect r = Layers(layer)->ClientAreaBox();
        x = r.Left;
        y = r.Top;
        width = r.Width();
        height = r.Height();
        return;
    }
    x = XBmp2Scr(0);
    y = YBmp2Scr(0);
    width = ExtentX();
    height = ExtentY();
}

int TImageEnVect::VFindLayerAt(int x, int y, bool flag) {
    return std::max(FindLayerAt(x, y, flag), 0);
}

// ---- flattening -------------------------------------------------------------------------------

void TImageEnVect::DrawObjectsToBitmapEx(TIEBitmap* bitmap, bool antialias, int hobj, int layer, bool useAlpha,
                                         bool trueColor) {
    if (!bitmap) return;
    const bool renderBefore = graphicRender_;
    const bool fastBefore = FastDrag;
    if (antialias) graphicRender_ = true;
    FastDrag = false;
    struct Restore {
        TImageEnVect* v;
        bool render, fast;
        ~Restore() {
            v->graphicRender_ = render;
            v->FastDrag = fast;
        }
    } restore{this, renderBefore, fastBefore};

    if (bitmap->Location() == ieTBitmap && (!trueColor || bitmap->PixelFormat() == ie24RGB)) {
        DrawObjects(true, bitmap->VclBitmap(), antialias, hobj, layer, useAlpha ? bitmap : nullptr);
        return;
    }
    TIEBitmap work;
    work.Assign(bitmap);
    if (trueColor && work.PixelFormat() != ie24RGB) work.SetPixelFormat(ie24RGB);
    work.SetLocation(ieTBitmap);
    DrawObjects(true, work.VclBitmap(), antialias, hobj, layer, useAlpha ? &work : nullptr);
    if (work.PixelFormat() != bitmap->PixelFormat()) work.SetPixelFormat(bitmap->PixelFormat());
    if (useAlpha) bitmap->Assign(&work);
    else bitmap->AssignImage(&work);
}

void TImageEnVect::DrawObjectsToBitmap(TIEBitmap* bitmap, bool antialias, bool useAlpha, bool trueColor) {
    DrawObjectsToBitmapEx(bitmap, antialias, IEV_ALL, -1, useAlpha, trueColor);
}

void TImageEnVect::DrawOneObjectToBitmap(int hobj, TIEBitmap* bitmap, bool antialias, bool useAlpha,
                                         bool trueColor) {
    DrawObjectsToBitmapEx(bitmap, antialias, hobj, -1, useAlpha, trueColor);
}

void TImageEnVect::CopyObjectToBack(int hobj, bool antialias, bool useAlpha, bool trueColor) {
    auto flatten = [&](int h) {
        if (LayerAnchored) {
            for (int i = 0; i < LayersCount(); ++i)
                DrawObjectsToBitmapEx(Layers(i)->Bitmap(), antialias, h, i, useAlpha, trueColor);
        } else {
            DrawObjectsToBitmapEx(Layers(0)->Bitmap(), antialias, h, -1, useAlpha, trueColor);
        }
    };
    if (hobj == IEV_SELECTED) {
        for (int h : std::vector<int>(selected_)) flatten(h);
    } else {
        flatten(hobj);
    }
    Update();
    ImageChange();
}

void TImageEnVect::CopyObjectsToBack(bool antialias, bool useAlpha, bool trueColor) {
    CopyObjectToBack(IEV_ALL, antialias, useAlpha, trueColor);
}

// ---- copying between views ------------------------------------------------------------------

int TImageEnVect::CopyObjectTo(int hobj, TImageEnVect* dest) {
    TIEVObject* o = GetObj(hobj);
    if (!o || !dest) return -1;
    TIEBitmap* bmp = (o->Kind == iekBITMAP || (o->Kind == iekMEMO && o->MemoHasBitmap)) ? GetBitmap(o->BitmapIdx)
                                                                                         : nullptr;
    // The record's bitmap index means nothing in dest's table: the copy gets its own entry.
    const int32_t idx = o->BitmapIdx;
    o->BitmapIdx = -1;
    const int h = dest->AddVObject(*o);
    o->BitmapIdx = idx;
    if (bmp) {
        const bool share = dest->ShareBitmaps;
        dest->ShareBitmaps = false;
        dest->SetObjBitmapNU(h, bmp);
        dest->ShareBitmaps = share;
    }
    dest->Update();
    return h;
}

void TImageEnVect::CopyAllObjectsTo(TImageEnVect* dest) {
    for (int h : std::vector<int>(order_)) CopyObjectTo(h, dest);
    if (dest) dest->Update();
}

void TImageEnVect::CopySelectedObjectsTo(TImageEnVect* dest) {
    for (int h : std::vector<int>(selected_)) CopyObjectTo(h, dest);
    if (dest) dest->Update();
}

void TImageEnVect::Assign(TPersistent* Source) {
    TImageEnView::Assign(Source);
    if (!Source) {
        CancelInteracts();
        RemoveAllObjects();
        return;
    }
    auto* src = dynamic_cast<TImageEnVect*>(Source);
    if (!src) return;
    CancelInteracts();
    RemoveAllObjects();
    src->CopyAllObjectsTo(this);
    SetScale(src->Scale());
    DoVectorialChanged();
    Update();
}
