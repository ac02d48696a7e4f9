// Placeholder of a form not built yet: an empty form that records its creation.
#include "capturectl/VidCapForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TVidCapForm, TForm)

TVidCapForm* VidCapForm = nullptr;

TVidCapForm::TVidCapForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("VidCapForm");
    pending::Record("TVidCapForm::TVidCapForm");
}
