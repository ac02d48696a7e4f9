#pragma once
// TPostCapture2Form: the post-capture dialog. Created with the program's forms at start-up
// (global PostCapture2Form); until it is built it stands as an empty form
// (PostCapture2FormPending.cpp).

#include "platform/ui/Form.h"

class TEdit;
class TImageEnView;

class TPostCapture2Form : public TForm {
    PICTAVO_CLASS(TPostCapture2Form)
public:
    explicit TPostCapture2Form(TComponent* AOwner);
    // An open dialog closes as if the user had chosen "close".
    void ForceCloseIfVisible();
    // Hides the dialog; with nothing chosen its answer is "close".
    void DoHideCloseForm();
    // Closes the dialog with the choice of that keyword ("zupload", "email").
    void CloseAndReturn(const AnsiString& keyword);
    // Applies the dialog's own fit setting to the preview.
    void CheckBoxAutoFitClick(TObject* Sender);

    TImageEnView* ImageEnView = nullptr;           // the preview of the new image
    TEdit* ssButtonEditImageComment = nullptr;     // the comment typed for the new image
    TEdit* EditCustomFilename = nullptr;           // the name typed for the new image
};

extern TPostCapture2Form* PostCapture2Form;
