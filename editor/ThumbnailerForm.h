#pragma once
// TThumbnailerForm: the thumbnail dialog. Created with the program's forms at start-up (global
// ThumbnailerForm); until it is built it stands as an empty form (ThumbnailerFormPending.cpp).

#include "platform/ui/Form.h"

class TThumbnailerForm : public TForm {
    PICTAVO_CLASS(TThumbnailerForm)
public:
    explicit TThumbnailerForm(TComponent* AOwner);
    // Presets the dialog with the image's size and shows it modally: true when confirmed.
    bool Execute(int imageWidth, int imageHeight);
};

extern TThumbnailerForm* ThumbnailerForm;
