// Members of the scrolling capture wizard, not built yet: each records its call and takes its
// "nothing happened" path (app/PendingJournal.h).
#include "scrolling/ScrollingCaptureForm.h"

#include "app/PendingJournal.h"
#include "platform/ui/Dialogs.h"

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

// No manual window: the run ends as cancelled, with nothing grabbed.
bool TScrollingCaptureForm::RunManualCapture() {
    pending::Record("TScrollingCaptureForm::RunManualCapture");
    aborted_ = true;
    return false;
}

void TScrollingCaptureForm::SetPickerFontColor(TColor color) {
    pending::Record("TScrollingCaptureForm::SetPickerFontColor", int(color));
}

void TScrollingCaptureForm::SetPickerFrameColor(TColor color) {
    pending::Record("TScrollingCaptureForm::SetPickerFrameColor", int(color));
}

void TScrollingCaptureForm::SetPickerCaptionPosition(int position) {
    pending::Record("TScrollingCaptureForm::SetPickerCaptionPosition", position);
}

void TScrollingCaptureForm::SetObjectMode(bool objectMode) {
    pending::Record("TScrollingCaptureForm::SetObjectMode", objectMode);
}

void TScrollingCaptureForm::PrepareCapture(TForm* mainForm) {
    pending::Record("TScrollingCaptureForm::PrepareCapture", static_cast<const TObject*>(mainForm));
}

// The wizard closes at once with the refusal's beep: nothing picked, nothing requested.
bool TScrollingCaptureForm::StartWizard() {
    pending::Record("TScrollingCaptureForm::StartWizard");
    MessageBeep(0);
    return true;
}

void TScrollingCaptureForm::GetCaptureRect(int& left, int& top, int& width, int& height) {
    pending::Record("TScrollingCaptureForm::GetCaptureRect");
    left = top = width = height = 0;
}

bool TScrollingCaptureForm::IsSaveRequested() {
    pending::Record("TScrollingCaptureForm::IsSaveRequested");
    return pending::Answer("TScrollingCaptureForm::IsSaveRequested", false);
}

bool TScrollingCaptureForm::IsRepeatRequested() {
    pending::Record("TScrollingCaptureForm::IsRepeatRequested");
    return pending::Answer("TScrollingCaptureForm::IsRepeatRequested", false);
}

HWND TScrollingCaptureForm::ChildCaptureWindow() {
    pending::Record("TScrollingCaptureForm::ChildCaptureWindow");
    return HWND(pending::Answer("TScrollingCaptureForm::ChildCaptureWindow", 0));
}

TBitmap* TScrollingCaptureForm::ResultBitmap() {
    pending::Record("TScrollingCaptureForm::ResultBitmap");
    return nullptr;
}
