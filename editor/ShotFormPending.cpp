// Placeholder of a form not built yet: records its creation; holds the panel the editor view
// moves into, and its hiding ends the standalone mode.
#include "editor/ShotForm.h"

#include "app/MainForm.h"
#include "app/PendingJournal.h"
#include "platform/ui/Menu.h"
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
    // Until the window is built its commands stay off: they would take the editor out of the
    // main window and show nothing in its place.
    if (MainForm)
        for (const char* name : {"TBItemToggleShotForm", "TBItemToggleShotFormTray"})
            if (auto* item = dynamic_cast<TMenuItem*>(MainForm->FindComponent(name))) item->SetEnabled(false);
}

void TShotForm::ForceClose() { pending::Record("TShotForm::ForceClose"); }
