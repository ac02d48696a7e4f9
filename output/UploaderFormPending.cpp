// Placeholder of a form not built yet: an empty form that records its creation.
#include "output/UploaderForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TUploaderForm, TForm)

TUploaderForm* UploaderForm = nullptr;

TUploaderForm::TUploaderForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("UploaderForm");
    pending::Record("TUploaderForm::TUploaderForm");
}

bool TUploaderForm::IsWindowShown() {
    pending::Record("TUploaderForm::IsWindowShown");
    return pending::Answer("TUploaderForm::IsWindowShown", false);
}

void TUploaderForm::SetWindowShown(bool shown) { pending::Record("TUploaderForm::SetWindowShown", shown); }
