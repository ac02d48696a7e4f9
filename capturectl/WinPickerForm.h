#pragma once
// TWinPickerForm: the window picker that serves the scrolling capture wizard (global
// WinPickerForm, null while none exists); until it is built it stands as an empty form
// (WinPickerFormPending.cpp).

#include "platform/ui/Form.h"

class TWinPickerForm : public TForm {
    PICTAVO_CLASS(TWinPickerForm)
public:
    explicit TWinPickerForm(TComponent* AOwner);
};

extern TWinPickerForm* WinPickerForm;
