#pragma once
// TSpliceForm: the splice dialog. Created with the program's forms at start-up (global
// SpliceForm); until it is built it stands as an empty form (SpliceFormPending.cpp).

#include "platform/ui/Form.h"

class TSpliceForm : public TForm {
    PICTAVO_CLASS(TSpliceForm)
public:
    explicit TSpliceForm(TComponent* AOwner);
};

extern TSpliceForm* SpliceForm;
