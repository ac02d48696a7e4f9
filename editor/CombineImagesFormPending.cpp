// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/CombineImagesForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TCombineImagesForm, TForm)

TCombineImagesForm* CombineImagesForm = nullptr;

TCombineImagesForm::TCombineImagesForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("CombineImagesForm");
    pending::Record("TCombineImagesForm::TCombineImagesForm");
}

bool TCombineImagesForm::Execute(const AnsiString& file) {
    pending::Record("TCombineImagesForm::Execute", file);
    return pending::Answer("TCombineImagesForm::Execute", false);
}

bool TCombineImagesForm::DoCombine() {
    pending::Record("TCombineImagesForm::DoCombine");
    return pending::Answer("TCombineImagesForm::DoCombine", false);
}
