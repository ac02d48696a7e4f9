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

void TMainForm::SetBrowserSelectEnabled(bool enabled) {
    pending::Record("TMainForm::SetBrowserSelectEnabled", enabled);
}

void TMainForm::GetActiveWindowInfo(HWND window, bool topLevel) {
    pending::Record("TMainForm::GetActiveWindowInfo", int(window), topLevel);
}

void TMainForm::ApplyBrowserSortIfChanged() { pending::Record("TMainForm::ApplyBrowserSortIfChanged"); }

void TMainForm::ClearToNewBlankImage(bool blank) { pending::Record("TMainForm::ClearToNewBlankImage", blank); }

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

void TMainForm::ApplyDefaultCommentToMemo(const AnsiString& text) {
    pending::Record("TMainForm::ApplyDefaultCommentToMemo", text);
}

void TMainForm::RefreshDirtyStateBeforeSave(bool flag) { pending::Record("TMainForm::RefreshDirtyStateBeforeSave", flag); }

void TMainForm::SetDirty(bool modified) { pending::Record("TMainForm::SetDirty", modified); }

// No file-type options yet: every file the list shows.
AnsiString TMainForm::GetBrowserFileMask() {
    pending::Record("TMainForm::GetBrowserFileMask");
    return AnsiString();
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

void TMainForm::SetNameEditText(const AnsiString& text) { pending::Record("TMainForm::SetNameEditText", text); }

void TMainForm::ClearBrowserSelection() { pending::Record("TMainForm::ClearBrowserSelection"); }

void TMainForm::SaveAndCopyFileObjectsToClipboard(const AnsiString& path) {
    pending::Record("TMainForm::SaveAndCopyFileObjectsToClipboard", path);
}

void TMainForm::CheckIfImageShouldBeBlanked(bool force) {
    pending::Record("TMainForm::CheckIfImageShouldBeBlanked", force);
}

void TMainForm::ClearCurrentFileInfo() { pending::Record("TMainForm::ClearCurrentFileInfo"); }

// No template yet: the name stays as given.
AnsiString TMainForm::BuildDefaultFilenameUnlessOverride(const AnsiString& name) {
    pending::Record("TMainForm::BuildDefaultFilenameUnlessOverride", name);
    return name;
}

// No field is known yet: the text stays as it is.
AnsiString TMainForm::ExpandFilenameTemplate(const AnsiString& text, bool firstOnly) {
    pending::Record("TMainForm::ExpandFilenameTemplate", text, firstOnly);
    return text;
}

int TMainForm::ReplaceTemplateField(AnsiString& text, const AnsiString& field, const AnsiString& value,
                                    bool firstOnly) {
    pending::Record("TMainForm::ReplaceTemplateField", text, field, value, firstOnly);
    return 0;
}

void TMainForm::ResetImageInfoParams(TImageEnView* view) {
    pending::Record("TMainForm::ResetImageInfoParams", view);
}

void TMainForm::LaunchFileBrowser(const AnsiString& command, const AnsiString& path, const AnsiString& extra) {
    pending::Record("TMainForm::LaunchFileBrowser", command, path, extra);
}

void TMainForm::SaveAndOpenInDefaultViewer() { pending::Record("TMainForm::SaveAndOpenInDefaultViewer"); }
