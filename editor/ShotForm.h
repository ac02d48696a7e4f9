#pragma once
// TShotForm: the standalone screenshot window. Created with the program's forms at start-up
// (global ShotForm); until it is built it stands as an empty form (ShotFormPending.cpp).

#include "platform/ui/Form.h"

class TShotForm : public TForm {
    PICTAVO_CLASS(TShotForm)
public:
    explicit TShotForm(TComponent* AOwner);
    // Closes the window, past its own refusal to close.
    void ForceClose();
};

extern TShotForm* ShotForm;
