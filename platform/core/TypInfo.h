#pragma once
// Published-property reflection under the class library's TypInfo names.
//
// Every class with published properties lists them once, in its own .cpp, in a small table
// returned by its virtual ClassInfo(); nothing registers itself at start-up. The kind of a
// property follows from its getter's return type:
//
//   // header, beside the enumeration:
//   enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
//   PICTAVO_ENUM_INFO(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient")
//
//   class TMyControl : public TComponent {
//       PICTAVO_CLASS(TMyControl)
//   public:
//       int Left() const;             void SetLeft(int v);
//       TAlign Align() const;         void SetAlign(TAlign v);
//       AnsiString Caption() const;   void SetCaption(const AnsiString& v);
//       TFont* Font() const;          void SetFont(TFont* v);   // copies through Assign
//       TStrings* Items() const;
//       TDateTime Stamp() const;      void SetStamp(TDateTime v);
//       TNotifyEvent OnClick;
//   };
//
//   // .cpp:
//   PICTAVO_BEGIN_PROPS(TMyControl, TComponent)
//       PICTAVO_PROP_DEFAULT(Left, 0)
//       PICTAVO_PROP_DEFAULT(Align, alNone)
//       PICTAVO_PROP(Caption)
//       PICTAVO_PROP(Font)
//       PICTAVO_PROP_READONLY(Items)
//       PICTAVO_PROP_DATE(Stamp)
//       PICTAVO_EVENT(OnClick)
//   PICTAVO_END_PROPS
//
// Values travel as Variant: ordinals of integers, chars, enumerations (Boolean too) as
// varInteger, sets as their bit mask, Int64 as varInt64, floats as varDouble, strings as
// varString. Class properties are reached as objects, events through their closure field.

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TObject.h"
#include "platform/core/Variant.h"

#include <concepts>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

class TComponent;
class TCollection;
template <class Sig>
class TClosure;

// A name that is not a member of the enumeration or set it is meant for.
PICTAVO_EXCEPTION(EPropertyConvertError, EPropertyError);

enum TTypeKind : uint8_t {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
    tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray
};

struct TEnumNames {
    const char* const* Names;  // by ordinal, from 0
    int Count;
};

struct TClassInfo;

struct TTypeInfo {
    const char* Name;
    TTypeKind Kind;
    const TEnumNames* Enum;              // tkEnumeration: its names; tkSet: those of the element
    const TClassInfo& (*ClassOf)();      // tkClass; a function, as classes refer to each other
    int64_t MinValue;                    // ordinal range (tkSet: of the members)
    int64_t MaxValue;
    const TTypeInfo* CompType;           // tkSet: the element type

    const TClassInfo* Class() const { return ClassOf ? &ClassOf() : nullptr; }
};

struct TPropInfo {
    const char* Name;
    const TTypeInfo* PropType;
    Variant (*Get)(const TObject*);          // every kind but tkClass and tkMethod
    void (*Set)(TObject*, const Variant&);   // null when read-only
    TObject* (*GetObject)(const TObject*);   // tkClass
    void (*SetObject)(TObject*, TObject*);   // tkClass; null when read-only
    void* (*GetMethod)(TObject*);            // tkMethod: address of the closure field
    bool (*IsStored)(const TObject*);        // null: always stored
    bool HasDefault;                         // the ordinal default of the property
    int64_t Default;
};

struct TClassInfo {
    const char* Name;
    const TClassInfo* Parent;
    const TPropInfo* Props;  // own published properties in declaration order
    int PropCount;
    // Makes an instance: components get their owner, collection items their collection,
    // other classes ignore the argument. Null for classes that cannot be made this way.
    TObject* (*Create)(TObject* owner);

    bool InheritsFrom(const TClassInfo& cls) const;
};

// ---- look-up ----------------------------------------------------------------------------
// Names compare case-insensitively; a class's own properties come before its ancestors'.
const TPropInfo* GetPropInfo(const TClassInfo* cls, const AnsiString& name);
const TPropInfo* GetPropInfo(const TObject* obj, const AnsiString& name);
// Ancestors' properties first, each class's in declaration order; a property published
// again by a descendant keeps its place and takes the descendant's entry.
std::vector<const TPropInfo*> GetPropList(const TClassInfo* cls);
std::vector<const TPropInfo*> GetPropList(const TObject* obj);
bool IsPublishedProp(const TClassInfo* cls, const AnsiString& name);
bool IsPublishedProp(const TObject* obj, const AnsiString& name);
// These raise EPropertyError "Property X does not exist" for an unknown name.
const TPropInfo* FindPropInfo(const TObject* obj, const AnsiString& name);
TTypeKind PropType(const TObject* obj, const AnsiString& name);
TTypeKind PropType(const TClassInfo* cls, const AnsiString& name);
bool IsStoredProp(const TObject* obj, const TPropInfo* prop);
bool IsStoredProp(const TObject* obj, const AnsiString& name);

// ---- values -----------------------------------------------------------------------------
// preferStrings gives enumerations and sets as names ("alClient", "fsBold,fsItalic");
// otherwise Booleans come as varBoolean, other enumerations and sets as ordinals.
Variant GetPropValue(const TObject* obj, const TPropInfo* prop, bool preferStrings = true);
Variant GetPropValue(const TObject* obj, const AnsiString& name, bool preferStrings = true);
// Strings given for enumerations and sets are names; unknown names raise
// EPropertyConvertError. A read-only property raises EPropertyError.
void SetPropValue(TObject* obj, const TPropInfo* prop, const Variant& value);
void SetPropValue(TObject* obj, const AnsiString& name, const Variant& value);

int64_t GetOrdProp(const TObject* obj, const TPropInfo* prop);
int64_t GetOrdProp(const TObject* obj, const AnsiString& name);
void SetOrdProp(TObject* obj, const TPropInfo* prop, int64_t value);
void SetOrdProp(TObject* obj, const AnsiString& name, int64_t value);
AnsiString GetEnumProp(const TObject* obj, const TPropInfo* prop);
AnsiString GetEnumProp(const TObject* obj, const AnsiString& name);
void SetEnumProp(TObject* obj, const TPropInfo* prop, const AnsiString& value);
void SetEnumProp(TObject* obj, const AnsiString& name, const AnsiString& value);
AnsiString GetSetProp(const TObject* obj, const TPropInfo* prop, bool brackets = false);
AnsiString GetSetProp(const TObject* obj, const AnsiString& name, bool brackets = false);
void SetSetProp(TObject* obj, const TPropInfo* prop, const AnsiString& value);
void SetSetProp(TObject* obj, const AnsiString& name, const AnsiString& value);
AnsiString GetStrProp(const TObject* obj, const TPropInfo* prop);
AnsiString GetStrProp(const TObject* obj, const AnsiString& name);
void SetStrProp(TObject* obj, const TPropInfo* prop, const AnsiString& value);
void SetStrProp(TObject* obj, const AnsiString& name, const AnsiString& value);
double GetFloatProp(const TObject* obj, const TPropInfo* prop);
double GetFloatProp(const TObject* obj, const AnsiString& name);
void SetFloatProp(TObject* obj, const TPropInfo* prop, double value);
void SetFloatProp(TObject* obj, const AnsiString& name, double value);
int64_t GetInt64Prop(const TObject* obj, const TPropInfo* prop);
int64_t GetInt64Prop(const TObject* obj, const AnsiString& name);
void SetInt64Prop(TObject* obj, const TPropInfo* prop, int64_t value);
void SetInt64Prop(TObject* obj, const AnsiString& name, int64_t value);
Variant GetVariantProp(const TObject* obj, const TPropInfo* prop);
Variant GetVariantProp(const TObject* obj, const AnsiString& name);
void SetVariantProp(TObject* obj, const TPropInfo* prop, const Variant& value);
void SetVariantProp(TObject* obj, const AnsiString& name, const Variant& value);
TObject* GetObjectProp(const TObject* obj, const TPropInfo* prop);
TObject* GetObjectProp(const TObject* obj, const AnsiString& name);
// An object that is not of the property's class is ignored, as by the class library.
void SetObjectProp(TObject* obj, const TPropInfo* prop, TObject* value);
void SetObjectProp(TObject* obj, const AnsiString& name, TObject* value);

// ---- names of enumerations and sets -----------------------------------------------------
// For non-enumeration ordinal types the name is the number.
AnsiString GetEnumName(const TTypeInfo* type, int64_t ordinal);  // "" outside the range
int GetEnumValue(const TTypeInfo* type, const AnsiString& name);  // -1 when unknown
// Members in ordinal order, joined by ","; "[...]" with brackets.
AnsiString SetToString(const TTypeInfo* setType, int64_t mask, bool brackets = false);
// Accepts "[a,b]" or "a,b" with blanks; an unknown name raises EPropertyConvertError.
int64_t StringToSet(const TTypeInfo* setType, const AnsiString& text);
// The element names of a set text, brackets and blanks removed.
std::vector<AnsiString> SplitSetText(const AnsiString& text);
// The ordinal of a set element name; raises EPropertyConvertError when unknown.
int SetElementOrdinal(const TTypeInfo* elementType, const AnsiString& name);

// ---- paths ------------------------------------------------------------------------------
struct TPropPath {
    TObject* Instance = nullptr;
    const TPropInfo* Prop = nullptr;
    explicit operator bool() const { return Prop != nullptr; }
};
// Resolves "FontDialog.Font.Name" from root: every part but the last names a component
// owned by the object reached so far or, failing that, one of its class properties; the
// last part is a published property of the object reached. Empty when anything is missing.
TPropPath FindPropPath(TObject* root, const AnsiString& path);

// ---- type info of C++ types -------------------------------------------------------------
template <class T>
const TTypeInfo* TypeInfoOf();

// Events of one closure type, typed: null when the property is not an event of type E.
template <class E>
E* GetMethodProp(TObject* obj, const TPropInfo* prop) {
    if (!prop || prop->PropType != TypeInfoOf<E>() || !prop->GetMethod) return nullptr;
    return static_cast<E*>(prop->GetMethod(obj));
}
template <class E>
E* GetMethodProp(TObject* obj, const AnsiString& name) {
    return GetMethodProp<E>(obj, FindPropInfo(obj, name));
}

// Declares the published-class functions; put it first in the class body.
#define PICTAVO_CLASS(Cls)                                  \
public:                                                     \
    [[maybe_unused]] static constexpr const char* PictavoClassName = #Cls; \
    static const TClassInfo& StaticClassInfo();             \
    const TClassInfo* ClassInfo() const override;           \
                                                            \
private:

// The value names of an enumeration, declared once beside it (same namespace), in order.
#define PICTAVO_ENUM_INFO(E, ...)                                                          \
    inline const TTypeInfo* PictavoTypeInfoOf(const E*) {                                  \
        static const char* const names[] = {__VA_ARGS__};                                  \
        static const TEnumNames enumNames{names, int(std::size(names))};                   \
        static const TTypeInfo info{#E, tkEnumeration, &enumNames, nullptr, 0,             \
                                    int64_t(std::size(names)) - 1, nullptr};               \
        return &info;                                                                      \
    }

// Gives a Set<> alias its own type name ("TFontStyles"); optional.
#define PICTAVO_SET_INFO(S)                                                                \
    inline const TTypeInfo* PictavoTypeInfoOf(const S*) {                                  \
        static const TTypeInfo info = ::typinfo_detail::SetInfo<S>(#S);                    \
        return &info;                                                                      \
    }

#define PICTAVO_BEGIN_PROPS(Cls, ParentCls)                                                \
    const TClassInfo* Cls::ClassInfo() const { return &StaticClassInfo(); }                \
    const TClassInfo& Cls::StaticClassInfo() {                                             \
        using PictavoSelf = Cls;                                                           \
        using PictavoParent = ParentCls;                                                   \
        static_assert(std::is_base_of_v<PictavoParent, PictavoSelf>, "wrong parent class"); \
        static constexpr const char* pictavoName = #Cls;                                   \
        static const TPropInfo pictavoProps[] = {

#define PICTAVO_END_PROPS                                                                  \
        TPropInfo{}};                                                                      \
        static const TClassInfo info{pictavoName, &PictavoParent::StaticClassInfo(),       \
                                     pictavoProps, int(std::size(pictavoProps)) - 1,       \
                                     ::typinfo_detail::CreatorFor<PictavoSelf>()};         \
        return info;                                                                       \
    }

// A class without published properties of its own.
#define PICTAVO_CLASS_INFO(Cls, ParentCls) PICTAVO_BEGIN_PROPS(Cls, ParentCls) PICTAVO_END_PROPS

// X() / SetX(v)
#define PICTAVO_PROP(P) \
    ::typinfo_detail::Prop<PictavoSelf, &PictavoSelf::P, &PictavoSelf::Set##P>(#P),
// X() / SetX(v) with the class library's ordinal default
#define PICTAVO_PROP_DEFAULT(P, Def) \
    ::typinfo_detail::WithDefault(   \
        ::typinfo_detail::Prop<PictavoSelf, &PictavoSelf::P, &PictavoSelf::Set##P>(#P), int64_t(Def)),
// X() only
#define PICTAVO_PROP_READONLY(P) ::typinfo_detail::Prop<PictavoSelf, &PictavoSelf::P, nullptr>(#P),
// A TDateTime property (a double in C++): a float named "TDateTime"
#define PICTAVO_PROP_DATE(P)                                                                   \
    ::typinfo_detail::Prop<PictavoSelf, &PictavoSelf::P, &PictavoSelf::Set##P>(#P,               \
                                                                             DateTimeTypeInfo()),
// Accessors with other names
#define PICTAVO_PROP_ACCESS(P, Getter, Setter) \
    ::typinfo_detail::Prop<PictavoSelf, &PictavoSelf::Getter, &PictavoSelf::Setter>(#P),
// X() / SetX(v), stored only when the member function Stored() const answers true
#define PICTAVO_PROP_STORED(P, Stored)                                                        \
    ::typinfo_detail::WithStored<PictavoSelf, &PictavoSelf::Stored>(                          \
        ::typinfo_detail::Prop<PictavoSelf, &PictavoSelf::P, &PictavoSelf::Set##P>(#P)),
// An event: a public closure field
#define PICTAVO_EVENT(P) ::typinfo_detail::Event<PictavoSelf, &PictavoSelf::P>(#P),

// ---- implementation details of the macros -----------------------------------------------
const TTypeInfo* BooleanTypeInfo();
const TTypeInfo* DateTimeTypeInfo();
const TTypeInfo* StringTypeInfo();
const TTypeInfo* VariantTypeInfo();

void PictavoTypeInfoOf(...) = delete;

namespace typinfo_detail {

const TTypeInfo* CharTypeInfo(bool wide);
const TTypeInfo* FloatTypeInfo(bool single);
[[noreturn]] void RaiseRange(const TTypeInfo* type, int64_t value);
TComponent* AsComponent(TObject* obj);
TCollection* AsCollection(TObject* obj);
TObject* AfterConstruct(TComponent* c);  // runs AfterConstruction; frees c when it raises

template <class T>
concept HasNamedInfo = requires(const T* p) {
    { PictavoTypeInfoOf(p) } -> std::same_as<const TTypeInfo*>;
};
template <class T>
concept IsSet = requires {
    typename T::ElementType;
    T::MinElement;
    T::MaxElement;
};
template <class T>
struct IsClosure : std::false_type {};
template <class Sig>
struct IsClosure<TClosure<Sig>> : std::true_type {};
template <class T>
concept IsObjectPtr = std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<T>>>;

template <class S>
TTypeInfo SetInfo(const char* name) {
    const TTypeInfo* element = TypeInfoOf<typename S::ElementType>();
    return TTypeInfo{name, tkSet, element->Enum, nullptr, S::MinElement, S::MaxElement, element};
}

template <class T>
const TTypeInfo* IntegerTypeInfo() {
    constexpr bool s = std::is_signed_v<T>;
    constexpr const char* name = sizeof(T) == 1 ? (s ? "ShortInt" : "Byte")
                                 : sizeof(T) == 2 ? (s ? "SmallInt" : "Word")
                                 : sizeof(T) == 4 ? (s ? "Integer" : "Cardinal")
                                                  : (s ? "Int64" : "UInt64");
    static const TTypeInfo info{name, sizeof(T) == 8 ? tkInt64 : tkInteger, nullptr, nullptr,
                                int64_t(std::numeric_limits<T>::min()),
                                int64_t(std::numeric_limits<T>::max()), nullptr};
    return &info;
}

template <class T>
constexpr const char* ClassNameOf() {
    if constexpr (requires { T::PictavoClassName; }) return T::PictavoClassName;
    else return "TObject";
}

// Constant data only: the class's own table may be the one being built right now.
template <class T>
const TTypeInfo* ClassTypeInfo() {
    static constexpr TTypeInfo info{ClassNameOf<T>(), tkClass, nullptr, &T::StaticClassInfo, 0, 0, nullptr};
    return &info;
}

template <class T>
const TTypeInfo* MethodTypeInfo() {
    static const TTypeInfo info{std::is_same_v<T, TClosure<void(TObject*)>> ? "TNotifyEvent" : "TMethod",
                                tkMethod, nullptr, nullptr, 0, 0, nullptr};
    return &info;
}

// Ordinal of a Variant for an enumeration or char property: strings are names (one-letter
// texts for chars); enumerations are range-checked.
int64_t OrdinalFromVariant(const Variant& v, const TTypeInfo* type);
int64_t SetMaskFromVariant(const Variant& v, const TTypeInfo* type);

template <class T>
Variant ToVariant(const T& v) {
    if constexpr (std::is_same_v<T, Variant>) return v;
    else if constexpr (std::is_same_v<T, AnsiString>) return Variant(v);
    else if constexpr (std::is_same_v<T, bool>) return Variant(int(v));
    else if constexpr (std::is_enum_v<T>) return Variant(int(v));
    else if constexpr (IsSet<T>) {
        if constexpr (T::MaxElement < 32) return Variant(int(uint32_t(v.ToInt())));
        else return Variant(static_cast<long long>(v.ToInt()));
    } else if constexpr (std::is_same_v<T, char>) return Variant(int(static_cast<unsigned char>(v)));
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) return Variant(static_cast<long long>(v));
    else if constexpr (std::is_same_v<T, unsigned>) return Variant(v);
    else if constexpr (std::is_integral_v<T>) return Variant(int(v));
    else if constexpr (std::is_floating_point_v<T>) return Variant(double(v));
    else static_assert(sizeof(T) == 0, "no Variant form for this property type");
}

template <class T>
T FromVariant(const Variant& v, const TTypeInfo* type) {
    if constexpr (std::is_same_v<T, Variant>) return v;
    else if constexpr (std::is_same_v<T, AnsiString>) return VarToStr(v);
    else if constexpr (std::is_same_v<T, bool>) return OrdinalFromVariant(v, type) != 0;
    else if constexpr (std::is_enum_v<T>) return static_cast<T>(OrdinalFromVariant(v, type));
    else if constexpr (IsSet<T>) return T::FromInt(uint64_t(SetMaskFromVariant(v, type)));
    else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char16_t>)
        return static_cast<T>(OrdinalFromVariant(v, type));
    else if constexpr (std::is_integral_v<T>) return static_cast<T>(v.AsInt64());
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(v.AsDouble());
    else static_assert(sizeof(T) == 0, "no Variant form for this property type");
}

template <class F>
struct GetterTraits;
template <class C, class R>
struct GetterTraits<R (C::*)() const> { using Value = std::remove_cvref_t<R>; };
template <class C, class R>
struct GetterTraits<R (C::*)() const noexcept> { using Value = std::remove_cvref_t<R>; };
template <class C, class R>
struct GetterTraits<R (C::*)()> { using Value = std::remove_cvref_t<R>; };
template <class C, class R>
struct GetterTraits<R (C::*)() noexcept> { using Value = std::remove_cvref_t<R>; };

template <class F>
struct SetterTraits;
template <class C, class R, class A>
struct SetterTraits<R (C::*)(A)> { using Arg = std::remove_cvref_t<A>; };
template <class C, class R, class A>
struct SetterTraits<R (C::*)(A) noexcept> { using Arg = std::remove_cvref_t<A>; };

template <class Self, auto Getter>
decltype(auto) CallGetter(const TObject* obj) {
    // const_cast admits getters that are not const members
    return (const_cast<Self*>(static_cast<const Self*>(obj))->*Getter)();
}

template <class Self, auto Getter>
Variant GetValue(const TObject* obj) {
    using V = typename GetterTraits<decltype(Getter)>::Value;
    return ToVariant<V>(CallGetter<Self, Getter>(obj));
}

template <class Self, auto Getter, auto Setter>
void SetValue(TObject* obj, const Variant& v) {
    using A = typename SetterTraits<decltype(Setter)>::Arg;
    const TTypeInfo* type = TypeInfoOf<typename GetterTraits<decltype(Getter)>::Value>();
    (static_cast<Self*>(obj)->*Setter)(FromVariant<A>(v, type));
}

template <class Self, auto Getter>
TObject* GetObj(const TObject* obj) {
    auto* p = CallGetter<Self, Getter>(obj);
    return const_cast<TObject*>(static_cast<const TObject*>(p));
}

template <class Self, auto Setter>
void SetObj(TObject* obj, TObject* value) {
    using A = typename SetterTraits<decltype(Setter)>::Arg;
    using Target = std::remove_pointer_t<A>;
    Target* t = dynamic_cast<Target*>(value);
    if (value && !t) return;
    (static_cast<Self*>(obj)->*Setter)(t);
}

template <class Self, auto Getter, auto Setter>
TPropInfo Prop(const char* name, const TTypeInfo* type = nullptr) {
    using V = typename GetterTraits<decltype(Getter)>::Value;
    constexpr bool writable = !std::is_null_pointer_v<decltype(Setter)>;
    TPropInfo p{};
    p.Name = name;
    p.PropType = type ? type : TypeInfoOf<V>();
    if constexpr (IsObjectPtr<V>) {
        p.GetObject = &GetObj<Self, Getter>;
        if constexpr (writable) p.SetObject = &SetObj<Self, Setter>;
    } else {
        p.Get = &GetValue<Self, Getter>;
        if constexpr (writable) p.Set = &SetValue<Self, Getter, Setter>;
    }
    return p;
}

inline TPropInfo WithDefault(TPropInfo p, int64_t def) {
    p.HasDefault = true;
    p.Default = def;
    return p;
}

template <class Self, auto Stored>
TPropInfo WithStored(TPropInfo p) {
    p.IsStored = [](const TObject* obj) -> bool { return (static_cast<const Self*>(obj)->*Stored)(); };
    return p;
}

template <class Self, auto Field>
TPropInfo Event(const char* name) {
    using E = std::remove_cvref_t<decltype(static_cast<Self*>(nullptr)->*Field)>;
    static_assert(IsClosure<E>::value, "events are TClosure fields");
    TPropInfo p{};
    p.Name = name;
    p.PropType = TypeInfoOf<E>();
    p.GetMethod = [](TObject* obj) -> void* { return &(static_cast<Self*>(obj)->*Field); };
    return p;
}

template <class Cls>
constexpr auto CreatorFor() -> TObject* (*)(TObject*) {
    if constexpr (std::is_abstract_v<Cls>) {
        return nullptr;
    } else if constexpr (std::is_base_of_v<TComponent, Cls>) {
        if constexpr (std::is_constructible_v<Cls, TComponent*>)
            return [](TObject* owner) -> TObject* { return AfterConstruct(new Cls(AsComponent(owner))); };
        else return nullptr;
    } else if constexpr (std::is_constructible_v<Cls, TCollection*>) {
        return [](TObject* owner) -> TObject* { return new Cls(AsCollection(owner)); };
    } else if constexpr (std::is_default_constructible_v<Cls>) {
        return [](TObject*) -> TObject* { return new Cls(); };
    } else {
        return nullptr;
    }
}

}  // namespace typinfo_detail

template <class T>
const TTypeInfo* TypeInfoOf() {
    using U = std::remove_cv_t<T>;
    using namespace typinfo_detail;
    if constexpr (HasNamedInfo<U>) return PictavoTypeInfoOf(static_cast<const U*>(nullptr));
    else if constexpr (std::is_same_v<U, bool>) return BooleanTypeInfo();
    else if constexpr (std::is_same_v<U, char>) return CharTypeInfo(false);
    else if constexpr (std::is_same_v<U, wchar_t> || std::is_same_v<U, char16_t>) return CharTypeInfo(true);
    else if constexpr (std::is_enum_v<U>) static_assert(sizeof(U) == 0, "declare PICTAVO_ENUM_INFO beside the enumeration");
    else if constexpr (IsSet<U>) {
        static const TTypeInfo info = SetInfo<U>("Set");
        return &info;
    } else if constexpr (std::is_integral_v<U>) return IntegerTypeInfo<U>();
    else if constexpr (std::is_same_v<U, double>) return FloatTypeInfo(false);
    else if constexpr (std::is_same_v<U, float>) return FloatTypeInfo(true);
    else if constexpr (std::is_same_v<U, AnsiString>) return StringTypeInfo();
    else if constexpr (std::is_same_v<U, Variant>) return VariantTypeInfo();
    else if constexpr (IsObjectPtr<U>) return ClassTypeInfo<std::remove_cv_t<std::remove_pointer_t<U>>>();
    else if constexpr (IsClosure<U>::value) return MethodTypeInfo<U>();
    else static_assert(sizeof(U) == 0, "no published form for this type");
}
