#pragma once
// The combo box of forms.

#include "platform/ui/CustomComboBox.h"

class TComboBox : public TCustomComboBox {
    PICTAVO_CLASS(TComboBox)
public:
    explicit TComboBox(TComponent* AOwner);
};
