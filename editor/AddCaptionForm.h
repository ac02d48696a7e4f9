#pragma once
// TAddCaptionForm: the caption dialog. Created with the program's forms at start-up (global
// AddCaptionForm); until it is built it stands as an empty form (AddCaptionFormPending.cpp).

#include "platform/ui/Form.h"

class TCustomComboBox;

class TAddCaptionForm : public TForm {
    PICTAVO_CLASS(TAddCaptionForm)
public:
    explicit TAddCaptionForm(TComponent* AOwner);
};

extern TAddCaptionForm* AddCaptionForm;

// Above 96 DPI the combo box's height and item height grow with the screen; at 96 DPI
// nothing changes.
void ScaleComboBoxForDPI(TCustomComboBox* combo);
