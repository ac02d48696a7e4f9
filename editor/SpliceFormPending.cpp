// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/SpliceForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TSpliceForm, TForm)

TSpliceForm* SpliceForm = nullptr;

TSpliceForm::TSpliceForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("SpliceForm");
    pending::Record("TSpliceForm::TSpliceForm");
}
