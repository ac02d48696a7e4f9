// E-mail of the main window: to a target line, by SMTP, by the desktop's mail client or by
// a command-line mailer.
#include "app/MainForm.h"

#include "app/EndNote.h"
#include "app/OptionsForm.h"
#include "capturectl/PostCapture2Form.h"
#include "editor/FormEmail.h"
#include "files/SaveCallers.h"
#include "output/AFQuickMail.h"
#include "output/EmailTarget.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/net/MailMessage.h"
#include "platform/net/acSendMail.h"
#include "platform/system/DescriptorWatch.h"
#include "platform/system/Process.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Session.h"
#include "platform/ui/TabSheet.h"
#include "util/Hxutils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSmtpMethod = 0;
constexpr int kMailClientMethod = 1;
constexpr size_t kMailerOutputKept = 4096;  // the end of what a mailer writes, for its report
constexpr int kMailerLinesShown = 4;
constexpr const char* kMailerPage = "the \"Email SendTo List\" page of the options";

int EmailMethod() {
    const int method = OptionsForm->RadioGroupEmailMethod->ItemIndex();
    return method == kSmtpMethod || method == kMailClientMethod ? method : 2;
}

// How long an end waits for the SMTP client to give its sends up: the abort cuts the
// connection, so this is only a bound.
constexpr int kGiveUpMs = 1500;

}  // namespace

// The mails handed to the SMTP client whose end has not been told yet, oldest first, each by
// the client's number of its send.
struct TSmtpSends {
    struct TSentMail {
        int Send = 0;
        endnote::TMail Mail;
    };
    std::deque<TSentMail> Mails;
};

namespace {

using TSentMail = TSmtpSends::TSentMail;

std::deque<TSentMail>& SmtpMails(TMainForm* form) {
    if (!form->SmtpSends) form->SmtpSends = std::make_shared<TSmtpSends>();
    return form->SmtpSends->Mails;
}

// Queues the mail as the client's fields now stand, and keeps track of it.
void SendBySmtp(TMainForm* form, TacSendMail* mail, endnote::TMail sent) {
    const int send = mail->Send();
    SmtpMails(form).push_back({send, std::move(sent)});
}

// What a failed mail's draft holds: the form's fields again, as the recipient line was made
// of them.
endnote::TMailDraft DraftOf(const endnote::TMail& mail) {
    return {mailmsg::RecipientName(mail.To), mailmsg::RecipientAddress(mail.To), mail.Bcc, mail.Subject, mail.Body,
            mail.Attachments, false};
}

void ReportMailer(const AnsiString& text) {
    if (MainForm && !MainForm->IsQuitRequested()) MainForm->ShowMessageGuarded(text);
}

// The last lines a mailer wrote, each indented, the way it tells why it failed.
AnsiString LastLines(const std::string& output) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : output + "\n") {
        if (c != '\n' && c != '\r') {
            line += c;
        } else if (!line.empty()) {
            lines.push_back(line);
            line.clear();
        }
    }
    AnsiString text;
    const size_t first = lines.size() > size_t(kMailerLinesShown) ? lines.size() - kMailerLinesShown : 0;
    for (size_t i = first; i < lines.size(); ++i) text += "\n    " + AnsiString(lines[i]);
    return text;
}

// A command-line mailer run, watched on the GUI thread until its output ends.
struct TMailerRun {
    AnsiString program;
    TChildProcess child;
    TPipe output;
    std::string written;

    void Finished() {
        int exitCode = 0;
        if (child.Poll(exitCode) == TChildProcess::csRunning) child.WaitForEnd(2000);
        if (child.Poll(exitCode) != TChildProcess::csEnded || exitCode == 0) return;
        const AnsiString said = LastLines(written);
        ReportMailer("The mailer \"" + program + "\" ended with exit code " + IntToStr(exitCode) +
                     (said.IsEmpty() ? AnsiString(".") : ":" + said) +
                     "\nThe mail was not sent. Check the mail server and the mailer's command line\non " + kMailerPage +
                     ".");
    }
};

// Starts the mailer in folder with its output read into the run, and tells the user when it
// cannot start or ends with a failure.
void RunMailer(const AnsiString& program, const std::vector<AnsiString>& args, const AnsiString& folder) {
    auto run = std::make_shared<TMailerRun>();
    run->program = program;
    TChildStart start;
    start.Program = program;
    start.SearchPath = true;
    start.Argv.push_back(program);
    start.Argv.insert(start.Argv.end(), args.begin(), args.end());
    if (HX_FolderExists(folder.str())) start.WorkingDir = folder;
    int error = 0;
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (run->output.Create(&error) && input >= 0) {
        start.StdIn = input;
        start.StdOut = run->output.WriteEnd();
    }
    const bool started = run->child.Start(start, &error);
    if (input >= 0) ::close(input);
    if (!started) {
        const bool ours = ExtractFileName(program) == "sendemail";
        ReportMailer("The mailer \"" + program + "\" could not be started (" + SystemErrorText(error) + ").\n" +
                     (ours ? "It comes with the Debian package sendemail: install that package,"
                           : "Install it,") +
                     "\nor change the mailer's command line on " + kMailerPage + ".");
        return;
    }
    run->output.CloseWriteEnd();
    IDescriptorWatcher* watcher = DescriptorWatcher();
    if (!watcher || !run->output.IsOpen()) return;
    const int fd = run->output.ReadEnd();
    watcher->Watch(fd, [run, fd] {
        char buffer[4096];
        const int got = run->output.Read(buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) return;
        if (got > 0) {
            run->written.append(buffer, size_t(got));
            if (run->written.size() > kMailerOutputKept)
                run->written.erase(0, run->written.size() - kMailerOutputKept);
            return;
        }
        const std::shared_ptr<TMailerRun> kept = run;  // the watch and its copy go now
        if (IDescriptorWatcher* w = DescriptorWatcher()) w->Unwatch(fd);
        kept->output.Close();
        kept->Finished();
    });
}

// The options' mail component with their server, sender and login, and no attachment yet.
TacSendMail* SmtpMailOfTheOptions() {
    TacSendMail* mail = OptionsForm->acSendMail;
    mail->SMTPHost = OptionsForm->acEditSmtpHost->Text();
    mail->SMTPPort = OptionsForm->acNumberEditSmtpPort->Value();
    mail->FromAddress = OptionsForm->acEditSmtpFromEmail->Text();
    mail->FromName = OptionsForm->acEditSmtpFromName->Text();
    const AnsiString password = OptionsForm->acEditSmtpPassword->Text();
    mail->Authentication.Enabled = !password.IsEmpty();
    if (!password.IsEmpty()) {
        mail->Authentication.Username = OptionsForm->acEditSmtpUsername->Text();
        mail->Authentication.Password = password;
    }
    mail->Attach()->Clear();
    return mail;
}

}  // namespace

void TMainForm::ShowSendToOptions() {
    ShowOptionsPage(static_cast<TTabSheet*>(OptionsForm->FindComponent("TabSheetSendTo")));
}

AnsiString TMainForm::GetEmailTargetCaption(const AnsiString& target) { return email::TargetCaption(target); }

void TMainForm::SendEmail(const AnsiString& target) {
    if (target.IsEmpty()) return;
    if (PostCapture2Form && PostCapture2Form->Visible()) {
        PendingEmailTarget = target;
        PostCapture2Form->CloseAndReturn("email");
        return;
    }
    RefreshDirtyStateBeforeSave(true);
    const int method = EmailMethod();
    // A mail on its way, as its target line has it: the picture's save may ask first, and an
    // end that cannot wait for that answer keeps the mail for the e-mail form (which sends by
    // SMTP).
    struct HandedOver {
        TMainForm* form;
        ~HandedOver() { form->MailBeingHandedOver.reset(); }
    } handedOver{this};
    if (method == kSmtpMethod) {
        const email::TEmailTarget line = email::ParseTargetLine(target);
        const AnsiString text = StringReplace(email::UnescapeMessage(line.Message), "%comments%", GetFileMemoText(),
                                              TReplaceFlags() << rfReplaceAll);
        MailBeingHandedOver = std::make_shared<endnote::TMailDraft>(
            endnote::TMailDraft{line.Name.str(), line.Address.str(), line.Bcc.str(),
                                (line.Subject.IsEmpty() ? AnsiString("Screenshots") : line.Subject).str(), text.str(),
                                {}, false});
    }
    if (!ConditionallySaveCurrentFile(savecallers::SendOrCopyFile)) return;

    email::TEmailTarget t = email::ParseTargetLine(target);
    AnsiString message = email::UnescapeMessage(t.Message);
    message = StringReplace(message, "%comments%", GetFileMemoText(), TReplaceFlags() << rfReplaceAll);
    if (t.Address.IsEmpty() && method != kMailClientMethod) {
        ShowMessageGuarded("ERROR: Can't send mail since toemail field is blank; see SendTo tab of options.");
        return;
    }
    if (t.Subject.IsEmpty()) t.Subject = "Screenshots";

    if (method == kSmtpMethod) {
        if (OptionsForm->acEditSmtpHost->Text().IsEmpty()) {
            ShowMessageGuarded("ERROR: You need to set the smtp server for email on the SendTo tab of options.");
            ShowSendToOptions();
            return;
        }
        if (OptionsForm->acEditSmtpFromEmail->Text().IsEmpty()) {
            ShowMessageGuarded("ERROR: Can't send mail since from email field is blank; see SendTo tab of options.");
            ShowSendToOptions();
            return;
        }
        FormEmail->acEditSendToEmail->SetText(t.Address);
        FormEmail->acEditSendToName->SetText(t.Name);
        FormEmail->acEditSendToSubject->SetText(t.Subject);
        FormEmail->acEditSendToBCC->SetText(t.Bcc);
        FormEmail->MemoSendToMessage->Lines()->Clear();
        FormEmail->MemoSendToMessage->SetText(message);
        // The form holds the mail now: what is typed into it is kept, not the line.
        MailBeingHandedOver.reset();
        FormEmail->Execute();
        if (!FormEmail->GetAccepted()) return;
        t.Address = FormEmail->acEditSendToEmail->Text();
        t.Name = FormEmail->acEditSendToName->Text();
        t.Subject = FormEmail->acEditSendToSubject->Text();
        t.Bcc = FormEmail->acEditSendToBCC->Text();
        message = FormEmail->MemoSendToMessage->Text();

        // Accepted, not sent yet: the open picture's save may still ask.
        MailBeingHandedOver = std::make_shared<endnote::TMailDraft>(endnote::TMailDraft{
            t.Name.str(), t.Address.str(), t.Bcc.str(), t.Subject.str(), message.str(), {}, false});
        TacSendMail* mail = SmtpMailOfTheOptions();
        mail->ToAddr = email::Recipient(t.Name, t.Address);
        mail->ToBCC = t.Bcc;
        mail->MsgSubject = t.Subject;
        mail->MsgBody = message;
        if (!AddEmailAttachments()) return;
        // The end came during the save: the mail is kept, not sent.
        if (IsQuitRequested() || didshutdown) return;
        SetStatusText("Sending Mail via SMTP protocol - please wait..", 0);
        ApplicationProcessMessages();
        endnote::TMail sent{mail->ToAddr.str(), mail->ToBCC.str(), mail->MsgSubject.str(), mail->MsgBody.str(), {}};
        for (int i = 0; i < mail->Attach()->Count(); ++i) sent.Attachments.push_back(mail->Attach()->Strings(i).str());
        SendBySmtp(this, mail, std::move(sent));
        return;
    }

    if (method == kMailClientMethod) {
        TAFQuickMail* mail = OptionsForm->AFQuickMail;
        mail->FromEmail = "";
        mail->Subject = t.Subject;
        mail->TextToSend()->SetText(message);
        // One copy a line; a ";" inside a quoted name is part of the name.
        mail->ToBCCEmail()->Clear();
        for (const std::string& copy : mailmsg::SplitAddressList(t.Bcc.str())) mail->ToBCCEmail()->Add(copy.c_str());
        mail->ToEmail()->Clear();
        mail->ToEmail()->Add(email::Recipient(t.Name, t.Address));
        mail->FileNames()->Clear();
        if (!AddEmailAttachments()) return;
        SetStatusText("Sending Mail via MAPI protocol - please wait..", 0);
        ApplicationProcessMessages();
        // As the mail program's compose window would be modal: no capture or question of the
        // main window starts while it is open.
        BeginModalMessage();
        try {
            mail->Execute();
        } catch (...) {
            EndModalMessage();
            throw;
        }
        EndModalMessage();
        SetStatusText("", 0);
        return;
    }

    email::TMailerValues v;
    v.Subject = t.Subject;
    v.Body = message;
    v.Files = GetSelectedFilesList();
    v.File = CurrentFile;
    v.FromEmail = OptionsForm->acEditSmtpFromEmail->Text();
    v.FromName = OptionsForm->acEditSmtpFromName->Text();
    v.ToName = t.Name;
    v.ToEmail = t.Address;
    v.Host = OptionsForm->acEditSmtpHost->Text();
    v.Port = OptionsForm->acNumberEditSmtpPort->Text();
    v.Username = OptionsForm->acEditSmtpUsername->Text();
    v.Password = OptionsForm->acEditSmtpPassword->Text();
    v.AppDir = ProgramFolder;
    std::vector<AnsiString> args = email::MailerArguments(
        OptionsForm->ComboBoxCommandlineEmail->Text(), v,
        [this](const AnsiString& text) { return ExpandFilenameTemplate(text, true); });
    if (args.empty() || args.front().IsEmpty()) return;
    const AnsiString program = args.front();
    args.erase(args.begin());
    RunMailer(program, args, ExpandFilenameTemplate("%folder%", false));
}

std::vector<endnote::TMail> TMainForm::UnsentMails() {
    std::deque<TSentMail>& mails = SmtpMails(this);
    TacSendMail* client = OptionsForm->acSendMail;
    if (mails.empty() && client->PendingSends() == 0) return {};
    // Also a send already told as sent: the server's goodbye is not waited for.
    if (!client->GiveUp(kGiveUpMs))
        std::fprintf(stderr, "Pictavo: the e-mail being sent did not stop within %d ms\n", kGiveUpMs);
    std::vector<endnote::TMail> unsent;
    for (TSentMail& m : mails)
        if (!client->Accepted(m.Send)) unsent.push_back(std::move(m.Mail));
    // Noted now: what the client still reports of them changes nothing.
    mails.clear();
    return unsent;
}

// As the user accepted it before, with the SMTP server and sender the options name now.
bool TMainForm::SendKeptMail(const endnote::TMail& kept) {
    if (OptionsForm->acEditSmtpHost->Text().IsEmpty() || OptionsForm->acEditSmtpFromEmail->Text().IsEmpty()) {
        ShowMessageGuarded("ERROR: The e-mail to " + AnsiString(kept.To) +
                           " cannot be sent again: set the smtp server and the from email on the SendTo tab of "
                           "options. Pictavo keeps it until then.");
        return false;
    }
    TacSendMail* mail = SmtpMailOfTheOptions();
    mail->ToAddr = kept.To;
    mail->ToBCC = kept.Bcc;
    mail->MsgSubject = kept.Subject;
    mail->MsgBody = kept.Body;
    for (const std::string& file : kept.Attachments) mail->Attach()->Add(file.c_str());
    SetStatusText("Sending Mail via SMTP protocol - please wait..", 0);
    SendBySmtp(this, mail, kept);
    return true;
}

void TMainForm::EmailSendEnded(bool sent, const AnsiString& report) {
    SetStatusText(report, 0);
    std::deque<TSentMail>& mails = SmtpMails(this);
    const int send = OptionsForm->acSendMail->LastEnded;
    const auto it = std::find_if(mails.begin(), mails.end(), [send](const TSentMail& m) { return m.Send == send; });
    if (it == mails.end() || sent) {
        if (it != mails.end()) mails.erase(it);
        // A send the end has kept already says nothing more.
        if (!IsQuitRequested()) ShowMessage(report);
        return;
    }
    const endnote::TMail failed = std::move(it->Mail);
    mails.erase(it);

    // What the user wrote is theirs: kept before anything is asked.
    const endnote::TMailDraft draft = DraftOf(failed);
    const AnsiString path = KeepTextInTempFolder("mail draft", endnote::FormatDraft(draft));
    const std::string what = "The e-mail to " + failed.To + ": \"" + failed.Subject + "\", not sent (" +
                             report.str() + ")";
    if (!path.IsEmpty()) FailedMailDrafts.emplace_back(path, what);
    if (IsQuitRequested() || !SessionInteractionAllowed()) {
        std::fprintf(stderr, "Pictavo: %s\n", what.c_str());
        return;
    }
    const AnsiString kept = path.IsEmpty() ? AnsiString("What the e-mail held could not be kept in Pictavo's Temp folder.")
                                           : "What the e-mail held is kept in\n    " + path;
    // The form cannot open over itself, nor over a question of the main window.
    if (ModalMessageShowing || (FormEmail && FormEmail->Visible())) {
        ShowMessage(report + "\n\n" + kept + (path.IsEmpty() ? AnsiString() : "\nPictavo offers it again at its next start."));
        return;
    }
    BeginModalMessage();
    int answer = mrNo;
    try {
        answer = MessageDlg(report + "\n\n" + kept + "\n\nOpen the e-mail form again with it?" +
                                (path.IsEmpty() ? AnsiString() : AnsiString(" (Otherwise Pictavo offers it again at its next start.)")),
                            mtError, mbYesNo, 0);
    } catch (...) {
        EndModalMessage();
        throw;
    }
    EndModalMessage();
    if (answer != mrYes || IsQuitRequested()) return;
    FailedDraftInForm = path;
    const bool settled = ReopenMailDraft(draft);
    FailedDraftInForm = "";
    // An end while the form was open kept what it held.
    if (!settled || IsQuitRequested() || path.IsEmpty()) return;
    // Sent again or cancelled in the form: the draft goes (a send that fails again is kept anew).
    ::unlink(path.c_str());
    std::erase_if(FailedMailDrafts, [&](const auto& d) { return d.first == path; });
}

bool TMainForm::AddEmailAttachments() {
    if (!JamShellList || JamShellList->SelCount() == 0 || CurrentFile.IsEmpty()) return AttachFileToEmail(CurrentFile);
    TStrings* selected = JamShellList->SelectedFiles();
    int attached = 0;
    for (int i = 0; i < selected->Count(); ++i) {
        const AnsiString path = selected->Strings(i);
        if (!HX_FileExists(path)) continue;
        ++attached;
        if (!AttachFileToEmail(path)) return false;
    }
    return attached ? true : AttachFileToEmail(CurrentFile);
}

bool TMainForm::AttachFileToEmail(const AnsiString& path) {
    AnsiString file = path;
    if (path == CurrentFile) {
        RefreshDirtyStateBeforeSave(true);
        if (!ConditionallySaveCurrentFile(savecallers::HandOn)) return false;
        file = CurrentFile;
    }
    if (EmailMethod() == kSmtpMethod)
        OptionsForm->acSendMail->Attach()->Add(file);
    else
        OptionsForm->AFQuickMail->FileNames()->Add(file);
    return true;
}
