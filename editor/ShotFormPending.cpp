// Placeholder of a form not built yet: records its creation; holds the panel the editor view
// moves into, and its hiding ends the standalone mode.
#include "editor/ShotForm.h"

#include "app/MainForm.h"
#include "app/PendingJournal.h"
#include "platform/ui/Panel.h"

PICTAVO_CLASS_INFO(TShotForm, TForm)

TShotForm* ShotForm = nullptr;

TShotForm::TShotForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ShotForm");
    PanelMain = CreateComponent<TPanel>(this);
    PanelMain->SetName("PanelMain");
    PanelMain->SetParent(this);
    PanelMain->SetBevelOuter(bvNone);
    PanelMain->SetAlign(alClient);
    OnHide = TNotifyEvent::FromFunction([](TObject*) {
        if (MainForm) MainForm->CloseShotForm();
    });
    pending::Record("TShotForm::TShotForm");
}

void TShotForm::ForceClose() { pending::Record("TShotForm::ForceClose"); }
