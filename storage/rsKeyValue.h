#pragma once
// The items of a settings store and the views over them: a key value (options, type code,
// 64 data bits, and the bytes of a string or binary value), the key and section items of
// the store's two sorted arrays, and TrsKeyWrapper / TrsSectionWrapper, which read and
// write one item with the store's conversion rules.

#include "storage/rsConst.h"

#include "platform/core/AnsiString.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Variant.h"

#include <cstdint>
#include <cstring>

struct TrsPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TrsPoint&, const TrsPoint&) = default;
};

struct TrsKeyValue {
    uint16_t Options = 0;   // free flags for callers, never written to files
    TrsKeyType Type = rsktNone;
    int64_t Data = 0;       // integers and booleans sign-extended from the low half, doubles as bits
    AnsiString Str;         // string and binary values

    int32_t Low() const { return int32_t(uint32_t(uint64_t(Data))); }
    int32_t High() const { return int32_t(uint32_t(uint64_t(Data) >> 32)); }
    double AsDouble() const {
        double d;
        std::memcpy(&d, &Data, sizeof d);
        return d;
    }
    void SetDouble(double d) { std::memcpy(&Data, &d, sizeof d); }
};

struct TrsKeyItem {
    AnsiString Name;
    int32_t SectionId = 0;  // 0: the top level
    TrsKeyValue Value;
};

struct TrsSectionItem {
    AnsiString Name;        // own name, no separators
    int32_t Id = 0;         // unique, larger than its parent's
    int32_t ParentId = 0;   // 0: a top-level section
};

class TrsStorage;

class TrsKeyWrapper {
public:
    explicit TrsKeyWrapper(TrsStorage* Storage = nullptr) : storage_(Storage) {}

    // The view shows either a key of its store (by array index) or an item of the caller.
    void SetIndex(int Index);
    int Index() const { return external_ ? -1 : index_; }
    void SetItem(TrsKeyItem* Item);
    TrsKeyItem* Item() const;
    bool Assigned() const { return Item() != nullptr; }
    TrsStorage* Storage() const { return storage_; }

    AnsiString GetName() const;
    // "\" + the section's full name + "\" + the key's name ("\\Name" at the top level).
    AnsiString GetFullName() const;
    AnsiString GetSectionName() const;
    AnsiString GetSectionFullName() const;
    int GetSectionLevel() const;
    TrsKeyType GetKeyType() const;
    void SetKeyType(TrsKeyType Value);
    uint16_t GetKeyOptions() const;
    void SetKeyOptions(uint16_t Value);

    // Typed reads convert the stored value; a conversion the store does not offer raises
    // TrsException "Can't read value of key ... as <type> type.", text that does not parse
    // raises EConvertError. A key of type 0 reads as zero, false, "" or (0, 0).
    AnsiString GetAsString() const;
    int32_t GetAsInteger() const;
    int64_t GetAsInt64() const;
    double GetAsFloat() const;
    Currency GetAsCurrency() const;
    TDateTime GetAsDateTime() const;
    bool GetAsBoolean() const;
    TrsPoint GetAsPoint() const;
    void* GetAsPointer() const;
    Variant GetAsVariant() const;
    // The bytes of a string or binary value; empty for other types.
    AnsiString GetAsBytes() const;
    // A variant array stored by SetAsArray; the element count (0 for an empty or broken value).
    int GetAsArray(Variant& Value) const;

    void SetAsString(const AnsiString& Value);
    void SetAsBinary(const AnsiString& Bytes);
    void SetAsInteger(int32_t Value);
    void SetAsInt64(int64_t Value);
    void SetAsFloat(double Value);
    void SetAsCurrency(Currency Value);
    void SetAsDateTime(TDateTime Value);
    void SetAsBoolean(bool Value);  // true stores -1
    void SetAsPoint(TrsPoint Value);
    void SetAsPointer(void* Value);
    // Empty and null give type 0; integers up to 32 bits integer; floats float; strings
    // string; arrays the binary array form of SetAsArray; other types give type 0.
    void SetAsVariant(const Variant& Value);
    // A one-dimensional array of small integers, integers, singles, doubles, currencies,
    // dates, strings, booleans and bytes as a binary value; another element type raises
    // "Can't write value of key ... as array type." and leaves the key as it was.
    void SetAsArray(const Variant& Value);
    void Clear();  // type 0, options kept

    // Same type and value: strings by bytes, date-times within a millisecond, booleans by
    // truth.
    bool EqualValue(const TrsKeyValue& Value) const;
    void AssignValue(const TrsKeyValue& Value);
    void AssignValueTo(TrsKeyValue& Value) const;

private:
    [[noreturn]] void ReadError(const char* typeWord) const;
    bool RawBytes(int size, void* out) const;
    TrsKeyValue* Mutable();

    TrsStorage* storage_;
    TrsKeyItem* external_ = nullptr;
    int index_ = -1;
};

class TrsSectionWrapper {
public:
    explicit TrsSectionWrapper(TrsStorage* Storage) : storage_(Storage) {}
    void SetIndex(int Index) { index_ = Index; }
    int Index() const { return index_; }

    AnsiString GetName() const;
    AnsiString GetFullName() const;
    int32_t GetId() const;
    int32_t GetParentId() const;
    int GetLevel() const;

private:
    TrsStorage* storage_;
    int index_ = -1;
};

// Round to nearest, ties to even; false when the value has no 64-bit integer.
bool rsRoundToInt64(double value, int64_t& result);
