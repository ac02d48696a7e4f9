#pragma once
// The class library's Variant: a tagged value with the var types the settings store uses,
// and one-dimensional variant arrays with bounds. Conversions follow the class library
// (FormatSettings for texts) and raise its errors (EVariantTypeCastError, EConvertError).

#include "platform/core/AnsiString.h"

#include <cstdint>
#include <memory>
#include <vector>

using TVarType = uint16_t;
inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;

struct Currency;  // int64 x 10000, see SysUtils.h
using TDateTime = double;

class Variant {
public:
    Variant() = default;  // varEmpty
    Variant(const Variant&);
    Variant(Variant&&) noexcept;
    Variant& operator=(const Variant&);
    Variant& operator=(Variant&&) noexcept;
    ~Variant();

    Variant(bool v);
    Variant(int8_t v);      // varShortInt
    Variant(int16_t v);
    Variant(int v);
    Variant(uint8_t v);
    Variant(uint16_t v);
    Variant(unsigned v);
    Variant(long v);        // varInt64
    Variant(long long v);   // varInt64
    Variant(float v);
    Variant(double v);
    Variant(const Currency& v);
    Variant(const AnsiString& v);  // varString
    Variant(const char* v);        // varString

    static Variant Null();
    static Variant FromDate(TDateTime v);        // varDate
    static Variant FromOleStr(const AnsiString& v);  // varOleStr (kept as UTF-8)

    TVarType VType() const { return type_; }
    bool IsArray() const { return (type_ & varArray) != 0; }

    // Conversions; each raises when the value cannot be converted.
    int AsInteger() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    bool AsBoolean() const;
    Currency AsCurrency() const;
    TDateTime AsDate() const;
    AnsiString AsString() const;
    explicit operator int() const { return AsInteger(); }
    explicit operator int64_t() const { return AsInt64(); }
    explicit operator double() const { return AsDouble(); }
    explicit operator bool() const { return AsBoolean(); }
    explicit operator AnsiString() const { return AsString(); }

    // Variant arrays (one dimension).
    int ArrayLowBound() const;
    int ArrayHighBound() const;
    Variant& GetElement(int index);
    const Variant& GetElement(int index) const;
    void PutElement(int index, const Variant& v);

    // Equality of type and value; comparisons across types convert as the class library does.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    friend Variant VarArrayCreate(int low, int high, TVarType elementType);
    friend void VarArrayRedim(Variant& a, int highBound);
    struct ArrayData {
        int low = 0;
        TVarType elementType = varVariant;
        std::vector<Variant> items;
    };
    void clear();
    TVarType type_ = varEmpty;
    union {
        int64_t i;
        double d;
        bool b;
    } v_{};
    AnsiString s_;
    std::shared_ptr<ArrayData> arr_;
};

TVarType VarType(const Variant& v);
bool VarIsEmpty(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsArray(const Variant& v);
bool VarIsStr(const Variant& v);
bool VarIsOrdinal(const Variant& v);
bool VarIsFloat(const Variant& v);
bool VarIsNumeric(const Variant& v);
AnsiString VarToStr(const Variant& v);  // Null and Empty give ""
AnsiString VarTypeAsText(TVarType t);   // "String", "Integer", ... as in the class library's messages
Variant VarAsType(const Variant& v, TVarType t);
Variant VarArrayCreate(int low, int high, TVarType elementType);
Variant VarArrayOf(std::initializer_list<Variant> values);
int VarArrayDimCount(const Variant& v);
int VarArrayLowBound(const Variant& v, int dim);
int VarArrayHighBound(const Variant& v, int dim);
void VarArrayRedim(Variant& a, int highBound);
