// Members of the screenshot files and the browser, not built yet: each records its call and
// takes its "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/imaging/ImageEnView.h"

void TMainForm::DoAutoFileScreenshotsIfAppropriate() {
    pending::Record("TMainForm::DoAutoFileScreenshotsIfAppropriate");
}

void TMainForm::FillMoveToMenu() { pending::Record("TMainForm::FillMoveToMenu"); }

// Nothing is moved or deleted.
int TMainForm::MoveScreenshotsToFolder(const AnsiString& target, bool allWhenNoneSelected, bool oneSelectedIsNone,
                                       bool createTarget, int minAgeDays, const AnsiString& datedPattern,
                                       bool furtherFlag, bool alwaysAll, bool includeFolders, bool recycle) {
    pending::Record("TMainForm::MoveScreenshotsToFolder", target, allWhenNoneSelected, oneSelectedIsNone, createTarget,
                    minAgeDays, datedPattern, furtherFlag, alwaysAll, includeFolders, recycle);
    return 0;
}

// The dialog answers "cancelled" until it is built; a test may answer with a file.
AnsiString PendingOpenImageFile;

bool TMainForm::ExecuteOpenImageEnDialog(AnsiString& file) {
    pending::Record("TMainForm::ExecuteOpenImageEnDialog");
    if (!pending::Answer("TMainForm::ExecuteOpenImageEnDialog", false)) return false;
    file = PendingOpenImageFile;
    return true;
}

// Nothing is exported.
void TMainForm::ExportFilesToMultiImage(bool openFileOnly, const AnsiString& purpose, const AnsiString& extension,
                                        bool noDialog, bool openAfterwards) {
    pending::Record("TMainForm::ExportFilesToMultiImage", openFileOnly, purpose, extension, noDialog, openAfterwards);
}

// Cancelled. A test may accept instead: the path is then the suggested name as given.
bool TMainForm::PromptSaveAsFilename(AnsiString& path, TImageEnView* view, const AnsiString& purpose,
                                     const AnsiString& suffix, const AnsiString& suggested, const AnsiString& filter,
                                     const AnsiString& extension, bool skipDialog) {
    pending::Record("TMainForm::PromptSaveAsFilename", view, purpose, suffix, suggested, filter, extension,
                    skipDialog);
    path = "";
    if (!pending::Answer("TMainForm::PromptSaveAsFilename", false)) return false;
    path = suggested;
    return true;
}

void TMainForm::AfterSaveCopyAs(const AnsiString& path) { pending::Record("TMainForm::AfterSaveCopyAs", path); }

int TMainForm::GetImageWidthInPoints(TImageEnView* view) {
    pending::Record("TMainForm::GetImageWidthInPoints", view);
    return pending::Answer("TMainForm::GetImageWidthInPoints", 0);
}

int TMainForm::GetImageHeightInPoints(TImageEnView* view) {
    pending::Record("TMainForm::GetImageHeightInPoints", view);
    return pending::Answer("TMainForm::GetImageHeightInPoints", 0);
}
