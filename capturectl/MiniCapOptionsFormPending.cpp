// Placeholder of a form not built yet: an empty form that records its creation.
#include "capturectl/MiniCapOptionsForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TMiniCapOptionsForm, TForm)

TMiniCapOptionsForm* MiniCapOptionsForm = nullptr;

TMiniCapOptionsForm::TMiniCapOptionsForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("MiniCapOptionsForm");
    pending::Record("TMiniCapOptionsForm::TMiniCapOptionsForm");
}
