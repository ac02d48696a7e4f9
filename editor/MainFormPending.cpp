// Members of the image editor, not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/imaging/ImageEnView.h"

// No caption was made.
int TMainForm::AddAutoCaption(TImageEnView* view, bool forPrinting, const AnsiString& text) {
    pending::Record("TMainForm::AddAutoCaption", view, forPrinting, text);
    return -1;
}

void TMainForm::ShowSpliceEffectsDialog(bool wholeImage) {
    pending::Record("TMainForm::ShowSpliceEffectsDialog", wholeImage);
}
