#pragma once
// TShotForm: the standalone screenshot window. Created with the program's forms at start-up
// (global ShotForm); until it is built it stands as a form with only the panel that takes the
// editor view, and hiding it switches the standalone mode off (ShotFormPending.cpp).

#include "platform/ui/Form.h"

class TPanel;

class TShotForm : public TForm {
    PICTAVO_CLASS(TShotForm)
public:
    explicit TShotForm(TComponent* AOwner);
    // Closes the window, past its own refusal to close.
    void ForceClose();

    TPanel* PanelMain = nullptr;  // fills the window; the editor view moves in here
};

extern TShotForm* ShotForm;
