#pragma once
// TResizeForm: the resize dialog. Created with the program's forms at start-up (global
// ResizeForm); until it is built it stands as an empty form (ResizeFormPending.cpp).

#include "platform/ui/Form.h"

class TCheckBox;

class TResizeForm : public TForm {
    PICTAVO_CLASS(TResizeForm)
public:
    explicit TResizeForm(TComponent* AOwner);
    // Presets the dialog with the image size (100 %) and shows it; the dialog applies its result.
    void Execute(int imageWidth, int imageHeight);

    // New blank images get a transparent background (default off).
    TCheckBox* CheckBoxUseTransparentBackground = nullptr;
};

extern TResizeForm* ResizeForm;
