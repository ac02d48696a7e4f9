// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/FormFineRotate.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TFormFineRotate, TForm)

TFormFineRotate* FormFineRotate = nullptr;

TFormFineRotate::TFormFineRotate(TComponent* AOwner) : TForm(AOwner) {
    SetName("FormFineRotate");
    pending::Record("TFormFineRotate::TFormFineRotate");
}
