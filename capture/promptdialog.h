#pragma once
// The "Position Mouse" prompt shown at the top-right corner of the monitor while the
// desktop is captured with the cursor: the user places the cursor, then clicks.

#include "platform/ui/Form.h"

class TLabel;

class TfrmPosition : public TForm {
    PICTAVO_CLASS(TfrmPosition)
public:
    explicit TfrmPosition(TComponent* AOwner);

    TLabel* Label1 = nullptr;

private:
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormDestroy(TObject* Sender);
};

extern TfrmPosition* frmPosition;
