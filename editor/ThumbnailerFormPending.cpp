// Placeholder of a form not built yet: an empty form that records its creation.
#include "editor/ThumbnailerForm.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TThumbnailerForm, TForm)

TThumbnailerForm* ThumbnailerForm = nullptr;

TThumbnailerForm::TThumbnailerForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ThumbnailerForm");
    pending::Record("TThumbnailerForm::TThumbnailerForm");
}

bool TThumbnailerForm::Execute(int imageWidth, int imageHeight) {
    pending::Record("TThumbnailerForm::Execute", imageWidth, imageHeight);
    return pending::Answer("TThumbnailerForm::Execute", false);
}
