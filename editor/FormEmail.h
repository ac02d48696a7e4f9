#pragma once
// TFormEmail: the e-mail addressing dialog. Created with the program's forms at start-up
// (global FormEmail); until it is built it stands as an empty form (FormEmailPending.cpp).

#include "platform/ui/Form.h"

class TFormEmail : public TForm {
    PICTAVO_CLASS(TFormEmail)
public:
    explicit TFormEmail(TComponent* AOwner);
};

extern TFormEmail* FormEmail;
