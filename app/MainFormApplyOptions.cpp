// Applying the options to the main window: one fixed sequence that pushes the options that
// shape the window, its menus, lists, timers and helper forms into them.
#include "app/MainForm.h"
#include "app/OptionsForm.h"

#include "capturectl/PostCapture2Form.h"
#include "capturectl/QuickCaptureForm.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/AppAutoRun.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/TBXSpinEditItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/Timer.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <iterator>

void TMainForm::ApplyOptionsToUI(bool mayOpenFile) {
    TOptionsForm* o = OptionsForm;
    // No redraws or selection events of the browser while the options change.
    JamShellList->SetEnabled(false);

    iegUseGDIPlus = o->CheckBoxUseGdiPlus->Checked();

    const int iconSize = GetToolbarIconSize();
    // Drawn afresh at the icon size, so that the rescale only copies: sharp at every size.
    FillCommandPictures(iconSize);
    // The bars and menus already show these pictures at this size: nothing to hand out again.
    if (CommandPicturesResizedTo != iconSize) {
        Hxb_RescaleImageList(TBImageList_Toolbar, TBImageList_ToolbarResized, iconSize);
        Hxb_RescaleImageList(ImageList_Menus, ImageList_MenusResized, iconSize);
        CommandPicturesResizedTo = iconSize;
        TBXToolbar_MainMenu->SetImages(ImageList_MenusResized);
        TBXToolbar_Object->SetImages(TBImageList_ToolbarResized);
        TBXToolbarScanner->SetImages(TBImageList_ToolbarResized);
        for (TTBXPopupMenu* popup : {MainPopupMenu, PopupMenuMainTrayCancel, PopupMenuFileInfoPanel,
                                     PopupMenuClipartContext, PopupMenuFrameContext, PopupMenuShellContextBackground})
            popup->SetImages(ImageList_MenusResized);
    }

    RefreshToolsMenu();

    if (QuickCaptureForm && QuickCaptureForm->ImageList16x16 && QuickCaptureForm->ImageListResized) {
        Hxb_RescaleImageList(QuickCaptureForm->ImageList16x16, QuickCaptureForm->ImageListResized, iconSize);
        for (TTBXToolbar* bar : {QuickCaptureForm->TBXToolbarCapMiniButtons, QuickCaptureForm->TBXToolbarExtraButtons})
            if (bar) bar->SetImages(QuickCaptureForm->ImageListResized);
    }

    acAppAutoRun->SetAutoRun(o->StartWindowsCheckBox->Checked());

    o->ApplyScannerFeatureVisibility();
    RegisterStillImageLaunch();

    // The threshold changes without its handler running for it.
    const TTBXSpinValueChangeEvent onChange = TBXSpinEditItemQuickBackgroundRemove->OnValueChange;
    TBXSpinEditItemQuickBackgroundRemove->OnValueChange = nullptr;
    TBXSpinEditItemQuickBackgroundRemove->SetValue(o->acNumberEditScanBedColorTolerance->Value());
    TBXSpinEditItemQuickBackgroundRemove->OnValueChange = onChange;

    ImageEnWin->SetBackground(o->ColorBackgroundView->Selected());
    ImageEnWin->SetGradientEndColor(o->ColorBackgroundViewSecondary->Selected());
    // The style list's entries, in order.
    static constexpr TIEBackgroundStyle styles[] = {iebsSolid, iebsCrossHatch, iebsDiagCrossHatch, iebsGradient};
    const int style = o->ComboBoxBackgroundStyle->ItemIndex();
    ImageEnWin->SetBackgroundStyle(style > 0 && style < int(std::size(styles)) ? styles[style] : iebsSolid);
    if (PostCapture2Form) {
        TImageEnView* preview = PostCapture2Form->ImageEnView;
        preview->SetBackground(ImageEnWin->Background());
        preview->SetGradientEndColor(ImageEnWin->GradientEndColor());
        preview->SetBackgroundStyle(ImageEnWin->BackgroundStyle());
    }

    Hxb_CheckListFromText(o->CheckListBoxToolbarButtons, o->EditDisabledToolbarButtonsChecklist->Text());
    ApplyToolbarButtonChecklist();

    // The list shows every file; the browser's add-item handling filters by the kept mask.
    BrowserFileMask = GetBrowserFileMask();
    JamShellList->SetFilter(BrowserFileMask);
    JamShellList->SetFilter("");

    JamShellList->SetColor(o->ColorThumbPanel->Selected());
    JamShellList->Font()->SetColor(o->ColorThumbText->Selected());

    ItemOpenLastInEditor->SetVisible(!o->ImageEditorEdit->Text().IsEmpty());

    UseTimerItem->SetCaption("&Delay every capture (" + o->DelayNumberEdit->Text() + "ms) - toggle");
    DelayMs = o->DelayNumberEdit->Value();

    ItemAutoTimer->SetCaption("Engage auto-capture timer (" + o->acNumberEditAutoMs->Text() + "ms x " +
                              IntToStr(o->acNumberEditAutoCaptureStopAfter->Value()) + ") - toggle");
    TimerAutoCapture->SetInterval(unsigned(std::max(o->acNumberEditAutoMs->Value(), 100)));

    SyncCaptureOptionMenus(false);
    // Laid out once, at the end, when the main window has its options too.
    UpdateQuickCaptureBarVisibility(false);

    // Fast moving draws the low-resolution picture first and filters once the zoom rests.
    ImageEnWin->SetDoubleBuffered(!o->CheckBoxFastLoResMove->Checked());
    ImageEnWin->SetDelayZoomFilter(o->CheckBoxFastLoResMove->Checked());

    if (o->acNumberEditBalloonTime->Value() > 0) TimerBalloonKiller->SetInterval(unsigned(o->acNumberEditBalloonTime->Value()));

    ImageEnWin->MouseWheelParams.InvertDirection = o->CheckBoxInvertMouseWheel->Checked();
    ImageEnWin->MouseWheelZoomPercent = int(o->BMSpinEditMouseSpeed->Value());

    UpdateObjectAntiAliasSetting(false);
    ApplyAutoFitMode();
    UpdateNavigatorPage();
    ClipartListLoaded = false;

    RebuildPresetSizeLists();
    FillMoveToMenu();
    FillObjectPresetMenu();
    BuildSendToMenu();
    FillWatermarkMenu();
    SyncSortMenuChecks();

    UpdateTrayIconVisibility();
    RegisterHotkeys();
    FormResize(this);
    TrimWorkingSetIfHidden();
    SetScreenshotPanelMode();
    ApplyThumbnailSize();

    const AnsiString folder = o->FolderPathEdit->Text();
    if (!IsCurrentScreenshotFolder(folder)) SwitchToScreenshotFolder(folder, false);

    UpdateShowHideMenuItems();
    BindWebcamView();
    UpdateObjectMode(true, true, false);
    // With no file open this opens the folder's last one, which a Cancel must not do (it may
    // be the unreadable file whose load just failed).
    if (mayOpenFile || !CurrentFile.IsEmpty()) DoSelectCurrentOrPendingFileOrLastOneInDirectory();

    JamShellList->SetEnabled(true);
    if (QuickCaptureForm) QuickCaptureForm->RelayoutBar();
}

void TMainForm::SyncSortMenuChecks() {
    const int order = OptionsForm->ComboBoxSortThumbnailsBy->ItemIndex();
    for (TTBXItem* item : {TBItemSortByDate, TBItemSortByDateC, TBItemSortByCreationDate, TBItemSortByCreationDateC,
                           TBItemSortByName, TBItemSortByNameC, TBItemSortByReverseMod, TBItemSortByReverseDate})
        item->SetChecked(item->Tag() == order);
}

void TMainForm::UpdateQuickCaptureBarVisibility(bool reveal) {
    const bool enabled = OptionsForm->CheckBoxEnableQuickCaptureBar->Checked();
    TBItemShowQuickCapture->SetChecked(enabled);
    MenuItemTrayShowQuickCaptureBar->SetChecked(enabled);
    if (QuickCaptureForm) QuickCaptureForm->SyncWithOptions(reveal);
}
