#include "app/CommandMap.h"
#include "app/MainForm.h"

void RegisterEditorCommands(TCommandRegistry& r) {
    r.Add("TBItemFlattenObjectsClick", &TMainForm::TBItemFlattenObjectsClick);
    r.Add("TBItemMergeAlphaClick", &TMainForm::TBItemMergeAlphaClick);
    // Selection modes, the active region and auto-adjust.
    r.Add("TBXItemSelectNormalClick", &TMainForm::TBXItemSelectNormalClick);
    r.Add("TBXItemSelectLassoClick", &TMainForm::TBXItemSelectLassoClick);
    r.Add("TBXItemSelectCircleClick", &TMainForm::TBXItemSelectCircleClick);
    r.Add("TBXItemSelectPolygonClick", &TMainForm::TBXItemSelectPolygonClick);
    r.Add("TBXItemMagicWand_InclusiveClick", &TMainForm::TBXItemMagicWand_InclusiveClick);
    r.Add("TBXItemMagicWand_ExclusiveClick", &TMainForm::TBXItemMagicWand_ExclusiveClick);
    r.Add("TBXItemMagicWand_GlobalClick", &TMainForm::TBXItemMagicWand_GlobalClick);
    r.Add("TBXItemSelectObjectClick", &TMainForm::TBXItemSelectObjectClick);
    r.Add("TBItemSelectAllClick", &TMainForm::TBItemSelectAllClick);
    r.Add("SelectActiveItemClick", &TMainForm::SelectActiveItemClick);
    r.Add("TBItemReselectLastRegionClick", &TMainForm::TBItemReselectLastRegionClick);
    r.Add("TBItemForceRememberLastActiveClick", &TMainForm::TBItemForceRememberLastActiveClick);
    r.Add("TBXItemAutoAdjustSelectGrowClick", &TMainForm::TBXItemAutoAdjustSelectGrowClick);
    r.Add("TBXItemAutoAdjustSelectShrinkClick", &TMainForm::TBXItemAutoAdjustSelectShrinkClick);
    r.Add("TBXItemAutoAdjustSelectGrowAndShrinkClick", &TMainForm::TBXItemAutoAdjustSelectGrowAndShrinkClick);
    r.Add("TbItemAutoAdjustClick", &TMainForm::TbItemAutoAdjustClick);
    r.Add("TBItemAutoAdjustToolbarClick", &TMainForm::TBItemAutoAdjustToolbarClick);
    // The user's own clip-art folder.
    r.Add("TBItemAddToMyClipartClick", [](TMainForm* f, TObject*) { f->SaveImageAsClipart(); });
    r.Add("MenuItemOpenClipartDirectoryClick", [](TMainForm* f, TObject*) { f->ExploreClipartFolder(); });
}
