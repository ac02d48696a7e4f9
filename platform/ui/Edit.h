#pragma once
// A single-line text box.

#include "platform/ui/CustomEdit.h"

class TEdit : public TCustomEdit {
    PICTAVO_CLASS(TEdit)
public:
    explicit TEdit(TComponent* AOwner);
};
