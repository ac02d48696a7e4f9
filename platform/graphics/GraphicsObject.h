#pragma once
// Base of pens, brushes and fonts: a persistent object that reports its changes.

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"

class TGraphicsObject : public TPersistent {
    PICTAVO_CLASS(TGraphicsObject)
public:
    // Fired after every change of a property.
    TNotifyEvent OnChange;

protected:
    void Changed();
    // Stores v and reports the change when it differs.
    template <class T>
    void Update(T& field, const T& v) {
        if (field == v) return;
        field = v;
        Changed();
    }
};
