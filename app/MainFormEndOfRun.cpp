// What an end that cannot wait for the user keeps: at a forced quit (the end of the session,
// a forced quit message, the X server going away) the image that is not on disk, the changes
// nobody could answer for and what dialogs open then held, typed and not confirmed; at every
// end the uploads that did not finish. A note in
// the program's Temp folder tells the next start what was kept where. The note lies in a
// folder that others may write and that copy and sync tools carry: the next start takes only
// its own note and files (the user's, which nobody else may change), moves only copies in its
// own Temp folder, queues only pictures, and leaves the rest alone with a word.
#include "app/MainForm.h"

#include "app/EndNote.h"
#include "app/OptionsForm.h"
#include "capturectl/PostCapture2Form.h"
#include "editor/FormEmail.h"
#include "files/SaveCallers.h"
#include "output/EmailTarget.h"
#include "output/ToolsManagerEditor.h"
#include "output/UploaderForm.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Session.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/ui/SsButtonEd.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using endnote::kKept;
using endnote::kLost;
using endnote::kMail;
using endnote::kUpload;
// A kept e-mail's file is small; anything larger is not one of the program's.
constexpr size_t kLargestMailFile = 4 * 1024 * 1024;
// The note grows by a line or two per end; one larger than this is nobody's note of the program.
constexpr size_t kLargestNote = 64 * 1024 * 1024;
// A question names so many entries and counts the rest: it has to fit the screen.
constexpr size_t kNamedEntries = 8;
// The note's words and paths are shown at most this long.
constexpr size_t kLongestShown = 240;

// What the next start does with an entry of the note.
enum class TDeal {
    Gone,        // nothing left to deal with
    Move,        // a copy in the program's Temp folder: moved to the screenshot folder, opened
    Open,        // a picture in the screenshot folder: opened
    Upload,      // a picture: queued again
    Mail,        // a kept e-mail in the program's Temp folder: sent again, then removed
    Draft,       // what the e-mail form held, in the program's Temp folder: the form again
    Typed,       // what another dialog held: named, left where it is
    Tell,        // what could not be kept: said
    LeaveAlone,  // anything else: named, not touched
};

struct TNoteEntry {
    endnote::TEntry Line;
    TDeal Deal = TDeal::Gone;
    bool Done = false;  // dealt with: it leaves the note
    endnote::TMail Mail;  // a kept e-mail's fields, its attachments only pictures
    endnote::TMailDraft Draft;  // a kept draft's fields, its attachments only pictures
    std::string Why;  // why a file left alone is not the program's own, when that is why
};

// The remaining entries replace the note; a note without entries goes. Written as a new file
// renamed over the name, never through a link planted there.
void KeepUndealtEntries(const AnsiString& file, const std::vector<TNoteEntry>& entries) {
    std::vector<endnote::TEntry> left;
    for (const TNoteEntry& e : entries)
        if (!e.Done) left.push_back(e.Line);
    if (left.empty()) ::unlink(file.c_str());
    else SafeReplaceFileWith(file.str(), endnote::Format(left), ReplaceRules{false});
}

// The real folder (links resolved); empty when there is none.
std::string RealFolder(const std::string& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    return ec ? std::string() : real.string();
}

bool IsDirectlyIn(const std::string& path, const std::string& realFolder) {
    const fs::path p(path);
    return p.is_absolute() && p.has_filename() && !realFolder.empty() &&
           RealFolder(p.parent_path().string()) == realFolder;
}

// A file of the program's own (see HX_IsOwnFile) whose content is a picture.
bool IsOwnPicture(const std::string& path, std::string& why) {
    return HX_IsOwnFile(path, why) && TImageEnIO::FindFileFormat(path.c_str()) != ioUnknown;
}

// A file of the program's own that parse reads whole as a kept e-mail or draft; its
// attachments that are not pictures are left out.
template <class T>
bool ReadOwnMailFile(const std::string& path, T& kept, bool (*parse)(const std::string&, T&), std::string& why) {
    std::string text;
    if (!HX_ReadOwnFile(path, kLargestMailFile, text, why) || !parse(text, kept)) return false;
    std::erase_if(kept.Attachments,
                  [](const std::string& file) { return !TUploaderForm::IsSendablePicture(file.c_str()); });
    return true;
}

AnsiString Shown(const std::string& text) { return AnsiString(endnote::Shown(text, kLongestShown)); }

// Written where nobody but the user may read it (the user's own words), under a free name of
// the Temp folder; empty when it could not be written.
AnsiString KeepTextInTemp(const AnsiString& tempFolder, const AnsiString& stem, const std::string& text) {
    HX_ForceDirectories(tempFolder.str());
    const AnsiString base = tempFolder + "/" + stem + " " + FormatDateTime("yyyymmdd-hhnnss", Now());
    AnsiString path = base + ".txt";
    for (int n = 2; HX_FileExists(path); ++n) path = base + "-" + IntToStr(n) + ".txt";
    return SafeReplaceFileWith(path.str(), text, ReplaceRules{.OwnerOnly = true}) ? path : AnsiString();
}

// A draft as a question names it: recipients, subject, text and pictures.
AnsiString DraftLines(const endnote::TMailDraft& d) {
    const AnsiString to = email::Recipient(d.Name.c_str(), d.Email.c_str());
    AnsiString text = "\n    to " + (to.Trim().IsEmpty() ? AnsiString("(nobody yet)") : Shown(to.str()));
    if (!d.Bcc.empty()) text += ", bcc " + Shown(d.Bcc);
    text += ": \"" + Shown(d.Subject) + "\"";
    if (!d.Message.empty()) text += "\n        text: " + Shown(d.Message);
    for (const std::string& file : d.Attachments) text += "\n        with " + Shown(file);
    if (d.ForSendToList) text += "\n        (a new entry of the SendTo list)";
    return text;
}

// The external tools editor's forms: the list and the tool typed over it.
std::string ToolLines(const AnsiString& title, const AnsiString& program, const AnsiString& folder,
                      const AnsiString& parameters) {
    return "Title: " + title.str() + "\nProgram: " + program.str() + "\nWorking Dir: " + folder.str() +
           "\nParameters: " + parameters.str() + "\n\n";
}

// The first entries, each as line shows it, and a count of the rest.
AnsiString ListOfEntries(const std::vector<TNoteEntry*>& entries, const std::function<AnsiString(const TNoteEntry&)>& line) {
    AnsiString text;
    for (size_t i = 0; i < entries.size() && i < kNamedEntries; ++i) text += line(*entries[i]);
    if (entries.size() > kNamedEntries)
        text += "\n    ... and " + IntToStr(int(entries.size() - kNamedEntries)) + " more";
    return text;
}
AnsiString ListOf(const std::vector<TNoteEntry*>& entries,
                  const std::function<AnsiString(const endnote::TEntry&)>& line) {
    return ListOfEntries(entries, [&line](const TNoteEntry& e) { return line(e.Line); });
}

// A name of its own in the folder for a copy: the stem, the time and, when taken, a number.
AnsiString FreeNameIn(const AnsiString& folder, const AnsiString& stem) {
    const AnsiString base = folder + "/" + stem + " " + FormatDateTime("yyyymmdd-hhnnss", Now());
    AnsiString path = base + ".png";
    for (int n = 2; HX_FileExists(path) || HX_FileExists(path + ".objects"); ++n)
        path = base + "-" + IntToStr(n) + ".png";
    return path;
}

// A question of the main form that nothing else may interrupt: a second one only beeps, and
// is not answered (0).
int AskYesNo(TMainForm* form, const AnsiString& text) {
    if (form->ModalMessageShowing) {
        MessageBeep(0);
        return 0;
    }
    form->BeginModalMessage();
    int answer = 0;
    try {
        answer = MessageDlg(text, mtConfirmation, mbYesNo, 0);
    } catch (...) {
        form->EndModalMessage();
        throw;
    }
    form->EndModalMessage();
    return answer;
}

}  // namespace

AnsiString TMainForm::EndNoteFile() const { return TempFolder + "/LastEnd.txt"; }

void TMainForm::KeepUnsavedWork() {
    // A text being typed or an object being drawn is part of the picture kept.
    EndObjectTextEdit();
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

    LastSaveFailure = "";
    // Whatever raises (a picture too large for the memory left) is a save that failed: the
    // next way is tried, and the note says what could not be kept.
    const auto attempt = [this](const std::function<bool()>& save) {
        try {
            return save();
        } catch (const std::exception& e) {
            LastSaveFailure = e.what();
        } catch (...) {
            LastSaveFailure = "unknown exception";
        }
        std::fprintf(stderr, "Pictavo: keeping the unsaved picture: %s\n", LastSaveFailure.c_str());
        return false;
    };
    // The session manager's kill follows soon: the picture goes at the fastest compression,
    // and the note names it as soon as it is whole on disk.
    struct Fastest {
        bool& flag;
        ~Fastest() { flag = false; }
    } fastest{SaveFastest};
    SaveFastest = true;
    AnsiString kept;
    if (notOnDisk) {
        // Where its automatic save puts a capture; nothing there is replaced.
        SetDirty(true);
        if (attempt([this] { return ConditionallySaveCurrentFile(savecallers::AutosaveNewCapture, "", ""); }) &&
            !Modified)
            kept = CurrentFile;
    }
    AnsiString copy;
    if (kept.IsEmpty()) {
        // The user's files stay as they are: the copy goes to the program's own folder.
        HX_ForceDirectories(TempFolder.str());
        AnsiString stem = notOnDisk ? NameEdit->Text().Trim() : ExtractFileName(CurrentFile);
        const int dot = stem.LastDelimiter(".");
        if (!notOnDisk && dot > 1) stem = stem.SubString(1, dot - 1);
        stem = CleanFilenameCharacters(stem.IsEmpty() ? AnsiString("Capture") : stem);
        if (!notOnDisk) stem += " (unsaved changes)";
        copy = FreeNameIn(TempFolder, stem);
        if (attempt([&] { return SaveImageToFile(copy, false, false, false, false, false); }) && HX_FileExists(copy))
            kept = copy;
    }
    if (!kept.IsEmpty()) {
        EndNote.Add(AnsiString(kKept) + "\t" + kept + "\t" + what);
        KeptPictureAtEnd = kept;  // a mail kept at this end attaches the edit
    } else {
        // Lost: the next start says so, with the place the copy was meant for and why.
        const AnsiString why = LastSaveFailure.IsEmpty() ? AnsiString("it could not be written") : LastSaveFailure;
        EndNote.Add(AnsiString(endnote::kLost) + "\t" + copy + "\t" + what + " could not be kept (" + why + ")");
    }
    WriteEndNote();
}

void TMainForm::NoteUnfinishedUploads() {
    if (!UploaderForm) return;
    for (const TUploadingFile& f : UploaderForm->Queue()) {
        if (f.State != usPending && f.State != usUploading) continue;
        EndNote.Add(AnsiString(kUpload) + "\t" + f.Path + "\t" +
                    (f.State == usPending ? "waiting to be sent" : "being sent"));
    }
}

// Each in a file of its own in the Temp folder, readable by the user alone: the text and the
// recipients are the user's.
void TMainForm::NoteUnsentMails() {
    for (const auto& [path, what] : FailedMailDrafts)
        EndNote.Add(AnsiString(endnote::kDraft) + "\t" + path + "\t" + endnote::Shown(what, 1000));
    FailedMailDrafts.clear();
    for (const endnote::TMail& mail : UnsentMails()) {
        const AnsiString path = KeepTextInTemp(TempFolder, "mail", endnote::FormatMail(mail));
        const AnsiString what = "to " + AnsiString(mail.To) + ": \"" + AnsiString(mail.Subject) + "\"";
        if (!path.IsEmpty())
            EndNote.Add(AnsiString(kMail) + "\t" + path + "\t" + endnote::Shown(what.str(), 1000));
        else
            EndNote.Add(AnsiString(kLost) + "\t" + TempFolder + "/mail.txt\tThe e-mail " +
                        endnote::Shown(what.str(), 1000) + ", still being sent, could not be kept");
    }
}

AnsiString TMainForm::KeepTextInTempFolder(const AnsiString& stem, const std::string& text) {
    return KeepTextInTemp(TempFolder, stem, text);
}

std::vector<std::string> TMainForm::MailAttachmentsAtEnd() {
    std::vector<std::string> files;
    if (JamShellList && JamShellList->SelCount() > 0 && !CurrentFile.IsEmpty())
        for (int i = 0; i < JamShellList->SelectedFiles()->Count(); ++i) {
            const AnsiString file = JamShellList->SelectedFiles()->Strings(i);
            if (HX_FileExists(file)) files.push_back(file.str());
        }
    if (files.empty() && !CurrentFile.IsEmpty() && HX_FileExists(CurrentFile)) files.push_back(CurrentFile.str());
    if (files.empty() && !KeptPictureAtEnd.IsEmpty()) files.push_back(KeptPictureAtEnd.str());
    // The open picture with its unsaved edit is the copy this end kept of it.
    if (!KeptPictureAtEnd.IsEmpty())
        std::replace(files.begin(), files.end(), CurrentFile.str(), KeptPictureAtEnd.str());
    return files;
}

// A mail draft in a file of its own, named by the note; what cannot be written is named as lost.
void TMainForm::KeepMailDraft(endnote::TMailDraft draft, const std::vector<std::string>* attachments) {
    if (!draft.ForSendToList) draft.Attachments = attachments ? *attachments : MailAttachmentsAtEnd();
    const AnsiString to = email::Recipient(draft.Name.c_str(), draft.Email.c_str());
    const std::string what = std::string(draft.ForSendToList ? "The SendTo entry" : "The e-mail") +
                             " typed into \"Send Email To..\", to " + to.str() + ": \"" + draft.Subject + "\"";
    const AnsiString path = KeepTextInTemp(TempFolder, "mail draft", endnote::FormatDraft(draft));
    if (!path.IsEmpty())
        EndNote.Add(AnsiString(endnote::kDraft) + "\t" + path + "\t" + endnote::Shown(what, 1000));
    else
        EndNote.Add(AnsiString(kLost) + "\t" + TempFolder + "/mail draft.txt\t" + endnote::Shown(what, 1000) +
                    " could not be kept");
}

// The dialogs close unanswered once the end is done: what they hold is the user's work, kept
// as typed, never confirmed for the user (a mail is not sent, a tool list not applied).
void TMainForm::KeepTypedInput() {
    TToolsManagerEditor_Form* toolList = nullptr;
    TToolManagerEditor_SingleItem* toolTyped = nullptr;
    // A mail accepted in the form whose picture's save still asked: kept as if still typed.
    std::vector<TCustomForm*> holding = FormsHoldingTypedInput();
    const bool formHolds = std::find(holding.begin(), holding.end(), FormEmail) != holding.end();
    if (MailBeingHandedOver && !formHolds) KeepMailDraft(*MailBeingHandedOver, nullptr);
    for (TCustomForm* form : holding) {
        if (form == FormEmail) {
            endnote::TMailDraft draft{FormEmail->acEditSendToName->Text().str(),
                                      FormEmail->acEditSendToEmail->Text().str(),
                                      FormEmail->acEditSendToBCC->Text().str(),
                                      FormEmail->acEditSendToSubject->Text().str(),
                                      FormEmail->MemoSendToMessage->Text().str(),
                                      {},
                                      false};
            // The options dialog opens the form for a new entry of its SendTo list; from
            // anywhere else it is a mail with what a send attaches, or a kept mail shown again
            // with its own pictures.
            draft.ForSendToList = DraftInForm ? DraftInForm->ForSendToList : OptionsForm && OptionsForm->Visible();
            KeepMailDraft(draft, DraftInForm ? &DraftInForm->Attachments : nullptr);
            // A failed mail shown again: what the form holds now replaces its draft.
            if (!FailedDraftInForm.IsEmpty()) {
                ::unlink(FailedDraftInForm.c_str());
                std::erase_if(FailedMailDrafts, [this](const auto& d) { return d.first == FailedDraftInForm; });
            }
        } else if (auto* list = dynamic_cast<TToolsManagerEditor_Form*>(form)) {
            toolList = list;
        } else if (auto* item = dynamic_cast<TToolManagerEditor_SingleItem*>(form)) {
            toolTyped = item;
        } else {
            std::fprintf(stderr, "Pictavo: the dialog \"%s\" closed unanswered with typed input\n",
                         form->Caption().c_str());
        }
    }
    if (!toolList && !toolTyped) return;
    // Both in one file: the list as it stood, and the tool being typed over it.
    std::string text, what = "The external tools being edited, not confirmed";
    if (toolList) {
        text += "The tools listed in \"Tool Options\", not confirmed:\n\n";
        TListItems* rows = toolList->ListViewTools->Items();
        AnsiString titles;
        for (int i = 0; i < rows->Count(); ++i) {
            TListItem* row = rows->Item(i);
            using F = TToolsManagerEditor_Form;
            text += ToolLines(row->Caption(), F::RowValue(row, F::colProgram), F::RowValue(row, F::colWorkingDir),
                              F::RowValue(row, F::colParameters));
            if (!titles.IsEmpty()) titles += ", ";
            titles += row->Caption();
        }
        what += ": " + std::to_string(rows->Count()) + " listed (" + titles.str() + ")";
    }
    if (toolTyped) {
        const std::vector<AnsiString> f = toolTyped->FieldTexts();
        text += "The tool typed in \"Tool Properties\", not confirmed:\n\n" + ToolLines(f[0], f[1], f[2], f[3]);
        what += std::string(toolList ? ", and " : ": ") + "\"" + f[0].str() + "\" typed in \"Tool Properties\"";
    }
    const AnsiString path = KeepTextInTemp(TempFolder, "tools", text);
    if (!path.IsEmpty())
        EndNote.Add(AnsiString(endnote::kTyped) + "\t" + path + "\t" + endnote::Shown(what, 1000));
    else
        EndNote.Add(AnsiString(kLost) + "\t" + TempFolder + "/tools.txt\t" + endnote::Shown(what, 1000) +
                    " could not be kept");
}

bool TMainForm::ReopenMailDraft(const endnote::TMailDraft& draft) {
    FormEmail->acEditSendToName->SetText(draft.Name.c_str());
    FormEmail->acEditSendToEmail->SetText(draft.Email.c_str());
    FormEmail->acEditSendToBCC->SetText(draft.Bcc.c_str());
    FormEmail->acEditSendToSubject->SetText(draft.Subject.c_str());
    FormEmail->MemoSendToMessage->Lines()->Clear();
    FormEmail->MemoSendToMessage->SetText(draft.Message.c_str());
    // An end while the form is open keeps it with the draft's own pictures.
    DraftInForm = std::make_shared<endnote::TMailDraft>(draft);
    struct Shown {
        TMainForm* form;
        ~Shown() { form->DraftInForm.reset(); }
    } shown{this};
    if (draft.ForSendToList) {
        OptionsForm->AddEmailSendToFromForm();
        return true;
    }
    FormEmail->Execute();
    if (!FormEmail->GetAccepted()) return true;
    endnote::TMail mail{email::Recipient(FormEmail->acEditSendToName->Text(), FormEmail->acEditSendToEmail->Text()).str(),
                        FormEmail->acEditSendToBCC->Text().str(), FormEmail->acEditSendToSubject->Text().str(),
                        FormEmail->MemoSendToMessage->Text().str(), draft.Attachments};
    return SendKeptMail(mail);
}

// Added to what an earlier end noted, should no start have told it yet.
void TMainForm::WriteEndNote() {
    if (EndNote.Count() == 0) return;
    // What another user wrote there does not become the program's own note.
    std::string text, why;
    if (!HX_ReadOwnFile(EndNoteFile().str(), kLargestNote, text, why) && !why.empty())
        std::fprintf(stderr, "Pictavo: the note of an earlier end is not Pictavo's own (%s); it is replaced: %s\n",
                     why.c_str(), EndNoteFile().c_str());
    if (!text.empty() && text.back() != '\n') text += '\n';
    for (int i = 0; i < EndNote.Count(); ++i) text += EndNote.Strings(i).str() + "\n";
    HX_ForceDirectories(TempFolder.str());
    if (SafeReplaceFileWith(EndNoteFile().str(), text, ReplaceRules{.OwnerOnly = true})) {
        EndNote.Clear();
        return;
    }
    // Nobody may be there to read a box: what the note would have told goes to the log.
    std::fprintf(stderr, "Pictavo: the note for the next start could not be written: %s\n", EndNoteFile().c_str());
    for (int i = 0; i < EndNote.Count(); ++i) std::fprintf(stderr, "Pictavo:   %s\n", EndNote.Strings(i).c_str());
}

// An entry leaves the note once it has been dealt with: moved, opened, queued, declined or
// named as left alone. An end while a question is open leaves the note as it is.
void TMainForm::ReportLastEnd() {
    // A run that already ended (a signal during start-up) leaves the note to the next start.
    if (IsQuitRequested() || didshutdown) return;
    const auto ended = [this] { return IsQuitRequested() || didshutdown; };
    std::vector<TNoteEntry> entries;
    {
        std::string text, why;
        if (!HX_ReadOwnFile(EndNoteFile().str(), kLargestNote, text, why)) {
            if (why.empty()) return;
            // Another user's note, or one others can change: nothing it names is acted on, and
            // it stays for the user to look at.
            std::fprintf(stderr, "Pictavo: the note %s is not Pictavo's own (%s); it is left alone\n",
                         EndNoteFile().c_str(), why.c_str());
            ShowMessageGuarded("Pictavo found a note of its last end that is not its own:\n    " + EndNoteFile() +
                               "\n    (" + Shown(why) +
                               ")\n\nPictavo does not act on it: the note and the files it names stay as they are, "
                               "and nothing is opened, moved or sent.");
            return;
        }
        for (endnote::TEntry& e : endnote::Parse(text)) entries.push_back({std::move(e), TDeal::Gone, false, {}, {}, {}});
    }
    const auto settle = [&] { KeepUndealtEntries(EndNoteFile(), entries); };
    // Entries that are only told of leave the note before their box shows: an end while it is
    // open does not tell them again.
    const auto tell = [&](const std::vector<TNoteEntry*>& told, const AnsiString& text) {
        for (TNoteEntry* e : told) e->Done = true;
        settle();
        ShowMessageGuarded(text);
    };

    const std::string temp = RealFolder(TempFolder.str()), shots = RealFolder(GetScreenshotPath().str());
    std::vector<TNoteEntry*> kept, lost, unwritten, uploads, mails, drafts, typed, leftAlone;
    for (TNoteEntry& e : entries) {
        const std::string& path = e.Line.Path;
        struct stat st{};
        if (e.Line.Kind == kLost || e.Line.Kind == endnote::kUnwritten) e.Deal = TDeal::Tell;
        else if (::lstat(path.c_str(), &st) != 0) e.Deal = TDeal::Gone;
        else if (e.Line.Kind == kMail)
            e.Deal = IsDirectlyIn(path, temp) && ReadOwnMailFile(path, e.Mail, &endnote::ParseMail, e.Why)
                         ? TDeal::Mail
                         : TDeal::LeaveAlone;
        else if (e.Line.Kind == endnote::kDraft)
            e.Deal = IsDirectlyIn(path, temp) && ReadOwnMailFile(path, e.Draft, &endnote::ParseDraft, e.Why)
                         ? TDeal::Draft
                         : TDeal::LeaveAlone;
        else if (e.Line.Kind == endnote::kTyped)
            e.Deal = IsDirectlyIn(path, temp) && HX_IsOwnFile(path, e.Why) ? TDeal::Typed : TDeal::LeaveAlone;
        else if (e.Line.Kind == kUpload)
            e.Deal = TUploaderForm::IsSendablePicture(path.c_str()) ? TDeal::Upload : TDeal::LeaveAlone;
        else if (IsDirectlyIn(path, temp) && IsOwnPicture(path, e.Why)) e.Deal = TDeal::Move;
        else if (e.Why.empty() && IsDirectlyIn(path, shots) && IsOwnPicture(path, e.Why)) e.Deal = TDeal::Open;
        else e.Deal = TDeal::LeaveAlone;
        e.Done = e.Deal == TDeal::Gone;
        if (e.Deal == TDeal::Move || e.Deal == TDeal::Open) kept.push_back(&e);
        else if (e.Deal == TDeal::Tell) (e.Line.Kind == kLost ? lost : unwritten).push_back(&e);
        else if (e.Deal == TDeal::Mail) mails.push_back(&e);
        else if (e.Deal == TDeal::Draft) drafts.push_back(&e);
        else if (e.Deal == TDeal::Typed) typed.push_back(&e);
        else if (e.Deal == TDeal::Upload) uploads.push_back(&e);
        else if (e.Deal == TDeal::LeaveAlone) leftAlone.push_back(&e);
    }
    const auto namedPath = [](const endnote::TEntry& n) { return "\n    " + Shown(n.Path); };
    // With why it is not the program's own, where that is why.
    const auto namedAlone = [](const TNoteEntry& e) {
        return "\n    " + Shown(e.Line.Path) + (e.Why.empty() ? AnsiString() : " (not Pictavo's own: " + Shown(e.Why) + ")");
    };

    if (!kept.empty()) {
        const AnsiString folder = GetScreenshotPath();
        const bool moves =
            std::any_of(kept.begin(), kept.end(), [](const TNoteEntry* e) { return e->Deal == TDeal::Move; });
        AnsiString text = "When Pictavo last ended, some work was not saved yet. It was kept:\n" +
                          ListOf(kept, [](const endnote::TEntry& n) {
                              return "\n" + Shown(n.What) + ":\n    " + Shown(n.Path) + "\n";
                          }) +
                          (kept.size() > kNamedEntries ? "\n" : "");
        if (kept.size() == 1) {
            text += "\nOpen it now?";
            if (moves) text += " A copy in Pictavo's own Temp folder moves to the screenshot folder:\n    " + folder;
        } else {
            text += "\nOpen them now? The first opens in the editor.";
            if (moves) text += " Copies in Pictavo's own Temp folder move to the screenshot folder:\n    " + folder;
        }
        const int answer = AskYesNo(this, text);
        if (ended()) return;
        if (answer == mrYes) {
            // As a dropped file moved in: a free name in the screenshot folder, then selected.
            AnsiString first, failed;
            std::vector<TNoteEntry*> stranded;
            for (TNoteEntry* e : kept) {
                AnsiString path = e->Line.Path.c_str();
                if (e->Deal == TDeal::Move) {
                    const AnsiString target = Hxb_GetUniqueCopyFilename(path, folder);
                    AnsiString why = "no free name is left there";
                    if (target.IsEmpty() || !MoveImageWithObjectFile(path, target, &why)) {
                        stranded.push_back(e);
                        if (failed.IsEmpty()) failed = why;
                        continue;
                    }
                    // A kept mail or draft attaching the copy attaches it where it went.
                    for (TNoteEntry& other : entries) {
                        std::replace(other.Mail.Attachments.begin(), other.Mail.Attachments.end(), e->Line.Path,
                                     target.str());
                        std::replace(other.Draft.Attachments.begin(), other.Draft.Attachments.end(), e->Line.Path,
                                     target.str());
                    }
                    path = target;
                }
                e->Done = true;
                if (first.IsEmpty()) first = path;
            }
            settle();
            if (!first.IsEmpty()) {
                RequestFileHighlight_Select(first, true);
                if (IsMainWindowHidden()) RestoreMainWindow(true);
            }
            if (!stranded.empty()) {
                ShowMessageGuarded("Pictavo could not move what it kept to the screenshot folder " + folder + " (" +
                                   Shown(failed.str()) +
                                   ").\n\nIt stays in Pictavo's own Temp folder, and the next start offers it again:" +
                                   ListOf(stranded, namedPath));
                if (ended()) return;
            }
        } else if (answer == mrNo) {
            tell(kept, "Nothing was opened. What Pictavo kept stays where it is, and is not offered again:" +
                           ListOf(kept, namedPath));
            if (ended()) return;
        }
    }

    if (!lost.empty()) {
        tell(lost, "When Pictavo last ended, it could not keep this unsaved work:\n" +
                       ListOf(lost, [](const endnote::TEntry& n) {
                           return "\n" + Shown(n.What) + "\n    (its copy was to be " + Shown(n.Path) + ")\n";
                       }));
        if (ended()) return;
    }

    if (!unwritten.empty()) {
        tell(unwritten, "When Pictavo last ended, it gave up making what it was making; nothing of it was "
                        "written:\n" +
                            ListOf(unwritten, [](const endnote::TEntry& n) {
                                return "\n" + Shown(n.What) + "\n    (it was to be " + Shown(n.Path) + ")\n";
                            }));
        if (ended()) return;
    }

    if (!uploads.empty() && UploaderForm) {
        const int answer = AskYesNo(this, "These uploads had not finished when Pictavo last ended:" +
                                              ListOf(uploads, [](const endnote::TEntry& n) {
                                                  return "\n    " + Shown(n.Path) + " (" + Shown(n.What) + ")";
                                              }) +
                                              "\n\nQueue them for upload again?");
        if (ended()) return;
        if (answer == mrYes)
            for (const TNoteEntry* e : uploads) UploaderForm->QueueFile(e->Line.Path.c_str());
        if (answer != 0)
            for (TNoteEntry* e : uploads) e->Done = true;
        settle();
    }

    if (!mails.empty()) {
        const auto line = [](const TNoteEntry* e) {
            AnsiString text = "\n    to " + Shown(e->Mail.To) + ": \"" + Shown(e->Mail.Subject) + "\"";
            for (const std::string& file : e->Mail.Attachments) text += "\n        with " + Shown(file);
            return text;
        };
        AnsiString list;
        for (size_t i = 0; i < mails.size() && i < kNamedEntries; ++i) list += line(mails[i]);
        if (mails.size() > kNamedEntries) list += "\n    ... and " + IntToStr(int(mails.size() - kNamedEntries)) + " more";
        const int answer = AskYesNo(this, "These e-mails were being sent when Pictavo last ended, and may not have "
                                          "gone:" + list + "\n\nSend them again?");
        if (ended()) return;
        for (TNoteEntry* e : mails) {
            // One that cannot be sent now stays for the next start.
            if (answer == mrYes && !SendKeptMail(e->Mail)) continue;
            if (answer == 0) continue;
            // Queued again (a further end keeps it anew) or declined: the copy goes.
            ::unlink(e->Line.Path.c_str());
            e->Done = true;
        }
        settle();
    }

    if (!drafts.empty()) {
        AnsiString list;
        for (size_t i = 0; i < drafts.size() && i < kNamedEntries; ++i)
            list += "\n" + Shown(drafts[i]->Line.What) + ":" + DraftLines(drafts[i]->Draft) + "\n        kept in " +
                    Shown(drafts[i]->Line.Path) + "\n";
        if (drafts.size() > kNamedEntries)
            list += "\n    ... and " + IntToStr(int(drafts.size() - kNamedEntries)) + " more\n";
        const int answer =
            AskYesNo(this, "When Pictavo last ended, what was typed into the e-mail form \"Send Email To..\" had "
                           "not gone. It was kept:\n" + list +
                           "\nOpen the e-mail form again with it? Nothing is sent unless you choose OK there.");
        if (ended()) return;
        if (answer == mrNo) {
            for (TNoteEntry* e : drafts) e->Done = true;
            settle();
            ShowMessageGuarded("The e-mail form was not opened. What Pictavo kept stays where it is, and is not "
                               "offered again:" + ListOf(drafts, namedPath));
            if (ended()) return;
        } else if (answer == mrYes) {
            for (TNoteEntry* e : drafts) {
                const bool settled = ReopenMailDraft(e->Draft);
                // An end while the form is open leaves the draft to the next start.
                if (ended()) return;
                // OK could not hand it over: it stays for the next start.
                if (!settled) continue;
                // Answered in the form (sent, added or cancelled): the copy goes.
                ::unlink(e->Line.Path.c_str());
                e->Done = true;
                settle();
            }
        }
    }

    if (!typed.empty()) {
        tell(typed, "When Pictavo last ended, a dialog was open with input typed into it. What it held was "
                    "kept, and was not applied:\n" +
                        ListOf(typed, [](const endnote::TEntry& n) {
                            return "\n" + Shown(n.What) + ":\n    " + Shown(n.Path) + "\n";
                        }));
        if (ended()) return;
    }

    if (!leftAlone.empty()) {
        tell(leftAlone, "Pictavo's note of its last end also named these files. Pictavo leaves them where they are "
                        "and sends none of them: it takes as its own only files that are yours and that nobody "
                        "else can change, moves only copies in its own Temp folder, and sends only pictures." +
                            ListOfEntries(leftAlone, namedAlone));
        if (ended()) return;
    }
    // The entries found gone leave the note too.
    settle();
}

void TMainForm::EndWithoutDisplay() {
    if (didshutdown) return;
    // The end of the session that did not wait: nobody can answer, so nothing is asked.
    if (OptionsForm->CheckBoxSkipSaveSettingsOnShutdown->Checked()) ShouldSaveOnExit = false;
    QuitRequested = true;
    ForcedQuit = true;
    SaveAndShutdownOnExit();
}
