// TImageEnVect: construction, the handle lookup and the per-object accessors.
#include "vector/IEVFont.h"
#include "vector/ievect.h"

#include "platform/imaging/IEEdit.h"
#include "platform/imaging/IETextControl.h"
#include "platform/ui/Timer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

TIEVObject::~TIEVObject() { FreeUserData(); }

void TIEVObject::FreeUserData() {
    if (UserDataLength > 0) std::free(UserData);
    UserData = nullptr;
    UserDataLength = 0;
}

PICTAVO_CLASS_INFO(TImageEnVect, TImageEnView)

const char* const ieMeasureUnits[11] = {"pixels", "inches", "km",         "mt",   "cm",    "mm",
                                        "microns", "nanometers", "feet", "yards", "miles"};

TImageEnVect::TImageEnVect(TComponent* AOwner) : TImageEnView(AOwner) {
    gripImage_ = std::make_unique<TPicture>();
    mouseStableTimer_ = std::make_unique<TTimer>(nullptr);
    mouseStableTimer_->SetEnabled(false);
    mouseStableTimer_->SetInterval(50);
    mouseStableTimer_->OnTimer = TNotifyEvent(this, &TImageEnVect::MouseStableTimerEvent);

    template_.RulerUnit = mUnit_;
    template_.SoftShadow = std::make_unique<TIEVSoftShadow>();
    template_.SoftShadow->Enabled = false;
    template_.SoftShadow->Radius = 3.0;
    template_.SoftShadow->OffsetX = 0;
    template_.SoftShadow->OffsetY = 0;
    template_.SoftShadow->Intensity = 100;
    template_.SoftShadow->ShadowColor = TRGB{0, 0, 0};
    SetObjBitmapICO(IEV_TEMPLATE, 32513, 64, 64);
    TFont font;
    font.SetName("Arial");
    SetObjFont(IEV_TEMPLATE, &font);
    InitInteraction();
}

TImageEnVect::~TImageEnVect() {
    destroying_ = true;
    RemoveTextEdit();
    mouseStableTimer_->SetEnabled(false);
    for (int h : order_) RemoveVObjData(objects_[size_t(h)]);
    RemoveVObjData(template_);
}

// ---- lookup -----------------------------------------------------------------------------

TIEVObject* TImageEnVect::GetObj(int hobj) {
    return const_cast<TIEVObject*>(static_cast<const TImageEnVect*>(this)->GetObj(hobj));
}

const TIEVObject* TImageEnVect::GetObj(int hobj) const {
    if (hobj == IEV_TEMPLATE) return &template_;
    if (hobj == IEV_LAST) return objects_.empty() ? nullptr : &objects_.back();
    if (hobj >= 0 && size_t(hobj) < objects_.size()) return &objects_[size_t(hobj)];
    return nullptr;
}

void TImageEnVect::UpdateFor(int hobj) {
    if (hobj != IEV_TEMPLATE) Update();
}

// ---- plain accessors ----------------------------------------------------------------------

#define IEV_ACCESSORS(Type, Name, Field)                                   \
    Type TImageEnVect::GetObj##Name(int hobj) const {                      \
        const TIEVObject* o = GetObj(hobj);                                \
        return o ? Type(o->Field) : Type{};                                \
    }                                                                      \
    void TImageEnVect::SetObj##Name(int hobj, Type v) {                    \
        if (TIEVObject* o = GetObj(hobj)) {                                \
            o->Field = v;                                                  \
            UpdateFor(hobj);                                               \
        }                                                                  \
    }

IEV_ACCESSORS(TColor, PenColor, PenColor)
IEV_ACCESSORS(TPenStyle, PenStyle, PenStyle)
IEV_ACCESSORS(int, PenWidth, PenWidth)
IEV_ACCESSORS(TColor, BrushColor, BrushColor)
IEV_ACCESSORS(TBrushStyle, BrushStyle, BrushStyle)
IEV_ACCESSORS(int, Transparency, Transparency)
IEV_ACCESSORS(TIERenderOperation, BlendOperation, BlendOperation)
IEV_ACCESSORS(int, Layer, Layer)
IEV_ACCESSORS(bool, AspectRatio, AspectRatio)
IEV_ACCESSORS(int, ID, ID)
IEV_ACCESSORS(TIEFontQuality, FontQuality, FontQuality)
IEV_ACCESSORS(bool, FontLocked, FontLocked)
IEV_ACCESSORS(TIEAlignment, TextAlign, TextAlign)
IEV_ACCESSORS(bool, TextAutoSize, TextAutoSize)
IEV_ACCESSORS(bool, TextEditable, TextEditable)
IEV_ACCESSORS(bool, BoxHighLight, BoxHighLight)
IEV_ACCESSORS(TIEShape, BeginShape, BeginShape)
IEV_ACCESSORS(TIEShape, EndShape, EndShape)
IEV_ACCESSORS(int, ShapeWidth, ShapeWidth)
IEV_ACCESSORS(int, ShapeHeight, ShapeHeight)
IEV_ACCESSORS(TColor, LabelBrushColor, LabelBrushColor)
IEV_ACCESSORS(TBrushStyle, LabelBrushStyle, LabelBrushStyle)
IEV_ACCESSORS(TIELabelPos, LabelPos, LabelPos)
IEV_ACCESSORS(TIELabelBorder, LabelBorder, LabelBorder)
IEV_ACCESSORS(double, ArcStartingAngle, ArcStartingAngle)
IEV_ACCESSORS(double, ArcEndingAngle, ArcEndingAngle)
IEV_ACCESSORS(bool, BitmapBorder, BitmapBorder)
IEV_ACCESSORS(TIEUnits, RulerUnit, RulerUnit)
IEV_ACCESSORS(TIEVRulerType, RulerType, RulerType)
IEV_ACCESSORS(bool, PolylineClosed, PolylineClosed)
IEV_ACCESSORS(TColor, MemoBorderColor, MemoBorderColor)
IEV_ACCESSORS(TPenStyle, MemoBorderStyle, MemoBorderStyle)
IEV_ACCESSORS(bool, MemoHasBitmap, MemoHasBitmap)
IEV_ACCESSORS(double, MemoMarginLeft, MemoMarginLeft)
IEV_ACCESSORS(double, MemoMarginTop, MemoMarginTop)
IEV_ACCESSORS(double, MemoMarginRight, MemoMarginRight)
IEV_ACCESSORS(double, MemoMarginBottom, MemoMarginBottom)
IEV_ACCESSORS(TBrushStyle, MemoCharsBrushStyle, MemoCharsBrushStyle)
IEV_ACCESSORS(int, MemoLineSpace, MemoLineSpace)
#undef IEV_ACCESSORS

int TImageEnVect::GetObjMemoFixedHeight(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? o->MemoFixedHeight : 0;
}

void TImageEnVect::SetObjMemoFixedHeight(int hobj, int v) {
    if (TIEVObject* o = GetObj(hobj)) o->MemoFixedHeight = v;
}

// ---- kind, rectangle, style ---------------------------------------------------------------

TIEVObjectKind TImageEnVect::GetObjKind(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? o->Kind : iekNONE;
}

void TImageEnVect::SetObjKind(int hobj, TIEVObjectKind v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->Kind = v;
    const bool textKind = v == iekTEXT || v == iekLINELABEL || v == iekEXTENDED;
    if (textKind || v == iekRULER || v == iekANGLE || v == iekMEMO) {
        if (!o->Font && template_.Font) o->Font = std::make_unique<LOGFONTA>(*template_.Font);
    }
    if (textKind && !o->Text) o->Text = AnsiString();
    UpdateFor(hobj);
}

void TImageEnVect::GetObjRect(int hobj, TRect& rect) const {
    const TIEVObject* o = GetObj(hobj);
    rect = o ? TRect(o->x1, o->y1, o->x2, o->y2) : TRect();
}

void TImageEnVect::SetObjRect(int hobj, const TRect& rect) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->x1 = rect.Left;
    o->y1 = rect.Top;
    o->x2 = rect.Right;
    o->y2 = rect.Bottom;
    UpdateFor(hobj);
}

int TImageEnVect::GetObjLeft(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? o->x1 : 0;
}

void TImageEnVect::SetObjLeft(int hobj, int v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->x2 = v + (o->x2 - o->x1);
    o->x1 = v;
    UpdateFor(hobj);
}

int TImageEnVect::GetObjTop(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? o->y1 : 0;
}

void TImageEnVect::SetObjTop(int hobj, int v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->y2 = v + (o->y2 - o->y1);
    o->y1 = v;
    UpdateFor(hobj);
}

int TImageEnVect::GetObjWidth(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? std::abs(o->x2 - o->x1) + 1 : 0;
}

void TImageEnVect::SetObjWidth(int hobj, int v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->x2 = o->x1 + v - 1;
    UpdateFor(hobj);
}

int TImageEnVect::GetObjHeight(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? std::abs(o->y2 - o->y1) + 1 : 0;
}

void TImageEnVect::SetObjHeight(int hobj, int v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->y2 = o->y1 + v - 1;
    UpdateFor(hobj);
}

TIEVStyle TImageEnVect::GetObjStyle(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? o->Style : TIEVStyle();
}

void TImageEnVect::SetObjStyle(int hobj, TIEVStyle v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    if (!v.Contains(ievsSelectable)) UnSelObject(hobj);
    o->Style = v;
    UpdateFor(hobj);
}

// ---- user data, name, text ------------------------------------------------------------------

void* TImageEnVect::GetObjUserData(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? o->UserData : nullptr;
}

void TImageEnVect::SetObjUserData(int hobj, void* v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    // The block the record owned would otherwise be lost.
    if (o->UserDataLength > 0 && o->UserData != v) std::free(o->UserData);
    o->UserData = v;
    UpdateFor(hobj);
}

int TImageEnVect::GetObjUserDataLength(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? o->UserDataLength : 0;
}

void TImageEnVect::SetObjUserDataLength(int hobj, int v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->UserDataLength = v;
    UpdateFor(hobj);
}

AnsiString TImageEnVect::GetObjName(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? o->Name : AnsiString();
}

void TImageEnVect::SetObjName(int hobj, const AnsiString& v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->Name = v;
    UpdateFor(hobj);
}

AnsiString TImageEnVect::GetObjText(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o && o->Text ? *o->Text : AnsiString();
}

void TImageEnVect::SetObjText(int hobj, const AnsiString& v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    std::string text = v.str();
    std::erase(text, '\r');
    RemoveMemoTextData(*o);
    o->Text = AnsiString(std::move(text));
    UpdateFor(hobj);
}

// ---- fonts ------------------------------------------------------------------------------------

void TImageEnVect::SetObjFont(int hobj, TFont* font) {
    TIEVObject* o = GetObj(hobj);
    if (!o || !font) return;
    o->Font = std::make_unique<LOGFONTA>(LogFontFromFont(*font));
    o->PenColor = font->Color();
    UpdateFor(hobj);
}

int TImageEnVect::GetObjFontHeight(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o && o->Font ? o->Font->lfHeight : 0;
}

void TImageEnVect::SetObjFontHeight(int hobj, int v) {
    TIEVObject* o = GetObj(hobj);
    if (!o || !o->Font) return;
    o->Font->lfHeight = v;
    UpdateFor(hobj);
}

AnsiString TImageEnVect::GetObjFontName(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o && o->Font ? LogFontFaceName(*o->Font) : AnsiString();
}

void TImageEnVect::SetObjFontName(int hobj, const AnsiString& v) {
    TIEVObject* o = GetObj(hobj);
    if (!o || !o->Font) return;
    SetLogFontFaceName(*o->Font, v);
    UpdateFor(hobj);
}

TFontStyles TImageEnVect::GetObjFontStyles(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    TFontStyles s;
    if (!o || !o->Font) return s;
    if (o->Font->lfWeight >= 700) s << fsBold;
    if (o->Font->lfItalic) s << fsItalic;
    if (o->Font->lfUnderline) s << fsUnderline;
    if (o->Font->lfStrikeOut) s << fsStrikeOut;
    return s;
}

void TImageEnVect::SetObjFontStyles(int hobj, TFontStyles v) {
    TIEVObject* o = GetObj(hobj);
    if (!o || !o->Font) return;
    o->Font->lfWeight = v.Contains(fsBold) ? 700 : 400;
    o->Font->lfItalic = v.Contains(fsItalic);
    o->Font->lfUnderline = v.Contains(fsUnderline);
    o->Font->lfStrikeOut = v.Contains(fsStrikeOut);
    UpdateFor(hobj);
}

double TImageEnVect::GetObjFontAngle(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o && o->Font ? o->Font->lfEscapement / 10.0 : 0.0;
}

void TImageEnVect::SetObjFontAngle(int hobj, double v) {
    TIEVObject* o = GetObj(hobj);
    if (!o || !o->Font) return;
    o->Font->lfEscapement = int32_t(std::trunc(v * 10));
    UpdateFor(hobj);
}

double TImageEnVect::GetObjTextCurveCharRot(int hobj) const {
    const TIEVObject* o = GetObj(hobj);
    return o ? o->TextCurveCharRot / 10.0 : 0.0;
}

void TImageEnVect::SetObjTextCurveCharRot(int hobj, double v) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->TextCurveCharRot = int32_t(std::trunc(v * 10));
    UpdateFor(hobj);
}

// ---- shadow, extended object, selection ----------------------------------------------------

TIEVSoftShadow* TImageEnVect::GetObjSoftShadow(int hobj) {
    TIEVObject* o = GetObj(hobj);
    return o ? o->SoftShadow.get() : nullptr;
}

TIEExtendedObject* TImageEnVect::GetObjExtendedObject(int hobj) {
    TIEVObject* o = GetObj(hobj);
    return o ? o->ExtendedObject.get() : nullptr;
}

int TImageEnVect::GetSelObjects(int index) const {
    return index >= 0 && size_t(index) < selected_.size() ? selected_[size_t(index)] : 0;
}

bool TImageEnVect::IsSelObject(int hobj) const {
    if (hobj == IEV_LAST) hobj = int(objects_.size()) - 1;
    return std::find(selected_.begin(), selected_.end(), hobj) != selected_.end();
}

void TImageEnVect::UnSelObject(int hobj) {
    if (hobj == IEV_LAST) hobj = int(objects_.size()) - 1;
    const auto it = std::find(selected_.begin(), selected_.end(), hobj);
    if (it == selected_.end()) return;
    selected_.erase(it);
    if (OnSelectObject) OnSelectObject(this);
}

void TImageEnVect::SetExtendedObjectToPut(const AnsiString& className) {
    if (template_.ExtendedObject) template_.ExtendedObject->Finalize();
    template_.ExtendedObject.reset();
    extendedClassToPut_ = className;
    template_.ExtendedObject = IEVCreateExtendedObject(className);
    if (template_.ExtendedObject) {
        template_.ExtendedObject->Owner = this;
        template_.ExtendedObject->Obj = &template_;
        template_.ExtendedObject->Initialize();
    }
}

// ---- settings -------------------------------------------------------------------------------

void TImageEnVect::SetZoomObjectsWidth(bool v) {
    zoomObjectsWidth_ = v;
    Update();
}

