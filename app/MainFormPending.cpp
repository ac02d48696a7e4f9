// Members of the main window's later parts, not built yet: each records its call and takes
// its "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
