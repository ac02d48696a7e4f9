// The open document on the main form: clearing it, following or blanking a vanished file,
// and the small file commands on the open file or the browser selection.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "editor/ResizeForm.h"
#include "files/HeldKeys.h"
#include "files/OpenDocument.h"
#include "files/SaveCallers.h"
#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/MenuItem.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/Hxutils_shell.h"
#include "vector/TImageEnVideoView.h"

#include <unistd.h>

namespace {

constexpr int kShowNormal = 1;

std::vector<AnsiString> ExistingSelectedFiles(TJamShellList* list) {
    std::vector<AnsiString> files;
    if (!list) return files;
    TStrings* selected = list->SelectedFiles();
    for (int i = 0; i < selected->Count(); ++i)
        if (HX_FileExists(selected->Strings(i))) files.push_back(selected->Strings(i));
    return files;
}

}  // namespace

void TMainForm::SetDocumentKind(int kind) { DocumentKind = kind; }

bool TMainForm::IsVideoDocument() { return DocumentKind == 2 || DocumentKind == 3; }

void TMainForm::ClearCurrentFileInfo() {
    StopVideoPlayback();
    CurrentFile = CurrentFolder = CurrentExt = AnsiString();
    UpdateWindowCaption();
    DocumentKind = 0;
    UpdateVideoControlsVisibility();
    UpdateImageSizeStatus(true);
    SetStatusText("", 0);
    SetNameEditText("");
    SetFileMemoText("");
}

void TMainForm::ClearLayersAndObjectsForNewFile() {
    StopVideoPlayback();
    RemovePaintLayersAndObjects();
    ResetAlphaMask();
    UpdateObjectSelectButton();
    UpdateObjectMode(true, true, false);
    DeselectAll();
    ClearPixelUnderCursor();
    // The magnifier may still hold a picture the editor has replaced.
    ImageEnViewCloseup->Clear();
    ImageEnViewCloseup->DeSelect();
    ImageEnWin->Proc()->ClearAllUndo();
    SetDirty(false);
}

void TMainForm::ClearToNewBlankImage(bool makeBlank) {
    StopVideoPlayback();
    JamShellList->SelectedFiles()->Clear();
    DeselectAll();
    ClearCurrentFileInfo();
    ClearLayersAndObjectsForNewFile();
    TIEBitmap* image = ImageEnWin->IEBitmap();
    if (!makeBlank) {
        image->Allocate(0, 0);
        ImageEnWin->ImageChange();
        UpdateImageSizeStatus(true);
        return;
    }
    int width = 0, height = 0;
    document::BlankImageSize(ImageEnWin->ClientWidth(), ImageEnWin->ClientHeight(), width, height);
    image->Allocate(width, height);
    image->Fill(ColorToRGB(OptionsForm->ColorBackgroundView->Selected()));
    image->AlphaChannel()->Fill(ResizeForm->CheckBoxUseTransparentBackground->Checked() ? 0 : 255);
    ImageEnWin->ImageChange();
}

void TMainForm::CheckIfImageShouldBeBlanked(bool forced) {
    document::TVanishedFileState s;
    s.Forced = forced;
    s.Modified = Modified;
    s.Loading = LoadingFile;
    s.CurrentFile = CurrentFile;
    s.CurrentFileExists = !CurrentFile.IsEmpty() && HX_FileExists(CurrentFile);
    s.LastCreatedFile = LastCreatedFile;
    s.LastCreatedExists = !LastCreatedFile.IsEmpty() && HX_FileExists(LastCreatedFile);
    s.LastCreatedTime = LastCreatedTime;
    s.Now = Hxb_DateTimeToUnix(ClockNow());
    switch (document::VanishedFileAction(s)) {
    case document::TVanishedFileAction::Nothing:
        return;
    case document::TVanishedFileAction::Follow: {
        const AnsiString moved = LastCreatedFile;
        LoadAnImageFile(moved, false);
        CurrentFile = moved;
        RequestFileHighlight(moved, true, true, true);
        Beep();
        return;
    }
    case document::TVanishedFileAction::Blank:
        ClearToNewBlankImage(false);
        return;
    }
}

bool TMainForm::SaveAndCloseCurrentFile() {
    if (!ConditionallySaveCurrentFile(savecallers::FinishOpenFile)) return false;
    ClearPendingFileForBrowser();
    ClearToNewBlankImage(false);
    return true;
}

void TMainForm::SaveAndOpenInDefaultViewer() {
    RefreshDirtyStateBeforeSave(true);
    if (ConditionallySaveCurrentFile(savecallers::HandOn) && !CurrentFile.IsEmpty())
        ShellOpenFile(CurrentFile);
}

void TMainForm::ShellOpenFile(const AnsiString& path) { Hxb_ShellExecEx("open", path, "", "", kShowNormal, 0, "", false); }

void TMainForm::SaveAndCopyFileObjectsToClipboard(const AnsiString& paths) {
    RefreshDirtyStateBeforeSave(true);
    if (ConditionallySaveCurrentFile(savecallers::SendOrCopyFile)) Hxb_CopyFileListToClipboard(paths);
}

void TMainForm::CopyFileObjectsToClipboard(bool fallBackToOpenFile) {
    RefreshDirtyStateBeforeSave(true);
    const AnsiString before = CurrentFile;
    if (!ConditionallySaveCurrentFile(savecallers::SendOrCopyFile)) return;
    AnsiString list;
    int count = 0;
    if (CurrentFile == before)
        for (const AnsiString& file : ExistingSelectedFiles(JamShellList)) {
            if (count++) list += "\n";
            list += file;
        }
    if (list.IsEmpty() && fallBackToOpenFile && !CurrentFile.IsEmpty()) {
        list = CurrentFile;
        count = 1;
    }
    if (!list.IsEmpty()) ReportFileObjectsCopied(count, list);
}

void TMainForm::ReportFileObjectsCopied(int count, const AnsiString& paths) {
    Hxb_CopyFileListToClipboard(paths);
    ShowTrayBalloon("Pictavo Notification", document::FileObjectsCopiedText(count, paths, CurrentFile), 4, false);
}

AnsiString TMainForm::GetSelectedFilesQuoted(const AnsiString& separator) {
    if (!JamShellList || JamShellList->SelCount() == 0) return "\"" + CurrentFile + "\"";
    return document::QuotedSelection(CurrentFile, ExistingSelectedFiles(JamShellList), separator);
}

std::vector<AnsiString> TMainForm::GetSelectedFilesList() {
    std::vector<AnsiString> files;
    if (JamShellList && JamShellList->SelCount() > 0) files = ExistingSelectedFiles(JamShellList);
    if (files.empty()) files.push_back(CurrentFile);
    return files;
}

void TMainForm::GetSelectedBrowserFiles(TStrings* list) {
    list->Clear();
    TStrings* selected = JamShellList->SelectedFiles();
    for (int i = 0; i < selected->Count(); ++i) list->Add(selected->Strings(i));
}

bool TMainForm::UseRecycleBinForDelete() {
    return document::UseRecycleBin(KeyHeld(desktop::VK_SHIFT), KeyHeld(desktop::VK_CONTROL), KeyHeld(desktop::VK_MENU));
}

AnsiString TMainForm::GetRecycleBinPhrase(bool recycle, int count) { return document::RecycleBinPhrase(recycle, count); }

void TMainForm::DeleteSelectedScreenshots() {
    const int count = JamShellList->SelCount();
    if (count == 0) {
        Beep();
        return;
    }
    RememberFirstSelectedIndex();
    const bool recycle = UseRecycleBinForDelete();
    if (!ConfirmAndDeleteFiles(count, recycle)) return;
    MoveScreenshotsToFolder("_delete_", false, false, false, 0, "", false, false, false, recycle);
    ReSelectCurrentItem();
    if (CurrentFile.IsEmpty()) SelectAfterDelete();
}

AnsiString TMainForm::GetBrowserFileMask() {
    return document::BrowserFileMask(OptionsForm->CheckBoxDisplayPdfFiles->Checked(),
                                     OptionsForm->CheckBoxDisplayVideoFiles->Checked());
}

bool TMainForm::IsExtensionInLoadableList(const AnsiString& path) {
    return document::IsExtensionInMask(BrowserFileMask, path);
}

void TMainForm::EnableSortMenuItems(bool enabled) {
    for (const char* name : {"TBSubmenuItemSortBy", "TBItemSortByDateC", "TBItemSortByNameC", "TBItemSortByCreationDateC",
                             "TBItemSortByDate", "TBItemSortByName", "TBItemSortByCreationDate"})
        if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name))) item->SetEnabled(enabled);
}

void TMainForm::ReleaseDroppedTempCopy(int& fileHandle, bool deleteFile, const AnsiString& path) {
    if (fileHandle >= 0) {
        close(fileHandle);
        fileHandle = -1;
    }
    if (deleteFile && !path.IsEmpty() && HX_FileExists(path)) HX_DeleteFile(path.str());
}

// Relative favourite folders lie below the screenshot folder: their entries follow it.
void TMainForm::ScreenshotPathChanged() {
    UpdateWindowCaption();
    if (Initialized) FillMoveToMenu();
}
