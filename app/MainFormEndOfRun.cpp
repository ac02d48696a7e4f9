// What an end that cannot wait for the user keeps: at a forced quit (the end of the session,
// a forced quit message, the X server going away) the image that is not on disk and the
// changes nobody could answer for; at every end the uploads that did not finish. A note in
// the program's Temp folder tells the next start what was kept where.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "capturectl/PostCapture2Form.h"
#include "files/SaveCallers.h"
#include "output/UploaderForm.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/ui/SsButtonEd.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

constexpr const char* kKept = "kept";
constexpr const char* kUpload = "upload";

struct TNoteLine {
    AnsiString Kind, Path, What;
};

TNoteLine ParseNoteLine(const AnsiString& line) {
    const std::string& s = line.str();
    const size_t a = s.find('\t');
    const size_t b = a == std::string::npos ? a : s.find('\t', a + 1);
    if (b == std::string::npos) return {};
    return {s.substr(0, a).c_str(), s.substr(a + 1, b - a - 1).c_str(), s.substr(b + 1).c_str()};
}

// A name of its own in the folder for a copy: the stem, the time and, when taken, a number.
AnsiString FreeNameIn(const AnsiString& folder, const AnsiString& stem) {
    const AnsiString base = folder + "/" + stem + " " + FormatDateTime("yyyymmdd-hhnnss", Now());
    AnsiString path = base + ".png";
    for (int n = 2; HX_FileExists(path) || HX_FileExists(path + ".objects"); ++n)
        path = base + "-" + IntToStr(n) + ".png";
    return path;
}

// A question of the main form that nothing else may interrupt: a second one only beeps.
bool AskYesNo(TMainForm* form, const AnsiString& text) {
    if (form->ModalMessageShowing) {
        MessageBeep(0);
        return false;
    }
    form->BeginModalMessage();
    int answer = mrNo;
    try {
        answer = MessageDlg(text, mtConfirmation, mbYesNo, 0);
    } catch (...) {
        form->EndModalMessage();
        throw;
    }
    form->EndModalMessage();
    return answer == mrYes;
}

}  // namespace

AnsiString TMainForm::EndNoteFile() const { return TempFolder + "/LastEnd.txt"; }

void TMainForm::KeepUnsavedWork() {
    // The capture of a run whose post-capture dialog still waits: the dialog's choice would
    // decide, but nobody is left to choose.
    const bool waiting = PostCaptureChoiceRunning && PostCapture2Form;
    const bool notOnDisk = waiting || (CurrentFile.IsEmpty() && !ReportIfNoImage(false));
    if (!notOnDisk && !Modified && !PendingSave) return;

    AnsiString what;
    if (waiting) {
        what = "The new capture that waited in the dialog \"You have captured a new screenshot, what now?\"";
        AnsiString comment = PostCapture2Form->ssButtonEditImageComment->Text();
        ReplaceTemplateField(comment, "\\n", "\n", false);
        const AnsiString name = PostCapture2Form->EditCustomFilename->Text();
        // As the pipeline names a capture it keeps: the memo and name field still belong to
        // the image before it.
        ClearCurrentFileInfo();
        ApplyDefaultCommentToMemo(comment);
        SetNameEditText(BuildDefaultFilenameUnlessOverride(name));
    } else if (notOnDisk) {
        what = Modified ? "The new capture, whose save had failed" : "The new capture, not saved yet";
        if (NameEdit->Text().Trim().IsEmpty()) SetNameEditText(BuildDefaultFilenameUnlessOverride(""));
    } else {
        what = "The unsaved changes to \"" + CurrentFile + "\"";
    }

    AnsiString kept;
    if (notOnDisk) {
        // Where its automatic save puts a capture; nothing there is replaced.
        SetDirty(true);
        if (ConditionallySaveCurrentFile(savecallers::AutosaveNewCapture, "", "") && !Modified) kept = CurrentFile;
    }
    if (kept.IsEmpty()) {
        // The user's files stay as they are: the copy goes to the program's own folder.
        HX_ForceDirectories(TempFolder.str());
        AnsiString stem = notOnDisk ? NameEdit->Text().Trim() : ExtractFileName(CurrentFile);
        const int dot = stem.LastDelimiter(".");
        if (!notOnDisk && dot > 1) stem = stem.SubString(1, dot - 1);
        stem = CleanFilenameCharacters(stem.IsEmpty() ? AnsiString("Capture") : stem);
        if (!notOnDisk) stem += " (unsaved changes)";
        const AnsiString path = FreeNameIn(TempFolder, stem);
        if (SaveImageToFile(path, false, false, false, false, false) && HX_FileExists(path)) kept = path;
    }
    if (!kept.IsEmpty()) EndNote.Add(AnsiString(kKept) + "\t" + kept + "\t" + what);
}

void TMainForm::NoteUnfinishedUploads() {
    if (!UploaderForm) return;
    for (const TUploadingFile& f : UploaderForm->Queue()) {
        if (f.State != usPending && f.State != usUploading) continue;
        EndNote.Add(AnsiString(kUpload) + "\t" + f.Path + "\t" +
                    (f.State == usPending ? "waiting to be sent" : "being sent"));
    }
}

// Added to what an earlier end noted, should no start have told it yet.
void TMainForm::WriteEndNote() {
    if (EndNote.Count() == 0) return;
    std::string text;
    {
        std::ifstream in(EndNoteFile().str());
        std::ostringstream old;
        old << in.rdbuf();
        text = old.str();
    }
    if (!text.empty() && text.back() != '\n') text += '\n';
    for (int i = 0; i < EndNote.Count(); ++i) text += EndNote.Strings(i).str() + "\n";
    HX_ForceDirectories(TempFolder.str());
    if (SafeReplaceFileWith(EndNoteFile().str(), text, ReplaceRules{.OwnerOnly = true})) EndNote.Clear();
}

void TMainForm::ReportLastEnd() {
    // A run that already ended (a signal during start-up) leaves the note to the next start.
    if (IsQuitRequested() || didshutdown) return;
    TStringList lines;
    {
        std::ifstream in(EndNoteFile().str());
        if (!in) return;
        for (std::string line; std::getline(in, line);) lines.Add(line.c_str());
    }
    ::unlink(EndNoteFile().c_str());

    AnsiString keptText, uploadText, firstKept;
    std::vector<AnsiString> uploads;
    for (int i = 0; i < lines.Count(); ++i) {
        const TNoteLine n = ParseNoteLine(lines.Strings(i));
        if (n.Kind == kKept && HX_FileExists(n.Path)) {
            keptText += "\n" + n.What + ":\n    " + n.Path + "\n";
            if (firstKept.IsEmpty()) firstKept = n.Path;
        } else if (n.Kind == kUpload && HX_FileExists(n.Path)) {
            uploadText += "\n    " + n.Path + " (" + n.What + ")";
            uploads.push_back(n.Path);
        }
    }
    if (!firstKept.IsEmpty() &&
        AskYesNo(this, "When Pictavo last ended, some work was not saved yet. It was kept:\n" + keptText +
                           "\nOpen it now? A copy in Pictavo's own Temp folder moves to the screenshot folder.")) {
        // As a dropped file moved in: a free name in the screenshot folder, then selected.
        AnsiString path = firstKept;
        if (!IsCurrentScreenshotFolder(ExtractFilePath(path))) {
            const AnsiString target = Hxb_GetUniqueCopyFilename(path, GetScreenshotPath());
            if (!target.IsEmpty() && MoveImageWithObjectFile(path, target)) path = target;
        }
        RequestFileHighlight_Select(path, true);
        if (IsMainWindowHidden()) RestoreMainWindow(true);
    }
    if (!uploads.empty() && UploaderForm &&
        AskYesNo(this, "These uploads had not finished when Pictavo last ended:" + uploadText +
                           "\n\nQueue them for upload again?"))
        for (const AnsiString& path : uploads) UploaderForm->QueueFile(path);
}

void TMainForm::EndWithoutDisplay() {
    if (didshutdown) return;
    // The end of the session that did not wait: nobody can answer, so nothing is asked.
    if (OptionsForm->CheckBoxSkipSaveSettingsOnShutdown->Checked()) ShouldSaveOnExit = false;
    QuitRequested = true;
    ForcedQuit = true;
    SaveAndShutdownOnExit();
}
