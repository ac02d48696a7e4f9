// The quick-capture bar: its controls, its window (no focus, dragged from anywhere, above the
// others), showing and hiding, and the layout that follows the options.
#include "capturectl/QuickCaptureForm.h"

#include "app/CommandPictures.h"
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/TBSeparatorItem.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXSubmenuItem.h"
#include "platform/ui/TBXToolbar.h"
#include "storage/rsPropSaver.h"
#include "util/Hxutils.h"
#include "util/ui/Dpifix.h"
#include "util/ui/Hxutils_mini_ui.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

PICTAVO_CLASS_INFO(TQuickCaptureForm, TForm)

TQuickCaptureForm* QuickCaptureForm = nullptr;

namespace {

// SC_MOVE with the caption's hit-test code: the system's move by dragging.
constexpr WPARAM kBarDragMove = 61458;
// The re-raise on pointer moves runs at most this often.
constexpr int64_t kBarRaiseIntervalMs = 400;
// The room after LabelEnd when the designed one is larger.
constexpr int kBarEndMargin = 7;
constexpr int kBarDesignWidth = 845, kBarDesignHeight = 38;

template <class T>
T* MakeBarPart(TComponent* owner, TWinControl* parent, const char* name) {
    T* c = CreateComponent<T>(owner);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>) c->SetParent(parent);
    return c;
}

template <class T>
T* AddBarItem(TComponent* owner, TMenuItem* parent, const char* name, const AnsiString& caption, int tag = 0) {
    T* item = MakeBarPart<T>(owner, nullptr, name);
    item->SetCaption(caption);
    item->SetTag(tag);
    parent->Add(item);
    return item;
}

TTBSeparatorItem* AddBarSeparator(TComponent* owner, TMenuItem* parent, const char* name) {
    auto* separator = MakeBarPart<TTBSeparatorItem>(owner, nullptr, name);
    parent->Add(separator);
    return separator;
}

// The grip: two columns of raised dots.
void DrawBarGrip(TBitmap* grip, int height) {
    grip->SetSize(8, height);
    TCanvas* c = grip->Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, 8, height));
    for (int y = 3; y + 2 < height; y += 4)
        for (int x : {1, 5}) {
            c->SetPixel(x, y, clBtnHighlight);
            c->SetPixel(x + 1, y + 1, clBtnShadow);
        }
}

}  // namespace

TQuickCaptureForm::TQuickCaptureForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("QuickCaptureForm");
    SetCaption("Pictavo - Quick Capture Bar");
    SetBorderStyle(bsNone);
    SetBorderIcons(TBorderIcons{});
    SetPosition(poDesigned);
    SetBounds(160, 160, kBarDesignWidth, kBarDesignHeight);
    Constraints()->SetMaxHeight(kBarDesignHeight);
    Constraints()->SetMinHeight(2);
    SetShowHint(true);
    Font()->SetName("Tahoma");
    Font()->SetSize(8);
    // A window of the desktop, never activated by a click and kept off the task bar and pager.
    SetOwnerWindow(owNone);
    SetNoActivate(true);
    SetSkipTaskbar(true);
    SetSkipPager(true);
    OnShow = TNotifyEvent(this, &TQuickCaptureForm::FormShow);
    OnDeactivate = TNotifyEvent(this, &TQuickCaptureForm::FormDeactivate);

    PanelQuickCapture = MakeBarPart<TPanel>(this, this, "PanelQuickCapture");
    PanelQuickCapture->SetAlign(alClient);
    PanelQuickCapture->SetCaption("");
    PanelQuickCapture->OnMouseDown = TMouseEvent(this, &TQuickCaptureForm::MouseDownFormArea);
    PanelQuickCapture->OnMouseMove = TMouseMoveEvent(this, &TQuickCaptureForm::PanelQuickCaptureMouseMove);

    ImageDragHandle = MakeBarPart<TImage>(this, PanelQuickCapture, "ImageDragHandle");
    ImageDragHandle->SetBounds(1, 1, 8, kBarDesignHeight - 2);
    DrawBarGrip(ImageDragHandle->Picture()->Bitmap(), kBarDesignHeight - 2);
    ImageDragHandle->SetStretch(true);
    ImageDragHandle->OnMouseDown = TMouseEvent(this, &TQuickCaptureForm::ImageDragHandleMouseDown);

    LabelCapture = MakeBarPart<TLabel>(this, PanelQuickCapture, "LabelCapture");
    LabelCapture->SetCaption(" Capture:");
    LabelCapture->SetHint("Choose what kind of capture to perform");
    LabelCapture->SetBounds(9, 13, 48, 13);
    LabelCapture->OnMouseDown = TMouseEvent(this, &TQuickCaptureForm::ImageDragHandleMouseDown);

    ComboBox_Quick_WhatCapture = MakeBarPart<TComboBox>(this, PanelQuickCapture, "ComboBox_Quick_WhatCapture");
    ComboBox_Quick_WhatCapture->SetStyle(csDropDownList);
    ComboBox_Quick_WhatCapture->SetBounds(57, 9, 145, 21);
    for (const char* item : {"Complete Workspace", "Current Screen", "Last Active Window", "Selected Region",
                             "Specific Object", "Fixed Sized Region", "Not Assigned", "Repeat Region", "Scanner",
                             "DirectX"})
        ComboBox_Quick_WhatCapture->Items()->Add(item);
    ComboBox_Quick_WhatCapture->SetDropDownCount(10);
    ComboBox_Quick_WhatCapture->SetItemIndex(0);
    ComboBox_Quick_WhatCapture->OnChange = TNotifyEvent(this, &TQuickCaptureForm::ComboBox_Quick_WhatCaptureChange);

    LabelThen = MakeBarPart<TLabel>(this, PanelQuickCapture, "LabelThen");
    LabelThen->SetCaption("  Then:");
    LabelThen->SetHint("Choose what to do after the capture completes");
    LabelThen->SetBounds(202, 13, 36, 13);
    LabelThen->OnMouseDown = TMouseEvent(this, &TQuickCaptureForm::ImageDragHandleMouseDown);

    ComboBox_Quick_ThenWhat = MakeBarPart<TComboBox>(this, PanelQuickCapture, "ComboBox_Quick_ThenWhat");
    ComboBox_Quick_ThenWhat->SetStyle(csDropDownList);
    ComboBox_Quick_ThenWhat->SetBounds(238, 9, 105, 21);
    for (const char* item : {"Save and show", "Save and hide", "Prompt me"}) ComboBox_Quick_ThenWhat->Items()->Add(item);
    ComboBox_Quick_ThenWhat->SetItemIndex(0);
    ComboBox_Quick_ThenWhat->OnChange = TNotifyEvent(this, &TQuickCaptureForm::ComboBox_Quick_ThenWhatChange);

    ImageList16x16 = MakeBarPart<TImageList>(this, nullptr, "ImageList16x16");
    ImageListResized = MakeBarPart<TImageList>(this, nullptr, "ImageListResized");

    // The mini buttons: each tag is an index of the what-to-capture list.
    TBXToolbarCapMiniButtons = MakeBarPart<TTBXToolbar>(this, PanelQuickCapture, "TBXToolbarCapMiniButtons");
    TBXToolbarCapMiniButtons->SetImages(ImageListResized);
    TBXToolbarCapMiniButtons->SetLeft(311);
    TMenuItem* mini = TBXToolbarCapMiniButtons->Items();
    struct MiniButton {
        TTBXItem*& Item;
        const char* Name;
        const char* Caption;
        int Tag;
    };
    const MiniButton buttons[] = {
        {TBXItem_Mini_Workspace, "TBXItem_Mini_Workspace", "Workspace", 0},
        {TBXItem_Mini_Screen, "TBXItem_Mini_Screen", "Screen", 1},
        {TBXItem_Mini_Active, "TBXItem_Mini_Active", "Active window", 2},
        {TBXItem_Mini_Region, "TBXItem_Mini_Region", "Region", 3},
        {TBXItem_Mini_FixedSize, "TBXItem_Mini_FixedSize", "Fixed Size", 5},
        {TBXItem_Mini_Repeat, "TBXItem_Mini_Repeat", "Repeat", 7},
        {TBXItem_Mini_Object, "TBXItem_Mini_Object", "Object", 4},
        {TBXItem_Mini_Scanner, "TBXItem_Mini_Scanner", "Scanner", 8},
        {TBXItem_Mini_Webcam, "TBXItem_Mini_Webcam", "Webcam", 10},
        {TBXItem_Mini_DirectX, "TBXItem_Mini_DirectX", "DirectX", 9},
    };
    for (const MiniButton& b : buttons) {
        b.Item = AddBarItem<TTBXItem>(this, mini, b.Name, b.Caption, b.Tag);
        b.Item->OnClick = TNotifyEvent(this, &TQuickCaptureForm::TBXItem_MiniButton_Click);
    }
    TBXItem_Mini_DirectX->SetVisible(false);
    TBXSeparatorItemMiniThen = AddBarSeparator(this, mini, "TBXSeparatorItemMiniThen");
    struct ThenItem {
        TTBXItem*& Item;
        const char* Name;
        const char* Caption;
    };
    const ThenItem miniThen[] = {
        {TBXItemMiniSaveShow, "TBXItemMiniSaveShow", "Save+Show"},
        {TBXItemMiniSaveHide, "TBXItemMiniSaveHide", "Save+Hide"},
        {TBXItemMiniPrompt, "TBXItemMiniPrompt", "Prompt"},
    };
    for (int i = 0; i < 3; ++i) {
        TTBXItem* item = miniThen[i].Item = AddBarItem<TTBXItem>(this, mini, miniThen[i].Name, miniThen[i].Caption, i);
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
        item->OnClick = TNotifyEvent(this, &TQuickCaptureForm::TBXItem_MiniButton_ThenClick);
    }

    TBXToolbarExtraButtons = MakeBarPart<TTBXToolbar>(this, PanelQuickCapture, "TBXToolbarExtraButtons");
    TBXToolbarExtraButtons->SetImages(ImageListResized);
    TBXToolbarExtraButtons->SetLeft(560);
    TMenuItem* extra = TBXToolbarExtraButtons->Items();
    // Without their pictures the buttons show the names the options give them.
    TBXSubmenuItem_ActionChecks =
        AddBarItem<TTBXSubmenuItem>(this, extra, "TBXSubmenuItem_ActionChecks", "Capture Options");
    TBXSubmenuItem_ActionChecks->SetHint("Select post-capture options and actions");
    TMenuItem* checks = TBXSubmenuItem_ActionChecks;
    struct CheckItem {
        TTBXItem*& Item;
        const char* Name;
        const char* Caption;
    };
    const CheckItem checkItems[] = {
        {TBXItemCaptureCursor2, "TBXItemCaptureCursor2", "Capture cursor"},
        {TBXItemDelay2, "TBXItemDelay2", "Delay before each capture"},
        {TBXItemPrint2, "TBXItemPrint2", "Print screenshot"},
        {TBXItemUpload2, "TBXItemUpload2", "Upload screenshot"},
        {TBXItemPlaySound2, "TBXItemPlaySound2", "Play capture sound"},
        {TBXItemShowBalloon2, "TBXItemShowBalloon2", "Show hint balloon in tray"},
        {TBXItemLaunchEditor2, "TBXItemLaunchEditor2", "Launch external editor"},
    };
    for (const CheckItem& c : checkItems) {
        c.Item = AddBarItem<TTBXItem>(this, checks, c.Name, c.Caption);
        c.Item->SetAutoCheck(true);
        c.Item->OnClick = TNotifyEvent(this, &TQuickCaptureForm::OnCaptureOptionChange);
    }
    AddBarSeparator(this, checks, "TBXSeparatorItemCopy");
    const CheckItem copyItems[] = {
        {TBXItemCopyImage2, "TBXItemCopyImage2", "Copy image to clipboard"},
        {TBXItemCopyPath2, "TBXItemCopyPath2", "Copy filepath to clipboard"},
        {TBXItemCopyFile2, "TBXItemCopyFile2", "Copy file to clipboard"},
    };
    for (const CheckItem& c : copyItems) {
        c.Item = AddBarItem<TTBXItem>(this, checks, c.Name, c.Caption);
        c.Item->SetAutoCheck(true);
        c.Item->SetRadioItem(true);
        c.Item->SetGroupIndex(1);
        c.Item->OnClick = TNotifyEvent(this, &TQuickCaptureForm::OnCaptureOptionChange);
    }
    TBXItemUseTimer2 = AddBarItem<TTBXItem>(this, checks, "TBXItemUseTimer2", "Engage auto-capture timer");
    TBXItemUseTimer2->SetVisible(false);
    TBXSeparatorItemMenuThen = AddBarSeparator(this, checks, "TBXSeparatorItemMenuThen");
    const ThenItem menuThen[] = {
        {TBXItemMenuSaveButShow2, "TBXItemMenuSaveButShow2", "After capture: Save and show main window"},
        {TBXItemMenuSaveButHide2, "TBXItemMenuSaveButHide2", "After capture: Save but keep main window minimized"},
        {TBXItemMenuThenPrompt2, "TBXItemMenuThenPrompt2", "After capture: Prompt me for what to do"},
    };
    for (int i = 0; i < 3; ++i) {
        TTBXItem* item = menuThen[i].Item = AddBarItem<TTBXItem>(this, checks, menuThen[i].Name, menuThen[i].Caption, i);
        item->SetRadioItem(true);
        item->SetGroupIndex(2);
        item->OnClick = TNotifyEvent(this, &TQuickCaptureForm::MenuItemWhatThenChoice);
    }
    struct ExtraButton {
        TTBXItem*& Item;
        const char* Name;
        const char* Caption;
        const char* Hint;
        void (TQuickCaptureForm::*Click)(TObject*);
    };
    const ExtraButton extraButtons[] = {
        {TBXItem_Quick_Options, "TBXItem_Quick_Options", "Options", "Display Pictavo options for Quick Capture Bar",
         &TQuickCaptureForm::Button_Quick_OptionsClick},
        {TBXItem_Toggle_MainForm, "TBXItem_Toggle_MainForm", "Main form", "Toggle Pictavo window",
         &TQuickCaptureForm::Button_Toggle_MainFormClick},
        {TBXItem_Quick_Hide, "TBXItem_Quick_Hide", "Close", "Close the Pictavo Quick Capture Bar",
         &TQuickCaptureForm::Button_Quick_CloseClick},
        {TTbxItem_Quick_Capture, "TTbxItem_Quick_Capture", "Capture", "", &TQuickCaptureForm::Button_Quick_CaptureClick},
    };
    for (const ExtraButton& b : extraButtons) {
        b.Item = AddBarItem<TTBXItem>(this, extra, b.Name, b.Caption);
        b.Item->SetHint(b.Hint);
        b.Item->OnClick = TNotifyEvent(this, b.Click);
    }
    TTbxItem_Quick_Capture->SetDisplayMode(nbdmImageAndText);
    // The buttons show the pictures of the main window's commands that do the same.
    const std::pair<TTBXItem*, const char*> pictures[] = {
        {TBXItem_Mini_Workspace, "GrabscreenshotofentireWorkspaceMClick"},
        {TBXItem_Mini_Screen, "GrabscreenshotofcurrentScreenMClick"},
        {TBXItem_Mini_Active, "GrabscreenshotofActiveWindowMClick"},
        {TBXItem_Mini_Region, "GrabscreenshotofselectedRegionMClick"},
        {TBXItem_Mini_FixedSize, "GrabscreenshotofFixedSizeRegionMClick"},
        {TBXItem_Mini_Repeat, "GrabscreenshotRepeatMClick"},
        {TBXItem_Mini_Object, "GrabscreenshotofselectedObjectClick"},
        {TBXItem_Mini_Scanner, "ScanImageMenuItemClick"},
        {TBXItem_Mini_Webcam, "GrabscreenshotWebcamMClick"},
        {TBXItem_Mini_DirectX, "GrabscreenshotDirectXMClick"},
        {TBXItemMiniSaveShow, "ItemPostCap_RestoreMainFormClick"},
        {TBXItemMiniSaveHide, "ItemPostCap_HideMainFormClick"},
        {TBXItemMiniPrompt, "ItemPostCap_ShowPostCapturePopUpOptionsClick"},
        {TBXItem_Quick_Options, "PreferencesItemClick"},
        {TBXItem_Toggle_MainForm, "TBXItem_Toggle_MainForm"},
        {TBXItem_Quick_Hide, "TBXItem_Quick_Hide"},
        {TTbxItem_Quick_Capture, "TTbxItem_Quick_Capture"},
    };
    for (auto [item, command] : pictures)
        if (const TCommandPicture* row = FindCommandPicture(command))
            item->SetImageIndex(AddThemePicture(ImageList16x16, row->Picture));
    if (const TCommandPicture* row = FindCommandPicture("Capture options.."))
        TBXSubmenuItem_ActionChecks->SetImageIndex(AddThemePicture(ImageList16x16, row->Picture));
    // Until the options size them, the bar shows them at their own size.
    Hxb_RescaleImageList(ImageList16x16, ImageListResized, ImageList16x16->Width());
    for (TTBXToolbar* bar : {TBXToolbarCapMiniButtons, TBXToolbarExtraButtons}) bar->SetImages(ImageListResized);

    LabelEnd = MakeBarPart<TLabel>(this, PanelQuickCapture, "LabelEnd");
    LabelEnd->SetAutoSize(false);
    LabelEnd->SetCaption("");
    LabelEnd->SetBounds(820, 13, 3, 13);

    rsPropSaver = MakeBarPart<TrsPropSaver>(this, nullptr, "rsPropSaver");
    if (MainForm) rsPropSaver->SetStorage(MainForm->rsStorage1);
    rsPropSaver->SetRootSection("QuickCaptureForm.rsPropSaver");
    rsPropSaver->SetFormPlacementOptions(TrsPropSaverFormPlacements{});
    rsPropSaver->SetOptions(TrsPropSaverOptions{poStoreDefValues});
    // The first entry names no control of the form: nothing is stored or restored for it.
    for (const char* name : {"ComboBox_Quick_Then.ItemIndex", "ComboBox_Quick_WhatCapture.ItemIndex"})
        rsPropSaver->Properties()->Add(name);
    for (const char* name : {"DockSizeMode", "Place", "LastPlace", "DockWidth", "DockHeight", "Dock_NonfullVertTop",
                             "Dock_NonfullVertHeight", "Dock_NonfullHorzLeft", "Dock_NonfullHorzWidth",
                             "AppBarMonitorId", "FloatLeft", "FloatTop", "FloatWidth", "FloatHeight",
                             "DockWasShowing"}) {
        TrsProperty entry;
        entry.Name = name;
        entry.Type = ptUser;
        rsPropSaver->Properties()->Add(entry.GetAsString());
    }
    rsPropSaver->OnGetUserProperty = TrsUserPropertyEvent(this, &TQuickCaptureForm::rsPropSaverGetUserProperty);
    rsPropSaver->OnSetUserProperty = TrsUserPropertyEvent(this, &TQuickCaptureForm::rsPropSaverSetUserProperty);

    // The bar's settings as the form states them; the bar talks to the shell only once
    // they are all in.
    acAppBar = MakeBarPart<TacAppBar>(this, nullptr, "acAppBar");
    acAppBar->Loading();
    acAppBar->AutoShowHidden = true;
    acAppBar->AllowedEdges = TacAppBarEdges{bpTop, bpBottom, bpFloat};
    acAppBar->SetAutoHide(true);
    // Read only when the monitor timer starts: it keeps the interval it started with.
    acAppBar->SetMonitorTimerInterval(0);
    TacAppBarDocking* docking = acAppBar->Docking();
    docking->SetHeight(200);
    docking->SetWidth(700);
    docking->SetMaxHeight(9999);
    docking->SetMaxWidth(9999);
    acAppBar->DontSlideOnTaskBarWhenAutoHide = true;
    acAppBar->RegistrySaver()->Options = TacSaverOptions{};
    acAppBar->RegistrySaver()->RestoreProperties = TacAppBarRestoreProperties{};
    acAppBar->Sliding()->SetEnabled(false);
    acAppBar->SetTaskIcon(sbHideAlways);
    acAppBar->SetTitleBar(sbHideAlways);
    acAppBar->AppearDelay = 300;
    acAppBar->HideDelay = 500;
    acAppBar->Transparency_Visible = 254;
    acAppBar->Transparency_Hidden = 64;
    acAppBar->TransparencyManage = true;
    acAppBar->WorryAboutFullScreenApps = false;
    acAppBar->DontTouchTaskIcon = true;
    acAppBar->CenterNotStretch = true;
    acAppBar->RememberDockSize = false;
    acAppBar->RememberDockOffset = false;
    acAppBar->SetCurrentMonitorId(0);
    acAppBar->OnDeactivate = TNotifyEvent(this, &TQuickCaptureForm::acAppBarDeactivate);
    acAppBar->OnDocked = TacAppBarPlacementEvent(this, &TQuickCaptureForm::acAppBarDocked);
    acAppBar->OnDockMove = TacAppBarPlacementEvent(this, &TQuickCaptureForm::acAppBarDockMove);
    acAppBar->OnUnhiding = TacAppBarAllowEvent(this, &TQuickCaptureForm::acAppBarUnhiding);
    acAppBar->OnDoneUnhiding = TNotifyEvent(this, &TQuickCaptureForm::acAppBarDoneUnhiding);
    acAppBar->Loaded();

    DesignHeight = Height();
    ResizeControlsforHighDPI(this);
    PanelQuickCapture->SetHeight(Height());
    FixHeights(Height());
    updating = false;
    LastHeight = Height();
    LastWidth = Width();
    EndMargin = Width() - LabelEnd->Left();
    if (EndMargin > 15) EndMargin = kBarEndMargin;
    FloatLeft = FloatTop = FloatWidth = FloatHeight = 0;
    PersistedPlacement = bpFloat;
    RelayoutPending = false;
    acAppBar->FormIsReadyAndInitialized();
    Hide();
}

void TQuickCaptureForm::FixHeights(int height) {
    TacAppBarDocking* docking = acAppBar->Docking();
    docking->SetMaxHeight(height);
    docking->SetMinHeight(height);
    acAppBar->FloatRestrictions()->SetMinHeight(height);
    FloatHeight = height;
}

// ---- the window -------------------------------------------------------------------------

// The body answers as the caption: the bar is dragged from anywhere that is not a control.
void TQuickCaptureForm::Dispatch(TMessage& Message) {
    TForm::Dispatch(Message);
    if (Message.Msg == WM_NCHITTEST && Message.Result == HTCLIENT) Message.Result = HTCAPTION;
    if (Message.Msg == WM_DISPLAYCHANGE) FollowDisplayChange();
}

// The screen changed size: a floating bar left past the new edge comes back whole onto the
// desktop, as when it is let go past an edge (the window manager keeps only a sliver of it on
// the screen).
void TQuickCaptureForm::FollowDisplayChange() {
    if (!acAppBar || acAppBar->Placement() != bpFloat) return;
    if (Screen) Screen->RefreshMonitors();
    acAppBar->SetFloatRect(Visible() ? BoundsRect() : acAppBar->GetFloatRect());
}

void TQuickCaptureForm::MouseDownFormArea(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    // The move runs until the left button goes up.
    if (Button != mbLeft) return;
    if (auto* control = dynamic_cast<TControl*>(Sender)) control->SetMouseCapture(false);
    Perform(WM_SYSCOMMAND, kBarDragMove, 0);
}

void TQuickCaptureForm::ImageDragHandleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                                 int Y) {
    MouseDownFormArea(Sender, Button, Shift, X, Y);
}

// The bar comes back above windows that rose over it, and the window the user works in
// keeps the foreground.
void TQuickCaptureForm::PanelQuickCaptureMouseMove(TObject*, TShiftState, int, int) {
    if (!HX_ClockIntervalElapsed(lastRaiseMs_, kBarRaiseIntervalMs)) return;
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const HWND foreground = desk.GetForegroundWindow();
    BringToFront();
    if (foreground && desk.GetForegroundWindow() != foreground) desk.SetForegroundWindow(foreground);
}

void TQuickCaptureForm::ReassertTopmost() {
    if (!Visible()) return;
    Hxb_SetFormTopmost(this, true);
    acAppBar->SetAlwaysOnTop(true);
    SetNoActivate(true);
    SetSkipTaskbar(true);
    SetSkipPager(true);
    acAppBar->ReAssertTransparency();
}

void TQuickCaptureForm::FormDeactivate(TObject*) { ReassertTopmost(); }
void TQuickCaptureForm::acAppBarDeactivate(TObject*) { ReassertTopmost(); }

// ---- showing ----------------------------------------------------------------------------

void TQuickCaptureForm::ShowBar(bool reveal) {
    if (Visible()) return;
    Show();
    ReassertTopmost();
    const TacAppBarPlacement p = acAppBar->Placement();
    if (p <= bpBottom && !acAppBar->AutoHideVisible() && reveal) acAppBar->DoShowHiddenAppBar(true, true);
}

void TQuickCaptureForm::HideBar() {
    if (Visible()) Hide();
}

void TQuickCaptureForm::SetBarVisible(bool visible, bool reveal) {
    if (Visible() == visible) return;
    if (visible) ShowBar(reveal);
    else HideBar();
}

void TQuickCaptureForm::ApplyEnabledOption() {
    if (!OptionsForm) return;
    SetBarVisible(OptionsForm->CheckBoxEnableQuickCaptureBar->Checked(), true);
    if (!Visible()) return;
    acAppBar->Transparency_Hidden = OptionsForm->acNumberEdit_QuickCap_HideTransparency->Value();
    ReassertTopmost();
}

void TQuickCaptureForm::FormShow(TObject*) {
    if (!firstShowDone_) {
        firstShowDone_ = true;
        LayoutControls();
        SizeBar();
    }
    // A docked bar's place is its edge, which the helper's margins would count as off the
    // screen.
    if (acAppBar->Placement() == bpFloat) Hxb_EnsureFormOnScreen(this);
    if (RelayoutPending) LayoutControls();
}

void TQuickCaptureForm::acAppBarDocked(TObject*, TacAppBarPlacement) {
    if (RelayoutPending) LayoutControls();
}

void TQuickCaptureForm::acAppBarDockMove(TObject*, TacAppBarPlacement) {
    if (RelayoutPending) LayoutControls();
}

void TQuickCaptureForm::acAppBarUnhiding(TObject*, bool& AllowOperation) { AllowOperation = true; }

void TQuickCaptureForm::acAppBarDoneUnhiding(TObject*) {
    if (RelayoutPending) LayoutControls();
}

void TQuickCaptureForm::SyncWithOptions(bool relayout) {
    ReadOptionsIntoBar();
    if (relayout) LayoutControls();
    ApplyEnabledOption();
}

// A recessed bar keeps its strip: it is sized with the layout it gets when it comes out.
void TQuickCaptureForm::RelayoutBar() {
    LayoutControls();
    if (acAppBar->AutoHideVisible()) SizeBar();
}

// ---- layout -----------------------------------------------------------------------------

void TQuickCaptureForm::LayoutControls() {
    if (!Visible() || Height() <= 9 || !acAppBar->AutoHideVisible() || !OptionsForm) {
        RelayoutPending = true;
        return;
    }
    const TOptionsForm* o = OptionsForm;
    const bool labelsBig = o->CheckBoxQuickCapShowLabelsBig->Checked();
    const bool labelsSmall = o->CheckBoxQuickCapShowLabelsSmall->Checked();
    bool big = o->CheckBoxQuickCapShowBigButtons->Checked();
    const bool small = o->CheckBoxQuickCapShowSmallButtons->Checked();
    if (!big && !small) big = true;
    const bool moved = o->CheckBoxMoveWhatThenToSubmenu->Checked();

    LabelCapture->SetVisible(labelsBig && big);
    ComboBox_Quick_WhatCapture->SetVisible(big);
    LabelThen->SetVisible(labelsBig && big && !moved);
    ComboBox_Quick_ThenWhat->SetVisible(big && !moved);
    for (TTBCustomItem* item :
         {static_cast<TTBCustomItem*>(TBXSeparatorItemMiniThen), static_cast<TTBCustomItem*>(TBXItemMiniSaveShow),
          static_cast<TTBCustomItem*>(TBXItemMiniSaveHide), static_cast<TTBCustomItem*>(TBXItemMiniPrompt)})
        item->SetVisible(small && !moved && !big);
    TBXItem_Mini_Workspace->SetVisible(MainForm && MainForm->HasMultipleMonitors());
    for (TTBXItem* item : {TBXItem_Mini_Workspace, TBXItem_Mini_Screen, TBXItem_Mini_Active, TBXItem_Mini_Region,
                           TBXItem_Mini_FixedSize, TBXItem_Mini_Repeat, TBXItem_Mini_Object, TBXItem_Mini_Scanner,
                           TBXItem_Mini_Webcam, TBXItem_Mini_DirectX})
        item->SetDisplayMode(labelsSmall ? nbdmImageAndText : nbdmDefault);
    TBXToolbarCapMiniButtons->SetVisible(small);
    for (TTBCustomItem* item : {static_cast<TTBCustomItem*>(TBXSeparatorItemMenuThen),
                                static_cast<TTBCustomItem*>(TBXItemMenuSaveButShow2),
                                static_cast<TTBCustomItem*>(TBXItemMenuSaveButHide2),
                                static_cast<TTBCustomItem*>(TBXItemMenuThenPrompt2)})
        item->SetVisible(moved);
    TBXSubmenuItem_ActionChecks->SetVisible(o->CheckBoxQuickCapShowCapOptionsButton->Checked());
    TBXItem_Quick_Options->SetVisible(o->CheckBoxQuickCapShowOptionsButton->Checked());
    TBXItem_Toggle_MainForm->SetVisible(o->CheckBoxQuickCapToggleMainFormButton->Checked());
    TBXItem_Quick_Hide->SetVisible(o->CheckBoxQuickCapToggleClose->Checked());
    TTbxItem_Quick_Capture->SetVisible(big);

    // Left to right in this order, each visible control right after the one before.
    int x = PanelQuickCapture->BevelOuter() == bvNone ? 0 : PanelQuickCapture->BevelWidth();
    for (TControl* c : std::initializer_list<TControl*>{ImageDragHandle, LabelCapture, ComboBox_Quick_WhatCapture,
                                                        LabelThen, ComboBox_Quick_ThenWhat, TBXToolbarCapMiniButtons,
                                                        TBXToolbarExtraButtons, LabelEnd}) {
        if (!c->Visible()) continue;
        if (c == TBXToolbarExtraButtons && TBXToolbarCapMiniButtons->Visible()) x += 4;
        c->SetLeft(x);
        x += c->Width();
    }

    Repaint();
    Application->ProcessMessages();
    LabelEnd->SetLeft(TBXToolbarExtraButtons->Left() + TBXToolbarExtraButtons->Width() - 4);
    SizeBar();
    RelayoutPending = false;
}

void TQuickCaptureForm::SizeBar() {
    SetWidth(LabelEnd->Left() + EndMargin);
    const int h = ImageListResized->Height() + 22;
    Constraints()->SetMaxHeight(h);
    PanelQuickCapture->SetHeight(h);
    SetHeight(h);

    const int bevel = PanelQuickCapture->BevelOuter() == bvNone ? 0 : PanelQuickCapture->BevelWidth();
    const int inner = PanelQuickCapture->Height() - 2 * bevel;
    const int d = (PanelQuickCapture->Height() - ComboBox_Quick_WhatCapture->Height()) / 2;
    for (TComboBox* combo : {ComboBox_Quick_WhatCapture, ComboBox_Quick_ThenWhat}) combo->SetTop(bevel + d - 2);
    for (TLabel* label : {LabelCapture, LabelThen}) {
        label->SetTop(bevel + d + 2);
        label->SetHeight(std::max(1, inner - d - 2));
    }
    ImageDragHandle->SetStretch(true);
    ImageDragHandle->SetBounds(ImageDragHandle->Left(), bevel, ImageDragHandle->Width(), inner);
    for (TTBXToolbar* bar : {TBXToolbarCapMiniButtons, TBXToolbarExtraButtons})
        bar->SetTop(std::max(bevel, (PanelQuickCapture->Height() - bar->Height()) / 2));
    const int ppi = Screen ? Screen->PixelsPerInch() : 96;
    TTbxItem_Quick_Capture->SetFontSizePercent(int(std::lround(100 / (ppi * 0.010416666666666666))));

    auto tellBar = [this] {
        acAppBar->SetFloatRectNewSize(Width(), Height());
        TacAppBarDocking* docking = acAppBar->Docking();
        docking->NonfullHorzWidth = Width();
        docking->NonfullVertHeight = Height();
        docking->NonfullVertTop = -1;
        docking->NonfullHorzLeft = -1;
    };
    tellBar();
    FixHeights(Height());
    if (acAppBar->Placement() <= bpBottom) acAppBar->CenterNonStretched();
    tellBar();
    LastHeight = Height();
    LastWidth = Width();
}
