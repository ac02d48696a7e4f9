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

void TMainForm::FillWatermarkMenu() { pending::Record("TMainForm::FillWatermarkMenu"); }

void TMainForm::EnhanceSelection(bool blurOutside, bool greyOutside, bool dimOutside, bool shadowBox, bool blurInside,
                                 bool interlaceOutside, bool interlaceInside, bool blurredInterlaceInside,
                                 bool secureInterlaceInside, int glowMode) {
    pending::Record("TMainForm::EnhanceSelection", blurOutside, greyOutside, dimOutside, shadowBox, blurInside,
                    interlaceOutside, interlaceInside, blurredInterlaceInside, secureInterlaceInside, glowMode);
}

void TMainForm::AutoDeskew() { pending::Record("TMainForm::AutoDeskew"); }

void TMainForm::AddBorderByType(int type) { pending::Record("TMainForm::AddBorderByType", type); }

void TMainForm::AddShadowItemClick(TObject* Sender) { pending::Record("TMainForm::AddShadowItemClick", Sender); }

void TMainForm::ApplyWatermark(const AnsiString& file) { pending::Record("TMainForm::ApplyWatermark", file); }

// No caption was made.
int TMainForm::AddAutoCaption(TImageEnView* view, bool forPrinting, const AnsiString& text) {
    pending::Record("TMainForm::AddAutoCaption", view, forPrinting, text);
    return -1;
}

void TMainForm::MergeAlphaWithBackground() { pending::Record("TMainForm::MergeAlphaWithBackground"); }

// Until it is built the options' colour answers, so the editor keeps its background.
TColor TMainForm::GetViewBackgroundColor() {
    pending::Record("TMainForm::GetViewBackgroundColor");
    return OptionsForm->ColorBackgroundView->Selected();
}

void TMainForm::RotateImage(double angle, bool crop) { pending::Record("TMainForm::RotateImage", angle, crop); }

void TMainForm::DoAutoSharpen() { pending::Record("TMainForm::DoAutoSharpen"); }

void TMainForm::DoHighPassFilter() { pending::Record("TMainForm::DoHighPassFilter"); }

void TMainForm::ShowFineRotateDialog() { pending::Record("TMainForm::ShowFineRotateDialog"); }

void TMainForm::ShowSpliceEffectsDialog(bool wholeImage) {
    pending::Record("TMainForm::ShowSpliceEffectsDialog", wholeImage);
}

void TMainForm::EraseSelectionRegion() { pending::Record("TMainForm::EraseSelectionRegion"); }

void TMainForm::RemoveDetailsInSelection() { pending::Record("TMainForm::RemoveDetailsInSelection"); }

void TMainForm::BrowseWatermarkFolder() { pending::Record("TMainForm::BrowseWatermarkFolder"); }

void TMainForm::ApplyWatermarkMenuItem(int tag) { pending::Record("TMainForm::ApplyWatermarkMenuItem", tag); }
