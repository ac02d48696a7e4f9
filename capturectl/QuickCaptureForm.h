#pragma once
// TQuickCaptureForm: the quick-capture bar. Created with the program's forms at start-up
// (global QuickCaptureForm); until it is built it stands as an empty form
// (QuickCaptureFormPending.cpp).

#include "platform/ui/Form.h"

class TQuickCaptureForm : public TForm {
    PICTAVO_CLASS(TQuickCaptureForm)
public:
    explicit TQuickCaptureForm(TComponent* AOwner);
    // Hides a showing bar.
    void HideBar();
    // Shows a hidden bar; reveal also brings a recessed docked bar out at once.
    void ShowBar(bool reveal);
};

extern TQuickCaptureForm* QuickCaptureForm;
