// The registry of command handlers by name, and the main window's own registrations.
#include "app/CommandMap.h"
#include "app/MainForm.h"

#include <set>

void TCommandRegistry::Add(const char* name, void (TMainForm::*handler)(TObject*)) {
    Add(name, TCommandHandler([handler](TMainForm* form, TObject* sender) { (form->*handler)(sender); }));
}

void TCommandRegistry::Add(const char* name, TCommandHandler handler) {
    if (!clicks_.emplace(name, std::move(handler)).second || popups_.count(name)) twice_.push_back(name);
}

void TCommandRegistry::AddPopup(const char* name, void (TMainForm::*handler)(TObject*, bool)) {
    AddPopup(name, TCommandPopupHandler([handler](TMainForm* form, TObject* sender, bool fromLink) {
                 (form->*handler)(sender, fromLink);
             }));
}

void TCommandRegistry::AddPopup(const char* name, TCommandPopupHandler handler) {
    if (!popups_.emplace(name, std::move(handler)).second || clicks_.count(name)) twice_.push_back(name);
}

const TCommandHandler* TCommandRegistry::FindClick(const std::string& name) const {
    const auto it = clicks_.find(name);
    return it == clicks_.end() ? nullptr : &it->second;
}

const TCommandPopupHandler* TCommandRegistry::FindPopup(const std::string& name) const {
    const auto it = popups_.find(name);
    return it == popups_.end() ? nullptr : &it->second;
}

std::vector<std::string> TCommandRegistry::Problems() const {
    std::vector<std::string> problems;
    for (const std::string& name : twice_) problems.push_back("handler registered twice: " + name);
    std::set<std::string> clicks(std::begin(RunTimeSectionHandlers()), std::end(RunTimeSectionHandlers()));
    std::set<std::string> popups;
    for (const TCommandRow& row : CommandRows()) {
        if (*row.OnClick) clicks.insert(row.OnClick);
        if (*row.OnPopup) popups.insert(row.OnPopup);
    }
    for (const TCommandOpening& opening : CommandOpenings()) popups.insert(opening.Handler);
    for (const auto& [name, handler] : clicks_)
        if (!clicks.count(name)) problems.push_back("click handler used by no entry: " + name);
    for (const auto& [name, handler] : popups_)
        if (!popups.count(name)) problems.push_back("popup handler used by no submenu: " + name);
    return problems;
}

namespace {
const TCommandRegistry* replacement = nullptr;
}

const TCommandRegistry& CommandRegistry() {
    static const TCommandRegistry registry = [] {
        TCommandRegistry r;
        RegisterAppCommands(r);
        RegisterCaptureCommands(r);
        RegisterEditorCommands(r);
        RegisterFilesCommands(r);
        RegisterOutputCommands(r);
        return r;
    }();
    return replacement ? *replacement : registry;
}

TScopedCommandRegistry::TScopedCommandRegistry(const TCommandRegistry& registry) : previous_(replacement) {
    replacement = &registry;
}

TScopedCommandRegistry::~TScopedCommandRegistry() { replacement = previous_; }

TNotifyEvent CommandClickHandler(TMainForm* form, const char* name) {
    const TCommandHandler* handler = CommandRegistry().FindClick(name);
    if (!handler) return TNotifyEvent();
    return TNotifyEvent::FromFunction([form, h = *handler](TObject* sender) { h(form, sender); });
}

void RegisterAppCommands(TCommandRegistry& r) {
    r.Add("Item_HideMainWindowClick", &TMainForm::Item_HideMainWindowClick);
    r.Add("TBItem_MinimizeClick", &TMainForm::TBItem_MinimizeClick);
    r.Add("ItemUpdateClick", &TMainForm::ItemUpdateClick);
    // View and zoom, the pixel colour and the help file.
    r.Add("TBItem_View50pClick", &TMainForm::TBItem_View50pClick);
    r.Add("Viewat100ItemClick", &TMainForm::Viewat100ItemClick);
    r.Add("TBItem_View200pClick", &TMainForm::TBItem_View200pClick);
    r.Add("ZoomtoSelectionItemClick", &TMainForm::ZoomtoSelectionItemClick);
    r.Add("ViewtoFitItemClick", &TMainForm::ViewtoFitItemClick);
    r.Add("FitWidthItemClick", &TMainForm::FitWidthItemClick);
    r.Add("FitHeightItemClick", &TMainForm::FitHeightItemClick);
    r.Add("ItemAdjustToViewClick", &TMainForm::ItemAdjustToViewClick);
    r.Add("TBItemCopyPixelColorToClipboardClick", &TMainForm::TBItemCopyPixelColorToClipboardClick);
    r.Add("ContentsItemClick", &TMainForm::ContentsItemClick);
    r.Add("TBItem_ColorAdjustGoClick", &TMainForm::TBItem_ColorAdjustGoClick);
    // Preset sizes, canvas, colour depth, merge and flatten.
    r.Add("SelectPresetSizeRegion", &TMainForm::SelectPresetSizeRegion);
    r.Add("ResizePresetSizeRegion", &TMainForm::ResizePresetSizeRegion);
    r.Add("TBItemQuickExpandCanvasClick", &TMainForm::TBItemQuickExpandCanvasClick);
    r.Add("TBItemColorDepthClick", &TMainForm::TBItemColorDepthClick);
    r.Add("TBItemMergeAlphaAndFlattenObjectsClick", &TMainForm::TBItemMergeAlphaAndFlattenObjectsClick);
    // Thumbnail creation.
    r.Add("ItemSaveThumbClick", &TMainForm::ItemSaveThumbClick);
    r.Add("TBItem_SaveThumbnailClick", &TMainForm::TBItem_SaveThumbnailClick);
    // Capture, scan and tray commands.
    r.Add("GrabscreenshotofentireWorkspaceMClick", &TMainForm::GrabscreenshotofentireWorkspaceMClick);
    r.Add("GrabscreenshotofcurrentScreenMClick", &TMainForm::GrabscreenshotofcurrentScreenMClick);
    r.Add("GrabscreenshotofselectedRegionMClick", &TMainForm::GrabscreenshotofselectedRegionMClick);
    r.Add("GrabscreenshotofselectedObjectClick", &TMainForm::GrabscreenshotofselectedObjectClick);
    r.Add("GrabscreenshotofFixedSizeRegionMClick", &TMainForm::GrabscreenshotofFixedSizeRegionMClick);
    r.Add("GrabscreenshotRepeatMClick", &TMainForm::GrabscreenshotRepeatMClick);
    r.Add("GrabscreenshotDirectXMClick", &TMainForm::GrabscreenshotDirectXMClick);
    r.Add("GrabscreenshotofActiveWindowMClick", &TMainForm::GrabscreenshotofActiveWindowMClick);
    r.Add("GrabscreenshotWebcamMClick", &TMainForm::GrabscreenshotWebcamMClick);
    r.Add("GrabscreenshotWebcamClick", &TMainForm::GrabscreenshotWebcamMClick);
    for (const char* scan : {"TBItemDoScanClick", "TBItemScanNowClick", "ScanImageMenuItemClick"})
        r.Add(scan, &TMainForm::TBItemDoScanClick);
    for (const char* scan :
         {"TBItemScanDialogToggledClick", "TBItemScanInvertDialogClick", "ScanImageToggleDialogMenuItemClick"})
        r.Add(scan, &TMainForm::TBItemScanDialogToggledClick);
    r.Add("MenuItemTrayCancelOperationClick", &TMainForm::MenuItemTrayCancelOperationClick);
    // Program commands, services and diagnostics.
    r.Add("PreferencesItemClick", &TMainForm::PreferencesItemClick);
    r.Add("TBItemScannerOptionsClick", &TMainForm::TBItemScannerOptionsClick);
    r.Add("TBItemShowQuickCaptureClick", &TMainForm::TBItemShowQuickCaptureClick);
    r.Add("MenuItemTrayShowQuickCaptureBarClick", &TMainForm::MenuItemTrayShowQuickCaptureBarClick);
    r.Add("PopMenuPrintItemClick", &TMainForm::PopMenuPrintItemClick);
    r.Add("TBItemToggleShotFormClick", &TMainForm::TBItemToggleShotFormClick);
    r.Add("TBItemToggleShotFormTrayClick", &TMainForm::TBItemToggleShotFormTrayClick);
    r.Add("ImageEditorButtonClick", &TMainForm::ImageEditorButtonClick);
    r.Add("ItemOpenLastInEditorClick", &TMainForm::ImageEditorButtonClick);
    r.Add("TBItemScreencastsClick", &TMainForm::TBItemScreencastsClick);
    r.Add("VisitWebsiteItemClick", &TMainForm::VisitWebsiteItemClick);
    r.Add("VisitForumItemClick", &TMainForm::VisitForumItemClick);
    r.Add("ExitItemClick", &TMainForm::ExitItemClick);
    r.Add("TBXItemDebugInfoClick", &TMainForm::TBXItemDebugInfoClick);
    r.Add("TBItemDebugPlayImageEnViewClick", &TMainForm::TBItemDebugPlayImageEnViewClick);
    r.Add("TBItemDebugTestAlphaMergeClick", &TMainForm::TBItemDebugTestAlphaMergeClick);
    r.Add("TBItemShowInternalUploaderClick", &TMainForm::TBItemShowInternalUploaderClick);
    r.Add("ItemOpenLastInViewerClick", &TMainForm::ItemOpenLastInViewerClick);
    r.Add("ItemUploadlastimagewithZUploaderClick", &TMainForm::ItemUploadlastimagewithZUploaderClick);
    r.Add("ItemPrintlastcaptureClick", &TMainForm::ItemPrintlastcaptureClick);
    r.AddPopup("MainPopupMenuPopup", &TMainForm::MainPopupMenuPopup);
    // File, clipboard and deletion commands.
    r.Add("SaveChangesNowItemClick", &TMainForm::SaveChangesNowItemClick);
    r.Add("TBItem_SaveNewVersionMenuClick", &TMainForm::TBItem_SaveNewVersionMenuClick);
    r.Add("DiscardAllChangesItemClick", &TMainForm::DiscardAllChangesItemClick);
    r.Add("TBItemClearFileClick", &TMainForm::TBItemClearFileClick);
    r.Add("TBItemCreateNewBlankClick", &TMainForm::TBItemCreateNewBlankClick);
    r.Add("TBItemPasteImageAsNewFileClick", &TMainForm::TBItemPasteImageAsNewFileClick);
    r.Add("TBItemPasteClipboardImageClick", &TMainForm::TBItemPasteClipboardImageClick);
    r.Add("ButtonCopyPathClipboardClick", &TMainForm::ButtonCopyPathClipboardClick);
    r.Add("CopyPathToClipboardPopMenuClick", &TMainForm::CopyPathToClipboardPopMenuClick);
    r.Add("TBItemCopyScreenshotToClipboardClick", &TMainForm::TBItemCopyScreenshotToClipboardClick);
    r.Add("CopyItemToClipboardItemClick", &TMainForm::CopyItemToClipboardItemClick);
    r.Add("TBItemCopyFileObjectsToClipboardClick", &TMainForm::TBItemCopyFileObjectsToClipboardClick);
    r.Add("CopyTexttoClipboard1Click", &TMainForm::CopyTexttoClipboard1Click);
    r.AddPopup("TBSubmenuItem6Popup", &TMainForm::TBSubmenuItem6Popup);
    r.AddPopup("TBSubmenuItem7Popup", &TMainForm::TBSubmenuItem7Popup);
    r.Add("CopyBitmapToClipboardPopMenuClick", &TMainForm::CopyBitmapToClipboardPopMenuClick);
    r.Add("CopyFileToClipboardPopMenuClick", &TMainForm::CopyFileToClipboardPopMenuClick);
    r.Add("TBItemDeleteFileClick", &TMainForm::TBItemDeleteFileClick);
    r.Add("TBItem_ToolbarDeleteImageClick", &TMainForm::TBItem_ToolbarDeleteImageClick);
    r.Add("TBItemDeleteSelectedClick", &TMainForm::TBItemDeleteSelectedClick);
    r.Add("TBItemDeleteAllFilesClick", &TMainForm::TBItemDeleteAllFilesClick);
    r.AddPopup("TBSubmenuItem_MoveToPopup", &TMainForm::TBSubmenuItem_MoveToPopup);
    r.Add("TBItemMoveAllToDatedFolderClick", &TMainForm::TBItemMoveAllToDatedFolderClick);
    r.Add("TBItemMoveOldScreenshotsClick", &TMainForm::TBItemMoveOldScreenshotsClick);
    r.Add("TBItemMoveAllToOldArchiveClick", &TMainForm::TBItemMoveAllToOldArchiveClick);
    r.Add("TBItemOpenFileClick", &TMainForm::TBItemOpenFileClick);
    r.Add("BrowseforScreenshotDirectoryItemClick", &TMainForm::BrowseforScreenshotDirectoryItemClick);
    r.Add("ExploreatScreenshotDirectoryItemClick", &TMainForm::ExploreatScreenshotDirectoryItemClick);
    for (const char* pdf : {"TBItemSaveSelectedAsPdfClick", "TBItemSaveScanToPdfClick"})
        r.Add(pdf, &TMainForm::TBItemSaveSelectedAsPdfClick);
    r.Add("TBItemSaveSelectedAsAnimatedGifClick", &TMainForm::TBItemSaveSelectedAsAnimatedGifClick);
    r.AddPopup("File1Popup", &TMainForm::MainPopupMenuPopup);
    // The browser: search bar, sort entries and the hidden diagnostic entries.
    r.Add("TBItemToggleSearchBarClick", &TMainForm::TBItemToggleSearchBarClick);
    r.Add("TBItemSortByItemClick", &TMainForm::TBItemSortByItemClick);
    r.Add("TBItemDebugSelectLastClick", &TMainForm::TBItemDebugSelectLastClick);
    r.Add("TBItemDebugTestThumbnailFixClick", &TMainForm::TBItemDebugTestThumbnailFixClick);
    // Image commands: crop, AutoCrop, the scanner toolbar and the entries handing over to the editor.
    r.Add("CroptoSelectionItemClick", &TMainForm::CroptoSelectionItemClick);
    r.Add("TBItemAutoCropClick", &TMainForm::TBItemAutoCropClick);
    r.Add("TBItemRotateLeft90Click", &TMainForm::TBItemRotateLeft90Click);
    r.Add("TBItemRotateLeftBigClick", &TMainForm::TBItemRotateLeftBigClick);
    r.Add("TBItemRotateLeftSmallClick", &TMainForm::TBItemRotateLeftSmallClick);
    r.Add("TBItemRotateRightSmallClick", &TMainForm::TBItemRotateRightSmallClick);
    r.Add("TBItemRotateRightBigClick", &TMainForm::TBItemRotateRightBigClick);
    r.Add("TBItemRotateRight90Click", &TMainForm::TBItemRotateRight90Click);
    r.Add("TBItemAutoSkewClick", &TMainForm::TBItemAutoSkewClick);
    r.Add("TBItemScanEnhanceSharpenClick", &TMainForm::TBItemScanEnhanceSharpenClick);
    r.Add("TBItemScanHighPassFilterClick", &TMainForm::TBItemScanHighPassFilterClick);
    r.Add("TBItemAutoGainOffsetClick", &TMainForm::TBItemAutoGainOffsetClick);
    r.Add("TBItemAutoEnhance1Click", &TMainForm::TBItemAutoEnhance1Click);
    r.Add("TBItemAutoEnhance2Click", &TMainForm::TBItemAutoEnhance2Click);
    r.Add("TBItemAutoWhiteBalanceClick", &TMainForm::TBItemAutoWhiteBalanceClick);
    r.Add("TBItemInvertColorsClick", &TMainForm::TBItemInvertColorsClick);
    r.Add("TBItemDoFineRotationClick", &TMainForm::TBItemDoFineRotationClick);
    r.Add("TBItemImageCorrectionToolClick", &TMainForm::TBItemImageCorrectionToolClick);
    r.Add("UndoItemClick", &TMainForm::UndoItemClick);
    r.Add("TBItem_RedoClick", &TMainForm::TBItem_RedoClick);
    r.Add("UnselectItemClick", &TMainForm::UnselectItemClick);
    r.Add("CroptoSelectionItemWithEffectsClick", &TMainForm::CroptoSelectionItemWithEffectsClick);
    r.Add("ItemBorder_SpliceStyleClick", &TMainForm::ItemBorder_SpliceStyleClick);
    r.Add("TBItemEraseSelectionClick", &TMainForm::TBItemEraseSelectionClick);
    r.Add("TBItemRemoveDetailsSelectedRegionClick", &TMainForm::TBItemRemoveDetailsSelectedRegionClick);
    r.Add("TBItemRemoveCaptionClick", &TMainForm::TBItemRemoveCaptionClick);
    r.Add("TBItemBrowseWatermarkFolderClick", &TMainForm::TBItemBrowseWatermarkFolderClick);
    r.Add("TBItem_WatermarkItemClick", &TMainForm::TBItem_WatermarkItemClick);
    // Pictures copied into the folders since the last look show at once.
    r.AddPopup("TBSubmenuItemWatermarksPopup", [](TMainForm* f, TObject*, bool) { f->FillWatermarkMenu(); });
    r.Add("ItemResizeImageClick", &TMainForm::ItemResizeImageClick);
    // The comment box's menu, the grids' menus and the object presets' entries.
    r.Add("FilePanelPopup_UndoClick", &TMainForm::FilePanelPopup_UndoClick);
    r.Add("FilePanelPopup_CutClick", &TMainForm::FilePanelPopup_CutClick);
    r.Add("FilePanelPopup_CopyClick", &TMainForm::FilePanelPopup_CopyClick);
    r.Add("FilePanelPopup_PasteClick", &TMainForm::FilePanelPopup_PasteClick);
    r.Add("FilePanelPopup_DeleteClick", &TMainForm::FilePanelPopup_DeleteClick);
    r.Add("FilePanelPopup_ClearAllClick", &TMainForm::FilePanelPopup_ClearAllClick);
    r.Add("FilePanelPopup_SelectAllClick", &TMainForm::FilePanelPopup_SelectAllClick);
    r.Add("ItemPreviewClipartClick", &TMainForm::ItemPreviewClipartClick);
    r.Add("MenuItemPreviewFrameClick", &TMainForm::MenuItemPreviewFrameClick);
    r.Add("PopItemApplyBitmapAsWatermarkClick", &TMainForm::PopItemApplyBitmapAsWatermarkClick);
    r.Add("TBXItemToolPresetSaveClick", &TMainForm::TBXItemToolPresetSaveClick);
    r.Add("TBXItemToolPresetManageClick", &TMainForm::TBXItemToolPresetManageClick);
    r.Add("TBXItemPresetObjectToolClick", &TMainForm::TBXItemPresetObjectToolClick);
}
