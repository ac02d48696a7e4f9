#pragma once
// Objects that can copy their state from one another and publish properties.

#include "platform/core/TypInfo.h"

class TPersistent : public TObject {
    PICTAVO_CLASS(TPersistent)
public:
    // Copies Source's state into this object; the base asks Source to do it (AssignTo).
    virtual void Assign(TPersistent* Source);

protected:
    // The base raises EConvertError "Cannot assign a <source class> to a <dest class>".
    virtual void AssignTo(TPersistent* Dest);
    [[noreturn]] void AssignError(TPersistent* Source);
};
