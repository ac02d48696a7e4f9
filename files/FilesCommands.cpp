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
}
