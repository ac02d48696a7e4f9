// Placeholder of a form not built yet: an empty form that records its creation.
#include "scrolling/ScrollingCaptureForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TScrollingCaptureForm, TForm)

TScrollingCaptureForm* ScrollingCaptureForm = nullptr;

TScrollingCaptureForm::TScrollingCaptureForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ScrollingCaptureForm");
    pending::Record("TScrollingCaptureForm::TScrollingCaptureForm");
}

void TScrollingCaptureForm::AcceptPickerSelection() { pending::Record("TScrollingCaptureForm::AcceptPickerSelection"); }

bool TScrollingCaptureForm::IsCaptureRunning() {
    pending::Record("TScrollingCaptureForm::IsCaptureRunning");
    return pending::Answer("TScrollingCaptureForm::IsCaptureRunning", false);
}

void TScrollingCaptureForm::InterruptCapture(const AnsiString& reason) {
    pending::Record("TScrollingCaptureForm::InterruptCapture", reason);
}
