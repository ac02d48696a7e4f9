#pragma once
// TManualScrollForm: the manual scrolling capture's instruction window. Created with the
// program's forms at start-up (global ManualScrollForm) and kept for the whole run.
//
// A manual capture shows it modelessly (Start) and waits, handling messages, until it is no
// longer active; meanwhile every capture hotkey takes one block at the cell the window names
// (Column, Row, counted from 0) and Advance moves to the next one. The user picks the kind
// of scrolling on the direction page; its instruction page then follows: rows down a column
// (Vertical), columns along row 0 (Horizontal), or columns of rows (Both, "&Begin Next
// Column"). Done ends the run, Cancel (or CancelCapture) ends it as cancelled; the close box
// does not end a run. Always on top, with a task-bar entry of its own and no owner window,
// so that it can be minimised out of the way. GUI thread only.

#include "platform/ui/Form.h"

class TButton;
class TLabel;
class TPageControl;
class TRadioGroup;
class TTabSheet;

class TManualScrollForm : public TForm {
    PICTAVO_CLASS(TManualScrollForm)
public:
    explicit TManualScrollForm(TComponent* AOwner);

    TLabel* LabelInstructions = nullptr;
    TPageControl* PageControlDirections = nullptr;  // tabs hidden at run time
    TTabSheet* TabSheetWhichDirections = nullptr;   // "Direction?"
    TRadioGroup* RadioGroupScrollType = nullptr;    // 0 vertical, 1 horizontal, 2 both
    TTabSheet* TabSheetVertical = nullptr;
    TLabel* LabelVertical = nullptr;
    TTabSheet* TabSheetHorizontal = nullptr;
    TLabel* LabelHorizontal = nullptr;
    TTabSheet* TabSheetBoth = nullptr;
    TLabel* LabelBoth = nullptr;
    TLabel* LabelStatus = nullptr;  // the next cell on the instruction pages
    TButton* ButtonCancel = nullptr;
    TButton* ButtonNextColumn = nullptr;  // the Both page only
    TButton* ButtonOk = nullptr;          // "&Next" on the direction page, "&Done" after it

    // A new run at cell (0, 0) on the direction page, shown.
    void Start();
    bool IsActive() const { return active_; }
    bool WasCancelled() const { return cancelled_; }
    int Column() const { return column_; }
    int Row() const { return row_; }
    // After a successful grab: the next cell of the page; false (a beep) on the direction
    // page.
    bool Advance();
    // Ends the run as cancelled.
    void CancelCapture();
    // Ends the run and closes the window.
    void Finish();
    void ShowDirectionPage(TTabSheet* page);
    void UpdateStatus();

    void ButtonOkClick(TObject* Sender);
    void ButtonCancelClick(TObject* Sender);
    void ButtonNextColumnClick(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);

private:
    bool OnInstructionPage() const;

    bool cancelled_ = false;
    bool active_ = false;
    int column_ = 0;
    int row_ = 0;
};

extern TManualScrollForm* ManualScrollForm;
