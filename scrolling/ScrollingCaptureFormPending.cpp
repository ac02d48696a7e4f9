// Members of the scrolling capture wizard, not built yet: each records its call and takes its
// "nothing happened" path (app/PendingJournal.h).
#include "scrolling/ScrollingCaptureForm.h"

#include "app/PendingJournal.h"

void TScrollingCaptureForm::AcceptPickerSelection() { pending::Record("TScrollingCaptureForm::AcceptPickerSelection"); }

bool TScrollingCaptureForm::IsCaptureRunning() {
    pending::Record("TScrollingCaptureForm::IsCaptureRunning");
    return pending::Answer("TScrollingCaptureForm::IsCaptureRunning", false);
}

bool TScrollingCaptureForm::IsManualCaptureRunning() {
    pending::Record("TScrollingCaptureForm::IsManualCaptureRunning");
    return pending::Answer("TScrollingCaptureForm::IsManualCaptureRunning", false);
}

void TScrollingCaptureForm::ManualCaptureStep() { pending::Record("TScrollingCaptureForm::ManualCaptureStep"); }
