// The messages every part of the program shows through the main form: guarded message
// boxes (a second one while one shows only beeps), confirmations that the user may switch
// off, tray balloons with a timed hide, and the message pump that keeps out of shutdown.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/core/SysUtils.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "util/ui/UserDlg.h"

namespace {

const char* const kDontAskAgain = "Don't ask me to confirm this again.";
const char* const kDontAskDeletions = "Don't ask me to confirm image deletions in the future.";

// At most count characters, never cutting a UTF-8 character.
AnsiString FirstCharacters(const AnsiString& text, int count) {
    const std::string& s = text.str();
    size_t at = 0;
    for (int n = 0; at < s.size() && n < count; ++n) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return AnsiString(s.substr(0, at));
}

}  // namespace

void TMainForm::BeginModalMessage() {
    MainWindowWasVisible = Visible();
    ModalMessageShowing = true;
    if (MainWindowWasVisible) desktop::Desktop::Current().SetForegroundWindow(Handle());
}

void TMainForm::EndModalMessage() {
    if (!Visible() && MainWindowWasVisible) Show();
    ModalMessageShowing = false;
}

void TMainForm::ShowMessageGuarded(const AnsiString& text) {
    if (ModalMessageShowing) {
        MessageBeep(0);
        return;
    }
    BeginModalMessage();
    try {
        ShowMessage(text);
    } catch (...) {
        EndModalMessage();
        throw;
    }
    EndModalMessage();
}

void TMainForm::MessageBoxGuarded(const AnsiString& text, const AnsiString& caption, UINT flags) {
    if (ModalMessageShowing) {
        MessageBeep(0);
        return;
    }
    BeginModalMessage();
    try {
        MessageBoxA(0, text.c_str(), caption.c_str(), flags | MB_TOPMOST);
    } catch (...) {
        EndModalMessage();
        throw;
    }
    EndModalMessage();
}

namespace {

// Shows the dialog between BeginModalMessage and EndModalMessage with the question's texts
// and an unticked box; the first button confirms and carries the box into the option.
bool AskDontAskAgain(TMainForm* form, TUserDlg* dlg, const AnsiString& title, const AnsiString& message,
                     TCheckBox* option, const char* checkCaption = kDontAskAgain) {
    dlg->SetButtonsOnRows(false);
    dlg->SetCheckboxCaption(checkCaption);
    dlg->SetCheckboxChecked(false);
    dlg->Message()->SetText(message);
    dlg->SetTitle(title);
    form->BeginModalMessage();
    int answer = -1;
    try {
        answer = dlg->Show();
    } catch (...) {
        form->EndModalMessage();
        throw;
    }
    form->EndModalMessage();
    if (answer != 0) return false;
    if (option) option->SetChecked(dlg->CheckboxChecked());
    return true;
}

// UserDlgMisc: "&OK" is the default, "&Cancel" answers Escape.
bool AskOkCancel(TMainForm* form, const AnsiString& title, const AnsiString& message, TCheckBox* option,
                 const char* checkCaption = kDontAskAgain) {
    if (option && option->Checked()) return true;
    TUserDlg* dlg = form->UserDlgMisc;
    dlg->Buttons()->SetText("&OK\n&Cancel");
    dlg->SetDefault(0);
    dlg->SetCancel(1);
    return AskDontAskAgain(form, dlg, title, message, option, checkCaption);
}

}  // namespace

bool TMainForm::ConfirmDontAskAgain(const AnsiString& title, const AnsiString& message, TCheckBox* option) {
    return AskOkCancel(this, title, message, option);
}

bool TMainForm::ConfirmAndDeleteFiles(int count, bool recycle) {
    const AnsiString phrase = GetRecycleBinPhrase(recycle, count);
    const bool one = count == 1;
    const AnsiString message =
        one ? "This operation will delete the current screenshot file from your\r\n disk" + phrase + "."
            : "ATTENTION:\r\n\r\nThis operation will delete [ " + IntToStr(count) + " ] files from your\r\n disk" +
                  phrase + ".";
    return AskOkCancel(this, one ? "Confirm file delete?" : "Confirm deletion of multiple files?", message,
                       OptionsForm->CheckBoxDontConfirmDelete, kDontAskDeletions);
}

bool TMainForm::ConfirmDontAskAgainChoice(const AnsiString& title, const AnsiString& message, TCheckBox* option,
                                          const AnsiString& buttons) {
    if (option && option->Checked()) return true;
    UserDlgOther->Buttons()->SetText(buttons);
    UserDlgOther->SetDefault(-1);
    UserDlgOther->SetCancel(-1);
    return AskDontAskAgain(this, UserDlgOther, title, message, option);
}

bool TMainForm::ConfirmDontAskAgainChoiceOrCancel(const AnsiString& title, const AnsiString& message,
                                                  TCheckBox* option, const AnsiString& buttons) {
    if (option && option->Checked()) return true;
    UserDlgOther->Buttons()->SetText(buttons);
    UserDlgOther->Buttons()->Add("Cancel");
    UserDlgOther->SetDefault(-1);
    UserDlgOther->SetCancel(1);
    return AskDontAskAgain(this, UserDlgOther, title, message, option);
}

// The shell's limits: 63 characters of title, 255 of text.
void TMainForm::ShowTrayBalloon(const AnsiString& title, const AnsiString& text, uint8_t seconds,
                                bool startHideTimer) {
    TimerBalloonKiller->SetEnabled(false);
    if (startHideTimer) TimerBalloonKiller->SetEnabled(true);
    CoolTrayIcon->ShowBalloonHint(FirstCharacters(title, 63), FirstCharacters(text, 255), bfInfo, seconds);
}

void TMainForm::HideTrayBalloon() { CoolTrayIcon->HideBalloonHint(); }

void TMainForm::TimerBalloonKillerTimer(TObject*) {
    TimerBalloonKiller->SetEnabled(false);
    HideTrayBalloon();
}

// Work in progress must not re-enter the closing code.
void TMainForm::ApplicationProcessMessages() {
    if (IsQuitRequested() || InsideCloseQuery) return;
    Application->ProcessMessages();
}

bool TMainForm::HasMultipleMonitors() { return Screen && Screen->MonitorCount() > 1; }
