#include "capture/CaptureTheDesktop.h"

#include "capture/CaptureObjectHighlight.h"
#include "capture/Pixelformatfix.h"
#include "capture/promptdialog.h"
#include "platform/core/Threads.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/Screen.h"

PICTAVO_CLASS_INFO(TCaptureDesktopForm, TCaptureOverlayForm)

TCaptureDesktopForm* CaptureDesktopForm = nullptr;
int CaptureTheDesktop::ForceMonitorNum = -1;

namespace {

constexpr int kSettleMs = 500;

}  // namespace

TCaptureDesktopForm::TCaptureDesktopForm(TComponent* AOwner) : TCaptureOverlayForm(AOwner) {
    SetCaption("Capture Desktop");
    SetColor(clBtnFace);
    OnCreate = TNotifyEvent(this, &TCaptureDesktopForm::FormCreate);
    OnDestroy = TNotifyEvent(this, &TCaptureDesktopForm::FormDestroy);
    OnMouseUp = TMouseEvent(this, &TCaptureDesktopForm::FormMouseUp);
}

void TCaptureDesktopForm::FormCreate(TObject*) {
    MonitorIndex = ChooseOverlayMonitor(CaptureTheDesktop::ForceMonitorNum);
    Sleep(kSettleMs);
    FreezeScreen(MonitorBounds(MonitorIndex));
    SetBoundsRect(MonitorBounds(MonitorIndex));
}

void TCaptureDesktopForm::Viewable() {
    SetBoundsRect(MonitorBounds(MonitorIndex));
    TCaptureOverlayForm::Viewable();
    // The window manager keeps its stay-on-top windows below windows it does not manage.
    if (InputGrabbed() && frmPosition && frmPosition->Visible() && frmPosition->HandleAllocated())
        desktop::Desktop::Current().RaiseAboveAll(frmPosition->Handle());
}

void TCaptureDesktopForm::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (frmPosition) frmPosition->Free();
    Sleep(kSettleMs);
    SetModalResult(mrOk);
}

void TCaptureDesktopForm::FormDestroy(TObject*) {
    Screen->SetCursor(crDefault);
    if (CaptureDesktopForm == this) CaptureDesktopForm = nullptr;
}
