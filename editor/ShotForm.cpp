#include "editor/ShotForm.h"

#include "app/MainForm.h"
#include "editor/DialogSaver.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Panel.h"
#include "util/FlagScope.h"
#include "util/ui/Dpifix.h"

PICTAVO_CLASS_INFO(TShotForm, TForm)

TShotForm* ShotForm = nullptr;

TShotForm::TShotForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ShotForm");
    SetCaption("Screenshot");
    SetFormStyle(fsStayOnTop);
    // No owner: the window manager gives it a task-bar entry of its own.
    SetOwnerWindow(owNone);
    SetPosition(poDesigned);
    SetBounds(160, 120, 720, 540);
    OnKeyDown = TKeyEvent(this, &TShotForm::FormKeyDown);
    OnKeyPress = TKeyPressEvent(this, &TShotForm::FormKeyPress);
    OnHide = TNotifyEvent(this, &TShotForm::FormHide);
    OnResize = TNotifyEvent(this, &TShotForm::FormResize);

    PanelMain = CreateComponent<TPanel>(this);
    PanelMain->SetName("PanelMain");
    PanelMain->SetParent(this);
    PanelMain->SetBevelOuter(bvNone);
    PanelMain->SetAlign(alClient);

    rsPropSaver = MakeDialogSaver(this, "rsPropSaver", "ShotForm.rsPropSaver",
                                  TrsPropSaverFormPlacements{pfpPlacement, pfpSize, pfpState}, false, {});

    ResizeControlsforHighDPI(this);
}

void TShotForm::ForceClose() {
    FlagScope forced(forceClose_);
    Close();
}

void TShotForm::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key != desktop::VK_ESCAPE) return;
    Key = 0;
    Close();
}

void TShotForm::FormKeyPress(TObject*, char& Key) {
    if (Key != 27) return;
    Key = 0;
    Close();
}

void TShotForm::FormHide(TObject*) {
    if (!forceClose_ && MainForm) MainForm->CloseShotForm();
}

// Maximised, the image fills the screen without a frame; otherwise the window is sizeable.
void TShotForm::FormResize(TObject*) { SetBorderStyle(WindowState() == wsMaximized ? bsNone : bsSizeable); }
