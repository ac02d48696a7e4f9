// Members of the main window's later parts, not built yet: each records its call and takes
// its "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/imaging/ImageEnView.h"

void TrimWorkingSetIfHidden() { pending::Record("TrimWorkingSetIfHidden"); }

void TMainForm::ShellListWindowProc(TObject* Sender) { pending::Record("TMainForm::ShellListWindowProc", Sender); }

void TMainForm::ShowUpdateMenuItem() { pending::Record("TMainForm::ShowUpdateMenuItem"); }

void TMainForm::UpdateZoomLabel() { pending::Record("TMainForm::UpdateZoomLabel"); }

void TMainForm::DetachObjectsFromLayers(TImageEnView* view) { pending::Record("TMainForm::DetachObjectsFromLayers", view); }

void TMainForm::ZeroActiveRegion() { pending::Record("TMainForm::ZeroActiveRegion"); }

void TMainForm::SyncZoomControls(bool refresh) { pending::Record("TMainForm::SyncZoomControls", refresh); }

void TMainForm::CheckForUpdates(const AnsiString& switches) { pending::Record("TMainForm::CheckForUpdates", switches); }

void TMainForm::UpdateTrayIconVisibility() { pending::Record("TMainForm::UpdateTrayIconVisibility"); }

void TMainForm::DoOnMinimize(TObject*) { pending::Record("TMainForm::DoOnMinimize"); }

void TMainForm::DoOnHideStuff2() { pending::Record("TMainForm::DoOnHideStuff2"); }

void TMainForm::RestoreMaximized() { pending::Record("TMainForm::RestoreMaximized"); }

void TMainForm::ApplyOptionsToUI() { pending::Record("TMainForm::ApplyOptionsToUI"); }

bool TMainForm::IsMainWindowHidden() {
    pending::Record("TMainForm::IsMainWindowHidden");
    return pending::Answer("TMainForm::IsMainWindowHidden", !Visible());
}

void TMainForm::ShowTrayGreeting() { pending::Record("TMainForm::ShowTrayGreeting"); }

// Refused until the main window can be put away.
bool TMainForm::MinimizeMainWindow() {
    pending::Record("TMainForm::MinimizeMainWindow");
    return pending::Answer("TMainForm::MinimizeMainWindow", false);
}

void TMainForm::RestoreMainWindow(bool activate) { pending::Record("TMainForm::RestoreMainWindow", activate); }

void TMainForm::BringMainWindowToFront() { pending::Record("TMainForm::BringMainWindowToFront"); }
