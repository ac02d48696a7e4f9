#pragma once
// TWinPickerForm: the window picker that serves the scrolling capture wizard (global
// WinPickerForm, null while none exists); until it is built it stands as an empty form
// (WinPickerFormPending.cpp).

#include "platform/ui/Form.h"

class TWinPickerForm : public TForm {
    PICTAVO_CLASS(TWinPickerForm)
public:
    explicit TWinPickerForm(TComponent* AOwner);
    // Asks the picker to end without a pick; its owner closes it.
    void RequestCancel();
};

extern TWinPickerForm* WinPickerForm;
