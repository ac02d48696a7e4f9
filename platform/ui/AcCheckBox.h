#pragma once
// The component pack's check box: the class library's check box under the pack's name.

#include "platform/ui/CheckBox.h"

class TacCheckBox : public TCheckBox {
    PICTAVO_CLASS(TacCheckBox)
public:
    explicit TacCheckBox(TComponent* AOwner) : TCheckBox(AOwner) {}
};
