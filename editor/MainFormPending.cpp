// Members of the image editor, not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "vector/ievect.h"

void TMainForm::SetupCloseupView() { pending::Record("TMainForm::SetupCloseupView"); }

void TMainForm::ApplyAutoFitMode() { pending::Record("TMainForm::ApplyAutoFitMode"); }

void TMainForm::UpdateNavigatorPage() { pending::Record("TMainForm::UpdateNavigatorPage"); }

void TMainForm::FillObjectPresetMenu() { pending::Record("TMainForm::FillObjectPresetMenu"); }

void TMainForm::FillWatermarkMenu() { pending::Record("TMainForm::FillWatermarkMenu"); }

void TMainForm::FormResize(TObject* Sender) { pending::Record("TMainForm::FormResize", Sender); }

void TMainForm::UpdateObjectMode(bool a, bool b, bool c) { pending::Record("TMainForm::UpdateObjectMode", a, b, c); }

void TMainForm::UpdateObjectSelectButton() { pending::Record("TMainForm::UpdateObjectSelectButton"); }

void TMainForm::FindBackgroundObject() { pending::Record("TMainForm::FindBackgroundObject"); }

void TMainForm::OffsetObjectsForCanvasChange(int dx, int dy, int dRight, int dBottom, bool refit) {
    pending::Record("TMainForm::OffsetObjectsForCanvasChange", dx, dy, dRight, dBottom, refit);
}

void TMainForm::ApplyObjectAntialiasOption(TImageEnVect* view) {
    pending::Record("TMainForm::ApplyObjectAntialiasOption", static_cast<TObject*>(view));
}

void TMainForm::ScheduleUpdateSmoothing() { pending::Record("TMainForm::ScheduleUpdateSmoothing"); }

void TMainForm::MergeAlphaWithBackground() { pending::Record("TMainForm::MergeAlphaWithBackground"); }

void TMainForm::UpdateImageSizeStatus(bool recompute) { pending::Record("TMainForm::UpdateImageSizeStatus", recompute); }

void TMainForm::ResetAlphaMask() { pending::Record("TMainForm::ResetAlphaMask"); }

void TMainForm::DeselectAll() { pending::Record("TMainForm::DeselectAll"); }

void TMainForm::ClearPixelUnderCursor() { pending::Record("TMainForm::ClearPixelUnderCursor"); }

void TMainForm::SetStatusText(const AnsiString& text, int panel) {
    pending::Record("TMainForm::SetStatusText", text, panel);
}
