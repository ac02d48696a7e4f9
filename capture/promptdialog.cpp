#include "capture/promptdialog.h"

#include "platform/ui/Label.h"

PICTAVO_CLASS_INFO(TfrmPosition, TForm)

TfrmPosition* frmPosition = nullptr;

TfrmPosition::TfrmPosition(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmPosition");
    SetBorderStyle(bsSingle);
    SetFormStyle(fsStayOnTop);
    SetCaption("Position Mouse");
    SetPosition(poDesigned);
    SetColor(clWindow);
    SetClientSize(301, 48);
    SetKeyPreview(true);
    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetParent(this);
    Label1->SetAutoSize(false);
    Label1->SetWordWrap(true);
    Label1->SetBounds(8, 12, 280, 26);
    Label1->SetCaption(
        "Position the mouse cursor then click the left mouse button to capture an image of the the desktop and the "
        "cursor.");
    OnKeyDown = TKeyEvent(this, &TfrmPosition::FormKeyDown);
    OnDestroy = TNotifyEvent(this, &TfrmPosition::FormDestroy);
}

void TfrmPosition::FormKeyDown(TObject*, Word&, TShiftState) { Hide(); }

void TfrmPosition::FormDestroy(TObject*) {
    if (frmPosition == this) frmPosition = nullptr;
}
