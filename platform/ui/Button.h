#pragma once
// A push button. A click sets the form's ModalResult to the button's (which ends a modal
// form) and fires OnClick. Enter clicks the focused button, or the Default button when no
// button has the focus; Esc clicks the Cancel button.

#include "platform/ui/Form.h"

class TButton : public TWinControl {
    PICTAVO_CLASS(TButton)
public:
    explicit TButton(TComponent* AOwner);

    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }

    // As a click of the user: the form's ModalResult, then OnClick.
    void Click() override;

protected:
    TButton(TComponent* AOwner, QWidget* widget);
    void TextChanged() override;
    bool DialogKey(Word Key, TShiftState Shift) override;

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modalResult_ = mrNone;
};
