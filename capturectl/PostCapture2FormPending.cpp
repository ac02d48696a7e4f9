// Placeholder of a form not built yet: an empty form that records its creation.
#include "capturectl/PostCapture2Form.h"

#include "app/PendingJournal.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Edit.h"

PICTAVO_CLASS_INFO(TPostCapture2Form, TForm)

TPostCapture2Form* PostCapture2Form = nullptr;

TPostCapture2Form::TPostCapture2Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("PostCapture2Form");
    ImageEnView = new TImageEnView(this);
    ImageEnView->SetParent(this);
    ssButtonEditImageComment = new TEdit(this);
    ssButtonEditImageComment->SetParent(this);
    EditCustomFilename = new TEdit(this);
    EditCustomFilename->SetParent(this);
    pending::Record("TPostCapture2Form::TPostCapture2Form");
}

void TPostCapture2Form::ForceCloseIfVisible() { pending::Record("TPostCapture2Form::ForceCloseIfVisible"); }

void TPostCapture2Form::DoHideCloseForm() { pending::Record("TPostCapture2Form::DoHideCloseForm"); }

void TPostCapture2Form::CloseAndReturn(const AnsiString& keyword) {
    pending::Record("TPostCapture2Form::CloseAndReturn", keyword);
}

void TPostCapture2Form::CheckBoxAutoFitClick(TObject* Sender) {
    pending::Record("TPostCapture2Form::CheckBoxAutoFitClick", Sender);
}
