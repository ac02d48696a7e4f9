#pragma once
// The window pick: the whole virtual desktop frozen when the form is created, shown over it
// until one mouse release (mrOk) or Esc (mrCancel). The caller reads the window under the
// cursor itself and crops it out of BackdropBitmap: screen point (x, y) is its pixel
// (x - DesktopRect.Left, y - DesktopRect.Top).

#include "capture/CaptureOverlay.h"

class TCaptureObjectForm : public TCaptureOverlayForm {
    PICTAVO_CLASS(TCaptureObjectForm)
public:
    explicit TCaptureObjectForm(TComponent* AOwner);

    TRect DesktopRect;

private:
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Viewable() override;
};

extern TCaptureObjectForm* CaptureObjectForm;

namespace CaptureTheObject {
// Set by the capture component; the form spans the whole desktop whatever it says.
extern int ForceMonitorNum;
}
