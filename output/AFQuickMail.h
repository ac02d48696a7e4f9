#pragma once
// Hands a message to the desktop's mail client through xdg-email, which opens the client's
// compose window with subject, body, recipients and attachments filled in. The mail
// client always shows its window (ShowDialog has no "send silently" counterpart), and
// there is no account list to choose a sender from: FromEmail is accepted and unused.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

class TStringList;
class TStrings;
class TComboBox;

class TAFQuickMail : public TComponent {
    PICTAVO_CLASS(TAFQuickMail)
public:
    explicit TAFQuickMail(TComponent* AOwner);
    ~TAFQuickMail() override;

    AnsiString FromEmail;
    AnsiString Subject;
    bool ShowDialog = false;
    bool ReceiptRequested = false;
    // The lists are the component's own; setting one copies the lines.
    TStringList* TextToSend() const { return body_; }
    TStringList* ToEmail() const { return to_; }
    TStringList* ToCCEmail() const { return cc_; }
    TStringList* ToBCCEmail() const { return bcc_; }
    TStringList* FileNames() const { return files_; }
    void SetTextToSend(const TStrings* lines);
    void SetToEmail(const TStrings* lines);
    void SetToCCEmail(const TStrings* lines);
    void SetToBCCEmail(const TStrings* lines);
    void SetFileNames(const TStrings* lines);
    AnsiString ErrorMessage() const { return errorMessage_; }
    // Empty gives "Error sending mail".
    void SetErrorMessage(const AnsiString& v);
    TComboBox* ComboAccounts() const { return combo_; }
    // Fills the combo box with the account addresses: there are none here.
    void SetCombo(TComboBox* combo);

    // The program started for the hand-over; found in PATH.
    AnsiString Program = "xdg-email";

    // True when the message was handed over; otherwise the result code's event, or an
    // error box with ErrorMessage and the code, and below them what was missing and how
    // else to send.
    bool Execute();
    // The result code: 0 handed over, -1 no mail program (xdg-email missing, or no mail
    // client configured), 11 an attachment not found, 12 an attachment not readable,
    // 2 any other failure. The body's line breaks reach the mail client as they are. Returns
    // when the hand-over ends, which may be when the user closes the mail program; the
    // application's events run meanwhile, and once it is terminated the wait ends with 0.
    int SendMail(const AnsiString& subject, const AnsiString& body, const TStrings* files, const TStrings* to,
                 const TStrings* cc, const TStrings* bcc, const AnsiString& fromEmail);
    // Raises the event of the code and answers whether one was assigned.
    bool CheckIfOnEvent(int code);
    void ResetAll();
    static AnsiString HxGetToNameFromEmail(const AnsiString& line);
    static AnsiString HxGetToAddressFromEmail(const AnsiString& line);
    // There is no account manager to read: the list stays empty and nothing is swapped.
    void GetAccounts();
    bool AccountExists(const AnsiString& address);
    void ReplaceDefaultAccount();
    // The mail client's address book cannot be reached: false.
    bool GetAddressBook(TStrings* to, TStrings* cc, const AnsiString& caption, int editFields, TStrings* bcc);

    TNotifyEvent OnAttachmentNotFound;
    TNotifyEvent OnAttachmentOpenFailure;
    TNotifyEvent OnTooManyFiles;
    TNotifyEvent OnTooManyRecips;
    TNotifyEvent OnTextTooLarge;
    TNotifyEvent OnUserAbort;

private:
    TStringList* body_;
    TStringList* to_;
    TStringList* cc_;
    TStringList* bcc_;
    TStringList* files_;
    TStringList* accounts_;
    AnsiString errorMessage_ = "Error sending mail";
    AnsiString failure_;  // why the last hand-over found no mail program, for the box
    TComboBox* combo_ = nullptr;
};
