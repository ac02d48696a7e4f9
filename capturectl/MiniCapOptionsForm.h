#pragma once
// TMiniCapOptionsForm: the capture options of the quick-capture bar. Created with the program's
// forms at start-up (global MiniCapOptionsForm); until it is built it stands as an empty form
// (MiniCapOptionsFormPending.cpp).

#include "platform/ui/Form.h"

class TMiniCapOptionsForm : public TForm {
    PICTAVO_CLASS(TMiniCapOptionsForm)
public:
    explicit TMiniCapOptionsForm(TComponent* AOwner);
};

extern TMiniCapOptionsForm* MiniCapOptionsForm;
