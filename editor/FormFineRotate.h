#pragma once
// TFormFineRotate: the fine rotation dialog. Created with the program's forms at start-up
// (global FormFineRotate); until it is built it stands as an empty form
// (FormFineRotatePending.cpp).

#include "platform/ui/Form.h"

class TFormFineRotate : public TForm {
    PICTAVO_CLASS(TFormFineRotate)
public:
    explicit TFormFineRotate(TComponent* AOwner);

    // Set by a scan before it opens the dialog: the dialog clears it when it opens and
    // detects the skew at once.
    bool AutoSkewOnOpen = false;
};

extern TFormFineRotate* FormFineRotate;
