// New e-mail targets for the SendTo list, and what the two e-mail components report: every
// result in the main status bar, the ones the user must not miss also in a box.
#include "app/OptionsForm.h"

#include "app/MainForm.h"
#include "editor/FormEmail.h"
#include "output/AFQuickMail.h"
#include "output/EmailTarget.h"
#include "platform/core/SysUtils.h"
#include "platform/net/acSendMail.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Memo.h"

#include <initializer_list>
#include <utility>

AnsiString TOptionsForm::PromptForEmailSendTo() {
    for (TacEdit* field : {FormEmail->acEditSendToEmail, FormEmail->acEditSendToBCC, FormEmail->acEditSendToName,
                           FormEmail->acEditSendToSubject})
        field->SetText("");
    FormEmail->MemoSendToMessage->SetText("%comments%");
    return AddEmailSendToFromForm();
}

AnsiString TOptionsForm::AddEmailSendToFromForm() {
    FormEmail->Execute();
    if (!FormEmail->GetAccepted()) return AnsiString();

    // A target is one line of the list: the message's line breaks are kept escaped.
    const AnsiString message = email::EscapeMessage(FormEmail->MemoSendToMessage->Text());

    const AnsiString name = FormEmail->acEditSendToName->Text();
    const AnsiString address = FormEmail->acEditSendToEmail->Text();
    AnsiString line;
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, AnsiString>>{
             {"toname=", name},
             {"toemail=", address},
             {"subject=", FormEmail->acEditSendToSubject->Text()},
             {"message=", message},
             {"tobcc=", FormEmail->acEditSendToBCC->Text()}}) {
        if (value.IsEmpty()) continue;
        if (!line.IsEmpty()) line += " | ";
        line += key + value;
    }

    // Without a name or an address the line cannot name a menu entry: it is only returned.
    if (!line.IsEmpty() && (!address.IsEmpty() || !name.IsEmpty())) {
        if (MemoSendTo->Lines()->IndexOf(line) < 0) MemoSendTo->Lines()->Add(line);
        MainForm->BuildSendToMenu();
    }
    return line;
}

void TOptionsForm::ButtonAddNewSendToClick(TObject*) { PromptForEmailSendTo(); }

namespace {

void Report(const AnsiString& text, bool box) {
    MainForm->SetStatusText(text, 0);
    if (box) ShowMessage(text);
}

}  // namespace

// The main window says how a send ended, and keeps a mail that did not go.
void TOptionsForm::acSendMailSuccess(TObject*) { MainForm->EmailSendEnded(true, "Email Successfully Sent!"); }
void TOptionsForm::acSendMailAnyError(TObject*) {
    const AnsiString reason = acSendMail->ErrorReason;
    MainForm->EmailSendEnded(false, reason.IsEmpty() ? AnsiString("Error Sending Email.") : "Error Sending Email. " + reason);
}
void TOptionsForm::acSendMailHostUnreachable(TObject*) {
    MainForm->EmailSendEnded(false, "Error Sending Email: Host Unreachable");
}
void TOptionsForm::acSendMailSMTPError(TObject*, const AnsiString& text, int code) {
    MainForm->EmailSendEnded(false, "SMTP Error Sending Email: " + text + " (Code " + IntToStr(code) + ").");
}
void TOptionsForm::acSendMailWaitTimeoutExpired(TObject*) {
    MainForm->EmailSendEnded(false, "Error Sending Email: Timeout Expired.");
}
void TOptionsForm::acSendMailAborted(TObject*) { MainForm->EmailSendEnded(false, "Error Sending Email: Aborted."); }
void TOptionsForm::acSendMailConnLost(TObject*) { MainForm->EmailSendEnded(false, "Error Sending Email: Connection Lost."); }
void TOptionsForm::acSendMailProgress(TObject*, int percent, int64_t bytes) {
    Report("Sending Email: " + IntToStr(percent) + "% complete (" + IntToStr(static_cast<long long>(bytes)) +
               " bytes sent).",
           false);
}

void TOptionsForm::AFQuickMailAttachmentNotFound(TObject*) { Report("MAPI Email Error: Attachment Not Found.", true); }
void TOptionsForm::AFQuickMailAttachmentOpenFailure(TObject*) {
    Report("MAPI Email Error: Failed to Open Attachment.", true);
}
void TOptionsForm::AFQuickMailTextTooLarge(TObject*) { Report("MAPI Email Error: Text to Large.", true); }
void TOptionsForm::AFQuickMailTooManyFiles(TObject*) { Report("MAPI Email Error: Too Many Files to Send.", true); }
void TOptionsForm::AFQuickMailTooManyRecips(TObject*) { Report("MAPI Email Error: Too Many Recipients.", true); }
void TOptionsForm::AFQuickMailUserAbort(TObject*) { Report("MAPI Email Error: User Abort.", false); }

void TOptionsForm::BindEmailResults() {
    TacSendMail* smtp = acSendMail;
    smtp->OnSuccess = TNotifyEvent(this, &TOptionsForm::acSendMailSuccess);
    smtp->OnAnyError = TNotifyEvent(this, &TOptionsForm::acSendMailAnyError);
    smtp->OnHostUnreachable = TNotifyEvent(this, &TOptionsForm::acSendMailHostUnreachable);
    smtp->OnSMTPError = TacSmtpErrorEvent(this, &TOptionsForm::acSendMailSMTPError);
    smtp->OnWaitTimeoutExpired = TNotifyEvent(this, &TOptionsForm::acSendMailWaitTimeoutExpired);
    smtp->OnAborted = TNotifyEvent(this, &TOptionsForm::acSendMailAborted);
    smtp->OnConnLost = TNotifyEvent(this, &TOptionsForm::acSendMailConnLost);
    smtp->OnProgress = TacSmtpProgressEvent(this, &TOptionsForm::acSendMailProgress);

    TAFQuickMail* client = AFQuickMail;
    client->OnAttachmentNotFound = TNotifyEvent(this, &TOptionsForm::AFQuickMailAttachmentNotFound);
    client->OnAttachmentOpenFailure = TNotifyEvent(this, &TOptionsForm::AFQuickMailAttachmentOpenFailure);
    client->OnTextTooLarge = TNotifyEvent(this, &TOptionsForm::AFQuickMailTextTooLarge);
    client->OnTooManyFiles = TNotifyEvent(this, &TOptionsForm::AFQuickMailTooManyFiles);
    client->OnTooManyRecips = TNotifyEvent(this, &TOptionsForm::AFQuickMailTooManyRecips);
    client->OnUserAbort = TNotifyEvent(this, &TOptionsForm::AFQuickMailUserAbort);
}
