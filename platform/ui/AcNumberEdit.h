#pragma once
// The component pack's number edit: a whole number in a box with up and down buttons.
// Value is the number, Text its decimal text; MinValue and MaxValue limit it unless both
// are equal. A Text that is a whole number (blanks around it allowed) sets Value, clamped
// to the range; any other Text leaves the value as it is. Text always shows the value.

#include "platform/ui/SpinEdit.h"

class TacNumberEdit : public TSpinEdit {
    PICTAVO_CLASS(TacNumberEdit)
public:
    explicit TacNumberEdit(TComponent* AOwner);

protected:
    void TextChanged() override;
};
