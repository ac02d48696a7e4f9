#pragma once
// A radio button. Checking one (by the user or the program) unchecks the other radio
// buttons of the same parent and fires OnClick; a click on a checked button changes nothing.

#include "platform/ui/ControlTypes.h"
#include "platform/ui/WinControl.h"

class TRadioButton : public TWinControl {
    PICTAVO_CLASS(TRadioButton)
public:
    explicit TRadioButton(TComponent* AOwner);

    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);

protected:
    void TextChanged() override;

private:
    void TurnSiblingsOff();
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};
