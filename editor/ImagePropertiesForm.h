#pragma once
// TImagePropertiesForm: the image properties dialog (global ImagePropertiesForm, created once
// at start-up). The colour-depth command presets the controls from the image, shows it with
// Execute and, on OK, reads the colour-depth choice, the colour count, the two resolutions
// and the samples per pixel (0 one sample, 1 three). GUI thread only.

#include "platform/ui/Form.h"

class TButton;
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
    TButton* ButtonOk = nullptr;
    TButton* ButtonCancel = nullptr;
};

extern TImagePropertiesForm* ImagePropertiesForm;
