// Members of the main window's later parts, not built yet: each records its call and takes
// its "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"

// Nothing is saved yet: the exit goes on.
void TMainForm::CopyPathToClipboardPopMenuClick(TObject* Sender) {
    pending::Record("TMainForm::CopyPathToClipboardPopMenuClick", Sender);
}

void TMainForm::CopyBitmapToClipboardPopMenuClick(TObject* Sender) {
    pending::Record("TMainForm::CopyBitmapToClipboardPopMenuClick", Sender);
}

void TMainForm::CopyFileToClipboardPopMenuClick(TObject* Sender) {
    pending::Record("TMainForm::CopyFileToClipboardPopMenuClick", Sender);
}

void TMainForm::ButtonCopyPathClipboardClick(TObject* Sender) {
    pending::Record("TMainForm::ButtonCopyPathClipboardClick", Sender);
}

void TMainForm::MakeThumbnail() { pending::Record("TMainForm::MakeThumbnail"); }

void TMainForm::EnhanceScannedImage() { pending::Record("TMainForm::EnhanceScannedImage"); }

// Declined: nothing is deleted.
bool TMainForm::ConfirmAndDeleteFiles(int count, bool recycle) {
    pending::Record("TMainForm::ConfirmAndDeleteFiles", count, recycle);
    return pending::Answer("TMainForm::ConfirmAndDeleteFiles", false);
}

void TMainForm::TBItemPasteClipboardImageClick(TObject* Sender) {
    pending::Record("TMainForm::TBItemPasteClipboardImageClick", Sender);
}
