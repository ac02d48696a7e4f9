// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/ResizeForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TResizeForm, TForm)

TResizeForm* ResizeForm = nullptr;

TResizeForm::TResizeForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ResizeForm");
    pending::Record("TResizeForm::TResizeForm");
}
