// The tool options panel's events: the clip-art and frame grids' menus and what their entries
// do with the selected file, the panel's buttons, the object presets' entries, and the font of
// the text tool kept alike in the font dialog and the font box.
#include "app/MainForm.h"

#include "platform/imaging/ImageEnMView.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBXPopupMenu.h"
#include "util/FlagScope.h"

namespace {

void PopupAtCursor(TPopupMenu* menu) {
    const TPoint at = Mouse->CursorPos();
    menu->Popup(at.x, at.y);
}

AnsiString SelectedFile(TImageEnMView* grid) { return grid->ImageFileName(grid->SelectedImage()); }

}  // namespace

// ---- the grids and their menus ------------------------------------------------------------

void TMainForm::ImageEnMViewClipartMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button == mbRight) PopupAtCursor(PopupMenuClipartContext);
}

void TMainForm::ImageEnMViewFramesMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button == mbRight) PopupAtCursor(PopupMenuFrameContext);
}

void TMainForm::PreviewGridImageInViewer(TImageEnMView* grid) {
    const AnsiString file = SelectedFile(grid);
    if (!file.IsEmpty()) ShellOpenFile(file);
}

void TMainForm::ItemPreviewClipartClick(TObject*) { PreviewGridImageInViewer(ImageEnMViewClipart); }

void TMainForm::MenuItemPreviewFrameClick(TObject*) { PreviewGridImageInViewer(ImageEnMViewFrames); }

void TMainForm::PopItemApplyBitmapAsWatermarkClick(TObject*) {
    const AnsiString file = SelectedFile(ImageEnMViewClipart);
    if (!file.IsEmpty()) ApplyWatermark(file);
}

// ---- buttons and presets ------------------------------------------------------------------

void TMainForm::ButtonAdjustBitmapColorsClick(TObject*) { AdjustBitmapObjectColors(); }

void TMainForm::ButtonCloseObjectPanelModeClick(TObject*) { LeaveObjectMode(); }

void TMainForm::TBXItemToolPresetSaveClick(TObject*) { SaveObjectToolPreset(); }

void TMainForm::TBXItemToolPresetManageClick(TObject*) { ExplorePresetFolder(); }

void TMainForm::TBXItemPresetObjectToolClick(TObject* Sender) {
    if (auto* entry = dynamic_cast<TComponent*>(Sender)) ApplyObjectPresetMenuItem(entry->Tag());
}

// The preset has checked the frame tool's button: the tool follows it, as for every other
// page, so that the preset's frame settings land on the page they belong to.
void TMainForm::AddFrameItemClick(TObject*) { TBItem_FrameObjectClick(TBItem_FrameObject); }

// ---- the text tool's font -----------------------------------------------------------------

void TMainForm::ButtonFontDialogClick(TObject* Sender) {
    if (FontSyncing || !FontDialog->Execute()) return;
    {
        FlagScope syncing(FontSyncing);
        scFontComboBox_Text->SetFontName(FontDialog->Font()->Name());
    }
    PropTextChange(Sender);
}

void TMainForm::scFontComboBox_TextChange(TObject* Sender) {
    if (FontSyncing) return;
    FontDialog->Font()->SetName(scFontComboBox_Text->FontName());
    PropTextChange(Sender);
}
