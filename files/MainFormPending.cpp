// Members of the screenshot files and the browser, not built yet: each records its call and
// takes its "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/imaging/ImageEnView.h"

// Nothing is ever unsaved yet: the caller may go on.
bool TMainForm::ConditionallySaveCurrentFile(bool countPendingSave, bool explicitSave, bool plainImage,
                                             bool forceNewName, const AnsiString& source, bool keepOldFile,
                                             bool adoptSavedFile, const AnsiString& targetName) {
    pending::Record("TMainForm::ConditionallySaveCurrentFile", countPendingSave, explicitSave, plainImage, forceNewName,
                    source, keepOldFile, adoptSavedFile, targetName);
    return pending::Answer("TMainForm::ConditionallySaveCurrentFile", true);
}

void TMainForm::DoAutoFileScreenshotsIfAppropriate() {
    pending::Record("TMainForm::DoAutoFileScreenshotsIfAppropriate");
}

void TMainForm::RefreshDirtyStateBeforeSave(bool flag) { pending::Record("TMainForm::RefreshDirtyStateBeforeSave", flag); }

void TMainForm::SetDirty(bool modified) { pending::Record("TMainForm::SetDirty", modified); }

void TMainForm::FillMoveToMenu() { pending::Record("TMainForm::FillMoveToMenu"); }

void TMainForm::ResetImageInfoParams(TImageEnView* view) {
    pending::Record("TMainForm::ResetImageInfoParams", view);
}

// Nothing is loaded.
bool TMainForm::LoadAnImageFile(const AnsiString& path, bool forceReload) {
    pending::Record("TMainForm::LoadAnImageFile", path, forceReload);
    return pending::Answer("TMainForm::LoadAnImageFile", false);
}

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

void TMainForm::EnsureMinimumBitDepthForSave(TIOParams&) { pending::Record("TMainForm::EnsureMinimumBitDepthForSave"); }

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
