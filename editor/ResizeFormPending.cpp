// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/ResizeForm.h"

#include "app/PendingJournal.h"
#include "platform/ui/CheckBox.h"

PICTAVO_CLASS_INFO(TResizeForm, TForm)

TResizeForm* ResizeForm = nullptr;

TResizeForm::TResizeForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ResizeForm");
    CheckBoxUseTransparentBackground = new TCheckBox(this);
    CheckBoxUseTransparentBackground->SetName("CheckBoxUseTransparentBackground");
    pending::Record("TResizeForm::TResizeForm");
}

void TResizeForm::Execute(int imageWidth, int imageHeight) {
    pending::Record("TResizeForm::Execute", imageWidth, imageHeight);
}
