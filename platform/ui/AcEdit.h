#pragma once
// The component pack's one-line edit: the class library's edit under the pack's name.

#include "platform/ui/Edit.h"

class TacEdit : public TEdit {
    PICTAVO_CLASS(TacEdit)
public:
    explicit TacEdit(TComponent* AOwner) : TEdit(AOwner) {}
};
