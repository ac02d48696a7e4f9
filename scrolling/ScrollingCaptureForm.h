#pragma once
// TScrollingCaptureForm: the object and scrolling capture wizard. Made with no owner when the
// object capture first needs it (global ScrollingCaptureForm, null until then) and freed when
// the wizard is done; until it is built it stands as an empty form
// (ScrollingCaptureFormPending.cpp).

#include "platform/ui/Form.h"

class TScrollingCaptureForm : public TForm {
    PICTAVO_CLASS(TScrollingCaptureForm)
public:
    explicit TScrollingCaptureForm(TComponent* AOwner);
    // Accepts the current pick of an open picker overlay.
    void AcceptPickerSelection();
    // A scrolling capture runs (not only the wizard being open).
    bool IsCaptureRunning();
    // Stops a running capture with reason as its message.
    void InterruptCapture(const AnsiString& reason);
};

extern TScrollingCaptureForm* ScrollingCaptureForm;
