// Members of the screenshot files and the browser, not built yet: each records its call and
// takes its "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/imaging/ImageEnView.h"

void TMainForm::SetBrowserSelectEnabled(bool enabled) {
    pending::Record("TMainForm::SetBrowserSelectEnabled", enabled);
}

void TMainForm::ApplyBrowserSortIfChanged() { pending::Record("TMainForm::ApplyBrowserSortIfChanged"); }

void TMainForm::SetInitialScreenshotPath(const AnsiString& folder) {
    pending::Record("TMainForm::SetInitialScreenshotPath", folder);
}

AnsiString TMainForm::GetScreenshotPath() {
    pending::Record("TMainForm::GetScreenshotPath");
    return AnsiString();
}

void TMainForm::AddFavoriteFolder(const AnsiString& folder, int position) {
    pending::Record("TMainForm::AddFavoriteFolder", folder, position);
}

void TMainForm::MyRefreshShellList(bool full) { pending::Record("TMainForm::MyRefreshShellList", full); }

void TMainForm::DoAutoFileScreenshotsIfAppropriate() {
    pending::Record("TMainForm::DoAutoFileScreenshotsIfAppropriate");
}

void TMainForm::ShellChangeNotifier_Engage(bool on) { pending::Record("TMainForm::ShellChangeNotifier_Engage", on); }

void TMainForm::DoSelectCurrentOrPendingFileOrLastOneInDirectory() {
    pending::Record("TMainForm::DoSelectCurrentOrPendingFileOrLastOneInDirectory");
}

void TMainForm::RequestFileHighlight(const AnsiString& file, bool forceLoad, bool select, bool scroll) {
    pending::Record("TMainForm::RequestFileHighlight", file, forceLoad, select, scroll);
}

void TMainForm::FillMoveToMenu() { pending::Record("TMainForm::FillMoveToMenu"); }

void TMainForm::SetScreenshotPanelMode() { pending::Record("TMainForm::SetScreenshotPanelMode"); }

void TMainForm::ApplyThumbnailSize() { pending::Record("TMainForm::ApplyThumbnailSize"); }

bool TMainForm::IsCurrentScreenshotFolder(const AnsiString& folder) {
    pending::Record("TMainForm::IsCurrentScreenshotFolder", folder);
    return pending::Answer("TMainForm::IsCurrentScreenshotFolder", true);
}

bool TMainForm::SwitchToScreenshotFolder(const AnsiString& folder, bool flag) {
    pending::Record("TMainForm::SwitchToScreenshotFolder", folder, flag);
    return pending::Answer("TMainForm::SwitchToScreenshotFolder", false);
}

void TMainForm::ClearBrowserSelection() { pending::Record("TMainForm::ClearBrowserSelection"); }

void TMainForm::ClearPendingFileForBrowser() { pending::Record("TMainForm::ClearPendingFileForBrowser"); }

// Nothing is moved or deleted.
int TMainForm::MoveScreenshotsToFolder(const AnsiString& target, bool allWhenNoneSelected, bool oneSelectedIsNone,
                                       bool createTarget, int minAgeDays, const AnsiString& datedPattern,
                                       bool furtherFlag, bool alwaysAll, bool includeFolders, bool recycle) {
    pending::Record("TMainForm::MoveScreenshotsToFolder", target, allWhenNoneSelected, oneSelectedIsNone, createTarget,
                    minAgeDays, datedPattern, furtherFlag, alwaysAll, includeFolders, recycle);
    return 0;
}

void TMainForm::RememberFirstSelectedIndex() { pending::Record("TMainForm::RememberFirstSelectedIndex"); }

void TMainForm::ReSelectCurrentItem() { pending::Record("TMainForm::ReSelectCurrentItem"); }

bool TMainForm::SelectAfterDelete() {
    pending::Record("TMainForm::SelectAfterDelete");
    return pending::Answer("TMainForm::SelectAfterDelete", false);
}

void TMainForm::RequestRefresh() { pending::Record("TMainForm::RequestRefresh"); }

void TMainForm::AutoSizeThumbnails() { pending::Record("TMainForm::AutoSizeThumbnails"); }

// The dialog answers "cancelled" until it is built; a test may answer with a file.
AnsiString PendingOpenImageFile;

bool TMainForm::ExecuteOpenImageEnDialog(AnsiString& file) {
    pending::Record("TMainForm::ExecuteOpenImageEnDialog");
    if (!pending::Answer("TMainForm::ExecuteOpenImageEnDialog", false)) return false;
    file = PendingOpenImageFile;
    return true;
}

void TMainForm::LaunchFileBrowser(const AnsiString& command, const AnsiString& path, const AnsiString& extra) {
    pending::Record("TMainForm::LaunchFileBrowser", command, path, extra);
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
