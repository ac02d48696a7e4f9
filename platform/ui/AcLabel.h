#pragma once
// The component pack's label: the class library's label under the pack's name.

#include "platform/ui/Label.h"

class TacLabel : public TLabel {
    PICTAVO_CLASS(TacLabel)
public:
    explicit TacLabel(TComponent* AOwner) : TLabel(AOwner) {}
};
