#include "platform/core/TObject.h"

#include "platform/core/TypInfo.h"

const TClassInfo& TObject::StaticClassInfo() {
    static const TClassInfo info{"TObject", nullptr, nullptr, 0, nullptr};
    return info;
}

const TClassInfo* TObject::ClassInfo() const { return &StaticClassInfo(); }

AnsiString TObject::ClassName() const { return ClassInfo()->Name; }

bool TObject::InheritsFrom(const TClassInfo& cls) const { return ClassInfo()->InheritsFrom(cls); }
