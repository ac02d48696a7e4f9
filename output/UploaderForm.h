#pragma once
// TUploaderForm: the uploader window. Created with the program's forms at start-up (global
// UploaderForm); until it is built it stands as an empty form (UploaderFormPending.cpp).

#include "platform/ui/Form.h"

class TCheckBox;

class TUploaderForm : public TForm {
    PICTAVO_CLASS(TUploaderForm)
public:
    explicit TUploaderForm(TComponent* AOwner);
    bool IsWindowShown();
    void SetWindowShown(bool shown);

    // "Automatically show window when file queues for upload" (checked).
    TCheckBox* CheckBoxAutoShowWindowOnQueue = nullptr;
};

extern TUploaderForm* UploaderForm;
