// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/AddCaptionForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TAddCaptionForm, TForm)

TAddCaptionForm* AddCaptionForm = nullptr;

TAddCaptionForm::TAddCaptionForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("AddCaptionForm");
    pending::Record("TAddCaptionForm::TAddCaptionForm");
}

void ScaleComboBoxForDPI(TCustomComboBox* combo) { pending::Record("ScaleComboBoxForDPI", combo); }
