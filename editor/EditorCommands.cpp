#include "app/CommandMap.h"
#include "app/MainForm.h"
#include "editor/SelectionEffects.h"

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
    // The object tools.
    r.Add("TBItem_CursorObjectClick", &TMainForm::TBItem_CursorObjectClick);
    r.Add("TBItem_ArrowObjectClick", &TMainForm::TBItem_ArrowObjectClick);
    r.Add("TBItem_HighlightObjectClick", &TMainForm::TBItem_HighlightObjectClick);
    r.Add("TBItem_TextObjectClick", &TMainForm::TBItem_TextObjectClick);
    r.Add("TBItem_ClipartObjectClick", &TMainForm::TBItem_ClipartObjectClick);
    r.Add("TBItem_PaintbrushObjectClick", &TMainForm::TBItem_PaintbrushObjectClick);
    r.Add("TBItem_FrameObjectClick", &TMainForm::TBItem_FrameObjectClick);
    r.Add("TBItemMakeObjectsRegionsClick", &TMainForm::TBItemMakeObjectsRegionsClick);
    // Commands on the selected objects.
    r.Add("TBItemDeleteObjectClick", &TMainForm::TBItemDeleteObjectClick);
    r.AddPopup("Edit1Popup", &TMainForm::Edit1Popup);
    r.Add("TBItemObjectBackwardClick", &TMainForm::TBItemObjectBackwardClick);
    r.Add("TBItemObjectForwardClick", &TMainForm::TBItemObjectForwardClick);
    r.Add("BorderSelectionItemClick", &TMainForm::BorderSelectionItemClick);
    r.Add("TBItemObjectAroundSelectionClick", &TMainForm::TBItemObjectAroundSelectionClick);
    r.Add("TBItemExpandObjectsClick", [](TMainForm* f, TObject*) { f->ExpandCanvasToFitObjects(); });
    // The user's own clip-art folder.
    r.Add("TBItemAddToMyClipartClick", [](TMainForm* f, TObject*) { f->SaveImageAsClipart(); });
    r.Add("MenuItemOpenClipartDirectoryClick", [](TMainForm* f, TObject*) { f->ExploreClipartFolder(); });
    // Selection effects, shadow, borders and pixelation.
    RegisterSelectionEffectCommands(r);
    r.Add("InvertSelectionClick", &TMainForm::InvertSelectionClick);
    r.Add("AddShadowItemClick", &TMainForm::AddShadowItemClick);
    r.Add("AddBorderItemInsideClick", &TMainForm::AddBorderItemInsideClick);
    r.Add("AddBorderItemOutsideClick", &TMainForm::AddBorderItemOutsideClick);
    r.Add("BorderBoxDeluxeImageItemClick", &TMainForm::BorderBoxDeluxeImageItemClick);
    r.Add("BorderBoxWhiteDeluxeImageItemClick", &TMainForm::BorderBoxWhiteDeluxeImageItemClick);
    r.Add("TBItemOnePixelTopLeftClick", &TMainForm::TBItemOnePixelTopLeftClick);
    r.Add("TBItemOnePixelBottomRightClick", &TMainForm::TBItemOnePixelBottomRightClick);
    r.Add("TBItemThinBlackMiddleClick", &TMainForm::TBItemThinBlackMiddleClick);
    r.Add("TBItemThinWhiteMiddleClick", &TMainForm::TBItemThinWhiteMiddleClick);
    r.Add("TBItemPixelateClick", &TMainForm::TBItemPixelateClick);
    r.Add("TBItemPixelateOutsideClick", &TMainForm::TBItemPixelateOutsideClick);
    // Text objects made by the Glyphsmith tool.
    r.Add("UnicodeTextImageItemClick", &TMainForm::UnicodeTextImageItemClick);
    // Splices and captions.
    r.Add("MenuItemSpliceOutClick", &TMainForm::MenuItemSpliceOutClick);
    r.Add("MenuItemSpliceOutBlurClick", &TMainForm::MenuItemSpliceOutBlurClick);
    r.Add("MenuItemSpliceOutDeluxeClick", &TMainForm::MenuItemSpliceOutDeluxeClick);
    r.Add("TBItemAddImageCaptionClick", &TMainForm::TBItemAddImageCaptionClick);
}
