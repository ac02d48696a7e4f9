#include "output/AFQuickMail.h"

#include "platform/core/Strings.h"
#include "platform/net/MailMessage.h"
#include "platform/system/Process.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ComboBox.h"

#include <vector>

PICTAVO_CLASS_INFO(TAFQuickMail, TComponent)

namespace {

void CopyLines(TStringList* into, const TStrings* from)
{
    into->Clear();
    if (from)
        into->AddStrings(from);
}

// xdg-email's exit codes: 2 a file not found, 3 a required tool (the mail client) missing,
// 5 no permission to read a file.
int ResultOfExit(int exitCode)
{
    switch (exitCode) {
        case 0: return 0;
        case 2: return 11;
        case 5: return 12;
        case 3: return -1;
        default: return 2;
    }
}

constexpr int kEventsEveryMs = 20;

constexpr const char* kOtherWays =
    "\n\nTo send another way, choose \"Direct via SMTP\" or a command-line mailer"
    "\non the \"Email SendTo List\" page of the options.";

// xdg-email turns each line of the body into one line of the mailto address and ends every
// line but the last with CR LF itself: a CR of ours would come out as a second break.
AnsiString WithLineFeeds(const AnsiString& text)
{
    std::string s = text.str(), out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r') {
            out += s[i];
        } else if (i + 1 >= s.size() || s[i + 1] != '\n') {
            out += '\n';
        }
    }
    return AnsiString(out);
}

}  // namespace

TAFQuickMail::TAFQuickMail(TComponent* AOwner)
    : TComponent(AOwner), body_(new TStringList), to_(new TStringList), cc_(new TStringList),
      bcc_(new TStringList), files_(new TStringList), accounts_(new TStringList)
{
    GetAccounts();
}

TAFQuickMail::~TAFQuickMail()
{
    for (TStringList* list : {body_, to_, cc_, bcc_, files_, accounts_})
        delete list;
}

void TAFQuickMail::SetTextToSend(const TStrings* lines) { CopyLines(body_, lines); }
void TAFQuickMail::SetToEmail(const TStrings* lines) { CopyLines(to_, lines); }
void TAFQuickMail::SetToCCEmail(const TStrings* lines) { CopyLines(cc_, lines); }
void TAFQuickMail::SetToBCCEmail(const TStrings* lines) { CopyLines(bcc_, lines); }
void TAFQuickMail::SetFileNames(const TStrings* lines) { CopyLines(files_, lines); }

void TAFQuickMail::SetErrorMessage(const AnsiString& v) { errorMessage_ = v.IsEmpty() ? "Error sending mail" : v; }

void TAFQuickMail::SetCombo(TComboBox* combo)
{
    combo_ = combo;
    if (combo_)
        combo_->Items()->Assign(accounts_);
}

void TAFQuickMail::GetAccounts() { accounts_->Clear(); }

bool TAFQuickMail::AccountExists(const AnsiString&) { return false; }

void TAFQuickMail::ReplaceDefaultAccount() {}

bool TAFQuickMail::GetAddressBook(TStrings*, TStrings*, const AnsiString&, int, TStrings*) { return false; }

AnsiString TAFQuickMail::HxGetToNameFromEmail(const AnsiString& line) { return mailmsg::RecipientName(line.str()); }

AnsiString TAFQuickMail::HxGetToAddressFromEmail(const AnsiString& line)
{
    return mailmsg::RecipientAddress(line.str());
}

void TAFQuickMail::ResetAll()
{
    bcc_->Clear();
    cc_->Clear();
    to_->Clear();
    files_->Clear();
    body_->Clear();
    Subject = "";
}

int TAFQuickMail::SendMail(const AnsiString& subject, const AnsiString& body, const TStrings* files,
                           const TStrings* to, const TStrings* cc, const TStrings* bcc, const AnsiString&)
{
    std::vector<AnsiString> args{"--utf8"};
    if (!subject.IsEmpty())
        args.insert(args.end(), {"--subject", subject});
    if (!body.IsEmpty())
        args.insert(args.end(), {"--body", WithLineFeeds(body)});
    auto addresses = [&](const TStrings* list, const char* option) {
        for (int i = 0; list && i < list->Count(); ++i) {
            const AnsiString address = HxGetToAddressFromEmail(list->Strings(i)).Trim();
            if (address.IsEmpty())
                continue;
            if (option)
                args.push_back(option);
            args.push_back(address);
        }
    };
    addresses(cc, "--cc");
    addresses(bcc, "--bcc");
    for (int i = 0; files && i < files->Count(); ++i)
        if (!files->Strings(i).IsEmpty())
            args.insert(args.end(), {"--attach", files->Strings(i)});
    // xdg-email takes the recipients last; without one the compose window asks.
    addresses(to, nullptr);

    failure_ = AnsiString();
    int error = 0;
    TChildStart start;
    start.Program = Program;
    start.SearchPath = true;
    start.Argv.push_back(Program);
    start.Argv.insert(start.Argv.end(), args.begin(), args.end());
    TChildProcess child;
    if (!child.Start(start, &error)) {
        failure_ = "The desktop's mail hand-over \"" + Program + "\" could not be started (" + SystemErrorText(error) +
                   ").\nInstall the package xdg-utils, which provides it." + kOtherWays;
        return -1;
    }
    // The hand-over may run the mail program itself until the user closes it: the window's
    // events go on meanwhile, so that it repaints and an end (a signal) is not held by the
    // mail program, which then keeps the mail.
    int exitCode = 0;
    for (;;) {
        const TChildProcess::TState state = child.Poll(exitCode);
        if (state == TChildProcess::csUnknown)
            exitCode = -1;
        if (state != TChildProcess::csRunning)
            break;
        if (Application->Terminated())
            return 0;
        Application->ProcessMessages();
        child.WaitForEnd(kEventsEveryMs);
    }
    const int code = ResultOfExit(exitCode);
    if (code == -1)
        failure_ = AnsiString("No mail program is set up on this desktop to take the message.\nSet one up as the "
                              "desktop's e-mail program.") +
                   kOtherWays;
    return code;
}

bool TAFQuickMail::CheckIfOnEvent(int code)
{
    const TNotifyEvent* event = nullptr;
    switch (code) {
        case 1: event = &OnUserAbort; break;
        case 9: event = &OnTooManyFiles; break;
        case 10: event = &OnTooManyRecips; break;
        case 11: event = &OnAttachmentNotFound; break;
        case 12: event = &OnAttachmentOpenFailure; break;
        case 18: event = &OnTextTooLarge; break;
        default: return false;
    }
    if (!*event)
        return false;
    (*event)(this);
    return true;
}

bool TAFQuickMail::Execute()
{
    // Body lines are joined with CR LF, as the mail client expects them.
    AnsiString body;
    for (int i = 0; i < body_->Count(); ++i)
        body = i ? body + "\r\n" + body_->Strings(i) : body_->Strings(i);
    const int code = SendMail(Subject, body, files_, to_, cc_, bcc_, FromEmail);
    if (code == 0)
        return true;
    if (!CheckIfOnEvent(code))
        Application->MessageBox(errorMessage_ + " (" + AnsiString(std::to_string(code)) + ")." +
                                    (failure_.IsEmpty() ? AnsiString() : "\n\n" + failure_),
                                Application->Title(), MB_OK | MB_ICONERROR);
    return false;
}
