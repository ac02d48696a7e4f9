#include "app/CommandMap.h"
#include "app/MainForm.h"

void RegisterFilesCommands(TCommandRegistry& r) {
    // The browser panel's layouts and its hidden refresh entries.
    r.Add("ThumbnailsItemClick", &TMainForm::ThumbnailsItemClick);
    r.Add("ListItemClick", &TMainForm::ListItemClick);
    r.Add("DetailsItemClick", &TMainForm::DetailsItemClick);
    r.Add("TBItemDetailsLeftClick", &TMainForm::TBItemDetailsLeftClick);
    r.Add("HideScreenshotsItemClick", &TMainForm::HideScreenshotsItemClick);
    r.Add("SmartRefreshTestItemClick", &TMainForm::SmartRefreshTestItemClick);
    r.Add("FullRefreshItemClick", &TMainForm::FullRefreshItemClick);
    r.Add("TBItemSaveRegionAsFileClick", &TMainForm::TBItemSaveRegionAsFileClick);
    r.Add("SaveCopyAsItemClick", &TMainForm::SaveCopyAsItemClick);
    // The Move-to and Go-to menus, new folders, and images added as objects.
    r.Add("TBItem_MoveToCustomClick", &TMainForm::TBItem_MoveToCustomClick);
    r.Add("TBItem_AMoveToItemClick", &TMainForm::TBItem_AMoveToItemClick);
    r.Add("TBItem_AGotoToItemClick", &TMainForm::TBItem_AGotoToItemClick);
    r.Add("TBItem_MoveToFolderConfigClick", &TMainForm::TBItem_MoveToFolderConfigClick);
    r.Add("TBItem_FolderNewClick", &TMainForm::TBItem_FolderNewClick);
    r.Add("TBItemAddImageFileClick", &TMainForm::TBItemAddImageFileClick);
}
