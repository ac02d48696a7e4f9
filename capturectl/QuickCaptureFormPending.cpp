// Placeholder of a form not built yet: an empty form that records its creation.
#include "capturectl/QuickCaptureForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TQuickCaptureForm, TForm)

TQuickCaptureForm* QuickCaptureForm = nullptr;

TQuickCaptureForm::TQuickCaptureForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("QuickCaptureForm");
    pending::Record("TQuickCaptureForm::TQuickCaptureForm");
}

// The bar does nothing yet but go and come back.
void TQuickCaptureForm::HideBar() {
    pending::Record("TQuickCaptureForm::HideBar");
    if (Visible()) Hide();
}

void TQuickCaptureForm::ShowBar(bool reveal) {
    pending::Record("TQuickCaptureForm::ShowBar", reveal);
    if (!Visible()) Show();
}

void TQuickCaptureForm::SyncWithOptions(bool relayout) { pending::Record("TQuickCaptureForm::SyncWithOptions", relayout); }

void TQuickCaptureForm::RelayoutBar() { pending::Record("TQuickCaptureForm::RelayoutBar"); }
