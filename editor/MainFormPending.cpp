// Members of the image editor, not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"

void TMainForm::SetupCloseupView() { pending::Record("TMainForm::SetupCloseupView"); }

void TMainForm::RemoveOrphanObjectFiles() { pending::Record("TMainForm::RemoveOrphanObjectFiles"); }

void TMainForm::ApplyAutoFitMode() { pending::Record("TMainForm::ApplyAutoFitMode"); }

void TMainForm::UpdateNavigatorPage() { pending::Record("TMainForm::UpdateNavigatorPage"); }

void TMainForm::FillObjectPresetMenu() { pending::Record("TMainForm::FillObjectPresetMenu"); }

void TMainForm::FillWatermarkMenu() { pending::Record("TMainForm::FillWatermarkMenu"); }

void TMainForm::FormResize(TObject* Sender) { pending::Record("TMainForm::FormResize", Sender); }

void TMainForm::UpdateObjectMode(bool a, bool b, bool c) { pending::Record("TMainForm::UpdateObjectMode", a, b, c); }

void TMainForm::DeselectAll() { pending::Record("TMainForm::DeselectAll"); }

void TMainForm::UpdateSelectionInfo(bool flag) { pending::Record("TMainForm::UpdateSelectionInfo", flag); }
