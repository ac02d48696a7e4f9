// The save gate: whether the open image needs saving, under which name, the question, and
// then a rename on disk (only the name changed) or a new write, the object file carried along.
// Nothing is removed before its replacement is complete, and no move ever replaces a file.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/SplitCommandLine.h"
#include "editor/SaveOverwriteForm.h"
#include "files/HiddenTemporary.h"
#include "files/SaveCallers.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/desktop/Desktop.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/system/FileOps.h"
#include "platform/ui/AcCheckBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Session.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "vector/TImageEnVideoView.h"

#include <unistd.h>

#include <utility>

namespace {

enum TQuestionChoice { qcAbandon = 0, qcCancel = 1, qcNewVersion = 2, qcOverwrite = 3 };

bool IsTypedImageExtension(const AnsiString& ext) {
    for (const char* known : {"jpg", "png", "gif", "tiff", "tif", "pcx", "bmp", "pdf"})
        if (ext == known) return true;
    return false;
}

// Folder and file-name parts, each trimmed, name the same file.
bool SameFileParts(const AnsiString& a, const AnsiString& b) {
    return ExtractFilePath(a).Trim() == ExtractFilePath(b).Trim() &&
           ExtractFileName(a).Trim() == ExtractFileName(b).Trim();
}

AnsiString LowerExtension(const AnsiString& path) { return ExtractFileExt(path).LowerCase(); }

AnsiString FileNameWithoutExtension(const AnsiString& path) {
    const AnsiString name = ExtractFileName(path);
    return name.SubString(1, name.Length() - ExtractFileExt(name).Length());
}

// The name typed (as loaded: the open file's name without its extension), with the open file's
// extension, in the open file's folder.
bool IsOwnName(const AnsiString& openFile, const AnsiString& typed, const AnsiString& ext, const AnsiString& target) {
    return !openFile.IsEmpty() && typed == FileNameWithoutExtension(openFile) &&
           LowerExtension(openFile) == "." + ext.LowerCase() && ExtractFilePath(target) == ExtractFilePath(openFile) &&
           HX_FileExists(openFile);
}

AnsiString ObjectFileOf(const AnsiString& image) { return image + ".objects"; }

// The open file's last write is not the one it had when it was loaded or saved here.
bool ChangedSinceOpened(const AnsiString& file, const FILETIME& opened) {
    FILETIME written;
    return !file.IsEmpty() && HX_GetFileWriteTime(file.str(), written) && !HX_FileTimesEqual(written, opened);
}

// An object file at the new name whose image is gone would refuse the object file of ours,
// or dress the image arriving there in someone else's annotations.
void TrashOrphanObjectFileAt(const AnsiString& image) {
    const AnsiString objects = ObjectFileOf(image);
    if (HX_FileExists(objects) && !HX_FileExists(image)) Hxb_DeleteFileOrRecycle(objects, true);
}

// The ways out that this program has: the name field of the main window, the copy command,
// and the discard command, which only a file on disk can use.
AnsiString SaveErrorText(const AnsiString& target, bool fileOnDisk, const AnsiString& consequence,
                         const AnsiString& memory) {
    if (!memory.IsEmpty()) {
        // Another name or folder would not help: the memory is the cause.
        AnsiString text = "Error saving file '" + target + "'.\r\n\r\n " + memory;
        if (!consequence.IsEmpty()) text += "\r\n\r\n " + consequence;
        return text;
    }
    AnsiString text = "Error saving file '" + target +
                      "'.\r\n\r\n The folder may be missing or read-only, the disk full, or the name too long, "
                      "etc.\r\n\r\n Change the file name in the name field of the main window, or use "
                      "File->Save copy of image As.. to save the image under another name";
    text += fileOnDisk ? ", or File->Discard all changes to file since last save to skip saving this file."
                       : ".";
    if (!consequence.IsEmpty()) text += "\r\n\r\n " + consequence;
    return text;
}

}  // namespace

AnsiString HiddenTemporaryFor(const AnsiString& target) {
    const AnsiString stem = ExtractFilePath(target) + "." + ExtractFileName(target) + "." + IntToStr(int(getpid()));
    for (int i = 0;; ++i) {
        const AnsiString candidate = stem + "." + IntToStr(i) + ".tmp";
        if (!HX_FileExists(candidate) && !HX_FileExists(ObjectFileOf(candidate))) return candidate;
    }
}

bool TMainForm::ConditionallySaveCurrentFile(const TSaveCallerRow& row, const AnsiString& source,
                                             const AnsiString& targetName) {
    return ConditionallySaveCurrentFile(row.CountPendingSave, row.ExplicitSave, row.PlainImage, row.ForceNewName,
                                        source, row.KeepOldFile, row.AdoptSavedFile, targetName);
}

bool TMainForm::ConditionallySaveCurrentFile(bool countPendingSave, bool explicitSave, bool plainImage,
                                             bool forceNewName, const AnsiString& source, bool keepOldFile,
                                             bool adoptSavedFile, const AnsiString& targetName) {
    // Marks set only to force this save belong to it alone.
    const TMarksBeforeSave forced = std::exchange(MarksBeforeSave, TMarksBeforeSave{});
    const bool saved = [&]() -> bool {
        if (SaveGateStandIn)
            return SaveGateStandIn(countPendingSave, explicitSave, plainImage, forceNewName, source, keepOldFile,
                                   adoptSavedFile, targetName);
        return RunSaveGate(countPendingSave, explicitSave, plainImage, forceNewName, source, keepOldFile,
                           adoptSavedFile, targetName);
    }();
    // A save that did not happen leaves the document as it was before it was marked, unless
    // it changed since (another document, or an undo step more).
    if (!saved && forced.Taken && Modified && CurrentFile == forced.File &&
        ImageEnWin->Proc()->UndoCount() == forced.UndoCount) {
        Modified = forced.Modified;
        PendingSave = forced.PendingSave;
        NameOnlyChange = forced.NameOnlyChange;
        CleanPendingSave = forced.CleanPendingSave;
        SetStatusText(Modified ? "modified [" + IntToStr(forced.UndoCount) + "]" : AnsiString(), 4);
    }
    return saved;
}

void TMainForm::MarkModifiedForSave() {
    // The marks of the document as the user left it: a second marking before the save keeps them.
    if (!MarksBeforeSave.Taken)
        MarksBeforeSave = {true,    CurrentFile,    ImageEnWin->Proc()->UndoCount(), Modified, PendingSave,
                           NameOnlyChange, CleanPendingSave};
    // Marked only to force the write: the save itself says what memory it lacks.
    const bool warned = SaveMemoryWarned;
    SaveMemoryWarned = true;
    SetDirty(true);
    SaveMemoryWarned = warned;
}

bool TMainForm::RunSaveGate(bool countPendingSave, bool explicitSave, bool plainImage, bool forceNewName,
                            const AnsiString& source, bool keepOldFile, bool adoptSavedFile,
                            const AnsiString& targetName) {
    if (!Modified && !(countPendingSave && PendingSave)) return true;
    if (ReportIfNoImage(true)) {
        SetDirty(false);
        return false;
    }
    // A save of a file that does not happen leaves the name field and the memo as the user left
    // them: the next save would otherwise take the name of a version that was never written. A
    // picture not yet on disk (a capture) keeps the name the failure named, for its next save.
    const AnsiString nameBefore = NameEdit->Text(), memoBefore = GetFileMemoText();
    const bool onDisk = !CurrentFile.IsEmpty() && HX_FileExists(CurrentFile.str());
    const auto putBackFields = [&] {
        if (!onDisk) return;
        if (NameEdit->Text() != nameBefore) SetNameEditText(nameBefore);
        if (GetFileMemoText() != memoBefore) SetFileMemoText(memoBefore);
    };

    TOptionsForm* o = OptionsForm;
    const bool recycle = UseRecycleBinForDelete();
    const int saveMode = o->SaveRadioGroup->ItemIndex();
    bool versionIfSame = false, askAnyway = false;
    AnsiString ext = CurrentExt;
    const bool uniquify = o->acCheckBoxAutoSequenceNewFilenames->Checked() || !CurrentFile.IsEmpty();
    if (!Modified && PendingSave) explicitSave = true;
    if ((saveMode == 2 && !explicitSave) || forceNewName) versionIfSame = true;
    BrowserSelectLoads = false;
    EndObjectTextEdit();
    if (CurrentFolder.IsEmpty()) {
        CurrentFolder = GetScreenshotPath();
    } else {
        std::string folder = CurrentFolder.str();
        HX_AddTrailingBackslash(folder);
        CurrentFolder = folder;
    }
    RecreateScreenshotFolderIfGone(CurrentFolder);

    // An image extension typed into the name chooses the format.
    const AnsiString typed = targetName.IsEmpty() ? NameEdit->Text() : targetName;
    AnsiString typedFolder, typedName, typedExt, arguments;
    SplitCommandLineExecutable(typed, typedFolder, typedName, typedExt, arguments);
    if (!typedExt.IsEmpty()) {
        const AnsiString lower = typedExt.LowerCase();
        if (IsTypedImageExtension(lower)) {
            ext = lower;
            if (targetName.IsEmpty()) {
                const AnsiString trimmed = typed.Trim();
                SetNameEditText(trimmed.SubString(1, trimmed.Length() - typedExt.Length() - 1).Trim());
            }
        }
    }
    if (ext.IsEmpty()) ext = GetDefaultImageExtension(source);
    if (IsVideoDocument() || IsVideoFileName("DUMMY." + ext)) {
        keepOldFile = versionIfSame = askAnyway = true;
        ext = AdjustSaveExtension(ext);
    }

    AnsiString bare;
    // The name edit's form (the open file may get a version name), or the explicit name's.
    auto buildTarget = [&](bool fromNameEdit) {
        const AnsiString stem =
            fromNameEdit
                ? BuildUniqueFilename(CurrentFolder, CurrentFile, versionIfSame, uniquify, bare, "_ver", false, source,
                                      "", ext)
                : BuildUniqueFilename(CurrentFolder, "", true, true, bare, "", false, source, targetName, ext);
        // Every number taken: no name, so nothing is written.
        if (stem.IsEmpty()) return AnsiString();
        return ext.IsEmpty() ? stem : stem + "." + ext;
    };
    AnsiString target = buildTarget(targetName.IsEmpty());
    if (!targetName.IsEmpty()) versionIfSame = true;
    bool ok = !target.IsEmpty();
    // The name field still holds the open file's own name, which the rules for new names
    // (characters they may not hold, their length) would change: the file keeps its name
    // rather than a new file being written beside it.
    if (ok && targetName.IsEmpty() && !versionIfSame && IsOwnName(CurrentFile, NameEdit->Text(), ext, target)) {
        target = CurrentFile;
        bare = FileNameWithoutExtension(CurrentFile);
    }

    if (ok) {
        const bool exists = HX_FileExists(target);
        bool sameFile = false;
        if (!exists && !CurrentFile.IsEmpty() && SameFileParts(target, CurrentFile) && HX_FileExists(CurrentFile)) {
            target = CurrentFile;
            sameFile = true;
        }

        // Another program wrote the open file since it was loaded or saved here: writing over
        // its version is asked whatever the options and the caller say.
        const bool changedOutside = target == CurrentFile && ChangedSinceOpened(CurrentFile, CurrentFileTime);
        if ((saveMode == 0 && (exists || sameFile || askAnyway) && !explicitSave) || changedOutside) {
            // Asked again while the question is open (a hand-over or a session end arriving
            // meanwhile): this step stops, and the open question keeps its text and answer.
            if (SaveOverwriteForm->Visible()) {
                putBackFields();
                MessageBeep(0);
                return false;
            }
            AnsiString question;
            if (changedOutside)
                question = "'" + bare + "' was changed by another program since it was opened here. Save changes over "
                                        "that version? \r\n\r\n";
            else
                question = ((exists || sameFile) ? "Save changes to '" : "Do you want to save the current image to '") +
                           bare + "' ? \r\n\r\n";
            SaveOverwriteForm->SaveOverwriteMemo->SetText(question + target);
            int choice = qcNewVersion;
            if (!ForcedQuit) {
                ShowMainFormIfMinimizedOrNonForeground();
                // This question offers keeping both versions first; the answer remembered for
                // the usual question stays as it was.
                TRadioGroup* answers = SaveOverwriteForm->OverwriteRadioGroup;
                const int remembered = answers->ItemIndex();
                if (changedOutside) answers->SetItemIndex(qcNewVersion);
                // Closed without OK (the program is ending): nothing was chosen.
                choice = SaveOverwriteForm->Execute() == mrOk ? answers->ItemIndex() : int(qcCancel);
                if (changedOutside) answers->SetItemIndex(remembered);
            }
            if (choice == qcNewVersion) {
                versionIfSame = keepOldFile = true;
                target = buildTarget(true);
                ok = !target.IsEmpty();
            } else if (choice == qcAbandon) {
                BrowserSelectLoads = true;
                SetDirty(false);
                return true;
            } else if (choice != qcOverwrite) {
                putBackFields();
                BrowserSelectLoads = true;
                return false;
            }
        }
    }

    // A video or an animation is saved as the one frame on show, in a still image of its own.
    const bool frameOnly = ok && IsVideoDocument() && !CurrentFile.IsEmpty();
    const AnsiString frameSource = CurrentFile;
    const int64_t frame = frameOnly ? VideoPosition() + 1 : 0, frames = frameOnly ? VideoFrameCount() : 0;

    SaveMemoryFailure = "";
    if (ok) {
        AnsiString memo = GetFileMemoText();
        const int replaced = ReplaceTemplateField(memo, "%filename%", bare, false) + ClearNumberingFields(memo);
        if (replaced > 0) SetFileMemoText(memo);
        if (targetName.IsEmpty() && adoptSavedFile) SetNameEditText(bare);
        const bool outer = SaveSequenceReports;
        SaveSequenceReports = true;
        try {
            ok = WriteSaveTarget(target, ext, plainImage, keepOldFile, versionIfSame, adoptSavedFile, recycle);
        } catch (...) {
            SaveSequenceReports = outer;
            throw;
        }
        SaveSequenceReports = outer;
    }

    if (ok) {
        HX_GetFileWriteTime(CurrentFile.str(), CurrentFileTime);
        if (frameOnly && frames > 1) {
            const AnsiString what = "frame " + IntToStr(int(frame)) + " of " + IntToStr(int(frames)) + " of " +
                                    ExtractFileName(frameSource);
            SetStatusText("Saved " + what + " as the still image " + ExtractFileName(target), 0);
            // A save the user asked for says so once: the animation is no longer what is open.
            if (explicitSave && targetName.IsEmpty() && !IsQuitRequested())
                MessageBox(Handle(),
                           ("Only the frame on show was saved: " + what + ", as the still image '" +
                            ExtractFileName(target) + "'.\r\n\r\n" + ExtractFileName(frameSource) +
                            " keeps all its frames, unchanged.")
                               .c_str(),
                           "Information", MB_OK | MB_ICONINFORMATION);
        } else {
            SetStatusText("Saved " + ExtractFileName(target), 0);
        }
        SetDirty(false);
        MemoTyped = false;
        BrowserSelectLoads = true;
        return true;
    }
    putBackFields();
    // A save given up for an end that began meanwhile is kept by that end: no box for it.
    if (ProgramEnding()) return false;
    ShowMainFormIfMinimizedOrNonForeground();
    if (!IsQuitRequested())
        MessageBox(Handle(),
                   SaveErrorText(target, HX_FileExists(CurrentFile), SaveFailureConsequence, SaveMemoryFailure).c_str(),
                   "PICTAVO - ERROR SAVING FILE", MB_OK | MB_ICONERROR);
    // A failed save must not leave the browser unable to open files.
    BrowserSelectLoads = true;
    return false;
}

bool TMainForm::WriteSaveTarget(const AnsiString& target, const AnsiString& ext, bool plainImage, bool keepOldFile,
                                bool versionIfSame, bool adoptSavedFile, bool recycle) {
    TOptionsForm* o = OptionsForm;
    if (CurrentFile.IsEmpty() || !HX_FileExists(CurrentFile)) {
        const bool ok = SaveImageToFile(target, false, plainImage, false, false, false);
        // A failed write adopts nothing: the open file must not name a file that is not there.
        if (ok && adoptSavedFile) {
            CurrentFile = target;
            UpdateWindowCaption();
            CurrentExt = ext;
        }
        return ok;
    }

    bool preserveDate = o->CheckBoxAlwaysPreserveDate->Checked();
    TFileTimes times;
    if (preserveDate) preserveDate = HX_GetFileTimes(CurrentFile.str(), times);

    if (target == CurrentFile) {
        const bool ok = SaveImageToFile(target, false, plainImage, false, false, false);
        if (ok && preserveDate) HX_SetFileTimes(target.str(), times);
        return ok;
    }

    const bool replacesTarget = HX_FileExists(target) && !versionIfSame;
    const bool rename = !versionIfSame && LowerExtension(target) == LowerExtension(CurrentFile) &&
                        !(Modified && !NameOnlyChange) && !plainImage;
    bool ok;
    if (rename) {
        if (replacesTarget) Hxb_DeleteFileOrRecycle(target, recycle);
        ok = MoveImageWithObjectFile(CurrentFile, target);
    } else {
        const bool removeOld = o->CheckBoxChangeFilenameAlwaysRenames->Checked() && !keepOldFile && !versionIfSame;
        if (!removeOld) preserveDate = false;
        ok = replacesTarget ? ReplaceByNewWrite(target, plainImage, recycle)
                            : SaveImageToFile(target, false, plainImage, false, false, false);
        if (ok && removeOld) {
            if (HX_FileExists(CurrentFile) && CurrentFile != target) Hxb_DeleteFileOrRecycle(CurrentFile, recycle);
            if (HX_FileExists(ObjectFileOf(CurrentFile))) Hxb_DeleteFileOrRecycle(ObjectFileOf(CurrentFile), recycle);
        }
    }
    if (!ok) return false;
    if (preserveDate) HX_SetFileTimes(target.str(), times);

    if (IsVideoDocument()) {
        if (!LoadingFile) {
            SetDirty(false);
            if (adoptSavedFile) {
                StopVideoPlayback();
                CurrentFile = target;
                CurrentExt = ext;
                UpdateWindowCaption();
                DocumentKind = 1;
                UpdateVideoControlsVisibility();
                SetDirty(false);
                RequestFileHighlight_Select(target, true);
            }
        }
    } else if (adoptSavedFile) {
        CurrentFile = target;
        CurrentExt = ext;
        UpdateWindowCaption();
        SetDirty(false);
        RequestFileHighlight_Select(target, true);
    }
    return true;
}

bool TMainForm::MoveImageWithObjectFile(const AnsiString& from, const AnsiString& to, AnsiString* error) {
    TrashOrphanObjectFileAt(to);
    if (!MoveFile(from, to, error)) return false;
    const AnsiString fromObjects = ObjectFileOf(from);
    if (!HX_FileExists(fromObjects) || MoveFile(fromObjects, ObjectFileOf(to), error)) return true;
    // The image must not travel without its annotations.
    Hxb_RenameFile(to, from);
    return false;
}

bool TMainForm::CopyImageWithObjectFile(const AnsiString& from, const AnsiString& to) {
    TrashOrphanObjectFileAt(to);
    if (!Hxb_CopyFile(from, to, true)) return false;
    const AnsiString fromObjects = ObjectFileOf(from);
    if (!HX_FileExists(fromObjects) || Hxb_CopyFile(fromObjects, ObjectFileOf(to), true)) return true;
    HX_DeleteFile(to.str());
    return false;
}

bool TMainForm::ReplaceByNewWrite(const AnsiString& target, bool plainImage, bool recycle) {
    const AnsiString temporary = HiddenTemporaryFor(target);
    const AnsiString temporaryObjects = ObjectFileOf(temporary), targetObjects = ObjectFileOf(target);
    if (!WriteImageFile(temporary, target, false, plainImage, false, false, false)) {
        HX_DeleteFile(temporary.str());
        HX_DeleteFile(temporaryObjects.str());
        return false;
    }
    Hxb_DeleteFileOrRecycle(target, recycle);
    Hxb_DeleteFileOrRecycle(targetObjects, recycle);
    bool ok = Hxb_RenameFile(temporary, target);
    if (ok && HX_FileExists(temporaryObjects)) ok = Hxb_RenameFile(temporaryObjects, targetObjects);
    if (!ok) {
        HX_DeleteFile(temporary.str());
        HX_DeleteFile(temporaryObjects.str());
        return false;
    }
    LastSavedFile = target;
    UpdateFileSizeText(target);
    return true;
}

void TMainForm::RefreshDirtyStateBeforeSave(bool markVideo) {
    if (CurrentFile.IsEmpty()) return;
    if (markVideo && IsVideoDocument()) MarkModifiedForSave();
}

void TMainForm::ShowMainFormIfMinimizedOrNonForeground() {
    if (IsMainWindowHidden() || WindowState() == wsMinimized)
        RestoreMainWindow(true);
    else
        desktop::Desktop::Current().SetForegroundWindow(Handle());
}
