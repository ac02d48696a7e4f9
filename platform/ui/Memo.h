#pragma once
// The multi-line text box of forms.

#include "platform/ui/CustomMemo.h"

class TMemo : public TCustomMemo {
    PICTAVO_CLASS(TMemo)
public:
    explicit TMemo(TComponent* AOwner);
};
