// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/FormEmail.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TFormEmail, TForm)

TFormEmail* FormEmail = nullptr;

TFormEmail::TFormEmail(TComponent* AOwner) : TForm(AOwner) {
    SetName("FormEmail");
    pending::Record("TFormEmail::TFormEmail");
}
