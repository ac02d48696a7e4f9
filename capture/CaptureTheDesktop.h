#pragma once
// One monitor frozen half a second after the form is created (ForceMonitorNum when it names
// one, else the monitor under the cursor), shown over it until the user clicks: the click
// frees the "Position Mouse" prompt and ends with mrOk half a second later. There is no
// key to cancel.

#include "capture/CaptureOverlay.h"

class TCaptureDesktopForm : public TCaptureOverlayForm {
    PICTAVO_CLASS(TCaptureDesktopForm)
public:
    explicit TCaptureDesktopForm(TComponent* AOwner);

    int MonitorIndex = 0;

private:
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Viewable() override;
};

extern TCaptureDesktopForm* CaptureDesktopForm;

namespace CaptureTheDesktop {
extern int ForceMonitorNum;
}
