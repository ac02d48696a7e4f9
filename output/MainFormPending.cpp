// Members of output and external tools, not built yet: each records its call and takes its
// "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"

void TMainForm::UpdatePrinterInfo() { pending::Record("TMainForm::UpdatePrinterInfo"); }
