// Members of the image editor, not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/imaging/IERender.h"
#include "platform/imaging/ImageEnView.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

void TMainForm::SetupCloseupView() { pending::Record("TMainForm::SetupCloseupView"); }

void TMainForm::ApplyAutoFitMode() { pending::Record("TMainForm::ApplyAutoFitMode"); }

void TMainForm::UpdateNavigatorPage() { pending::Record("TMainForm::UpdateNavigatorPage"); }

void TMainForm::FillObjectPresetMenu() { pending::Record("TMainForm::FillObjectPresetMenu"); }

void TMainForm::FillWatermarkMenu() { pending::Record("TMainForm::FillWatermarkMenu"); }

void TMainForm::FormResize(TObject* Sender) { pending::Record("TMainForm::FormResize", Sender); }

void TMainForm::UpdateObjectMode(bool a, bool b, bool c) { pending::Record("TMainForm::UpdateObjectMode", a, b, c); }

void TMainForm::SetViewDpi(TImageEnView* view, int dpiX, int dpiY) {
    pending::Record("TMainForm::SetViewDpi", view, dpiX, dpiY);
}

void TMainForm::LeaveObjectMode() { pending::Record("TMainForm::LeaveObjectMode"); }

void TMainForm::TBXItemSelectNormalClick(TObject* Sender) {
    pending::Record("TMainForm::TBXItemSelectNormalClick", Sender);
}

void TMainForm::ResetAlphaMask() { pending::Record("TMainForm::ResetAlphaMask"); }

TResampleFilter TMainForm::ResampleFilterFromIndex(int index) {
    pending::Record("TMainForm::ResampleFilterFromIndex", index);
    return rfNone;
}

bool TMainForm::HasActiveRegion() {
    pending::Record("TMainForm::HasActiveRegion");
    return pending::Answer("TMainForm::HasActiveRegion", false);
}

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

void TMainForm::ResetSelection(bool select, bool deselect) {
    pending::Record("TMainForm::ResetSelection", select, deselect);
}

void TMainForm::UpdateSelectionInfo(bool flag) { pending::Record("TMainForm::UpdateSelectionInfo", flag); }

void TMainForm::UpdateObjectSelectButton() { pending::Record("TMainForm::UpdateObjectSelectButton"); }

void TMainForm::FindBackgroundObject() { pending::Record("TMainForm::FindBackgroundObject"); }

void TMainForm::OffsetObjectsForCanvasChange(int dx, int dy, int dRight, int dBottom, bool refit, bool record,
                                             bool moveObjects) {
    pending::Record("TMainForm::OffsetObjectsForCanvasChange", dx, dy, dRight, dBottom, refit, record, moveObjects);
}

void TMainForm::RefreshCloseupView() { pending::Record("TMainForm::RefreshCloseupView"); }

void TMainForm::ApplyObjectAntialiasOption(TImageEnVect* view) {
    pending::Record("TMainForm::ApplyObjectAntialiasOption", static_cast<TObject*>(view));
}

void TMainForm::ScheduleUpdateSmoothing() { pending::Record("TMainForm::ScheduleUpdateSmoothing"); }

void TMainForm::MergeAlphaWithBackground() { pending::Record("TMainForm::MergeAlphaWithBackground"); }

void TMainForm::UpdateImageSizeStatus(bool recompute) { pending::Record("TMainForm::UpdateImageSizeStatus", recompute); }

void TMainForm::DeselectAll() { pending::Record("TMainForm::DeselectAll"); }

void TMainForm::ClearPixelUnderCursor() { pending::Record("TMainForm::ClearPixelUnderCursor"); }

void TMainForm::SetStatusText(const AnsiString& text, int panel) {
    pending::Record("TMainForm::SetStatusText", text, panel);
}

void TMainForm::DisableAutoFit() { pending::Record("TMainForm::DisableAutoFit"); }

// Nothing is said yet; the answer still stops the callers that need a selection.
bool TMainForm::WarnIfNoSelection() {
    pending::Record("TMainForm::WarnIfNoSelection");
    return pending::Answer("TMainForm::WarnIfNoSelection", !ImageEnWin->Selected());
}

void TMainForm::DoUpdateSmoothing() { pending::Record("TMainForm::DoUpdateSmoothing"); }

void TMainForm::UpdateCloseupSelection() { pending::Record("TMainForm::UpdateCloseupSelection"); }

void TMainForm::UpdatePixelUnderCursor(int x, int y) { pending::Record("TMainForm::UpdatePixelUnderCursor", x, y); }

void TMainForm::UpdateCloseupPosition(int x, int y) { pending::Record("TMainForm::UpdateCloseupPosition", x, y); }
