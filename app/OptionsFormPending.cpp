// Members of the options dialog not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/OptionsForm.h"

#include "app/PendingJournal.h"

void TOptionsForm::ApplyScannerFeatureVisibility() { pending::Record("TOptionsForm::ApplyScannerFeatureVisibility"); }

void TOptionsForm::RefreshScannerList() { pending::Record("TOptionsForm::RefreshScannerList"); }
