#include "storage/rsKeyValue.h"

#include "storage/rsStorage.h"
#include "storage/rsUtils.h"

#include "platform/core/DateUtils.h"
#include "platform/core/StrUtils.h"

#include <cmath>
#include <limits>
#include <string>

bool rsRoundToInt64(double value, int64_t& result) {
    if (!(value >= -9.2233720368547758e18 && value < 9.2233720368547758e18)) return false;
    double r = std::round(value);  // halves away from zero ...
    if (std::fabs(value - std::trunc(value)) == 0.5 && std::fmod(r, 2.0) != 0.0)
        r -= std::copysign(1.0, value);  // ... then back to the even neighbour
    result = int64_t(r);
    return true;
}

namespace {

int64_t RoundCurrency(int64_t raw) {
    int64_t q = raw / 10000;
    const int64_t rem = raw % 10000;
    const int64_t half = rem < 0 ? -rem : rem;
    if (half > 5000 || (half == 5000 && (q % 2) != 0)) q += raw < 0 ? -1 : 1;
    return q;
}

void PutLE(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

bool GetLE(const std::string& in, size_t& pos, int bytes, uint64_t& v) {
    if (in.size() - pos < size_t(bytes) || pos > in.size()) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(in[pos + size_t(i)])) << (8 * i);
    pos += size_t(bytes);
    return true;
}

template <class T>
uint64_t BitsOf(T v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return bits;
}

template <class T>
T FromBits(uint64_t bits) {
    T v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

// ---- TrsKeyWrapper ------------------------------------------------------------------------

void TrsKeyWrapper::SetIndex(int Index) {
    external_ = nullptr;
    index_ = Index;
}

void TrsKeyWrapper::SetItem(TrsKeyItem* Item) {
    external_ = Item;
    index_ = -1;
}

TrsKeyItem* TrsKeyWrapper::Item() const {
    if (external_) return external_;
    return storage_ ? storage_->KeyItemAt(index_) : nullptr;
}

TrsKeyValue* TrsKeyWrapper::Mutable() {
    TrsKeyItem* item = Item();
    return item ? &item->Value : nullptr;
}

AnsiString TrsKeyWrapper::GetName() const {
    const TrsKeyItem* item = Item();
    return item ? item->Name : AnsiString();
}

AnsiString TrsKeyWrapper::GetFullName() const { return "\\" + GetSectionFullName() + "\\" + GetName(); }

AnsiString TrsKeyWrapper::GetSectionName() const {
    const TrsKeyItem* item = Item();
    return item && storage_ ? storage_->SectionNameById(item->SectionId) : AnsiString();
}

AnsiString TrsKeyWrapper::GetSectionFullName() const {
    const TrsKeyItem* item = Item();
    return item && storage_ ? storage_->SectionFullNameById(item->SectionId) : AnsiString();
}

int TrsKeyWrapper::GetSectionLevel() const {
    const TrsKeyItem* item = Item();
    return item && storage_ ? storage_->SectionLevelById(item->SectionId) : 0;
}

TrsKeyType TrsKeyWrapper::GetKeyType() const {
    const TrsKeyItem* item = Item();
    return item ? item->Value.Type : rsktNone;
}

void TrsKeyWrapper::SetKeyType(TrsKeyType Value) {
    if (TrsKeyValue* v = Mutable()) v->Type = Value;
}

uint16_t TrsKeyWrapper::GetKeyOptions() const {
    const TrsKeyItem* item = Item();
    return item ? item->Value.Options : 0;
}

void TrsKeyWrapper::SetKeyOptions(uint16_t Value) {
    if (TrsKeyValue* v = Mutable()) v->Options = Value;
}

void TrsKeyWrapper::ReadError(const char* typeWord) const {
    rsError(egGetKeyValue, Format(SrsCantReadKeyValue, GetFullName(), typeWord));
}

bool TrsKeyWrapper::RawBytes(int size, void* out) const {
    const TrsKeyItem* item = Item();
    if (!item || item->Value.Str.Length() != size) return false;
    std::memcpy(out, item->Value.Str.data(), size_t(size));
    return true;
}

// ---- reads ----------------------------------------------------------------------------------

AnsiString TrsKeyWrapper::GetAsString() const {
    const TrsKeyItem* item = Item();
    if (!item) return AnsiString();
    const TrsKeyValue& v = item->Value;
    switch (v.Type) {
    case rsktNone: return AnsiString();
    case rsktString: return v.Str;
    case rsktBinary: return HexText(v.Str.data(), v.Str.Length(), RSHexStrLineSeparator, 0, false);
    case rsktInteger: return IntToStr(v.Low());
    case rsktFloat: return FloatToStr(v.AsDouble(), FormatSettings);
    case rsktCurrency: return CurrToStr(Currency::FromRaw(v.Data), FormatSettings);
    case rsktDateTime: {
        AnsiString s;
        DateTimeToString(s, AnsiString(), v.AsDouble(), FormatSettings);
        return s;
    }
    case rsktBoolean: return v.Low() != 0 ? "True" : "False";
    case rsktPoint: return "(" + IntToStr(v.Low()) + "," + IntToStr(v.High()) + ")";
    case rsktInt64:
    case rsktPointer: return IntToStr((long long)v.Data);
    default: ReadError("string");
    }
}

int32_t TrsKeyWrapper::GetAsInteger() const {
    const TrsKeyItem* item = Item();
    if (!item) return 0;
    const TrsKeyValue& v = item->Value;
    int64_t r = 0;
    switch (v.Type) {
    case rsktNone: return 0;
    case rsktString: return StrToInt(v.Str);
    case rsktBinary: {
        int32_t i;
        if (!RawBytes(4, &i)) ReadError("integer");
        return i;
    }
    case rsktInteger: return v.Low();
    case rsktFloat:
    case rsktDateTime:
        if (!rsRoundToInt64(v.AsDouble(), r)) ReadError("integer");
        return int32_t(uint32_t(uint64_t(r)));
    case rsktCurrency: return int32_t(uint32_t(uint64_t(RoundCurrency(v.Data))));
    case rsktBoolean: return v.Low() != 0 ? 1 : 0;
    case rsktInt64: return v.Low();
    default: ReadError("integer");
    }
}

int64_t TrsKeyWrapper::GetAsInt64() const {
    const TrsKeyItem* item = Item();
    if (!item) return 0;
    const TrsKeyValue& v = item->Value;
    int64_t r = 0;
    switch (v.Type) {
    case rsktNone: return 0;
    case rsktString: return StrToInt64(v.Str);
    case rsktBinary:
        if (!RawBytes(8, &r)) ReadError("Int64");
        return r;
    case rsktInteger: return v.Low();
    case rsktFloat:
        if (!rsRoundToInt64(v.AsDouble(), r)) ReadError("Int64");
        return r;
    case rsktCurrency: return RoundCurrency(v.Data);
    case rsktInt64: return v.Data;
    default: ReadError("Int64");
    }
}

double TrsKeyWrapper::GetAsFloat() const {
    const TrsKeyItem* item = Item();
    if (!item) return 0;
    const TrsKeyValue& v = item->Value;
    switch (v.Type) {
    case rsktNone: return 0;
    case rsktString: return RsNewStrToFloat(v.Str);
    case rsktBinary: {
        double d;
        if (!RawBytes(8, &d)) ReadError("float");
        return d;
    }
    case rsktInteger: return v.Low();
    case rsktFloat: return v.AsDouble();
    case rsktCurrency: return double(v.Data) / 10000.0;
    case rsktInt64: return double(v.Data);
    default: ReadError("float");
    }
}

Currency TrsKeyWrapper::GetAsCurrency() const {
    const TrsKeyItem* item = Item();
    if (!item) return Currency();
    const TrsKeyValue& v = item->Value;
    switch (v.Type) {
    case rsktNone: return Currency();
    case rsktString: return StrToCurr(v.Str, FormatSettings);
    case rsktBinary: {
        int64_t raw;
        if (!RawBytes(8, &raw)) ReadError("currency");
        return Currency::FromRaw(raw);
    }
    case rsktInteger: return Currency(v.Low());
    case rsktFloat: return Currency(v.AsDouble());
    case rsktCurrency: return Currency::FromRaw(v.Data);
    case rsktInt64: {
        constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / 10000;
        if (v.Data > kMax || v.Data < -kMax) ReadError("currency");
        return Currency::FromRaw(v.Data * 10000);
    }
    default: ReadError("currency");
    }
}

TDateTime TrsKeyWrapper::GetAsDateTime() const {
    const TrsKeyItem* item = Item();
    if (!item) return 0;
    const TrsKeyValue& v = item->Value;
    switch (v.Type) {
    case rsktNone: return 0;
    case rsktString: return StrToDateTime(v.Str, FormatSettings);
    case rsktBinary: {
        double d;
        if (!RawBytes(8, &d)) ReadError("DateTime");
        return d;
    }
    case rsktInteger: return v.Low();
    case rsktFloat:
    case rsktDateTime: return v.AsDouble();
    case rsktInt64: return double(v.Data);
    default: ReadError("DateTime");
    }
}

bool TrsKeyWrapper::GetAsBoolean() const {
    const TrsKeyItem* item = Item();
    if (!item) return false;
    const TrsKeyValue& v = item->Value;
    switch (v.Type) {
    case rsktNone: return false;
    case rsktString:
        if (SameText(v.Str, "True")) return true;
        if (SameText(v.Str, "False")) return false;
        ReadError("boolean");
    case rsktInteger:
    case rsktBoolean: return v.Low() != 0;
    case rsktFloat: return v.AsDouble() != 0;
    case rsktCurrency:
    case rsktInt64: return v.Data != 0;
    default: ReadError("boolean");
    }
}

TrsPoint TrsKeyWrapper::GetAsPoint() const {
    const TrsKeyItem* item = Item();
    if (!item || item->Value.Type == rsktNone) return TrsPoint();
    if (item->Value.Type != rsktPoint) ReadError("point");
    return TrsPoint{item->Value.Low(), item->Value.High()};
}

void* TrsKeyWrapper::GetAsPointer() const {
    const TrsKeyItem* item = Item();
    if (!item) return nullptr;
    const TrsKeyValue& v = item->Value;
    switch (v.Type) {
    case rsktNone: return nullptr;
    case rsktString:
    case rsktBinary: return const_cast<char*>(v.Str.data());
    case rsktInteger: return reinterpret_cast<void*>(intptr_t(v.Low()));
    case rsktPointer: return reinterpret_cast<void*>(intptr_t(v.Data));
    default: ReadError("pointer");
    }
}

Variant TrsKeyWrapper::GetAsVariant() const {
    const TrsKeyItem* item = Item();
    if (!item) return Variant();
    const TrsKeyValue& v = item->Value;
    switch (v.Type) {
    case rsktString:
    case rsktBinary: return Variant(v.Str);
    case rsktInteger: return Variant(int(v.Low()));
    case rsktPointer: return Variant((long long)v.Data);
    case rsktFloat: return Variant(v.AsDouble());
    case rsktCurrency: return Variant(Currency::FromRaw(v.Data));
    case rsktDateTime: return Variant::FromDate(v.AsDouble());
    case rsktBoolean: return Variant(v.Low() != 0);
    case rsktInt64: return Variant((long long)v.Data);
    default: return Variant();
    }
}

AnsiString TrsKeyWrapper::GetAsBytes() const {
    const TrsKeyItem* item = Item();
    if (!item || (item->Value.Type != rsktString && item->Value.Type != rsktBinary)) return AnsiString();
    return item->Value.Str;
}

// Array value: element count, then per element its variant type (4 bytes) and value.
int TrsKeyWrapper::GetAsArray(Variant& Value) const {
    const AnsiString bytes = GetAsBytes();
    const std::string& in = bytes.str();
    size_t pos = 0;
    uint64_t count = 0;
    if (!GetLE(in, pos, 4, count)) return 0;
    // Every element takes at least its 4-byte type code; more elements cannot be there.
    if (count == 0 || count > (in.size() - pos) / 4) return 0;
    Value = VarArrayCreate(0, int(count) - 1, varVariant);
    for (int i = 0; i < int(count); ++i) {
        uint64_t type = 0, raw = 0;
        if (!GetLE(in, pos, 4, type)) break;
        Variant e;
        bool ok = true;
        switch (type) {
        case varSmallint: ok = GetLE(in, pos, 2, raw); e = Variant(int16_t(raw)); break;
        case varInteger: ok = GetLE(in, pos, 4, raw); e = Variant(int32_t(uint32_t(raw))); break;
        case varSingle: ok = GetLE(in, pos, 4, raw); e = Variant(FromBits<float>(raw)); break;
        case varDouble: ok = GetLE(in, pos, 8, raw); e = Variant(FromBits<double>(raw)); break;
        case varCurrency: ok = GetLE(in, pos, 8, raw); e = Variant(Currency::FromRaw(int64_t(raw))); break;
        case varDate: ok = GetLE(in, pos, 8, raw); e = Variant::FromDate(FromBits<double>(raw)); break;
        case varOleStr:
        case varString:
            ok = GetLE(in, pos, 4, raw) && raw <= in.size() - pos;
            if (ok) {
                const AnsiString s(in.substr(pos, size_t(raw)));
                pos += size_t(raw);
                e = type == varOleStr ? Variant::FromOleStr(s) : Variant(s);
            }
            break;
        case varBoolean: ok = GetLE(in, pos, 1, raw); e = Variant(raw != 0); break;
        case varByte: ok = GetLE(in, pos, 1, raw); e = Variant(uint8_t(raw)); break;
        default: break;  // unknown: left unassigned, no value bytes
        }
        if (!ok) break;
        Value.PutElement(i, e);
    }
    return int(count);
}

// ---- writes ---------------------------------------------------------------------------------

void TrsKeyWrapper::Clear() {
    if (TrsKeyValue* v = Mutable()) {
        v->Type = rsktNone;
        v->Data = 0;
        v->Str = AnsiString();
    }
}

void TrsKeyWrapper::SetAsString(const AnsiString& Value) {
    if (TrsKeyValue* v = Mutable()) {
        v->Type = rsktString;
        v->Data = 0;
        v->Str = Value;
    }
}

void TrsKeyWrapper::SetAsBinary(const AnsiString& Bytes) {
    if (TrsKeyValue* v = Mutable()) {
        v->Type = rsktBinary;
        v->Data = 0;
        v->Str = Bytes;
    }
}

namespace {

void Store(TrsKeyValue* v, TrsKeyType type, int64_t data) {
    if (!v) return;
    v->Str = AnsiString();
    v->Type = type;
    v->Data = data;
}

}  // namespace

void TrsKeyWrapper::SetAsInteger(int32_t Value) { Store(Mutable(), rsktInteger, Value); }
void TrsKeyWrapper::SetAsInt64(int64_t Value) { Store(Mutable(), rsktInt64, Value); }
void TrsKeyWrapper::SetAsFloat(double Value) { Store(Mutable(), rsktFloat, int64_t(BitsOf(Value))); }
void TrsKeyWrapper::SetAsCurrency(Currency Value) { Store(Mutable(), rsktCurrency, Value.Val); }
void TrsKeyWrapper::SetAsDateTime(TDateTime Value) { Store(Mutable(), rsktDateTime, int64_t(BitsOf(Value))); }
void TrsKeyWrapper::SetAsBoolean(bool Value) { Store(Mutable(), rsktBoolean, Value ? -1 : 0); }
void TrsKeyWrapper::SetAsPoint(TrsPoint Value) {
    Store(Mutable(), rsktPoint, int64_t(uint64_t(uint32_t(Value.X)) | uint64_t(uint32_t(Value.Y)) << 32));
}
void TrsKeyWrapper::SetAsPointer(void* Value) { Store(Mutable(), rsktPointer, int64_t(intptr_t(Value))); }

void TrsKeyWrapper::SetAsVariant(const Variant& Value) {
    if (Value.IsArray()) {
        SetAsArray(Value);
        return;
    }
    switch (Value.VType()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord: SetAsInteger(Value.AsInteger()); break;
    case varLongWord: {
        const int64_t v = Value.AsInt64();
        if (v <= std::numeric_limits<int32_t>::max()) SetAsInteger(int32_t(v));
        else SetAsInt64(v);
        break;
    }
    case varSingle:
    case varDouble: SetAsFloat(Value.AsDouble()); break;
    case varCurrency: SetAsCurrency(Value.AsCurrency()); break;
    case varDate: SetAsDateTime(Value.AsDate()); break;
    case varOleStr:
    case varString: SetAsString(Value.AsString()); break;
    case varBoolean: SetAsBoolean(Value.AsBoolean()); break;
    case varInt64: SetAsInt64(Value.AsInt64()); break;
    default: Clear(); break;
    }
}

void TrsKeyWrapper::SetAsArray(const Variant& Value) {
    const auto writeError = [&] { rsError(egSetKeyValue, Format(SrsCantWriteKeyValue, GetFullName(), "array")); };
    if (!Value.IsArray() || VarArrayDimCount(Value) != 1) writeError();
    const int low = VarArrayLowBound(Value, 1);
    const int high = VarArrayHighBound(Value, 1);
    std::string out;
    PutLE(out, uint32_t(high - low + 1), 4);
    for (int i = low; i <= high; ++i) {
        const Variant& e = Value.GetElement(i);
        const TVarType t = e.VType();
        switch (t) {
        case varSmallint: PutLE(out, t, 4); PutLE(out, uint64_t(int64_t(e.AsInteger())), 2); break;
        case varInteger: PutLE(out, t, 4); PutLE(out, uint64_t(int64_t(e.AsInteger())), 4); break;
        case varSingle: PutLE(out, t, 4); PutLE(out, BitsOf(float(e.AsDouble())), 4); break;
        case varDouble: PutLE(out, t, 4); PutLE(out, BitsOf(e.AsDouble()), 8); break;
        case varCurrency: PutLE(out, t, 4); PutLE(out, uint64_t(e.AsCurrency().Val), 8); break;
        case varDate: PutLE(out, t, 4); PutLE(out, BitsOf(e.AsDate()), 8); break;
        case varOleStr:
        case varString: {
            const AnsiString s = e.AsString();
            PutLE(out, t, 4);
            PutLE(out, uint32_t(s.Length()), 4);
            out += s.str();
            break;
        }
        case varBoolean: PutLE(out, t, 4); PutLE(out, e.AsBoolean() ? 1 : 0, 1); break;
        case varByte: PutLE(out, t, 4); PutLE(out, uint64_t(e.AsInteger()), 1); break;
        default: writeError();
        }
    }
    SetAsBinary(AnsiString(std::move(out)));
}

// ---- comparison and copies ------------------------------------------------------------------

bool TrsKeyWrapper::EqualValue(const TrsKeyValue& Value) const {
    const TrsKeyItem* item = Item();
    if (!item) return false;
    const TrsKeyValue& a = item->Value;
    if (a.Type != Value.Type) return false;
    switch (a.Type) {
    case rsktNone: return true;
    case rsktString:
    case rsktBinary: return a.Str == Value.Str;
    case rsktInteger: return a.Low() == Value.Low();
    case rsktFloat: return a.AsDouble() == Value.AsDouble();
    case rsktDateTime: return RSLSameDateTime(a.AsDouble(), Value.AsDouble());
    case rsktBoolean: return (a.Low() != 0) == (Value.Low() != 0);
    default: return a.Data == Value.Data && a.Str == Value.Str;
    }
}

void TrsKeyWrapper::AssignValue(const TrsKeyValue& Value) {
    if (TrsKeyValue* v = Mutable()) *v = Value;
}

void TrsKeyWrapper::AssignValueTo(TrsKeyValue& Value) const {
    if (const TrsKeyItem* item = Item()) Value = item->Value;
}

// ---- TrsSectionWrapper ----------------------------------------------------------------------

AnsiString TrsSectionWrapper::GetName() const {
    const TrsSectionItem* s = storage_->GetSectionItem(index_);
    return s ? s->Name : AnsiString();
}

AnsiString TrsSectionWrapper::GetFullName() const { return storage_->SectionFullName(index_); }

int32_t TrsSectionWrapper::GetId() const {
    const TrsSectionItem* s = storage_->GetSectionItem(index_);
    return s ? s->Id : 0;
}

int32_t TrsSectionWrapper::GetParentId() const {
    const TrsSectionItem* s = storage_->GetSectionItem(index_);
    return s ? s->ParentId : 0;
}

int TrsSectionWrapper::GetLevel() const { return storage_->SectionLevel(index_); }
