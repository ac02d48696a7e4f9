#pragma once
// Root of the class hierarchy. Classes with published properties or a class name of their
// own override ClassInfo() through the macros of TypInfo.h.

#include "platform/core/AnsiString.h"

struct TClassInfo;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo* ClassInfo() const;
    AnsiString ClassName() const;
    bool InheritsFrom(const TClassInfo& cls) const;

    // Frees the object; components override it with their ordered tear-down.
    virtual void Free() { delete this; }
};

// Frees the object (if any) and clears the reference.
template <class T>
void FreeAndNil(T*& obj) {
    T* o = obj;
    obj = nullptr;
    if (o) o->Free();
}
