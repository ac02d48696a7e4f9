#pragma once
// TCombineImagesForm: the combine images dialog. Created with the program's forms at start-up
// (global CombineImagesForm); until it is built it stands as an empty form
// (CombineImagesFormPending.cpp).

#include "platform/ui/Form.h"

class TCombineImagesForm : public TForm {
    PICTAVO_CLASS(TCombineImagesForm)
public:
    explicit TCombineImagesForm(TComponent* AOwner);
    // Loads file and asks how to combine it; true when confirmed.
    bool Execute(const AnsiString& file);
    // Combines as confirmed; true when the image changed.
    bool DoCombine();
};

extern TCombineImagesForm* CombineImagesForm;
