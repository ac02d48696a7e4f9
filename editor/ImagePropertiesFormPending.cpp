// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/ImagePropertiesForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TImagePropertiesForm, TForm)

TImagePropertiesForm* ImagePropertiesForm = nullptr;

TImagePropertiesForm::TImagePropertiesForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ImagePropertiesForm");
    pending::Record("TImagePropertiesForm::TImagePropertiesForm");
}
