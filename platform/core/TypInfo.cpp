#include "platform/core/TypInfo.h"

#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"

#include <algorithm>
#include <cstring>

namespace {

// Property names are looked up often while forms load: compared without making strings.
bool SameIdent(std::string_view a, const char* b) { return SameAsciiText(a, b); }

[[noreturn]] void RaiseUnknown(const AnsiString& name) {
    throw EPropertyError("Property " + name + " does not exist");
}

[[noreturn]] void RaiseElement(const AnsiString& name) {
    throw EPropertyConvertError("Invalid property element: " + name);
}

[[noreturn]] void RaiseKind(const TPropInfo* prop) {
    throw EPropertyError(AnsiString("Invalid property type: ") + prop->PropType->Name);
}

void RequireWritable(const TPropInfo* prop) {
    if (!prop->Set && !prop->SetObject) throw EPropertyError(AnsiString("Property ") + prop->Name + " is read-only");
}

bool IsOrdinalKind(TTypeKind k) {
    return k == tkInteger || k == tkChar || k == tkEnumeration || k == tkSet || k == tkWChar || k == tkInt64;
}

const TPropInfo* RequireKind(const TPropInfo* prop, std::initializer_list<TTypeKind> kinds) {
    for (TTypeKind k : kinds)
        if (prop->PropType->Kind == k) return prop;
    RaiseKind(prop);
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

// ---- fundamental type infos -------------------------------------------------------------

const TTypeInfo* BooleanTypeInfo() {
    static const char* const names[] = {"False", "True"};
    static const TEnumNames enumNames{names, 2};
    static const TTypeInfo info{"Boolean", tkEnumeration, &enumNames, nullptr, 0, 1, nullptr};
    return &info;
}

const TTypeInfo* DateTimeTypeInfo() {
    static const TTypeInfo info{"TDateTime", tkFloat, nullptr, nullptr, 0, 0, nullptr};
    return &info;
}

const TTypeInfo* StringTypeInfo() {
    static const TTypeInfo info{"AnsiString", tkLString, nullptr, nullptr, 0, 0, nullptr};
    return &info;
}

const TTypeInfo* VariantTypeInfo() {
    static const TTypeInfo info{"Variant", tkVariant, nullptr, nullptr, 0, 0, nullptr};
    return &info;
}

namespace typinfo_detail {

const TTypeInfo* CharTypeInfo(bool wide) {
    static const TTypeInfo narrow{"Char", tkChar, nullptr, nullptr, 0, 255, nullptr};
    static const TTypeInfo wideInfo{"WideChar", tkWChar, nullptr, nullptr, 0, 0xFFFF, nullptr};
    return wide ? &wideInfo : &narrow;
}

const TTypeInfo* FloatTypeInfo(bool single) {
    static const TTypeInfo dbl{"Double", tkFloat, nullptr, nullptr, 0, 0, nullptr};
    static const TTypeInfo sgl{"Single", tkFloat, nullptr, nullptr, 0, 0, nullptr};
    return single ? &sgl : &dbl;
}

void RaiseRange(const TTypeInfo* type, int64_t value) {
    throw ERangeError(AnsiString(static_cast<long long>(value)) + " is not a value of " + type->Name);
}

TComponent* AsComponent(TObject* obj) { return dynamic_cast<TComponent*>(obj); }
TCollection* AsCollection(TObject* obj) { return dynamic_cast<TCollection*>(obj); }

TObject* AfterConstruct(TComponent* c) {
    try {
        c->AnnounceInsert();
        c->AfterConstruction();
    } catch (...) {
        delete c;
        throw;
    }
    return c;
}

int64_t OrdinalFromVariant(const Variant& v, const TTypeInfo* type) {
    int64_t ord;
    const TVarType vt = v.VType();
    if (vt == varString || vt == varOleStr) {
        const AnsiString s = v.AsString();
        if ((type->Kind == tkChar || type->Kind == tkWChar) && s.Length() == 1) {
            ord = static_cast<unsigned char>(s[1]);
        } else if (type->Kind == tkEnumeration) {
            ord = GetEnumValue(type, s);
            if (ord < 0) RaiseElement(s);
        } else {
            ord = v.AsInt64();
        }
    } else if (vt == varBoolean) {
        ord = v.AsBoolean() ? 1 : 0;
    } else {
        ord = v.AsInt64();
    }
    // Integers and chars truncate as in the class library; an enumeration must hold a value
    // it names.
    if (type->Kind == tkEnumeration && (ord < type->MinValue || ord > type->MaxValue)) RaiseRange(type, ord);
    return ord;
}

int64_t SetMaskFromVariant(const Variant& v, const TTypeInfo* type) {
    if (v.VType() == varString || v.VType() == varOleStr) return StringToSet(type, v.AsString());
    return v.AsInt64();
}

}  // namespace typinfo_detail

// ---- classes ----------------------------------------------------------------------------

bool TClassInfo::InheritsFrom(const TClassInfo& cls) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == &cls) return true;
    return false;
}

const TPropInfo* GetPropInfo(const TClassInfo* cls, const AnsiString& name) {
    for (const TClassInfo* c = cls; c; c = c->Parent)
        for (int i = 0; i < c->PropCount; ++i)
            if (SameIdent(name, c->Props[i].Name)) return &c->Props[i];
    return nullptr;
}

const TPropInfo* GetPropInfo(const TObject* obj, const AnsiString& name) {
    return obj ? GetPropInfo(obj->ClassInfo(), name) : nullptr;
}

std::vector<const TPropInfo*> GetPropList(const TClassInfo* cls) {
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* c = cls; c; c = c->Parent) chain.push_back(c);
    std::vector<const TPropInfo*> list;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (int i = 0; i < (*it)->PropCount; ++i) {
            const TPropInfo* p = &(*it)->Props[i];
            auto same = std::find_if(list.begin(), list.end(),
                                     [&](const TPropInfo* q) { return SameIdent(p->Name, q->Name); });
            if (same != list.end()) *same = p;
            else list.push_back(p);
        }
    }
    return list;
}

std::vector<const TPropInfo*> GetPropList(const TObject* obj) {
    return obj ? GetPropList(obj->ClassInfo()) : std::vector<const TPropInfo*>();
}

bool IsPublishedProp(const TClassInfo* cls, const AnsiString& name) { return GetPropInfo(cls, name) != nullptr; }
bool IsPublishedProp(const TObject* obj, const AnsiString& name) { return GetPropInfo(obj, name) != nullptr; }

const TPropInfo* FindPropInfo(const TObject* obj, const AnsiString& name) {
    const TPropInfo* p = GetPropInfo(obj, name);
    if (!p) RaiseUnknown(name);
    return p;
}

TTypeKind PropType(const TObject* obj, const AnsiString& name) { return FindPropInfo(obj, name)->PropType->Kind; }

TTypeKind PropType(const TClassInfo* cls, const AnsiString& name) {
    const TPropInfo* p = GetPropInfo(cls, name);
    if (!p) RaiseUnknown(name);
    return p->PropType->Kind;
}

bool IsStoredProp(const TObject* obj, const TPropInfo* prop) { return !prop->IsStored || prop->IsStored(obj); }
bool IsStoredProp(const TObject* obj, const AnsiString& name) { return IsStoredProp(obj, FindPropInfo(obj, name)); }

// ---- values -----------------------------------------------------------------------------

Variant GetPropValue(const TObject* obj, const TPropInfo* prop, bool preferStrings) {
    const TTypeInfo* type = prop->PropType;
    if (!prop->Get) return Variant();  // classes and events have no value of their own
    Variant v = prop->Get(obj);
    if (type->Kind == tkEnumeration) {
        if (preferStrings) return Variant(GetEnumName(type, v.AsInt64()));
        if (type == BooleanTypeInfo()) return Variant(v.AsInt64() != 0);
    } else if (type->Kind == tkSet && preferStrings) {
        return Variant(SetToString(type, v.AsInt64(), false));
    }
    return v;
}

Variant GetPropValue(const TObject* obj, const AnsiString& name, bool preferStrings) {
    return GetPropValue(obj, FindPropInfo(obj, name), preferStrings);
}

void SetPropValue(TObject* obj, const TPropInfo* prop, const Variant& value) {
    if (prop->PropType->Kind == tkClass || prop->PropType->Kind == tkMethod) RaiseKind(prop);
    RequireWritable(prop);
    prop->Set(obj, value);
}

void SetPropValue(TObject* obj, const AnsiString& name, const Variant& value) {
    SetPropValue(obj, FindPropInfo(obj, name), value);
}

int64_t GetOrdProp(const TObject* obj, const TPropInfo* prop) {
    if (!IsOrdinalKind(prop->PropType->Kind)) RaiseKind(prop);
    return prop->Get(obj).AsInt64();
}
int64_t GetOrdProp(const TObject* obj, const AnsiString& name) { return GetOrdProp(obj, FindPropInfo(obj, name)); }

void SetOrdProp(TObject* obj, const TPropInfo* prop, int64_t value) {
    if (!IsOrdinalKind(prop->PropType->Kind)) RaiseKind(prop);
    SetPropValue(obj, prop, Variant(static_cast<long long>(value)));
}
void SetOrdProp(TObject* obj, const AnsiString& name, int64_t value) { SetOrdProp(obj, FindPropInfo(obj, name), value); }

AnsiString GetEnumProp(const TObject* obj, const TPropInfo* prop) {
    RequireKind(prop, {tkEnumeration});
    return GetEnumName(prop->PropType, prop->Get(obj).AsInt64());
}
AnsiString GetEnumProp(const TObject* obj, const AnsiString& name) { return GetEnumProp(obj, FindPropInfo(obj, name)); }

void SetEnumProp(TObject* obj, const TPropInfo* prop, const AnsiString& value) {
    RequireKind(prop, {tkEnumeration});
    SetPropValue(obj, prop, Variant(value));
}
void SetEnumProp(TObject* obj, const AnsiString& name, const AnsiString& value) {
    SetEnumProp(obj, FindPropInfo(obj, name), value);
}

AnsiString GetSetProp(const TObject* obj, const TPropInfo* prop, bool brackets) {
    RequireKind(prop, {tkSet});
    return SetToString(prop->PropType, prop->Get(obj).AsInt64(), brackets);
}
AnsiString GetSetProp(const TObject* obj, const AnsiString& name, bool brackets) {
    return GetSetProp(obj, FindPropInfo(obj, name), brackets);
}

void SetSetProp(TObject* obj, const TPropInfo* prop, const AnsiString& value) {
    RequireKind(prop, {tkSet});
    SetPropValue(obj, prop, Variant(value));
}
void SetSetProp(TObject* obj, const AnsiString& name, const AnsiString& value) {
    SetSetProp(obj, FindPropInfo(obj, name), value);
}

AnsiString GetStrProp(const TObject* obj, const TPropInfo* prop) {
    RequireKind(prop, {tkString, tkLString, tkWString});
    return prop->Get(obj).AsString();
}
AnsiString GetStrProp(const TObject* obj, const AnsiString& name) { return GetStrProp(obj, FindPropInfo(obj, name)); }

void SetStrProp(TObject* obj, const TPropInfo* prop, const AnsiString& value) {
    RequireKind(prop, {tkString, tkLString, tkWString});
    SetPropValue(obj, prop, Variant(value));
}
void SetStrProp(TObject* obj, const AnsiString& name, const AnsiString& value) {
    SetStrProp(obj, FindPropInfo(obj, name), value);
}

double GetFloatProp(const TObject* obj, const TPropInfo* prop) {
    RequireKind(prop, {tkFloat});
    return prop->Get(obj).AsDouble();
}
double GetFloatProp(const TObject* obj, const AnsiString& name) { return GetFloatProp(obj, FindPropInfo(obj, name)); }

void SetFloatProp(TObject* obj, const TPropInfo* prop, double value) {
    RequireKind(prop, {tkFloat});
    SetPropValue(obj, prop, Variant(value));
}
void SetFloatProp(TObject* obj, const AnsiString& name, double value) {
    SetFloatProp(obj, FindPropInfo(obj, name), value);
}

int64_t GetInt64Prop(const TObject* obj, const TPropInfo* prop) {
    RequireKind(prop, {tkInt64});
    return prop->Get(obj).AsInt64();
}
int64_t GetInt64Prop(const TObject* obj, const AnsiString& name) { return GetInt64Prop(obj, FindPropInfo(obj, name)); }

void SetInt64Prop(TObject* obj, const TPropInfo* prop, int64_t value) {
    RequireKind(prop, {tkInt64});
    SetPropValue(obj, prop, Variant(static_cast<long long>(value)));
}
void SetInt64Prop(TObject* obj, const AnsiString& name, int64_t value) {
    SetInt64Prop(obj, FindPropInfo(obj, name), value);
}

Variant GetVariantProp(const TObject* obj, const TPropInfo* prop) {
    RequireKind(prop, {tkVariant});
    return prop->Get(obj);
}
Variant GetVariantProp(const TObject* obj, const AnsiString& name) { return GetVariantProp(obj, FindPropInfo(obj, name)); }

void SetVariantProp(TObject* obj, const TPropInfo* prop, const Variant& value) {
    RequireKind(prop, {tkVariant});
    SetPropValue(obj, prop, value);
}
void SetVariantProp(TObject* obj, const AnsiString& name, const Variant& value) {
    SetVariantProp(obj, FindPropInfo(obj, name), value);
}

TObject* GetObjectProp(const TObject* obj, const TPropInfo* prop) {
    RequireKind(prop, {tkClass});
    return prop->GetObject(obj);
}
TObject* GetObjectProp(const TObject* obj, const AnsiString& name) { return GetObjectProp(obj, FindPropInfo(obj, name)); }

void SetObjectProp(TObject* obj, const TPropInfo* prop, TObject* value) {
    RequireKind(prop, {tkClass});
    RequireWritable(prop);
    prop->SetObject(obj, value);
}
void SetObjectProp(TObject* obj, const AnsiString& name, TObject* value) {
    SetObjectProp(obj, FindPropInfo(obj, name), value);
}

// ---- names ------------------------------------------------------------------------------

AnsiString GetEnumName(const TTypeInfo* type, int64_t ordinal) {
    if (type->Kind != tkEnumeration || !type->Enum) return AnsiString(static_cast<long long>(ordinal));
    if (ordinal < 0 || ordinal >= type->Enum->Count) return AnsiString();
    return type->Enum->Names[ordinal];
}

int GetEnumValue(const TTypeInfo* type, const AnsiString& name) {
    if (type->Kind != tkEnumeration || !type->Enum) {
        int64_t v = 0;
        return TryStrToInt64(name, v) && v >= 0 && v <= std::numeric_limits<int>::max() ? int(v) : -1;
    }
    const std::string_view n = TrimBlanks(name);
    for (int i = 0; i < type->Enum->Count; ++i)
        if (SameIdent(n, type->Enum->Names[i])) return i;
    return -1;
}

AnsiString SetToString(const TTypeInfo* setType, int64_t mask, bool brackets) {
    AnsiString out;
    const uint64_t bits = static_cast<uint64_t>(mask);
    for (int64_t o = setType->MinValue; o <= setType->MaxValue && o < 64; ++o) {
        if (!(bits & (uint64_t(1) << o))) continue;
        if (!out.IsEmpty()) out += ',';
        out += GetEnumName(setType->CompType, o);
    }
    return brackets ? "[" + out + "]" : out;
}

std::vector<AnsiString> SplitSetText(const AnsiString& text) {
    std::string_view s = TrimBlanks(text);
    if (!s.empty() && s.front() == '[') s.remove_prefix(1);
    if (!s.empty() && s.back() == ']') s.remove_suffix(1);
    std::vector<AnsiString> names;
    while (!s.empty()) {
        const size_t comma = s.find(',');
        const std::string_view part = TrimBlanks(s.substr(0, comma));
        if (!part.empty()) names.emplace_back(part);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    return names;
}

int SetElementOrdinal(const TTypeInfo* elementType, const AnsiString& name) {
    const int o = GetEnumValue(elementType, name);
    if (o < 0) RaiseElement(name);
    return o;
}

int64_t StringToSet(const TTypeInfo* setType, const AnsiString& text) {
    uint64_t mask = 0;
    for (const AnsiString& name : SplitSetText(text)) {
        const int o = SetElementOrdinal(setType->CompType, name);
        if (o < setType->MinValue || o > setType->MaxValue || o >= 64) RaiseElement(name);
        mask |= uint64_t(1) << o;
    }
    return static_cast<int64_t>(mask);
}

// ---- paths ------------------------------------------------------------------------------

TPropPath FindPropPath(TObject* root, const AnsiString& path) {
    TObject* obj = root;
    std::string_view rest = path;
    for (size_t dot; obj && (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1)) {
        const AnsiString part(rest.substr(0, dot));
        TComponent* owned = nullptr;
        if (auto* c = dynamic_cast<TComponent*>(obj)) owned = c->FindComponent(part);
        if (owned) {
            obj = owned;
            continue;
        }
        const TPropInfo* p = GetPropInfo(obj, part);
        if (!p || p->PropType->Kind != tkClass) return {};
        obj = p->GetObject(obj);
    }
    if (!obj) return {};
    const TPropInfo* p = GetPropInfo(obj, AnsiString(rest));
    if (!p) return {};
    return {obj, p};
}
