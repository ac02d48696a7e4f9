#include "app/CommandMap.h"
#include "app/MainForm.h"

void RegisterFilesCommands(TCommandRegistry& r) {
    r.Add("TBItemSaveRegionAsFileClick", &TMainForm::TBItemSaveRegionAsFileClick);
}
