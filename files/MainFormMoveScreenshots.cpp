// Moving, copying and deleting screenshots with their object files, and the archive "OLDER"
// in the screenshot folder with a sub-folder per file date, also run at start-up.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "files/MoveRules.h"
#include "platform/core/Paths.h"
#include "platform/core/StrUtils.h"
#include "platform/system/JamFileOperation.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileBatch.h"
#include "platform/ui/JamShellList.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

constexpr int kLastClashNumber = 998;

bool MoveEntryExists(const AnsiString& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Created with every missing level; true when it is there afterwards.
bool EnsureMoveFolder(TMainForm* f, const AnsiString& folder) {
    if (f->FolderExistsOrUnc(folder, false)) return true;
    HX_ForceDirectories(folder.str());
    return f->FolderExistsOrUnc(folder, false);
}

// The archive's folders and the favourite folders are named by the user: clashes go beside
// the target as "copy n of <name>", a taken name past the last number makes the item fail.
AnsiString FreeMoveDestination(const AnsiString& target, const AnsiString& folder, const AnsiString& name) {
    AnsiString destination = JoinPath(folder, name);
    for (int n = 1; MoveEntryExists(destination) && n <= kLastClashNumber; ++n)
        destination = moving::ClashName(target, n, name);
    return destination;
}

// A folder item, through the shell's operation: renamed on a clash, never replacing.
bool TransferFolderItem(const AnsiString& source, const AnsiString& destination, bool copy) {
    TJamFileOperation op;
    op.Operation = copy ? jfoCopy : jfoMove;
    op.RenameOnCollision = [source](const AnsiString& taken) {
        return Hxb_GetUniqueCopyFilename(source, ExtractFileDir(taken));
    };
    op.Add(source, destination);
    return op.Execute();
}

bool DeleteFolderItem(const AnsiString& folder, bool recycle) {
    TJamFileOperation op;
    op.Operation = jfoDelete;
    op.AllowUndo = recycle;
    op.Add(folder);
    return op.Execute();
}

}  // namespace

// The annotations go only once their image is gone.
bool TMainForm::DeleteImageWithObjectFile(const AnsiString& file, bool recycle) {
    Hxb_DeleteFileOrRecycle(file, recycle);
    if (MoveEntryExists(file)) return false;
    Hxb_DeleteFileOrRecycle(file + ".objects", recycle);
    return true;
}

int TMainForm::MoveScreenshotsToFolder(const AnsiString& targetIn, bool allWhenNoneSelected, bool oneSelectedIsNone,
                                       bool createTarget, int minAgeDays, const AnsiString& datedPattern, bool copy,
                                       bool alwaysAll, bool includeFolders, bool recycle) {
    const bool deleting = targetIn == "_delete_";
    const AnsiString target = deleting ? AnsiString() : ExcludeTrailingSlash(targetIn);
    if (!target.IsEmpty() && !FolderExistsOrUnc(target, false)) {
        if (!createTarget) return 0;
        if (!EnsureMoveFolder(this, target)) {
            ShowMessageGuarded("Error moving files: could not create directory " + target);
            return -1;
        }
    }

    const int selected = JamShellList->SelCount();
    const bool allItems = selected == 0 || (selected == 1 && oneSelectedIsNone) || alwaysAll;
    if (allItems && !allWhenNoneSelected) return 0;
    // In list order; ".." is no item of the folder.
    std::vector<AnsiString> paths;
    if (allItems) {
        for (int i = 0; i < JamShellList->ItemCount(); ++i)
            if (!JamShellList->Items(i)->IsParentFolder()) paths.push_back(JamShellList->GetPath(i));
    } else {
        TStrings* chosen = JamShellList->SelectedFiles();
        for (int i = 0; i < chosen->Count(); ++i) paths.push_back(chosen->Strings(i));
    }
    if (deleting && allItems && paths.size() >= 3 &&
        Application->MessageBox("Are you sure you want to delete\r\n all of these items?",
                                "WARNING: Confirm multiple item deletion?", MB_YESNO | MB_ICONWARNING) != IDYES)
        return 0;

    RefreshRequestsBlocked = true;
    FolderWatchBlocked = true;
    const TDateTime now = ClockNow();

    const bool dated = !datedPattern.IsEmpty();
    AnsiString unmadeFolder;
    filebatch::TBatch batch;
    batch.Count = int(paths.size());
    batch.Verb = deleting ? "Deleting" : copy ? "Copying" : "Moving";
    batch.Title = batch.Verb + " screenshots";
    batch.StopWanted = [this] { return IsQuitRequested(); };
    batch.NameOf = [&](int i) { return ExtractFileName(paths[size_t(i)]); };
    batch.Step = [&](int i) {
        AnsiString path = paths[size_t(i)];
        TFileStatus status;  // one look serves the kind and the date
        if (!ReadFileStatus(path, status)) return filebatch::TStep::Skipped;
        if (status.IsFolder) {
            path = ExcludeTrailingSlash(path);
            if (!includeFolders) return filebatch::TStep::Skipped;
        }
        TDateTime fileDate = 0;
        if (minAgeDays >= 1 || dated) fileDate = FileTimeToLocalDateTime(status.Times.LastWrite);
        if (minAgeDays >= 1 && !moving::OldEnough(now, fileDate, minAgeDays)) return filebatch::TStep::Skipped;

        bool ok;
        if (deleting) {
            ok = status.IsFolder ? DeleteFolderItem(path, recycle) : DeleteImageWithObjectFile(path, recycle);
        } else {
            // The local date's fields, formatted as if they were UTC.
            const AnsiString folder =
                dated ? target + "/" + StrftimeUtc(Hxb_DateTimeToUnix(fileDate), datedPattern) : target;
            if (dated && !EnsureMoveFolder(this, folder)) {
                unmadeFolder = folder;
                return filebatch::TStep::Stop;
            }
            // A move into the folder that holds the item would only rename it "copy 1 of".
            if (!copy && ExtractFileDir(path) == folder) return filebatch::TStep::Skipped;
            const AnsiString destination = FreeMoveDestination(target, folder, ExtractFileName(path));
            if (status.IsFolder) ok = TransferFolderItem(path, destination, copy);
            else ok = copy ? CopyImageWithObjectFile(path, destination) : MoveImageWithObjectFile(path, destination);
        }
        return ok ? filebatch::TStep::Done : filebatch::TStep::Failed;
    };
    const filebatch::TOutcome outcome = filebatch::Run(batch, this);
    const int done = outcome.Done, failed = outcome.Failed;

    RefreshRequestsBlocked = false;
    if (!unmadeFolder.IsEmpty()) ShowMessageGuarded("Error moving files: could not create directory " + unmadeFolder);
    if (done + failed > 0) {
        RequestRefresh(true);
        CheckIfImageShouldBeBlanked(false);
    }
    if (done + failed > 0 || outcome.Cancelled) {
        AnsiString text = moving::MoveStatusText(deleting, done, failed, target);
        if (outcome.Cancelled)
            text += " Cancelled: " + IntToStr(batch.Count - outcome.Handled) + " item(s) left as they were.";
        SetStatusText(text, 0);
    }
    FolderWatchBlocked = false;
    return done;
}

int TMainForm::DoMoveOldScreenshots(int days) {
    const AnsiString folder = GetScreenshotPath();
    // Without a screenshot folder "OLDER" would land in the process's current folder.
    if (folder.IsEmpty()) return 0;
    if (days != 0 && folder.Pos("OLDER")) return 0;
    AnsiString pattern = OptionsForm->ComboBoxArchiveFolderPattern->Text();
    if (pattern.IsEmpty()) pattern = "PV_%Y_%m_%d";
    const int moved =
        MoveScreenshotsToFolder(IncludeTrailingSlash(folder) + "OLDER", true, true, true, days, pattern, false, days == 0,
                                false, true);
    if (moved > 0)
        ShowTrayBalloon("Pictavo Notification",
                        IntToStr(moved) + " old image file(s) moved into the OLDER archive subdirectory.", 4, false);
    return moved;
}

int TMainForm::DoAutoFileScreenshotsIfAppropriate() {
    if (!OptionsForm->acCheckGroupBoxAutoFile->Checked()) return 0;
    const int result = DoMoveOldScreenshots(std::max(1, int(OptionsForm->acNumberEditAutoFileDays->Value())));
    if (result == -1) {
        OptionsForm->acCheckGroupBoxAutoFile->SetChecked(false);
        ShowMessageGuarded("Disabling the auto-moving of old screenshots from now on.\r\nIf you wish to re-enable it, "
                           "see the 'Saving and Loading Files' tab in options.");
    }
    return result;
}
