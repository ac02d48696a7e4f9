#pragma once
// TSaveOverwriteForm: the save-changes dialog. Created with the program's forms at start-up
// (global SaveOverwriteForm); until it is built it stands as an empty form
// (SaveOverwriteFormPending.cpp).

#include "platform/ui/Form.h"

class TSaveOverwriteForm : public TForm {
    PICTAVO_CLASS(TSaveOverwriteForm)
public:
    explicit TSaveOverwriteForm(TComponent* AOwner);
};

extern TSaveOverwriteForm* SaveOverwriteForm;
