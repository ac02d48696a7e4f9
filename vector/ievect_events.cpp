// TImageEnVect: object events, extended objects, small queries and the unit's set-up.
#include "vector/IEVFont.h"
#include "vector/ievect.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>

// ---- event raisers ---------------------------------------------------------------------

void TImageEnVect::DoVectorialChanged() {
    changed_ = true;
    beforeChangeMarked_ = false;
    if (OnVectorialChanged) OnVectorialChanged(this);
}

void TImageEnVect::DoBeforeVectorialChange() {
    if (beforeChangeMarked_) return;
    if (OnVectorialChanged) OnVectorialChanged(this);
    beforeChangeMarked_ = true;
}

void TImageEnVect::DoNewObject(int hobj) {
    if (OnNewObject) OnNewObject(this, hobj);
}

void TImageEnVect::DoNewObjectPre(int hobj) {
    if (OnNewObjectPre) OnNewObjectPre(this, hobj);
}

void TImageEnVect::DoUserSelectObject(int hobj) {
    if (OnUserSelectObject) OnUserSelectObject(this, hobj);
}

void TImageEnVect::DoUserDeselectObject(int hobj) {
    if (OnUserDeselectObject) OnUserDeselectObject(this, hobj);
}

void TImageEnVect::DoObjectClick(int hobj) {
    if (OnObjectClick) OnObjectClick(this, hobj);
}

void TImageEnVect::DoObjectDblClick(int hobj) {
    if (OnObjectDblClick) OnObjectDblClick(this, hobj);
}

void TImageEnVect::DoObjectOver(int hobj) {
    if (OnObjectOver) OnObjectOver(this, hobj);
}

void TImageEnVect::DoObjectMoveResize(int hobj, TIEVGripping grip, int& offsetX, int& offsetY) {
    if (OnObjectMoveResize) OnObjectMoveResize(this, hobj, int(grip), offsetX, offsetY);
}

// ---- small queries and setters ------------------------------------------------------------

bool TImageEnVect::ObjIsVisible(int hobj) {
    if (allObjectsHidden_) return false;
    TIEVObject* o = GetObj(hobj);
    if (!o) return false;
    if (o->BoxHighLight) o->PenWidth = 1;
    if (!o->Style.Contains(ievsVisible)) return false;
    int x1 = VXBmp2Scr(o->x1, o->Layer), y1 = VYBmp2Scr(o->y1, o->Layer);
    int x2 = VXBmp2Scr(o->x2, o->Layer), y2 = VYBmp2Scr(o->y2, o->Layer);
    int x2n = VXBmp2Scr(o->x2 + 1, o->Layer), y2n = VYBmp2Scr(o->y2 + 1, o->Layer);
    AdjustCoords(*o, x1, y1, x2, y2, x2n, y2n, ZoomX() / 100.0, ZoomY() / 100.0);
    int lx, ly, lw, lh;
    VGetLayerCoords(lx, ly, lw, lh, o->Layer);
    TRect objRect = NormalizeRect(TRect(x1, y1, x2 + 1, y2 + 1));
    TRect area(lx, ly, lx + lw, ly + lh);
    TRect out;
    return IntersectRect(out, objRect, area);
}

void TImageEnVect::SetObjAnglePoints(int hobj, std::span<const TPoint> points) {
    if (points.size() != 3) throw Exception("Invalid Points array size");
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    std::copy(points.begin(), points.end(), o->AnglePoints);
    const TPoint v = points[1];
    const int dx = std::abs(v.x - std::max(points[0].x, points[2].x));
    const int dy = std::abs(v.y - std::max(points[0].y, points[2].y));
    o->x1 = v.x - dx;
    o->y1 = v.y - dy;
    o->x2 = v.x + dx;
    o->y2 = v.y + dy;
    Update();
}

TPoint TImageEnVect::GetObjAnglePoints(int hobj, int index) const {
    if (index < 0 || index > 2) throw Exception("Invalid index");
    const TIEVObject* o = GetObj(hobj);
    return o ? o->AnglePoints[index] : TPoint();
}

void TImageEnVect::SetObjGripImage(TPicture* picture) {
    gripImage_->Assign(picture);
    if (gripImage_->Graphic()) GripHalfSize = std::max(gripImage_->Width(), gripImage_->Height()) / 2;
}

// ---- extended objects ---------------------------------------------------------------------

namespace {
struct ExtendedClass {
    std::type_index cls;
    TIEExtendedObjectFactory factory;
    AnsiString name;
};
std::vector<ExtendedClass>& Registry() {
    static std::vector<ExtendedClass> registry;
    return registry;
}
}  // namespace

void IEVRegisterExtendedObject(std::type_index cls, TIEExtendedObjectFactory factory, const AnsiString& name) {
    Registry().push_back({cls, std::move(factory), name});
}

std::unique_ptr<TIEExtendedObject> IEVCreateExtendedObject(const AnsiString& name) {
    for (const ExtendedClass& e : Registry())
        if (e.name == name) return e.factory();
    return nullptr;
}

AnsiString IEVGetExtendedObjectName(std::type_index cls) {
    for (const ExtendedClass& e : Registry())
        if (e.cls == cls) return e.name;
    return AnsiString();
}

void IEVRemoveExtendedObjects() { Registry().clear(); }

TIEExtendedObject::~TIEExtendedObject() = default;

std::unique_ptr<TIEExtendedObject> TIEExtendedObject::Clone() const {
    for (const ExtendedClass& e : Registry()) {
        if (e.cls != std::type_index(typeid(*this))) continue;
        std::unique_ptr<TIEExtendedObject> copy = e.factory();
        copy->Owner = Owner;
        copy->Initialize();
        return copy;
    }
    return nullptr;
}

void TIEExtendedObject::Repaint() {
    if (!Owner || !Obj) return;
    const int l = Obj->Layer;
    TRect r = NormalizeRect(TRect(Owner->VXBmp2Scr(Obj->x1, l), Owner->VYBmp2Scr(Obj->y1, l),
                                  Owner->VXBmp2Scr(Obj->x2 + 1, l), Owner->VYBmp2Scr(Obj->y2 + 1, l)));
    Owner->UpdateRect(r);
}

void TIEExtendedObject::CreateFont(TCanvas* canvas, int height) {
    if (!canvas) return;
    displaced_ = std::make_unique<TFont>();
    displaced_->Assign(canvas->Font());
    if (!Obj || !Obj->Font) return;
    LOGFONTA lf = *Obj->Font;
    lf.lfQuality = LogFontQuality(ObjDisplayConvertFontQuality(Obj->FontQuality));
    FontFromLogFont(lf, height, *canvas->Font());
    canvas->Font()->SetColor(canvas->Pen()->Color());
}

void TIEExtendedObject::DestroyFont(TCanvas* canvas) {
    if (!canvas || !displaced_) return;
    canvas->Font()->Assign(displaced_.get());
    displaced_.reset();
}

// ---- unit set-up --------------------------------------------------------------------------

TShortCut iegMemoShortCuts[12] = {scCtrl | 'L', scCtrl | 'E', scCtrl | 'R', scCtrl | 'J', scCtrl | 'C', scCtrl | 'X',
                                   scCtrl | 'V', scCtrl | 'F', scCtrl | 'B', scCtrl | 'I', scCtrl | 'U', scCtrl | 'G'};

void IEInitialize_ievect() {
    static constexpr char keys[12] = {'L', 'E', 'R', 'J', 'C', 'X', 'V', 'F', 'B', 'I', 'U', 'G'};
    for (int i = 0; i < 12; ++i) iegMemoShortCuts[i] = ShortCut(Word(keys[i]), TShiftState{ssCtrl});
}

void IEFinalize_ievect() { IEVRemoveExtendedObjects(); }
