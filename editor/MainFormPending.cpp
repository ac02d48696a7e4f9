// Members of the image editor, not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/PendingJournal.h"
#include "platform/imaging/IERender.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/ColorBox.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

void TMainForm::FillObjectPresetMenu() { pending::Record("TMainForm::FillObjectPresetMenu"); }

// No caption was made.
int TMainForm::AddAutoCaption(TImageEnView* view, bool forPrinting, const AnsiString& text) {
    pending::Record("TMainForm::AddAutoCaption", view, forPrinting, text);
    return -1;
}

void TMainForm::ShowSpliceEffectsDialog(bool wholeImage) {
    pending::Record("TMainForm::ShowSpliceEffectsDialog", wholeImage);
}

// No tool page: a preset saved now names none.
int TMainForm::GetActiveToolPanelKind() {
    pending::Record("TMainForm::GetActiveToolPanelKind");
    return pending::Answer("TMainForm::GetActiveToolPanelKind", 0);
}

void TMainForm::SaveObjectToolPreset() { pending::Record("TMainForm::SaveObjectToolPreset"); }

void TMainForm::ExplorePresetFolder() { pending::Record("TMainForm::ExplorePresetFolder"); }

void TMainForm::ApplyObjectPresetMenuItem(int tag) { pending::Record("TMainForm::ApplyObjectPresetMenuItem", tag); }
