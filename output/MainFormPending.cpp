// Members of output and external tools, not built yet: each records its call and takes its
// "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/imaging/ImageEnView.h"

void TMainForm::LoadToolsFile() { pending::Record("TMainForm::LoadToolsFile"); }

void TMainForm::SaveToolsFile() { pending::Record("TMainForm::SaveToolsFile"); }

void TMainForm::LoadToolFiles() { pending::Record("TMainForm::LoadToolFiles"); }

// Cancelled: the list stays.
bool TMainForm::EditToolsList() {
    pending::Record("TMainForm::EditToolsList");
    return pending::Answer("TMainForm::EditToolsList", false);
}

// The icon size of the toolbars and menus; the usual 16 until the option is read.
int TMainForm::GetToolbarIconSize() {
    pending::Record("TMainForm::GetToolbarIconSize");
    return pending::Answer("TMainForm::GetToolbarIconSize", 16);
}

void TMainForm::RefreshToolsMenu() { pending::Record("TMainForm::RefreshToolsMenu"); }

// No line ran.
bool TMainForm::RunPostCaptureCommandLines() {
    pending::Record("TMainForm::RunPostCaptureCommandLines");
    return pending::Answer("TMainForm::RunPostCaptureCommandLines", false);
}
