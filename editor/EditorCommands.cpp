#include "app/CommandMap.h"
#include "app/MainForm.h"

void RegisterEditorCommands(TCommandRegistry& r) {
    r.Add("TBItemFlattenObjectsClick", &TMainForm::TBItemFlattenObjectsClick);
    r.Add("TBItemMergeAlphaClick", &TMainForm::TBItemMergeAlphaClick);
}
