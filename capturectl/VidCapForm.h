#pragma once
// TVidCapForm: the webcam window. Created with the program's forms at start-up (global
// VidCapForm); until it is built it stands as an empty form (VidCapFormPending.cpp).

#include "platform/ui/Form.h"

class TVidCapForm : public TForm {
    PICTAVO_CLASS(TVidCapForm)
public:
    explicit TVidCapForm(TComponent* AOwner);
};

extern TVidCapForm* VidCapForm;
