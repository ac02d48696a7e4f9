#pragma once
// TResizeForm: the resize dialog. Created with the program's forms at start-up (global
// ResizeForm); until it is built it stands as an empty form (ResizeFormPending.cpp) with the
// controls that the image commands read.

#include "platform/ui/Form.h"

class TCheckBox;
class TColorPickCombo;
class TImageEnVect;
class TacCheckGroupBox;
class TacLabeledComboBox;
class TacNumberEdit;

class TResizeForm : public TForm {
    PICTAVO_CLASS(TResizeForm)
public:
    explicit TResizeForm(TComponent* AOwner);
    // Presets the dialog with the image size (100 %) and shows it; the dialog applies its result.
    void Execute(int imageWidth, int imageHeight);
    // Applies the dialog's settings to the view without showing it, the objects following
    // when adjustObjects; true when the image changed.
    bool ApplyResize(TImageEnVect* view, bool adjustObjects);

    // New blank images get a transparent background (default off).
    TCheckBox* CheckBoxUseTransparentBackground = nullptr;
    // The colour of added canvas (white).
    TColorPickCombo* ColorPickCombo_ResizeColor = nullptr;
    // The resampling filter: item i is the filter of ordinal i (5 "Lanczos3").
    TacLabeledComboBox* acLabeledComboBoxFilter = nullptr;
    // The border to add around the canvas, in pixels per side, when the group is checked.
    TacCheckGroupBox* acCheckGroupBox_Resize = nullptr;
    TacNumberEdit* NumberEdit_BorderPlusLeft = nullptr;
    TacNumberEdit* NumberEdit_BorderPlusRight = nullptr;
    TacNumberEdit* NumberEdit_BorderPlusTop = nullptr;
    TacNumberEdit* NumberEdit_BorderPlusBottom = nullptr;
};

extern TResizeForm* ResizeForm;
