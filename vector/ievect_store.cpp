// TImageEnVect: adding and removing objects, the shared bitmap table, polyline points and
// the drawing order.
#include "vector/ievect.h"

#include "platform/graphics/Canvas.h"
#include "platform/imaging/ImageEnIO.h"

#include <algorithm>
#include <climits>
#include <cmath>

// ---- adding and removing ----------------------------------------------------------------

int TImageEnVect::AddNewObject() {
    const int h = AddVObject(template_);
    Update();
    return h;
}

int TImageEnVect::AddNewObject(TIEVObjectKind kind, const TRect& rect, TColor color) {
    const int h = AddVObject(template_);
    SetObjKind(h, kind);
    SetObjRect(h, rect);
    SetObjPenColor(h, color);
    return h;
}

int TImageEnVect::AddVObject(const TIEVObject& source) {
    // A deque keeps source valid even when it is one of our own records.
    TIEVObject& o = objects_.emplace_back();
    const int h = int(objects_.size()) - 1;
    order_.push_back(h);

    static_cast<TIEVObjectFields&>(o) = source;
    o.BitmapIdx = -1;
    o.UserData = nullptr;
    o.UserDataLength = 0;

    o.SoftShadow = std::make_unique<TIEVSoftShadow>();
    if (source.SoftShadow) o.SoftShadow->Assign(source.SoftShadow.get());

    const TIEVObjectKind k = o.Kind;
    if (k == iekEXTENDED && source.ExtendedObject) {
        o.ExtendedObject = source.ExtendedObject->Clone();
        if (o.ExtendedObject) {
            o.ExtendedObject->Owner = this;
            o.ExtendedObject->Obj = &o;
            o.ExtendedObject->Instance(h);
        }
    }
    if (k == iekBITMAP || (k == iekMEMO && o.MemoHasBitmap)) SetObjBitmapIdxNU(h, source.BitmapIdx);

    if (k == iekBITMAP || k == iekTEXT || k == iekLINELABEL || k == iekEXTENDED)
        o.Text = source.Text ? *source.Text : AnsiString();
    else if (k == iekMEMO)
        o.Text = source.Text;

    if ((k == iekTEXT || k == iekLINELABEL || k == iekEXTENDED || k == iekMEMO || k == iekRULER ||
         k == iekANGLE) &&
        source.Font)
        o.Font = std::make_unique<LOGFONTA>(*source.Font);

    if (k == iekTEXT || k == iekLINELABEL || k == iekEXTENDED) o.Curve = source.Curve;

    if (k == iekMEMO && source.MemoCharIndex) {
        o.MemoCharIndex = source.MemoCharIndex;
        o.MemoFormats = source.MemoFormats;
    }

    o.Name = source.Name;

    if (k != iekLINE && k != iekRULER && k != iekPOLYLINE && k != iekLINELABEL) {
        if (o.x1 > o.x2) std::swap(o.x1, o.x2);
        if (o.y1 > o.y2) std::swap(o.y1, o.y2);
    }

    if (k == iekPOLYLINE) {
        o.PolyPoints = source.PolyPoints;
    } else {
        o.PolyPoints.clear();
        o.PolyBaseRect = TRect();
        o.PolylineClosed = false;
    }
    return h;
}

void TImageEnVect::RemoveObject(int hobj) {
    CancelInteracts();
    DoObjSaveUndo();
    auto removeOne = [this](int h) {
        TIEVObject* o = h >= 0 ? GetObj(h) : nullptr;
        if (!o) return;
        UnSelObject(h);
        RemoveVObjData(*o);
        RemoveVObject(h);
        if (size_t(h) + 1 == objects_.size()) objects_.pop_back();
        DoVectorialChanged();
    };
    if (hobj == IEV_SELECTED) {
        while (!selected_.empty()) {
            const int h = selected_.front();
            const size_t before = selected_.size();
            removeOne(h);
            // A selected handle without a live record would otherwise stay for ever.
            if (selected_.size() == before) selected_.erase(selected_.begin());
        }
    } else {
        removeOne(hobj == IEV_LAST ? int(objects_.size()) - 1 : hobj);
    }
    Update();
}

void TImageEnVect::RemoveAllObjects() {
    CancelInteracts();
    DoObjSaveUndo();
    for (int h : order_) RemoveVObjData(objects_[size_t(h)]);
    order_.clear();
    selected_.clear();
    objects_.clear();

    std::unique_ptr<TIEBitmap> kept;
    if (template_.BitmapIdx >= 0 && size_t(template_.BitmapIdx) < bitmaps_.size())
        kept = std::move(bitmaps_[size_t(template_.BitmapIdx)].bitmap);
    bitmaps_.clear();
    template_.BitmapIdx = -1;
    if (kept) SetObjBitmapNU(IEV_TEMPLATE, kept.get());

    DoVectorialChanged();
    Update();
}

void TImageEnVect::RemoveVObjData(TIEVObject& obj) {
    FreeBitmap(obj.BitmapIdx);
    obj.BitmapIdx = -1;
    obj.Name = AnsiString();
    obj.Font.reset();
    RemoveMemoTextData(obj);
    obj.Curve.clear();
    ObjResetPolylinePoints(obj);
    obj.PolylineClosed = false;
    obj.ScreenPolyPoints.clear();
    obj.SoftShadow.reset();
    if (obj.ExtendedObject) obj.ExtendedObject->Finalize();
    obj.ExtendedObject.reset();
    obj.FreeUserData();
}

void TImageEnVect::RemoveMemoTextData(TIEVObject& obj) {
    obj.Text.reset();
    obj.MemoCharIndex.reset();
    obj.MemoFormats.clear();
}

void TImageEnVect::RemoveVObject(int hobj) { std::erase(order_, hobj); }

// ---- shared bitmaps ---------------------------------------------------------------------------

TIEBitmap* TImageEnVect::GetBitmap(int index) {
    return index >= 0 && size_t(index) < bitmaps_.size() ? bitmaps_[size_t(index)].bitmap.get() : nullptr;
}

TIEBitmap* TImageEnVect::GetBitmapAlpha(int index) {
    TIEBitmap* b = GetBitmap(index);
    return b ? b->AlphaChannel() : nullptr;
}

int TImageEnVect::GetBitmapRefCount(int index) const {
    return index >= 0 && size_t(index) < bitmaps_.size() ? bitmaps_[size_t(index)].refCount : 0;
}

int TImageEnVect::FindBitmap(const TIEBitmap* bitmap) const {
    if (!bitmap) return -1;
    for (int i = int(bitmaps_.size()) - 1; i >= 0; --i) {
        const TIEBitmap* b = bitmaps_[size_t(i)].bitmap.get();
        if (b && BitmapCompareXEx(b, bitmap)) return i;
    }
    return -1;
}

int TImageEnVect::AllocBitmap() {
    for (size_t i = 0; i < bitmaps_.size(); ++i)
        if (!bitmaps_[i].bitmap) return int(i);
    bitmaps_.emplace_back();
    return int(bitmaps_.size()) - 1;
}

void TImageEnVect::FreeBitmap(int index) {
    if (index < 0 || size_t(index) >= bitmaps_.size()) return;
    SharedBitmap& e = bitmaps_[size_t(index)];
    if (e.refCount <= 1) {
        e.bitmap.reset();
        e.refCount = 0;
    } else {
        --e.refCount;
    }
}

void TImageEnVect::SetObjBitmapNU(int hobj, const TIEBitmap* bitmap) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    // The new picture is had before the old one goes: memory that cannot be had for it
    // leaves the object as it was.
    const int found = bitmap && ShareBitmaps ? FindBitmap(bitmap) : -1;
    if (found >= 0 && found == o->BitmapIdx) return;
    std::unique_ptr<TIEBitmap> copy;
    if (bitmap && found < 0) {
        copy = std::make_unique<TIEBitmap>();
        copy->Assign(bitmap);
    }
    FreeBitmap(o->BitmapIdx);
    o->BitmapIdx = -1;
    if (!bitmap) return;
    if (found >= 0) {
        o->BitmapIdx = found;
        ++bitmaps_[size_t(found)].refCount;
        return;
    }
    const int idx = AllocBitmap();
    bitmaps_[size_t(idx)] = {std::move(copy), 1};
    o->BitmapIdx = idx;
}

void TImageEnVect::SetObjBitmapIdxNU(int hobj, int index) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    // Releasing first may free the entry asked for when it was the object's own only one.
    if (index == o->BitmapIdx && index >= 0) return;
    FreeBitmap(o->BitmapIdx);
    o->BitmapIdx = -1;
    if (index < 0) {
        o->BitmapIdx = index;
        return;
    }
    if (size_t(index) >= bitmaps_.size() || !bitmaps_[size_t(index)].bitmap) return;
    if (ShareBitmaps) {
        o->BitmapIdx = index;
        ++bitmaps_[size_t(index)].refCount;
        return;
    }
    auto copy = std::make_unique<TIEBitmap>();
    copy->Assign(bitmaps_[size_t(index)].bitmap.get());
    const int idx = AllocBitmap();
    bitmaps_[size_t(idx)] = {std::move(copy), 1};
    o->BitmapIdx = idx;
}

void TImageEnVect::SetObjBitmap(int hobj, const TIEBitmap* bitmap) {
    SetObjBitmapNU(hobj, bitmap);
    UpdateFor(hobj);
}

TIEBitmap* TImageEnVect::GetObjBitmap(int hobj) {
    const TIEVObject* o = GetObj(hobj);
    return o ? GetBitmap(o->BitmapIdx) : nullptr;
}

void TImageEnVect::ObjSetTBitmap(int hobj, TBitmap* bitmap) {
    if (!bitmap) {
        SetObjBitmap(hobj, nullptr);
        return;
    }
    TIEBitmap wrapped;
    wrapped.CopyFromTBitmap(bitmap);
    SetObjBitmap(hobj, &wrapped);
}

TIEBitmap* TImageEnVect::GetObjBitmapAlpha(int hobj) {
    TIEBitmap* b = GetObjBitmap(hobj);
    return b ? b->AlphaChannel() : nullptr;
}

void TImageEnVect::SetObjBitmapAlpha(int hobj, const TIEBitmap* alpha) {
    TIEBitmap* b = GetObjBitmap(hobj);
    if (!b || !alpha) return;
    TIEBitmap* a = b->AlphaChannel();
    a->Assign(alpha);
    if (a->PixelFormat() != ie8g) a->SetPixelFormat(ie8g);
    if (a->Width() != b->Width() || a->Height() != b->Height()) a->Resize(b->Width(), b->Height(), 255);
    a->Full = false;
    UpdateFor(hobj);
}

namespace {
// Stand-ins for the system's message icons: a disc in the icon's colour with its sign.
void DrawSystemIcon(TCanvas* c, int iconId, int w, int h) {
    TColor fill;
    const char* sign;
    switch (iconId) {
        case 32513: fill = TColor(0x2A2AE0); sign = "x"; break;   // error
        case 32514: fill = TColor(0xC07030); sign = "?"; break;   // question
        case 32515: fill = TColor(0x10C0F0); sign = "!"; break;   // warning
        case 32516: fill = TColor(0xC07030); sign = "i"; break;   // information
        case 32512: fill = TColor(0x808080); sign = ""; break;    // application
        default: return;
    }
    const int m = std::max(1, std::min(w, h) / 16);
    c->Pen()->SetColor(fill);
    c->Brush()->SetColor(fill);
    c->Brush()->SetStyle(bsSolid);
    c->Ellipse(m, m, w - m, h - m);
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetWidth(std::max(1, std::min(w, h) / 10));
    if (sign[0] == 'x') {
        const int a = w / 3, b = h / 3;
        c->MoveTo(a, b);
        c->LineTo(w - a, h - b);
        c->MoveTo(w - a, b);
        c->LineTo(a, h - b);
    } else if (sign[0]) {
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetName("Arial");
        c->Font()->SetColor(clWhite);
        c->Font()->SetStyle(TFontStyles{fsBold});
        c->Font()->SetHeight(-h * 2 / 3);
        const TSize ext = c->TextExtent(sign);
        c->TextOut((w - ext.cx) / 2, (h - ext.cy) / 2, sign);
    }
}
}  // namespace

void TImageEnVect::SetObjBitmapICO(int hobj, int iconId, int width, int height) {
    TBitmap bmp(std::max(width, 0), std::max(height, 0), pf24bit);
    if (!bmp.Empty()) DrawSystemIcon(bmp.Canvas(), iconId, width, height);
    TIEBitmap ie;
    ie.CopyFromTBitmap(&bmp);
    SetObjBitmapNU(hobj, &ie);
    UpdateFor(hobj);
}

bool TImageEnVect::SetObjBitmapFromFile(int hobj, const AnsiString& fileName) {
    TIEBitmap bmp;
    TImageEnIO io(&bmp);
    io.LoadFromFileAuto(fileName);
    if (io.Aborting()) return false;
    SetObjBitmapNU(hobj, &bmp);
    return true;
}

bool TImageEnVect::SetObjBitmapFromStream(int hobj, TStream* stream, TIOFileType fileType) {
    TIEBitmap bmp;
    TImageEnIO io(&bmp);
    io.LoadFromStreamFormat(stream, fileType);
    if (io.Aborting()) return false;
    SetObjBitmapNU(hobj, &bmp);
    return true;
}

void TImageEnVect::PackBMP() {
    std::vector<int> map(bitmaps_.size(), -1);
    std::vector<SharedBitmap> packed;
    for (size_t i = 0; i < bitmaps_.size(); ++i) {
        if (!bitmaps_[i].bitmap) continue;
        map[i] = int(packed.size());
        packed.push_back(std::move(bitmaps_[i]));
    }
    bitmaps_ = std::move(packed);
    auto remap = [&map](TIEVObject& o) {
        if (o.BitmapIdx >= 0) o.BitmapIdx = size_t(o.BitmapIdx) < map.size() ? map[size_t(o.BitmapIdx)] : -1;
    };
    remap(template_);
    for (int h : order_) remap(objects_[size_t(h)]);
}

// ---- polyline points --------------------------------------------------------------------------

void TImageEnVect::AddPolyLinePoint(int hobj, int x, int y) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    if (!o->PolyPoints.empty() && o->PolyPoints.back() == TPoint(x, y)) return;
    o->PolyPoints.emplace_back(x, y);
    o->x1 = std::min(o->x1, x);
    o->y1 = std::min(o->y1, y);
    o->x2 = std::max(o->x2, x);
    o->y2 = std::max(o->y2, y);
    o->PolyBaseRect = TRect(o->x1, o->y1, o->x2, o->y2);
}

void TImageEnVect::SetObjPolylinePoints(int hobj, std::span<const TPoint> points) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    ObjResetPolylinePoints(*o);
    o->x1 = 1000000;
    o->y1 = 1000000;
    o->x2 = -1000000;
    o->y2 = -1000000;
    for (const TPoint& p : points) AddPolyLinePoint(hobj, p.x, p.y);
    Update();
}

void TImageEnVect::CalcZxZyPolyline(const TIEVObject& obj, double& fx, double& fy) const {
    const int bw = obj.PolyBaseRect.Right - obj.PolyBaseRect.Left;
    const int bh = obj.PolyBaseRect.Bottom - obj.PolyBaseRect.Top;
    fx = bw != 0 ? double(obj.x2 - obj.x1) / bw : 1.0;
    fy = bh != 0 ? double(obj.y2 - obj.y1) / bh : 1.0;
}

TPoint TImageEnVect::GetObjPolylinePoints(int hobj, int index) const {
    const TIEVObject* o = GetObj(hobj);
    if (!o || index < 0 || size_t(index) >= o->PolyPoints.size()) return {-1, -1};
    double fx, fy;
    CalcZxZyPolyline(*o, fx, fy);
    const TPoint p = o->PolyPoints[size_t(index)];
    return {IEVRoundCoord(std::nearbyint((double(p.x) - o->PolyBaseRect.Left) * fx) + o->x1),
            IEVRoundCoord(std::nearbyint((double(p.y) - o->PolyBaseRect.Top) * fy) + o->y1)};
}

int TImageEnVect::GetObjPolylinePointsCount(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? int(o->PolyPoints.size()) : 0;
}

void TImageEnVect::ObjResetPolylinePoints(TIEVObject& obj) {
    obj.PolyPoints.clear();
    obj.PolyPoints.shrink_to_fit();
    obj.PolyBaseRect = TRect();
}

// ---- drawing order and lookup -------------------------------------------------------------------

int TImageEnVect::GetObjFromIndex(int position) const {
    return position >= 0 && size_t(position) < order_.size() ? order_[size_t(position)] : -1;
}

int TImageEnVect::GetIndexFromObj(int hobj) const {
    const auto it = std::find(order_.begin(), order_.end(), hobj);
    return it == order_.end() ? -1 : int(it - order_.begin());
}

void TImageEnVect::ReInsertVObject(int hobj, int position) {
    position = std::clamp(position, 0, int(order_.size()));
    order_.insert(order_.begin() + position, hobj);
}

// Moves hobj (-9: each selected one) just in front of ref (front) or just behind it; ref -2
// is one step that way, any other negative ref the very front or back.
void TImageEnVect::MoveInOrder(int hobj, int ref, bool front) {
    auto moveOne = [this, ref, front](int h) {
        const int pos = GetIndexFromObj(h);
        if (pos < 0) return;
        if (ref == IEV_LAST) {
            const int other = front ? pos + 1 : pos - 1;
            if (other >= 0 && size_t(other) < order_.size()) std::swap(order_[size_t(pos)], order_[size_t(other)]);
            return;
        }
        RemoveVObject(h);
        const int refPos = ref >= 0 ? GetIndexFromObj(ref) : -1;
        if (refPos < 0) ReInsertVObject(h, front ? int(order_.size()) : 0);
        else ReInsertVObject(h, front ? refPos + 1 : refPos);
    };
    if (hobj == IEV_SELECTED) {
        for (int h : std::vector<int>(selected_)) moveOne(h);
    } else {
        moveOne(hobj == IEV_LAST ? int(objects_.size()) - 1 : hobj);
    }
    Update();
}

void TImageEnVect::SetObjFrontOf(int hobj, int ref) { MoveInOrder(hobj, ref, true); }

void TImageEnVect::SetObjBackTo(int hobj, int ref) { MoveInOrder(hobj, ref, false); }

int TImageEnVect::GetObjFromName(const AnsiString& name) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        if (objects_[size_t(*it)].Name == name) return *it;
    return -1;
}

int TImageEnVect::GetObjFromID(int id) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        if (objects_[size_t(*it)].ID == id) return *it;
    return -1;
}

TRect TImageEnVect::GetObjectsExtents() const {
    TRect r;
    if (order_.empty()) return r;
    r.Right = r.Bottom = INT_MIN;
    for (int h : order_) {
        const TIEVObject& o = objects_[size_t(h)];
        r.Right = std::max(r.Right, std::max(o.x1, o.x2) + 1);
        r.Bottom = std::max(r.Bottom, std::max(o.y1, o.y2) + 1);
    }
    return r;
}

void TImageEnVect::SetAllObjectsHidden(bool v) {
    if (allObjectsHidden_ == v) return;
    allObjectsHidden_ = v;
    Update();
}

int TImageEnVect::CountAnglePoints(std::span<const TPoint> points) {
    int n = 0;
    for (const TPoint& p : points) {
        if (p.x == IEV_UNSET || n == 3) break;
        ++n;
    }
    return n;
}
