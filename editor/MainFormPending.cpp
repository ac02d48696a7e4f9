// Members of the image editor, not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "vector/TImageEnVideoView.h"

void TMainForm::SetupCloseupView() { pending::Record("TMainForm::SetupCloseupView"); }

void TMainForm::RemoveOrphanObjectFiles() { pending::Record("TMainForm::RemoveOrphanObjectFiles"); }

void TMainForm::ApplyAutoFitMode() { pending::Record("TMainForm::ApplyAutoFitMode"); }

void TMainForm::UpdateNavigatorPage() { pending::Record("TMainForm::UpdateNavigatorPage"); }

void TMainForm::FillObjectPresetMenu() { pending::Record("TMainForm::FillObjectPresetMenu"); }

void TMainForm::FillWatermarkMenu() { pending::Record("TMainForm::FillWatermarkMenu"); }

void TMainForm::FormResize(TObject* Sender) { pending::Record("TMainForm::FormResize", Sender); }

void TMainForm::UpdateObjectMode(bool a, bool b, bool c) { pending::Record("TMainForm::UpdateObjectMode", a, b, c); }

void TMainForm::DisableAutoFit() { pending::Record("TMainForm::DisableAutoFit"); }

// Nothing is said yet; the answer still stops the callers that need a selection.
bool TMainForm::WarnIfNoSelection() {
    pending::Record("TMainForm::WarnIfNoSelection");
    return pending::Answer("TMainForm::WarnIfNoSelection", !ImageEnWin->Selected());
}

void TMainForm::UpdateSelectionInfo() { pending::Record("TMainForm::UpdateSelectionInfo"); }

void TMainForm::ScheduleUpdateSmoothing() { pending::Record("TMainForm::ScheduleUpdateSmoothing"); }

void TMainForm::DoUpdateSmoothing() { pending::Record("TMainForm::DoUpdateSmoothing"); }

void TMainForm::UpdateCloseupSelection() { pending::Record("TMainForm::UpdateCloseupSelection"); }

void TMainForm::UpdatePixelUnderCursor(int x, int y) { pending::Record("TMainForm::UpdatePixelUnderCursor", x, y); }

void TMainForm::UpdateCloseupPosition(int x, int y) { pending::Record("TMainForm::UpdateCloseupPosition", x, y); }

// The key is never used for the option's copy yet.
bool TMainForm::HandleCtrlC(Word& Key, TShiftState Shift) {
    (void)Shift;
    pending::Record("TMainForm::HandleCtrlC", int(Key));
    return pending::Answer("TMainForm::HandleCtrlC", false);
}
