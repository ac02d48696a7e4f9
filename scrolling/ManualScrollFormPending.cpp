// Placeholder of a form not built yet: an empty form that records its creation.
#include "scrolling/ManualScrollForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TManualScrollForm, TForm)

TManualScrollForm* ManualScrollForm = nullptr;

TManualScrollForm::TManualScrollForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ManualScrollForm");
    pending::Record("TManualScrollForm::TManualScrollForm");
}

bool TManualScrollForm::IsActive() {
    pending::Record("TManualScrollForm::IsActive");
    return pending::Answer("TManualScrollForm::IsActive", false);
}

void TManualScrollForm::CancelCapture() { pending::Record("TManualScrollForm::CancelCapture"); }
