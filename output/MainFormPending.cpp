// Members of output and external tools, not built yet: each records its call and takes its
// "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/imaging/ImageEnView.h"

void TMainForm::UpdatePrinterInfo() { pending::Record("TMainForm::UpdatePrinterInfo"); }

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

bool TMainForm::UploadFile(const AnsiString& file, const AnsiString& caption) {
    pending::Record("TMainForm::UploadFile", file, caption);
    return pending::Answer("TMainForm::UploadFile", false);
}

void TMainForm::PrintScreenshot(bool preview) { pending::Record("TMainForm::PrintScreenshot", preview); }

void TMainForm::UpdateQuickPrintCaption() { pending::Record("TMainForm::UpdateQuickPrintCaption"); }

void TMainForm::DoPrintFull(TImageEnView* view, bool preview, const AnsiString& caption, const AnsiString& job) {
    pending::Record("TMainForm::DoPrintFull", view, preview, caption, job);
}
