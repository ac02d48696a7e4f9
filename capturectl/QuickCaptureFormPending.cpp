// Placeholder of a form not built yet: an empty form that records its creation.
#include "capturectl/QuickCaptureForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TQuickCaptureForm, TForm)

TQuickCaptureForm* QuickCaptureForm = nullptr;

TQuickCaptureForm::TQuickCaptureForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("QuickCaptureForm");
    pending::Record("TQuickCaptureForm::TQuickCaptureForm");
}

void TQuickCaptureForm::SyncWithOptions(bool relayout) { pending::Record("TQuickCaptureForm::SyncWithOptions", relayout); }

void TQuickCaptureForm::RelayoutBar() { pending::Record("TQuickCaptureForm::RelayoutBar"); }
