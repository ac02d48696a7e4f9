#pragma once
// A frozen picture of one monitor (ForceMonitorNum when it names one, else the monitor under
// the cursor), picked like TCaptureObjectForm: one mouse release (mrOk) or Esc (mrCancel).

#include "capture/CaptureOverlay.h"

class TCaptureObjectHighlightForm : public TCaptureOverlayForm {
    PICTAVO_CLASS(TCaptureObjectHighlightForm)
public:
    explicit TCaptureObjectHighlightForm(TComponent* AOwner);

    int MonitorIndex = 0;

private:
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Viewable() override;
};

extern TCaptureObjectHighlightForm* CaptureObjectHighlightForm;

namespace CaptureObjectHighlight {
extern int ForceMonitorNum;
}

// ForceMonitorNum when it names a monitor, else the monitor under the cursor.
int ChooseOverlayMonitor(int forceMonitorNum);
