// Placeholder of a form not built yet: an empty form that records its creation.
#include "capturectl/WinPickerForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TWinPickerForm, TForm)

TWinPickerForm* WinPickerForm = nullptr;

TWinPickerForm::TWinPickerForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("WinPickerForm");
    pending::Record("TWinPickerForm::TWinPickerForm");
}

void TWinPickerForm::RequestCancel() { pending::Record("TWinPickerForm::RequestCancel"); }
