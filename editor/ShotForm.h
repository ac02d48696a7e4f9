#pragma once
// TShotForm: the standalone screenshot window (global ShotForm, created once at start-up). It
// hosts the editor view in PanelMain while the standalone mode is on: a stay-on-top window of
// its own, listed in the task bar, placed where it was last left (its saver keeps the
// placement). Maximised it drops its frame so that the image fills the screen. Escape on the
// window closes it; a close or hide other than ForceClose ends the standalone mode and puts the
// editor view back into the main window. GUI thread only.

#include "platform/ui/Form.h"

class TPanel;
class TrsPropSaver;

class TShotForm : public TForm {
    PICTAVO_CLASS(TShotForm)
public:
    explicit TShotForm(TComponent* AOwner);
    // Closes the window without ending the standalone mode (the caller decides about it).
    void ForceClose();

    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormHide(TObject* Sender);
    void FormResize(TObject* Sender);

    TPanel* PanelMain = nullptr;  // fills the window; the editor view moves in here
    TrsPropSaver* rsPropSaver = nullptr;

private:
    bool forceClose_ = false;
};

extern TShotForm* ShotForm;
