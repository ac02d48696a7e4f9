#pragma once
// TImagePropertiesForm: the image properties dialog (colour depth, resolution). Created with
// the program's forms at start-up (global ImagePropertiesForm); until it is built it stands as
// an empty form (ImagePropertiesFormPending.cpp) with the controls the colour-depth command
// presets and reads.

#include "platform/ui/Form.h"

class TLabel;
class TRadioGroup;
class TacNumberEdit;

class TImagePropertiesForm : public TForm {
    PICTAVO_CLASS(TImagePropertiesForm)
public:
    explicit TImagePropertiesForm(TComponent* AOwner);

    // mrOk when the user confirmed.
    TModalResult Execute();

    TLabel* LabelColorsUsed = nullptr;
    // "No Change", "24 bit", "Specifc Color Count", "Grayscale", "Black&White (FloydSteinberg)",
    // "Black&White (Ordered)", "Black&White (Threshold)".
    TRadioGroup* RadioGroupColorDepth = nullptr;
    TacNumberEdit* acNumberEditImageColorCount = nullptr;
    TacNumberEdit* acNumberEditDPIX = nullptr;
    TacNumberEdit* acNumberEditDPIY = nullptr;
    // "Color Mapped (8 bit)", "True Color (32 bit)".
    TRadioGroup* RadioGroupSamplesPer = nullptr;
};

extern TImagePropertiesForm* ImagePropertiesForm;
