// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/ShotForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TShotForm, TForm)

TShotForm* ShotForm = nullptr;

TShotForm::TShotForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ShotForm");
    pending::Record("TShotForm::TShotForm");
}

void TShotForm::ForceClose() { pending::Record("TShotForm::ForceClose"); }
