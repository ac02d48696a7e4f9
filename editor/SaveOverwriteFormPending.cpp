// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/SaveOverwriteForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TSaveOverwriteForm, TForm)

TSaveOverwriteForm* SaveOverwriteForm = nullptr;

TSaveOverwriteForm::TSaveOverwriteForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("SaveOverwriteForm");
    pending::Record("TSaveOverwriteForm::TSaveOverwriteForm");
}
