#pragma once
// TCombineImagesForm: the combine images dialog. Created with the program's forms at start-up
// (global CombineImagesForm); until it is built it stands as an empty form
// (CombineImagesFormPending.cpp).

#include "platform/ui/Form.h"

class TCombineImagesForm : public TForm {
    PICTAVO_CLASS(TCombineImagesForm)
public:
    explicit TCombineImagesForm(TComponent* AOwner);
};

extern TCombineImagesForm* CombineImagesForm;
