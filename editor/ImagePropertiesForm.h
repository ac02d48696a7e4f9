#pragma once
// TImagePropertiesForm: the image properties dialog (colour depth, resolution). Created with
// the program's forms at start-up (global ImagePropertiesForm); until it is built it stands as
// an empty form (ImagePropertiesFormPending.cpp).

#include "platform/ui/Form.h"

class TImagePropertiesForm : public TForm {
    PICTAVO_CLASS(TImagePropertiesForm)
public:
    explicit TImagePropertiesForm(TComponent* AOwner);
};

extern TImagePropertiesForm* ImagePropertiesForm;
