#pragma once
// The decimal spin edit of the forms (Value a decimal number, range MinValue to MaxValue):
// the layer's float spin edit under the forms' name.

#include "platform/ui/FloatSpinEdit.h"

class TBMSpinEdit : public TFloatSpinEdit {
    PICTAVO_CLASS(TBMSpinEdit)
public:
    explicit TBMSpinEdit(TComponent* AOwner) : TFloatSpinEdit(AOwner) {}
};
