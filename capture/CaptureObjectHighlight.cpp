#include "capture/CaptureObjectHighlight.h"

#include "capture/Pixelformatfix.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"

PICTAVO_CLASS_INFO(TCaptureObjectHighlightForm, TCaptureOverlayForm)

TCaptureObjectHighlightForm* CaptureObjectHighlightForm = nullptr;
int CaptureObjectHighlight::ForceMonitorNum = -1;

int ChooseOverlayMonitor(int forceMonitorNum) {
    if (forceMonitorNum >= 0 && Screen && forceMonitorNum < Screen->MonitorCount()) return forceMonitorNum;
    TPoint p;
    desktop::Desktop::Current().GetCursorPos(p);
    return HxSafeMonitorNumFromPoint(p);
}

TCaptureObjectHighlightForm::TCaptureObjectHighlightForm(TComponent* AOwner) : TCaptureOverlayForm(AOwner) {
    SetCaption("Capture Object");
    SetColor(clBtnFace);
    OnCreate = TNotifyEvent(this, &TCaptureObjectHighlightForm::FormCreate);
    OnDestroy = TNotifyEvent(this, &TCaptureObjectHighlightForm::FormDestroy);
    OnKeyDown = TKeyEvent(this, &TCaptureObjectHighlightForm::FormKeyDown);
    OnMouseUp = TMouseEvent(this, &TCaptureObjectHighlightForm::FormMouseUp);
}

void TCaptureObjectHighlightForm::FormCreate(TObject*) {
    LoadCapturePickCursor();
    SetCursor(crCapturePick);
    MonitorIndex = ChooseOverlayMonitor(CaptureObjectHighlight::ForceMonitorNum);
    FreezeScreen(MonitorBounds(MonitorIndex));
    // Exactly over its monitor: the picture's pixels are that monitor's.
    SetBoundsRect(MonitorBounds(MonitorIndex));
}

void TCaptureObjectHighlightForm::Viewable() {
    SetBoundsRect(MonitorBounds(MonitorIndex));
    LoadCapturePickCursor();
    SetCursor(crCapturePick);
    TCaptureOverlayForm::Viewable();
}

void TCaptureObjectHighlightForm::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    SetModalResult(mrOk);
}

void TCaptureObjectHighlightForm::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key != desktop::VK_ESCAPE) return;
    Beep();
    SetModalResult(mrCancel);
    Close();
}

void TCaptureObjectHighlightForm::FormDestroy(TObject*) {
    Screen->SetCursor(crDefault);
    if (CaptureObjectHighlightForm == this) CaptureObjectHighlightForm = nullptr;
}
