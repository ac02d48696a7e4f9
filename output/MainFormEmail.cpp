// E-mail of the main window: to a target line, by SMTP, by the desktop's mail client or by
// a command-line mailer.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "capturectl/PostCapture2Form.h"
#include "editor/FormEmail.h"
#include "files/SaveCallers.h"
#include "output/AFQuickMail.h"
#include "output/EmailTarget.h"
#include "platform/core/StrUtils.h"
#include "platform/net/acSendMail.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Memo.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "util/Hxutils.h"
#include "util/Hxutils_shell.h"

namespace {

constexpr int kSmtpMethod = 0;
constexpr int kMailClientMethod = 1;

int EmailMethod() {
    const int method = OptionsForm->RadioGroupEmailMethod->ItemIndex();
    return method == kSmtpMethod || method == kMailClientMethod ? method : 2;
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
    if (!ConditionallySaveCurrentFile(savecallers::SendOrCopyFile)) return;

    email::TEmailTarget t = email::ParseTargetLine(target);
    AnsiString message = email::UnescapeMessage(t.Message);
    message = StringReplace(message, "%comments%", GetFileMemoText(), TReplaceFlags() << rfReplaceAll);
    const int method = EmailMethod();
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
        FormEmail->Execute();
        if (!FormEmail->GetAccepted()) return;
        t.Address = FormEmail->acEditSendToEmail->Text();
        t.Name = FormEmail->acEditSendToName->Text();
        t.Subject = FormEmail->acEditSendToSubject->Text();
        t.Bcc = FormEmail->acEditSendToBCC->Text();
        message = FormEmail->MemoSendToMessage->Text();

        TacSendMail* mail = OptionsForm->acSendMail;
        mail->SMTPHost = OptionsForm->acEditSmtpHost->Text();
        mail->SMTPPort = OptionsForm->acNumberEditSmtpPort->Value();
        mail->ToAddr = email::Recipient(t.Name, t.Address);
        mail->ToBCC = t.Bcc;
        mail->MsgSubject = t.Subject;
        mail->MsgBody = message;
        mail->FromAddress = OptionsForm->acEditSmtpFromEmail->Text();
        mail->FromName = OptionsForm->acEditSmtpFromName->Text();
        const AnsiString password = OptionsForm->acEditSmtpPassword->Text();
        mail->Authentication.Enabled = !password.IsEmpty();
        if (!password.IsEmpty()) {
            mail->Authentication.Username = OptionsForm->acEditSmtpUsername->Text();
            mail->Authentication.Password = password;
        }
        mail->Attach()->Clear();
        if (!AddEmailAttachments()) return;
        SetStatusText("Sending Mail via SMTP protocol - please wait..", 0);
        ApplicationProcessMessages();
        mail->Send();
        return;
    }

    if (method == kMailClientMethod) {
        TAFQuickMail* mail = OptionsForm->AFQuickMail;
        mail->FromEmail = "";
        mail->Subject = t.Subject;
        mail->TextToSend()->SetText(message);
        mail->ToBCCEmail()->SetText(StringReplace(t.Bcc, ";", "\n", TReplaceFlags() << rfReplaceAll));
        mail->ToEmail()->Clear();
        mail->ToEmail()->Add(email::Recipient(t.Name, t.Address));
        mail->FileNames()->Clear();
        if (!AddEmailAttachments()) return;
        SetStatusText("Sending Mail via MAPI protocol - please wait..", 0);
        ApplicationProcessMessages();
        mail->Execute();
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
    GetShellLauncher()->StartProgram(program, args, AnsiString());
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
