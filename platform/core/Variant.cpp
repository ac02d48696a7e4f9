#include "platform/core/Variant.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void castError(TVarType from, TVarType to)
{
    throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeAsText(from) + ") into type (" +
                                VarTypeAsText(to) + ")");
}

[[noreturn]] void overflowError(TVarType from, TVarType to)
{
    throw EVariantOverflowError("Arithmetic overflow converting variant of type (" + VarTypeAsText(from) +
                                ") into type (" + VarTypeAsText(to) + ")");
}

[[noreturn]] void badIndex() { throw EVariantBadIndexError("Variant or safe array index out of bounds"); }
[[noreturn]] void invalidArg() { throw EVariantInvalidArgError("Invalid argument"); }

bool isOrdinalType(TVarType t)
{
    switch (t) {
    case varSmallint: case varInteger: case varBoolean: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64:
        return true;
    default:
        return false;
    }
}

bool isFloatType(TVarType t) { return t == varSingle || t == varDouble || t == varCurrency; }
bool isStringType(TVarType t) { return t == varString || t == varOleStr; }

// Round half to even into 64 bits, false when out of range.
bool roundToInt64(double v, int64_t& out)
{
    double r = std::nearbyint(v);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return false;
    out = int64_t(r);
    return true;
}

int64_t roundCurrency(int64_t raw)
{
    int64_t q = raw / 10000, r = raw % 10000;
    if (r > 5000 || (r == 5000 && (q & 1))) ++q;
    else if (r < -5000 || (r == -5000 && (q & 1))) --q;
    return q;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction

Variant::Variant(const Variant& o) : type_(o.type_), v_(o.v_), s_(o.s_)
{
    if (o.arr_) arr_ = std::make_shared<ArrayData>(*o.arr_);
}

Variant::Variant(Variant&& o) noexcept : type_(o.type_), v_(o.v_), s_(std::move(o.s_)), arr_(std::move(o.arr_))
{
    o.type_ = varEmpty;
}

Variant& Variant::operator=(const Variant& o)
{
    if (this != &o) {
        Variant copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& o) noexcept
{
    if (this != &o) {
        type_ = o.type_;
        v_ = o.v_;
        s_ = std::move(o.s_);
        arr_ = std::move(o.arr_);
        o.type_ = varEmpty;
    }
    return *this;
}

Variant::~Variant() = default;

void Variant::clear()
{
    type_ = varEmpty;
    v_.i = 0;
    s_ = AnsiString();
    arr_.reset();
}

Variant::Variant(bool v) : type_(varBoolean) { v_.b = v; }
Variant::Variant(int8_t v) : type_(varShortInt) { v_.i = v; }
Variant::Variant(int16_t v) : type_(varSmallint) { v_.i = v; }
Variant::Variant(int v) : type_(varInteger) { v_.i = v; }
Variant::Variant(uint8_t v) : type_(varByte) { v_.i = v; }
Variant::Variant(uint16_t v) : type_(varWord) { v_.i = v; }
Variant::Variant(unsigned v) : type_(varLongWord) { v_.i = v; }
Variant::Variant(long v) : type_(varInt64) { v_.i = v; }
Variant::Variant(long long v) : type_(varInt64) { v_.i = v; }
Variant::Variant(float v) : type_(varSingle) { v_.d = v; }
Variant::Variant(double v) : type_(varDouble) { v_.d = v; }
Variant::Variant(const Currency& v) : type_(varCurrency) { v_.i = v.Val; }
Variant::Variant(const AnsiString& v) : type_(varString), s_(v) {}
Variant::Variant(const char* v) : type_(varString), s_(v) {}

Variant Variant::Null()
{
    Variant v;
    v.type_ = varNull;
    return v;
}

Variant Variant::FromDate(TDateTime d)
{
    Variant v;
    v.type_ = varDate;
    v.v_.d = d;
    return v;
}

Variant Variant::FromOleStr(const AnsiString& s)
{
    Variant v(s);
    v.type_ = varOleStr;
    return v;
}

// ---------------------------------------------------------------------------------------
// Conversions

int64_t Variant::AsInt64() const
{
    switch (type_) {
    case varEmpty: return 0;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
        return v_.i;
    case varBoolean: return v_.b ? -1 : 0;
    case varCurrency: return roundCurrency(v_.i);
    case varSingle: case varDouble: case varDate: {
        int64_t r;
        if (!roundToInt64(v_.d, r)) overflowError(type_, varInt64);
        return r;
    }
    case varString: case varOleStr: {
        int64_t r;
        double d;
        bool b;
        if (TryStrToInt64(s_, r)) return r;
        if (TryStrToFloat(s_, d)) {
            if (!roundToInt64(d, r)) overflowError(type_, varInt64);
            return r;
        }
        if (TryStrToBool(s_, b)) return b ? -1 : 0;
        castError(type_, varInt64);
    }
    default:
        castError(type_, varInt64);
    }
}

int Variant::AsInteger() const
{
    int64_t v;
    try {
        v = AsInt64();
    } catch (const EVariantOverflowError&) {
        overflowError(type_, varInteger);
    } catch (const EVariantTypeCastError&) {
        castError(type_, varInteger);
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) overflowError(type_, varInteger);
    return int(v);
}

double Variant::AsDouble() const
{
    switch (type_) {
    case varEmpty: return 0;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
        return double(v_.i);
    case varBoolean: return v_.b ? -1 : 0;
    case varCurrency: return Currency::FromRaw(v_.i).ToDouble();
    case varSingle: case varDouble: case varDate: return v_.d;
    case varString: case varOleStr: {
        double d;
        bool b;
        if (TryStrToFloat(s_, d)) return d;
        if (TryStrToBool(s_, b)) return b ? -1 : 0;
        castError(type_, varDouble);
    }
    default:
        castError(type_, varDouble);
    }
}

bool Variant::AsBoolean() const
{
    switch (type_) {
    case varEmpty: return false;
    case varBoolean: return v_.b;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
    case varCurrency:
        return v_.i != 0;
    case varSingle: case varDouble: case varDate: return v_.d != 0;
    case varString: case varOleStr: {
        bool b;
        if (TryStrToBool(s_, b)) return b;
        castError(type_, varBoolean);
    }
    default:
        castError(type_, varBoolean);
    }
}

Currency Variant::AsCurrency() const
{
    constexpr int64_t kMaxWhole = std::numeric_limits<int64_t>::max() / 10000;
    switch (type_) {
    case varEmpty: return Currency();
    case varCurrency: return Currency::FromRaw(v_.i);
    case varBoolean: return Currency(v_.b ? -1 : 0);
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
        if (v_.i > kMaxWhole || v_.i < -kMaxWhole) overflowError(type_, varCurrency);
        return Currency::FromRaw(v_.i * 10000);
    case varSingle: case varDouble: case varDate:
        try {
            return Currency(v_.d);
        } catch (const EConvertError&) {
            overflowError(type_, varCurrency);
        }
    case varString: case varOleStr: {
        Currency c;
        double d;
        if (TryStrToCurr(s_, c)) return c;
        if (TryStrToFloat(s_, d)) {
            try {
                return Currency(d);
            } catch (const EConvertError&) {
                overflowError(type_, varCurrency);
            }
        }
        castError(type_, varCurrency);
    }
    default:
        castError(type_, varCurrency);
    }
}

TDateTime Variant::AsDate() const
{
    if (isStringType(type_)) {
        TDateTime d;
        if (TryStrToDateTime(s_, d)) return d;
        castError(type_, varDate);
    }
    try {
        return AsDouble();
    } catch (const EVariantTypeCastError&) {
        castError(type_, varDate);
    }
}

AnsiString Variant::AsString() const
{
    switch (type_) {
    case varEmpty: return AnsiString();
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
        return IntToStr((long long)v_.i);
    case varBoolean: return v_.b ? "True" : "False";
    case varSingle: case varDouble: return FloatToStr(v_.d);
    case varCurrency: return CurrToStr(Currency::FromRaw(v_.i));
    case varDate: return DateTimeToStr(v_.d);
    case varString: case varOleStr: return s_;
    default:
        castError(type_, varString);
    }
}

// ---------------------------------------------------------------------------------------
// Arrays

int Variant::ArrayLowBound() const
{
    if (!arr_) invalidArg();
    return arr_->low;
}

int Variant::ArrayHighBound() const
{
    if (!arr_) invalidArg();
    return arr_->low + int(arr_->items.size()) - 1;
}

Variant& Variant::GetElement(int index)
{
    if (!arr_) invalidArg();
    if (index < arr_->low || index - arr_->low >= int(arr_->items.size())) badIndex();
    return arr_->items[size_t(index - arr_->low)];
}

const Variant& Variant::GetElement(int index) const { return const_cast<Variant*>(this)->GetElement(index); }

void Variant::PutElement(int index, const Variant& v)
{
    Variant& slot = GetElement(index);
    slot = arr_->elementType == varVariant ? v : VarAsType(v, arr_->elementType);
}

namespace {
Variant zeroOf(TVarType t) { return t == varVariant ? Variant() : VarAsType(Variant(), t); }
}  // namespace

Variant VarArrayCreate(int low, int high, TVarType elementType)
{
    if (high < low - 1 || (elementType & varArray) || elementType == varEmpty || elementType == varNull)
        throw EVariantInvalidArgError("Error creating variant or safe array");
    Variant v;
    v.type_ = TVarType(varArray | elementType);
    v.arr_ = std::make_shared<Variant::ArrayData>();
    v.arr_->low = low;
    v.arr_->elementType = elementType;
    v.arr_->items.assign(size_t(high - low + 1), zeroOf(elementType));
    return v;
}

Variant VarArrayOf(std::initializer_list<Variant> values)
{
    Variant a = VarArrayCreate(0, int(values.size()) - 1, varVariant);
    int i = 0;
    for (const Variant& v : values) a.PutElement(i++, v);
    return a;
}

void VarArrayRedim(Variant& a, int highBound)
{
    if (!a.arr_) invalidArg();
    if (highBound < a.arr_->low - 1) badIndex();
    a.arr_->items.resize(size_t(highBound - a.arr_->low + 1), zeroOf(a.arr_->elementType));
}

int VarArrayDimCount(const Variant& v) { return v.IsArray() ? 1 : 0; }

int VarArrayLowBound(const Variant& v, int dim)
{
    if (!v.IsArray()) invalidArg();
    if (dim != 1) badIndex();
    return v.ArrayLowBound();
}

int VarArrayHighBound(const Variant& v, int dim)
{
    if (!v.IsArray()) invalidArg();
    if (dim != 1) badIndex();
    return v.ArrayHighBound();
}

// ---------------------------------------------------------------------------------------
// Queries

TVarType VarType(const Variant& v) { return v.VType(); }
bool VarIsEmpty(const Variant& v) { return v.VType() == varEmpty; }
bool VarIsNull(const Variant& v) { return v.VType() == varNull; }
bool VarIsArray(const Variant& v) { return v.IsArray(); }
bool VarIsStr(const Variant& v) { return isStringType(v.VType()); }
bool VarIsOrdinal(const Variant& v) { return isOrdinalType(v.VType()); }
bool VarIsFloat(const Variant& v) { return isFloatType(v.VType()); }
bool VarIsNumeric(const Variant& v) { return isOrdinalType(v.VType()) || isFloatType(v.VType()); }

AnsiString VarToStr(const Variant& v) { return VarIsNull(v) ? AnsiString() : v.AsString(); }

AnsiString VarTypeAsText(TVarType t)
{
    static const char* const kNames[] = {"Empty",   "Null",     "Smallint", "Integer", "Single",   "Double",
                                         "Currency", "Date",    "OleStr",   "Dispatch", "Error",   "Boolean",
                                         "Variant",  "Unknown", "Decimal",  "$000F",    "ShortInt", "Byte",
                                         "Word",     "LongWord", "Int64",   "UInt64"};
    TVarType base = t & varTypeMask;
    AnsiString name;
    if (base < sizeof kNames / sizeof kNames[0]) name = kNames[base];
    else if (base == varString) name = "String";
    else name = "$" + IntToHex(int(base), 4);
    return (t & varArray) ? "Array " + name : name;
}

Variant VarAsType(const Variant& v, TVarType t)
{
    if (v.VType() == t) return v;
    if (v.IsArray() || (t & varArray)) castError(v.VType(), t);
    auto ranged = [&](int64_t lo, int64_t hi) {
        int64_t x;
        try {
            x = v.AsInt64();
        } catch (const EVariantOverflowError&) {
            overflowError(v.VType(), t);
        } catch (const EVariantTypeCastError&) {
            castError(v.VType(), t);
        }
        if (x < lo || x > hi) overflowError(v.VType(), t);
        return x;
    };
    switch (t) {
    case varEmpty: return Variant();
    case varNull: return Variant::Null();
    case varVariant: return v;
    case varSmallint: return Variant(int16_t(ranged(-32768, 32767)));
    case varInteger: return Variant(v.AsInteger());
    case varShortInt: return Variant(int8_t(ranged(-128, 127)));
    case varByte: return Variant(uint8_t(ranged(0, 255)));
    case varWord: return Variant(uint16_t(ranged(0, 65535)));
    case varLongWord: return Variant(unsigned(ranged(0, 4294967295LL)));
    case varInt64: return Variant((long long)v.AsInt64());
    case varSingle: return Variant(float(v.AsDouble()));
    case varDouble: return Variant(v.AsDouble());
    case varCurrency: return Variant(v.AsCurrency());
    case varDate: return Variant::FromDate(v.AsDate());
    case varBoolean: return Variant(v.AsBoolean());
    case varString: return Variant(v.AsString());
    case varOleStr: return Variant::FromOleStr(v.AsString());
    default: castError(v.VType(), t);
    }
}

// ---------------------------------------------------------------------------------------
// Equality

bool operator==(const Variant& a, const Variant& b)
{
    const TVarType ta = a.VType(), tb = b.VType();
    if (a.IsArray() || b.IsArray()) {
        if (!a.IsArray() || !b.IsArray() || a.ArrayLowBound() != b.ArrayLowBound() ||
            a.ArrayHighBound() != b.ArrayHighBound())
            return false;
        for (int i = a.ArrayLowBound(); i <= a.ArrayHighBound(); ++i)
            if (!(a.GetElement(i) == b.GetElement(i))) return false;
        return true;
    }
    if (ta == varNull || tb == varNull) return ta == tb;
    if (ta == varEmpty && tb == varEmpty) return true;
    if (isStringType(ta) && isStringType(tb)) return a.s_ == b.s_;
    if ((isStringType(ta) && tb == varEmpty) || (ta == varEmpty && isStringType(tb))) return a.s_ == b.s_;
    if (ta == varCurrency && tb == varCurrency) return a.v_.i == b.v_.i;
    // A text against a number compares as numbers; a text that is none is not equal.
    try {
        if ((isOrdinalType(ta) || ta == varEmpty) && (isOrdinalType(tb) || tb == varEmpty)) return a.AsInt64() == b.AsInt64();
        return a.AsDouble() == b.AsDouble();
    } catch (const EVariantError&) {
        return false;
    }
}
