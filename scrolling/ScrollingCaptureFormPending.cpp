// Placeholder of a form not built yet: an empty form that records its creation.
#include "scrolling/ScrollingCaptureForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TScrollingCaptureForm, TForm)

TScrollingCaptureForm* ScrollingCaptureForm = nullptr;

TScrollingCaptureForm::TScrollingCaptureForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ScrollingCaptureForm");
    pending::Record("TScrollingCaptureForm::TScrollingCaptureForm");
}
