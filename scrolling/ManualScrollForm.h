#pragma once
// TManualScrollForm: the manual scrolling capture's instruction window. Created with the
// program's forms at start-up (global ManualScrollForm); until it is built it stands as an
// empty form (ManualScrollFormPending.cpp).

#include "platform/ui/Form.h"

class TManualScrollForm : public TForm {
    PICTAVO_CLASS(TManualScrollForm)
public:
    explicit TManualScrollForm(TComponent* AOwner);
    // A manual scrolling capture is in progress.
    bool IsActive();
    // Marks it cancelled and closes the instruction window.
    void CancelCapture();
};

extern TManualScrollForm* ManualScrollForm;
