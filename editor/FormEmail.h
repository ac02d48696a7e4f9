#pragma once
// TFormEmail: the e-mail addressing dialog (global FormEmail, created once at start-up). The
// caller fills the five fields, calls Execute and, when GetAccepted, reads them back. OK
// refuses a blank "TO (email):" unless the desktop's mail client sends the mail (it asks the
// user for the address itself). GUI thread only.

#include "platform/ui/Form.h"

#include <vector>

class TButton;
class TLabel;
class TMemo;
class TacEdit;

class TFormEmail : public TForm {
    PICTAVO_CLASS(TFormEmail)
public:
    explicit TFormEmail(TComponent* AOwner);

    // Clears the accepted flag and shows the dialog modally.
    TModalResult Execute();
    // Closed with OK (and the address check passed).
    bool GetAccepted() const { return accepted_; }

    void FormShow(TObject* Sender);
    void ButtonOkClick(TObject* Sender);

    TacEdit* acEditSendToName = nullptr;
    TacEdit* acEditSendToEmail = nullptr;
    TacEdit* acEditSendToBCC = nullptr;
    TacEdit* acEditSendToSubject = nullptr;
    TMemo* MemoSendToMessage = nullptr;
    TLabel* LabelInfo = nullptr;
    TButton* ButtonOk = nullptr;
    TButton* ButtonCancel = nullptr;
    TButton* ButtonHelp = nullptr;  // hidden

private:
    std::vector<AnsiString> FieldTexts() const;
    bool accepted_ = false;
    std::vector<AnsiString> shownWith_;  // the fields as Execute showed them
};

extern TFormEmail* FormEmail;
