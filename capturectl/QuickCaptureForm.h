#pragma once
// TQuickCaptureForm: the quick-capture bar (global QuickCaptureForm), a thin stay-on-top strip
// that starts captures with one click and mirrors the most used capture options. Created
// hidden with the program's forms at start-up; shown while its option is on, hidden around
// every capture. It docks to the top or bottom edge of a monitor (acAppBar), where it
// recesses when the pointer leaves it, or floats; dragging it by any spot that is not a
// control moves it.
//
// Its window never takes the input focus (a click leaves the keyboard with the window about
// to be captured) and stays off the task bar and pager. Its controls mirror options of
// TOptionsForm both ways: a change on the bar is written into the options at once
// (WriteBarIntoOptions), a change of the options is read back (ReadOptionsIntoBar). The
// layout runs only while the bar shows, is higher than 9 pixels and is not recessed;
// otherwise it waits for the next show, dock, dock move or appearance. GUI thread only.

#include "capturectl/AcAppBar.h"
#include "platform/ui/Form.h"

#include <cstdint>

class TComboBox;
class TImage;
class TImageList;
class TLabel;
class TPanel;
class TTBCustomItem;
class TTBSeparatorItem;
class TTBXItem;
class TTBXSubmenuItem;
class TTBXToolbar;
class TrsPropSaver;

class TQuickCaptureForm : public TForm {
    PICTAVO_CLASS(TQuickCaptureForm)
public:
    explicit TQuickCaptureForm(TComponent* AOwner);

    // Reads the options into the bar (laid out again with relayout) and shows or hides it.
    void SyncWithOptions(bool relayout);
    // Lays the controls out and sizes the bar (when the options are applied).
    void RelayoutBar();
    // Shows a hidden bar above the others; reveal also brings a recessed docked bar out at
    // once.
    void ShowBar(bool reveal);
    // Hides a showing bar.
    void HideBar();
    void SetBarVisible(bool visible, bool reveal);
    // The floating rectangle into the persisted one (before the settings are saved).
    void SaveFloatRect();
    // The same, and the placement (before the settings are loaded, so that values the file
    // lacks keep the current ones).
    void SaveBarPlacement();
    // Applies what the settings load left in the persisted values.
    void RestoreBarPlacement();
    // Above the other windows again, off the task bar, with the opacity of its state.
    void ReassertTopmost();

    void ReadOptionsIntoBar();
    void WriteBarIntoOptions();
    void LayoutControls();
    void SizeBar();
    void ApplyEnabledOption();
    // The after-capture choice (0 save and show, 1 save and hide, 2 prompt) in the combo,
    // the mini items and the settings menu's items.
    void SetThenChoice(int index);

    // Event handlers.
    void FormShow(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void MouseDownFormArea(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageDragHandleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PanelQuickCaptureMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ComboBox_Quick_WhatCaptureChange(TObject* Sender);
    void ComboBox_Quick_ThenWhatChange(TObject* Sender);
    void TBXItem_MiniButton_Click(TObject* Sender);
    void TBXItem_MiniButton_ThenClick(TObject* Sender);
    void MenuItemWhatThenChoice(TObject* Sender);
    void OnCaptureOptionChange(TObject* Sender);
    void Button_Quick_CaptureClick(TObject* Sender);
    void Button_Quick_CloseClick(TObject* Sender);
    void Button_Quick_OptionsClick(TObject* Sender);
    void Button_Toggle_MainFormClick(TObject* Sender);
    void acAppBarDeactivate(TObject* Sender);
    void acAppBarDocked(TObject* Sender, TacAppBarPlacement Placement);
    void acAppBarDockMove(TObject* Sender, TacAppBarPlacement Placement);
    void acAppBarUnhiding(TObject* Sender, bool& AllowOperation);
    void acAppBarDoneUnhiding(TObject* Sender);
    void rsPropSaverGetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);
    void rsPropSaverSetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);

    TPanel* PanelQuickCapture = nullptr;
    TImage* ImageDragHandle = nullptr;
    TLabel* LabelCapture = nullptr;
    TComboBox* ComboBox_Quick_WhatCapture = nullptr;
    TLabel* LabelThen = nullptr;
    TComboBox* ComboBox_Quick_ThenWhat = nullptr;
    TTBXToolbar* TBXToolbarCapMiniButtons = nullptr;
    TTBXItem* TBXItem_Mini_Workspace = nullptr;
    TTBXItem* TBXItem_Mini_Screen = nullptr;
    TTBXItem* TBXItem_Mini_Active = nullptr;
    TTBXItem* TBXItem_Mini_Region = nullptr;
    TTBXItem* TBXItem_Mini_FixedSize = nullptr;
    TTBXItem* TBXItem_Mini_Repeat = nullptr;
    TTBXItem* TBXItem_Mini_Object = nullptr;
    TTBXItem* TBXItem_Mini_Scanner = nullptr;
    TTBXItem* TBXItem_Mini_Webcam = nullptr;
    TTBXItem* TBXItem_Mini_DirectX = nullptr;
    TTBSeparatorItem* TBXSeparatorItemMiniThen = nullptr;
    TTBXItem* TBXItemMiniSaveShow = nullptr;
    TTBXItem* TBXItemMiniSaveHide = nullptr;
    TTBXItem* TBXItemMiniPrompt = nullptr;
    TTBXToolbar* TBXToolbarExtraButtons = nullptr;
    TTBXSubmenuItem* TBXSubmenuItem_ActionChecks = nullptr;
    TTBXItem* TBXItemCaptureCursor2 = nullptr;
    TTBXItem* TBXItemDelay2 = nullptr;
    TTBXItem* TBXItemPrint2 = nullptr;
    TTBXItem* TBXItemUpload2 = nullptr;
    TTBXItem* TBXItemPlaySound2 = nullptr;
    TTBXItem* TBXItemShowBalloon2 = nullptr;
    TTBXItem* TBXItemLaunchEditor2 = nullptr;
    TTBXItem* TBXItemCopyImage2 = nullptr;
    TTBXItem* TBXItemCopyPath2 = nullptr;
    TTBXItem* TBXItemCopyFile2 = nullptr;
    TTBXItem* TBXItemUseTimer2 = nullptr;
    TTBSeparatorItem* TBXSeparatorItemMenuThen = nullptr;
    TTBXItem* TBXItemMenuSaveButShow2 = nullptr;
    TTBXItem* TBXItemMenuSaveButHide2 = nullptr;
    TTBXItem* TBXItemMenuThenPrompt2 = nullptr;
    TTBXItem* TBXItem_Quick_Options = nullptr;
    TTBXItem* TBXItem_Toggle_MainForm = nullptr;
    TTBXItem* TBXItem_Quick_Hide = nullptr;
    TTBXItem* TTbxItem_Quick_Capture = nullptr;
    TLabel* LabelEnd = nullptr;

    TrsPropSaver* rsPropSaver = nullptr;
    TacAppBar* acAppBar = nullptr;
    // The mini-button pictures, and the same redrawn at the toolbar icon size (whose height
    // sets the bar's).
    TImageList* ImageList16x16 = nullptr;
    TImageList* ImageListResized = nullptr;

    // True while the bar copies values from or to the options: its change handlers ignore
    // the changes it makes itself meanwhile.
    bool updating = false;
    // The persisted floating rectangle and placement.
    int FloatLeft = 0, FloatTop = 0, FloatWidth = 0, FloatHeight = 0;
    TacAppBarPlacement PersistedPlacement = bpFloat;
    // A layout was asked for while the bar could not be laid out.
    bool RelayoutPending = false;
    int DesignHeight = 0, LastHeight = 0, LastWidth = 0;
    // The room after LabelEnd.
    int EndMargin = 0;

protected:
    void Dispatch(TMessage& Message) override;

private:
    // The docked and floating heights are the bar's own.
    void FixHeights(int height);
    // Puts a floating bar back on the desktop after the screen changed.
    void FollowDisplayChange();

    bool firstShowDone_ = false;
    int64_t lastRaiseMs_ = 0;
};

extern TQuickCaptureForm* QuickCaptureForm;
