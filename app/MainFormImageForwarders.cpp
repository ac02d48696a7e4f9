// Selection and effect entries of the menus and toolbars that hand over to the editor.
#include "app/MainForm.h"

#include "editor/ResizeForm.h"
#include "vector/TImageEnVideoView.h"

void TMainForm::UndoItemClick(TObject*) { DoUndo(); }
void TMainForm::TBItem_RedoClick(TObject*) { DoRedo(); }
void TMainForm::UnselectItemClick(TObject*) { DeselectAll(); }
void TMainForm::CroptoSelectionItemWithEffectsClick(TObject*) { ShowSpliceEffectsDialog(false); }

void TMainForm::ItemBorder_SpliceStyleClick(TObject*) {
    SelectAll();
    ShowSpliceEffectsDialog(true);
}

void TMainForm::TBItemEraseSelectionClick(TObject*) { EraseSelectionRegion(); }
void TMainForm::TBItemRemoveDetailsSelectedRegionClick(TObject*) { RemoveDetailsInSelection(); }
void TMainForm::TBItemRemoveCaptionClick(TObject*) { RemoveCaptionObject(-1); }
void TMainForm::TBItemBrowseWatermarkFolderClick(TObject*) { BrowseWatermarkFolder(); }

void TMainForm::TBItem_WatermarkItemClick(TObject* Sender) {
    if (auto* entry = dynamic_cast<TComponent*>(Sender)) ApplyWatermarkMenuItem(entry->Tag());
}

void TMainForm::ItemResizeImageClick(TObject*) {
    ResizeForm->Execute(ImageEnWin->ImageWidth(), ImageEnWin->ImageHeight());
}
