// Members of the image editor, not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"

void TMainForm::SetupCloseupView() { pending::Record("TMainForm::SetupCloseupView"); }

void TMainForm::RemoveOrphanObjectFiles() { pending::Record("TMainForm::RemoveOrphanObjectFiles"); }
