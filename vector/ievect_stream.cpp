// TImageEnVect: the "IEV" object stream.
//
// Header "IEV", the version byte, the block length, the scale and the shared bitmaps as
// PNG (BMP before '3'), then a zlib stream with the object records. Readers take every
// version from '1' up; fields a version lacks get their defaults. All numbers little-endian.
#include "vector/IEVZlib.h"
#include "vector/ievect.h"

#include "platform/imaging/ImageEnIO.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxGroupDepth = 16;
constexpr int32_t kFirstChunk = 4096, kChunk = 1 << 20;
constexpr int32_t kMaxCoord = 1 << 29;

[[noreturn]] void Damaged(const char* what) { throw EIEVStreamError(AnsiString("Damaged object stream: ") + what); }

class Writer {
public:
    explicit Writer(TStream* s) : s_(s) {}
    void Bytes(const void* p, size_t n) { s_->WriteBuffer(p, int32_t(n)); }
    void U8(uint8_t v) { Bytes(&v, 1); }
    void I32(int32_t v) {
        const uint32_t u = uint32_t(v);
        const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
        Bytes(b, 4);
    }
    void F64(double v) {
        const uint64_t u = std::bit_cast<uint64_t>(v);
        uint8_t b[8];
        for (int i = 0; i < 8; ++i) b[i] = uint8_t(u >> (8 * i));
        Bytes(b, 8);
    }
    void Str(const AnsiString& s) {
        I32(s.Length());
        if (s.Length()) Bytes(s.data(), size_t(s.Length()));
    }
    void Pt(const TPoint& p) {
        I32(p.x);
        I32(p.y);
    }

private:
    TStream* s_;
};

class Reader {
public:
    explicit Reader(TStream* s) : s_(s) {}
    void Bytes(void* p, size_t n) {
        if (s_->Read(p, int32_t(n)) != int32_t(n)) Damaged("the data ends early");
    }
    uint8_t U8() {
        uint8_t v;
        Bytes(&v, 1);
        return v;
    }
    bool Bool() { return U8() != 0; }
    int32_t I32() {
        uint8_t b[4];
        Bytes(b, 4);
        return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    double F64() {
        uint8_t b[8];
        Bytes(b, 8);
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i) u |= uint64_t(b[i]) << (8 * i);
        return std::bit_cast<double>(u);
    }
    int32_t Count(const char* what) {
        const int32_t n = I32();
        if (n < 0) Damaged(what);
        return n;
    }
    // n bytes, read in chunks that grow with what was read: a count larger than the data
    // allocates (and clears) no more than twice what the data holds.
    std::string Block(int32_t n) {
        std::string out;
        while (int32_t(out.size()) < n) {
            const int32_t part = std::min({kChunk, std::max(kFirstChunk, int32_t(out.size())), n - int32_t(out.size())});
            const size_t at = out.size();
            out.resize(at + size_t(part));
            Bytes(out.data() + at, size_t(part));
        }
        return out;
    }
    AnsiString Str() { return AnsiString(Block(Count("negative string length"))); }
    // Coordinates: no picture reaches half a billion pixels, and arithmetic on them must
    // not overflow.
    int32_t Coord() { return std::clamp(I32(), -kMaxCoord, kMaxCoord); }
    TPoint Pt() {
        const int32_t x = Coord();
        return {x, Coord()};
    }
    // A number that is drawn with: one that is not finite reads as 0.
    double Real() {
        const double v = F64();
        return std::isfinite(v) ? v : 0.0;
    }
    // Curve points are fractions of the box; far beyond it they mean nothing.
    TIEVCurvePoint CurvePoint() {
        const double x = std::clamp(Real(), -1e6, 1e6);
        return {x, std::clamp(Real(), -1e6, 1e6)};
    }
    template <class T>
    std::vector<T> Array(int32_t n, T (Reader::*one)()) {
        std::vector<T> out;
        for (int32_t i = 0; i < n; ++i) {
            if (out.size() == out.capacity()) out.reserve(std::min<size_t>(size_t(n), out.size() * 2 + 64));
            out.push_back((this->*one)());
        }
        return out;
    }

private:
    TStream* s_;
};

// Enumerations read from a byte: values the layer does not know fall back to a default.
template <class E>
E Enum(uint8_t v, int count, E fallback) {
    return v < count ? E(v) : fallback;
}

void WriteFont(Writer& w, const LOGFONTA* lf) {
    w.U8(lf ? 1 : 0);
    if (!lf) return;
    w.I32(lf->lfHeight);
    w.I32(lf->lfWidth);
    w.I32(lf->lfEscapement);
    w.I32(lf->lfOrientation);
    w.I32(lf->lfWeight);
    const uint8_t b[8] = {lf->lfItalic,         lf->lfUnderline,     lf->lfStrikeOut, lf->lfCharSet,
                          lf->lfOutPrecision,   lf->lfClipPrecision, lf->lfQuality,   lf->lfPitchAndFamily};
    w.Bytes(b, 8);
    // Bytes behind the name's end are zeroed: they would otherwise carry old memory.
    char face[32] = {};
    std::memcpy(face, lf->lfFaceName, strnlen(lf->lfFaceName, 31));
    w.Bytes(face, 32);
}

std::unique_ptr<LOGFONTA> ReadFont(Reader& r) {
    if (!r.Bool()) return nullptr;
    auto lf = std::make_unique<LOGFONTA>();
    lf->lfHeight = r.I32();
    lf->lfWidth = r.I32();
    lf->lfEscapement = r.I32();
    lf->lfOrientation = r.I32();
    lf->lfWeight = r.I32();
    uint8_t b[8];
    r.Bytes(b, 8);
    lf->lfItalic = b[0];
    lf->lfUnderline = b[1];
    lf->lfStrikeOut = b[2];
    lf->lfCharSet = b[3];
    lf->lfOutPrecision = b[4];
    lf->lfClipPrecision = b[5];
    lf->lfQuality = b[6];
    lf->lfPitchAndFamily = b[7];
    r.Bytes(lf->lfFaceName, 32);
    lf->lfFaceName[31] = 0;
    return lf;
}

// A memo character format as the memo editor keeps it (280 bytes). Name bytes behind its
// length and the padding are written as zeros.
void WriteCharInfo(Writer& w, const TIECharInfo& ci) {
    w.I32(ci.refcount);
    uint8_t name[256] = {};
    name[0] = ci.name[0];
    std::memcpy(name + 1, ci.name + 1, ci.name[0]);
    w.Bytes(name, 256);
    w.I32(ci.height);
    const uint8_t style[4] = {ci.style, 0, 0, 0};
    w.Bytes(style, 4);
    w.I32(ci.color);
    w.I32(ci.brushColor);
    const uint8_t tail[4] = {ci.brushStyle, ci.align, 0, 0};
    w.Bytes(tail, 4);
}

TIECharInfo ReadCharInfo(Reader& r) {
    TIECharInfo ci;
    ci.refcount = r.I32();
    r.Bytes(ci.name, 256);
    ci.height = r.I32();
    uint8_t style[4];
    r.Bytes(style, 4);
    ci.style = style[0];
    ci.color = r.I32();
    ci.brushColor = r.I32();
    uint8_t tail[4];
    r.Bytes(tail, 4);
    ci.brushStyle = tail[0] <= bsDiagCross ? tail[0] : uint8_t(bsSolid);
    ci.align = tail[1] <= iejJustify ? tail[1] : uint8_t(iejLeft);
    return ci;
}

std::unique_ptr<LOGFONTA> DefaultFont(const TIEVObject& tmpl, int height) {
    auto lf = tmpl.Font ? std::make_unique<LOGFONTA>(*tmpl.Font) : std::make_unique<LOGFONTA>();
    lf->lfHeight = height;
    std::memset(lf->lfFaceName, 0, sizeof(lf->lfFaceName));
    std::memcpy(lf->lfFaceName, "Arial", 5);
    return lf;
}

bool HasVersion(unsigned char version, char from) { return version >= static_cast<unsigned char>(from); }

}  // namespace

// ---- writing --------------------------------------------------------------------------------

void TImageEnVect::SaveObj(TStream* stream, int hobj) {
    if (hobj == IEV_ALL || hobj == IEV_ALL2) {
        for (int h : std::vector<int>(order_)) SaveObj(stream, h);
        return;
    }
    if (hobj < 0) return;
    const TIEVObject* o = GetObj(hobj);
    if (!o) return;
    Writer w(stream);
    const TIEVObjectKind k = o->Kind;

    w.I32(hobj);
    w.I32(o->x1);
    w.I32(o->y1);
    w.I32(o->x2);
    w.I32(o->y2);
    w.U8(k);
    w.U8(o->AspectRatio);
    w.U8(o->BlendOperation);
    w.I32(o->Layer);
    TIEVSoftShadow shadow;
    if (o->SoftShadow) shadow.Assign(o->SoftShadow.get());
    w.U8(shadow.Enabled);
    w.F64(shadow.Radius);
    w.I32(shadow.OffsetX);
    w.I32(shadow.OffsetY);
    w.I32(shadow.Intensity);
    w.U8(shadow.ShadowColor.b);
    w.U8(shadow.ShadowColor.g);
    w.U8(shadow.ShadowColor.r);
    w.Str(o->Name);
    w.I32(o->ID);
    w.I32(o->PenColor);
    w.U8(uint8_t(o->PenStyle));
    w.I32(o->PenWidth);
    w.I32(o->BrushColor);
    w.U8(uint8_t(o->BrushStyle));
    w.U8(uint8_t(o->Style.ToInt()));
    w.I32(o->Transparency);
    w.U8(o->BoxHighLight);
    w.U8(o->FontQuality);
    if (o->UserDataLength > 0 && o->UserData) {
        w.I32(o->UserDataLength);
        w.Bytes(o->UserData, size_t(o->UserDataLength));
    } else {
        w.I32(0);
    }

    // A record of kind iekNONE reads back as a group: an empty one.
    if (k == iekNONE) w.I32(0);
    if (k == iekLINELABEL) {
        w.I32(o->LabelBrushColor);
        w.U8(uint8_t(o->LabelBrushStyle));
        w.U8(o->LabelPos);
        w.U8(o->LabelBorder);
    }
    if (k == iekLINE || k == iekLINELABEL) {
        w.U8(o->BeginShape);
        w.U8(o->EndShape);
        w.I32(o->ShapeWidth);
        w.I32(o->ShapeHeight);
    }
    if (k == iekARC) {
        w.F64(o->ArcStartingAngle);
        w.F64(o->ArcEndingAngle);
    }
    if (k == iekBITMAP) {
        w.I32(o->BitmapIdx);
        w.U8(o->BitmapBorder);
        w.Str(o->Text ? *o->Text : AnsiString());
    }
    if (k == iekTEXT || k == iekLINELABEL || k == iekEXTENDED) {
        w.U8(uint8_t(o->TextAlign));
        w.U8(o->TextAutoSize);
        w.Str(o->Text ? *o->Text : AnsiString());
        WriteFont(w, o->Font.get());
        w.I32(int32_t(o->Curve.size()));
        if (!o->Curve.empty()) {
            for (const TIEVCurvePoint& p : o->Curve) {
                w.F64(p.x);
                w.F64(p.y);
            }
            w.I32(o->TextCurveCharRot);
        }
    }
    if (k == iekMEMO) {
        const AnsiString text = o->Text ? *o->Text : AnsiString();
        w.Str(text);
        WriteFont(w, o->Font.get());
        w.U8(o->MemoCharIndex ? 1 : 0);
        if (o->MemoCharIndex) {
            // Exactly one index per byte of the text, whatever the list holds.
            for (int i = 0; i < text.Length(); ++i)
                w.I32(size_t(i) < o->MemoCharIndex->size() ? (*o->MemoCharIndex)[size_t(i)] : 0);
        }
        w.I32(int32_t(o->MemoFormats.size()));
        for (const TIECharInfo& ci : o->MemoFormats) WriteCharInfo(w, ci);
        w.U8(o->FontLocked);
        w.U8(o->TextAutoSize);
        w.I32(o->MemoLineSpace);
        w.I32(o->MemoBorderColor);
        w.U8(uint8_t(o->MemoBorderStyle));
        w.U8(uint8_t(o->TextAlign));
        w.I32(o->MemoFixedHeight);
        w.U8(o->MemoHasBitmap);
        if (o->MemoHasBitmap) {
            w.I32(o->BitmapIdx);
            w.U8(o->BitmapBorder);
        }
        w.F64(o->MemoMarginLeft);
        w.F64(o->MemoMarginTop);
        w.F64(o->MemoMarginRight);
        w.F64(o->MemoMarginBottom);
        w.U8(uint8_t(o->MemoCharsBrushStyle));
    }
    w.U8(o->TextEditable);
    if (k == iekRULER) {
        w.U8(o->RulerUnit);
        w.U8(o->RulerType);
        WriteFont(w, o->Font.get());
    }
    if (k == iekPOLYLINE) {
        w.I32(int32_t(o->PolyPoints.size()));
        for (const TPoint& p : o->PolyPoints) w.Pt(p);
        w.I32(o->PolyBaseRect.Left);
        w.I32(o->PolyBaseRect.Top);
        w.I32(o->PolyBaseRect.Right);
        w.I32(o->PolyBaseRect.Bottom);
        w.U8(o->PolylineClosed);
    }
    if (k == iekANGLE) {
        for (const TPoint& p : o->AnglePoints) w.Pt(p);
        WriteFont(w, o->Font.get());
    }
    if (k == iekEXTENDED) {
        TIEExtendedObject* ext = o->ExtendedObject.get();
        const AnsiString name = ext ? IEVGetExtendedObjectName(typeid(*ext)) : AnsiString();
        // An instance of an unregistered class could not be read back: it is left out.
        w.U8(name.IsEmpty() ? 0 : 1);
        if (!name.IsEmpty()) {
            w.Str(name);
            ext->SaveToStream(stream);
        }
    }
}

void TImageEnVect::SaveToStreamIEV(TStream* stream, int hobj) {
    PackBMP();
    Writer w(stream);
    const int64_t p0 = stream->Position();
    w.Bytes(IEVMAGIC, 3);
    w.U8(uint8_t(IEVVER));
    w.I32(0);
    w.F64(scale_);
    w.I32(int32_t(bitmaps_.size()));
    for (size_t i = 0; i < bitmaps_.size(); ++i) {
        int c = bitmaps_[i].refCount;
        if (int(i) == template_.BitmapIdx) --c;
        w.I32(std::max(c, 0));
        if (c > 0) {
            TImageEnIO io(bitmaps_[i].bitmap.get());
            io.SaveToStreamPNG(stream);
        }
    }
    {
        IEVDeflater z(stream);
        Writer zw(z.Stream());
        int32_t m = 0;
        if (hobj == IEV_ALL || hobj == IEV_ALL2) m = int32_t(order_.size());
        else if (hobj >= 0 && GetObj(hobj)) m = 1;
        zw.I32(m);
        SaveObj(z.Stream(), hobj);
        z.Finish();
    }
    const int64_t p1 = stream->Position();
    stream->SetPosition(p0 + 4);
    w.I32(int32_t(p1 - p0));
    stream->SetPosition(p1);
}

void TImageEnVect::SaveToFileIEV(const AnsiString& fileName, int hobj) {
    if (fileName.IsEmpty()) return;
    TFileStream f(fileName, fmCreate);
    SaveToStreamIEV(&f, hobj);
}

// ---- reading --------------------------------------------------------------------------------

int TImageEnVect::ReadObj(TStream* stream, unsigned char version, bool withBitmaps) {
    return ReadObjAt(stream, version, withBitmaps, 0);
}

int TImageEnVect::ReadObjAt(TStream* stream, unsigned char version, bool withBitmaps, int depth) {
    Reader r(stream);
    auto v = [version](char from) { return HasVersion(version, from); };

    TIEVObject t;
    t.Text.reset();
    t.FontLocked = true;
    t.BitmapBorder = t.BoxHighLight = t.MemoHasBitmap = t.AspectRatio = false;
    t.FontQuality = iefqAntialiased;
    t.BlendOperation = ielNormal;
    t.Layer = 0;
    t.LabelBorder = ielRectangle;
    t.RulerUnit = ieuPIXELS;
    t.RulerType = iertRULER;
    t.SoftShadow = std::make_unique<TIEVSoftShadow>();
    TIEVSoftShadow& sh = *t.SoftShadow;
    sh.Enabled = false;
    sh.Radius = 3.0;
    sh.OffsetX = 2;
    sh.OffsetY = 2;
    sh.Intensity = 100;
    sh.ShadowColor = TRGB{0, 0, 0};
    int32_t bitmapRef = -1;

    if (v('<')) r.I32();  // the handle it had when written
    t.x1 = r.Coord();
    t.y1 = r.Coord();
    t.x2 = r.Coord();
    t.y2 = r.Coord();
    const uint8_t kind = r.U8();
    if (kind > iekEXTENDED) Damaged("unknown object kind");
    t.Kind = TIEVObjectKind(kind);
    const TIEVObjectKind k = t.Kind;
    if (v('M')) t.AspectRatio = r.Bool();
    if (v('R')) t.BlendOperation = Enum<TIERenderOperation>(r.U8(), ieRenderOperationCount, ielNormal);
    if (v('S')) t.Layer = r.I32();
    if (v('=')) {
        sh.Enabled = r.Bool();
        sh.Radius = r.F64();
        sh.OffsetX = r.I32();
        sh.OffsetY = r.I32();
        if (!std::isfinite(sh.Radius)) Damaged("shadow radius");
    }
    if (v('O')) {
        sh.Intensity = r.I32();
        sh.ShadowColor.b = r.U8();
        sh.ShadowColor.g = r.U8();
        sh.ShadowColor.r = r.U8();
    }
    t.Name = r.Str();
    t.ID = r.I32();
    t.PenColor = r.I32();
    t.PenStyle = Enum<TPenStyle>(r.U8(), psInsideFrame + 1, psSolid);
    t.PenWidth = r.I32();
    t.BrushColor = r.I32();
    t.BrushStyle = Enum<TBrushStyle>(r.U8(), bsDiagCross + 1, bsSolid);
    t.Style = TIEVStyle::FromInt(r.U8());
    if (v('=')) t.Transparency = r.I32();
    if (v('@')) t.BoxHighLight = r.Bool();
    if (v('Q')) t.FontQuality = Enum<TIEFontQuality>(r.U8(), iefqProof + 1, iefqAntialiased);
    if (v('I')) {
        const int32_t m = r.Count("negative user data length");
        if (m > 0) {
            std::string data = r.Block(m);
            t.UserData = std::malloc(size_t(m));
            if (!t.UserData) Damaged("user data too large");
            std::memcpy(t.UserData, data.data(), size_t(m));
            t.UserDataLength = m;
        }
    }

    int32_t groupCount = 0;
    if (k == iekNONE) groupCount = r.Count("negative group size");
    if (k == iekLINELABEL) {
        t.LabelBrushColor = r.I32();
        t.LabelBrushStyle = Enum<TBrushStyle>(r.U8(), bsDiagCross + 1, bsSolid);
        t.LabelPos = Enum<TIELabelPos>(r.U8(), 2, ielEnd);
        if (v('P')) t.LabelBorder = Enum<TIELabelBorder>(r.U8(), 4, ielRectangle);
    }
    if (k == iekLINE || k == iekLINELABEL) {
        t.BeginShape = Enum<TIEShape>(r.U8(), 4, iesNONE);
        t.EndShape = Enum<TIEShape>(r.U8(), 4, iesNONE);
        t.ShapeWidth = r.I32();
        t.ShapeHeight = r.I32();
    }
    if (k == iekARC) {
        t.ArcStartingAngle = r.Real();
        t.ArcEndingAngle = r.Real();
    }
    if (k == iekBITMAP) {
        bitmapRef = r.I32();
        if (v('B')) t.BitmapBorder = r.Bool();
        if (v('F')) t.Text = r.Str();
    }
    if (k == iekTEXT || k == iekLINELABEL || k == iekEXTENDED) {
        if (v('4')) t.TextAlign = Enum<TIEAlignment>(r.U8(), 4, iejLeft);
        if (v('9')) t.TextAutoSize = r.Bool();
        t.Text = r.Str();
        t.Font = ReadFont(r);
        t.TextCurveCharRot = -10;
        if (v('?')) {
            const int32_t n = r.Count("negative curve size");
            if (n > 0) {
                t.Curve = r.Array<TIEVCurvePoint>(n, &Reader::CurvePoint);
                t.TextCurveCharRot = r.I32();
            }
        }
    }
    if (k == iekMEMO) {
        t.Text = r.Str();
        t.Font = ReadFont(r);
        const bool hasIndex = v('C') ? r.Bool() : true;
        if (hasIndex) t.MemoCharIndex = r.Array<int32_t>(t.Text->Length(), &Reader::I32);
        const int32_t f = r.Count("negative memo format count");
        t.MemoFormats.clear();
        for (int32_t i = 0; i < f; ++i) {
            if (t.MemoFormats.size() == t.MemoFormats.capacity())
                t.MemoFormats.reserve(std::min<size_t>(size_t(f), t.MemoFormats.size() * 2 + 16));
            t.MemoFormats.push_back(ReadCharInfo(r));
        }
        if (t.MemoCharIndex) {
            // An index the format list does not hold would be followed when drawing.
            for (int32_t& idx : *t.MemoCharIndex)
                if (idx < 0 || idx >= f) idx = 0;
            if (f == 0) t.MemoCharIndex.reset();
        }
        t.FontLocked = r.Bool();
        t.TextAutoSize = r.Bool();
        t.MemoLineSpace = r.Coord();
        t.MemoBorderColor = r.I32();
        t.MemoBorderStyle = Enum<TPenStyle>(r.U8(), psInsideFrame + 1, psSolid);
        t.TextAlign = Enum<TIEAlignment>(r.U8(), 4, iejLeft);
        t.MemoFixedHeight = r.Coord();
        if (v('I')) {
            t.MemoHasBitmap = r.Bool();
            if (t.MemoHasBitmap) {
                bitmapRef = r.I32();
                if (v('B')) t.BitmapBorder = r.Bool();
            }
        }
        if (v('H')) {
            t.MemoMarginLeft = r.Real();
            t.MemoMarginTop = r.Real();
            t.MemoMarginRight = r.Real();
            t.MemoMarginBottom = r.Real();
        }
        t.MemoCharsBrushStyle = v('L') ? Enum<TBrushStyle>(r.U8(), bsDiagCross + 1, bsSolid) : bsSolid;
    }
    t.TextEditable = v('J') ? r.Bool() : true;

    if (k == iekNONE) {
        if (depth >= kMaxGroupDepth) Damaged("groups nested too deeply");
        for (int32_t i = 0; i < groupCount; ++i) ReadObjAt(stream, version, withBitmaps, depth + 1);
        return IEV_ALL2;
    }
    if (k == iekRULER && v('5')) {
        t.RulerUnit = Enum<TIEUnits>(r.U8(), ieuMILES + 1, ieuPIXELS);
        t.RulerType = Enum<TIEVRulerType>(r.U8(), 4, iertQUOTECENTER);
        if (v('A')) t.Font = ReadFont(r);
        if (!t.Font) t.Font = DefaultFont(template_, 12);
    }
    if (k == iekPOLYLINE && v('8')) {
        const int32_t n = r.Count("negative point count");
        t.PolyPoints = r.Array<TPoint>(n, &Reader::Pt);
        t.PolyBaseRect.Left = r.Coord();
        t.PolyBaseRect.Top = r.Coord();
        t.PolyBaseRect.Right = r.Coord();
        t.PolyBaseRect.Bottom = r.Coord();
        if (v(';')) t.PolylineClosed = r.Bool();
    }
    if (k == iekANGLE) {
        if (v(':')) {
            for (TPoint& p : t.AnglePoints) p = r.Pt();
        } else {
            for (TPoint& p : t.AnglePoints) p = TPoint(IEV_UNSET, IEV_UNSET);
        }
        if (v('K')) t.Font = ReadFont(r);
        if (!t.Font) t.Font = DefaultFont(template_, 10);
    }
    std::unique_ptr<TIEExtendedObject> extended;
    if (k == iekEXTENDED && v('N') && r.Bool()) {
        const AnsiString name = r.Str();
        extended = IEVCreateExtendedObject(name);
        if (!extended) Damaged("unknown extended object class");
        extended->Owner = this;
        extended->Initialize();
        if (!extended->LoadFromStream(stream)) Damaged("extended object data");
    }

    // -1 stays "no bitmap"; an index the stream's table does not hold is none either.
    if (withBitmaps && bitmapRef >= 0) {
        const int limit = readBitmapCount_ >= 0 ? readBitmapCount_ : int(bitmaps_.size());
        const int64_t idx = int64_t(readBitmapBase_) + bitmapRef;
        if (bitmapRef < limit && idx < int64_t(bitmaps_.size()) && bitmaps_[size_t(idx)].bitmap)
            t.BitmapIdx = int32_t(idx);
    }

    const int h = AddVObject(t);
    TIEVObject& o = objects_[size_t(h)];
    o.UserData = t.UserData;
    o.UserDataLength = t.UserDataLength;
    t.UserData = nullptr;
    t.UserDataLength = 0;
    if (extended) {
        // The loaded instance itself, not a fresh clone that would lose its data.
        if (o.ExtendedObject) o.ExtendedObject->Finalize();
        o.ExtendedObject = std::move(extended);
        o.ExtendedObject->Obj = &o;
        o.ExtendedObject->Instance(h);
    }
    return h;
}

bool IETryIEV(TStream* stream) {
    const int64_t pos = stream->Position();
    uint8_t head[4] = {};
    const int32_t got = stream->Read(head, 4);
    stream->SetPosition(pos);
    return got == 4 && std::memcmp(head, IEVMAGIC, 3) == 0 && head[3] >= '1' && head[3] <= uint8_t(IEVVER);
}

bool TImageEnVect::LoadFromStreamIEV(TStream* stream, bool append) {
    const int64_t p0 = stream->Position();
    uint8_t head[4] = {};
    if (stream->Read(head, 4) != 4) return false;
    if (std::memcmp(head, IEVMAGIC, 3) != 0 || head[3] < '1' || head[3] > uint8_t(IEVVER)) return false;
    const unsigned char version = head[3];

    // Whatever ends the reading, sharing and the template's bitmap come back, and bitmaps
    // that no object took are not kept.
    const bool shareBefore = ShareBitmaps;
    ShareBitmaps = true;
    std::unique_ptr<TIEBitmap> templateBitmap;
    if (TIEBitmap* tb = GetBitmap(template_.BitmapIdx)) {
        templateBitmap = std::make_unique<TIEBitmap>();
        templateBitmap->Assign(tb);
        FreeBitmap(template_.BitmapIdx);
        template_.BitmapIdx = -1;
    }
    int firstNew = int(bitmaps_.size());
    struct Restore {
        TImageEnVect* v;
        bool share;
        std::unique_ptr<TIEBitmap>& tb;
        int& firstNew;
        ~Restore() {
            v->ShareBitmaps = true;
            if (tb) v->SetObjBitmapNU(IEV_TEMPLATE, tb.get());
            v->ShareBitmaps = share;
            for (size_t i = size_t(std::max(firstNew, 0)); i < v->bitmaps_.size(); ++i)
                if (v->bitmaps_[i].refCount == 0) v->bitmaps_[i].bitmap.reset();
            v->readBitmapBase_ = 0;
            v->readBitmapCount_ = -1;
        }
    } restore{this, shareBefore, templateBitmap, firstNew};

    if (!append) {
        const bool autoUndo = ObjAutoUndo;
        ObjAutoUndo = false;
        RemoveAllObjects();
        ObjAutoUndo = autoUndo;
        firstNew = 0;
    }

    try {
        Reader r(stream);
        const int32_t length = r.I32();
        const double scale = version == '1' ? double(r.I32()) : r.F64();
        if (!std::isfinite(scale)) Damaged("scale");
        scale_ = scale;

        const int32_t n = r.Count("negative bitmap count");
        const int64_t left = stream->Size() - stream->Position();
        if (int64_t(n) * 4 > left) Damaged("more bitmaps than data");
        const int base = int(bitmaps_.size());
        firstNew = base;
        bitmaps_.resize(size_t(base) + size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            const int32_t c = r.I32();
            if (c <= 0) continue;
            auto bmp = std::make_unique<TIEBitmap>();
            TImageEnIO io(bmp.get());
            const bool ok = version > '2' ? io.LoadFromStreamPNG(stream) : io.LoadFromStreamBMP(stream);
            if (!ok || io.Aborting()) Damaged("unreadable bitmap");
            if (version >= '7' && version <= '<') {
                const int32_t l = r.Count("negative alpha length");
                if (int64_t(l) > stream->Size() - stream->Position()) Damaged("alpha longer than the data");
                const std::string packed = r.Block(l);
                const std::vector<uint8_t> rows = IEVInflate(packed.data(), packed.size());
                const int w = bmp->Width(), h = bmp->Height();
                if (h > 0 && w > 0) {
                    // Stored rows may be padded: their length follows from the size.
                    const size_t rowLen = rows.size() / size_t(h);
                    if (rowLen < size_t(w)) Damaged("alpha rows too short");
                    TIEBitmap* a = bmp->AlphaChannel();
                    for (int y = 0; y < h; ++y)
                        std::memcpy(a->Scanline(h - 1 - y), rows.data() + size_t(y) * rowLen, size_t(w));
                    a->Full = false;
                }
            }
            bitmaps_[size_t(base + i)] = {std::move(bmp), 0};
        }
        readBitmapBase_ = base;
        readBitmapCount_ = n;

        const int64_t zStart = stream->Position();
        IEVInflater z(stream);
        Reader zr(z.Stream());
        const int32_t m = zr.Count("negative object count");
        for (int32_t i = 0; i < m; ++i) ReadObjAt(z.Stream(), version, true, 0);

        const int64_t end = p0 + int64_t(length);
        if (length >= 8 && end >= zStart && end <= stream->Size()) {
            stream->SetPosition(end);
        } else {
            // No usable length: stop where the compressed list ends.
            char sink[4096];
            while (!z.AtEnd() && z.Stream()->Read(sink, sizeof sink) > 0) {
            }
        }
    } catch (const EIEVStreamError&) {
        throw;
    } catch (const Exception& e) {
        throw EIEVStreamError("Damaged object stream: " + e.Message);
    } catch (const std::bad_alloc&) {
        throw EIEVStreamError("Damaged object stream: not enough memory");
    }
    Update();
    return true;
}

bool TImageEnVect::LoadFromFileIEV(const AnsiString& fileName, bool append) {
    if (fileName.IsEmpty()) return false;
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    return LoadFromStreamIEV(&f, append);
}
