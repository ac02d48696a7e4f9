#include "capture/CaptureTheObject.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"

PICTAVO_CLASS_INFO(TCaptureObjectForm, TCaptureOverlayForm)

TCaptureObjectForm* CaptureObjectForm = nullptr;
int CaptureTheObject::ForceMonitorNum = -1;

TCaptureObjectForm::TCaptureObjectForm(TComponent* AOwner) : TCaptureOverlayForm(AOwner) {
    SetCaption("Capture Object");
    SetColor(clBtnFace);
    SetCursor(crUpArrow);
    OnCreate = TNotifyEvent(this, &TCaptureObjectForm::FormCreate);
    OnDestroy = TNotifyEvent(this, &TCaptureObjectForm::FormDestroy);
    OnKeyDown = TKeyEvent(this, &TCaptureObjectForm::FormKeyDown);
    OnMouseUp = TMouseEvent(this, &TCaptureObjectForm::FormMouseUp);
}

void TCaptureObjectForm::FormCreate(TObject*) {
    LoadCapturePickCursor();
    SetCursor(crCapturePick);
    DesktopRect = Screen->DesktopRect();
    FreezeScreen(DesktopRect);
    SetBoundsRect(DesktopRect);
}

void TCaptureObjectForm::Viewable() {
    SetBoundsRect(DesktopRect);
    LoadCapturePickCursor();
    SetCursor(crCapturePick);
    TCaptureOverlayForm::Viewable();
}

void TCaptureObjectForm::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) { SetModalResult(mrOk); }

void TCaptureObjectForm::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key != desktop::VK_ESCAPE) return;
    Beep();
    SetModalResult(mrCancel);
    Close();
}

void TCaptureObjectForm::FormDestroy(TObject*) {
    Screen->SetCursor(crDefault);
    if (CaptureObjectForm == this) CaptureObjectForm = nullptr;
}
