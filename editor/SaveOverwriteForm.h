#pragma once
// TSaveOverwriteForm: the save-changes question (global SaveOverwriteForm, created once at
// start-up and reused). The caller writes SaveOverwriteMemo's text, calls Execute and reads
// OverwriteRadioGroup's ItemIndex: 0 abandon the changes, 1 cancel, 2 save as a new
// automatically named file, 3 overwrite. Only the OK button (or Enter) closes it: no close
// box, Escape does nothing, and the window manager's close, Alt+F4 and close requests of
// other programs are refused. The answer is remembered between questions and, through
// rsPropSaver (section "SaveOverwriteForm"), between runs. ConfirmComboBox mirrors option
// SaveRadioGroup and writes it at once. GUI thread only.

#include "platform/ui/Form.h"

class TButton;
class TComboBox;
class TMemo;
class TRadioGroup;
class TrsPropSaver;

class TSaveOverwriteForm : public TForm {
    PICTAVO_CLASS(TSaveOverwriteForm)
public:
    explicit TSaveOverwriteForm(TComponent* AOwner);

    // Restores a hidden main window first. mrOk once answered, since only OK closes the
    // question; mrCancel when the program's end closed it unanswered (a termination signal),
    // and at once while nobody may be asked (SessionInteractionAllowed false).
    TModalResult Execute();

    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ConfirmComboBoxChange(TObject* Sender);

    TMemo* SaveOverwriteMemo = nullptr;
    TRadioGroup* OverwriteRadioGroup = nullptr;
    TButton* OkButton = nullptr;
    TComboBox* ConfirmComboBox = nullptr;
    TrsPropSaver* rsPropSaver = nullptr;

    // Tests: at or above 0, Execute takes this answer without showing the form.
    int AnswerWithoutShowing = -1;
    int Executions = 0;  // how often the question was asked

private:
    void FitToText();
    int baseHeight_ = 0;  // the form's height for a question of a few short lines
};

extern TSaveOverwriteForm* SaveOverwriteForm;
