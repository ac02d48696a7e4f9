// Placeholder of a form not built yet: an empty form that records its creation.
#include "output/UploaderForm.h"

#include "app/PendingJournal.h"
#include "platform/ui/CheckBox.h"

PICTAVO_CLASS_INFO(TUploaderForm, TForm)

TUploaderForm* UploaderForm = nullptr;

TUploaderForm::TUploaderForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("UploaderForm");
    pending::Record("TUploaderForm::TUploaderForm");
    CheckBoxAutoShowWindowOnQueue = CreateComponent<TCheckBox>(this);
    CheckBoxAutoShowWindowOnQueue->SetName("CheckBoxAutoShowWindowOnQueue");
    CheckBoxAutoShowWindowOnQueue->SetChecked(true);
}

bool TUploaderForm::IsWindowShown() {
    pending::Record("TUploaderForm::IsWindowShown");
    return pending::Answer("TUploaderForm::IsWindowShown", false);
}

void TUploaderForm::SetWindowShown(bool shown) { pending::Record("TUploaderForm::SetWindowShown", shown); }
