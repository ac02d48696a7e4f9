// The main form as designed: its components with their names, settings and bound events
// (BuildComponents), and the places and sizes of the window's containers (LayoutWindow).
#include "app/MainForm.h"

#include "app/SettingsSavers.h"

#include "capture/ZIDCapture.h"
#include "editor/AddCaptionForm.h"
#include "platform/ui/JamShellList.h"
#include "output/INIMenuStorage.h"
#include "output/TQorAppRunner.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Resources.h"
#include "platform/graphics/Font.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/AppAutoRun.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/PrinterSetupDialog.h"
#include "platform/ui/HotKeyManager.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TBXDock.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/TabSheet.h"
#include "platform/system/OneInstance.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/TrayIcon.h"
#include "storage/rsIniData.h"
#include "storage/rsPropSaver.h"
#include "storage/rsStorage.h"
#include "storage/rsUserEncryptor.h"
#include "util/ui/BrwsFldr.h"
#include "util/ui/UserDlg.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <tuple>

namespace {

template <class T>
T* Make(TComponent* owner, const char* name) {
    T* c = CreateComponent<T>(owner);
    c->SetName(name);
    return c;
}

}  // namespace

void TMainForm::BuildComponents() {
    SetName("MainForm");
    SetCaption("Pictavo");

    TBXDock_MainMenu = Make<TTBXDock>(this, "TBXDock_MainMenu");
    TBXToolbar_MainMenu = Make<TTBXToolbar>(this, "TBXToolbar_MainMenu");
    TBXToolbar_MainMenu->SetMenuBar(true);
    acSplitterPanelFileSideBar = Make<TPanel>(this, "acSplitterPanelFileSideBar");
    SplitterFileSideBar = Make<TSplitter>(this, "SplitterFileSideBar");
    PanelThumbFile = Make<TPanel>(this, "PanelThumbFile");
    JamShellList = Make<TJamShellList>(this, "JamShellList");
    PanelSearch = Make<TPanel>(this, "PanelSearch");
    acSplitterPanel_Bottom = Make<TPanel>(this, "acSplitterPanel_Bottom");
    SplitterBottom = Make<TSplitter>(this, "SplitterBottom");
    acSplitterPanel1 = Make<TPanel>(this, "acSplitterPanel1");
    Splitter1 = Make<TSplitter>(this, "Splitter1");
    NameEdit = Make<TEdit>(this, "NameEdit");
    RichEdit = Make<TRichEdit>(this, "RichEdit");
    acSplitterPanel3 = Make<TPanel>(this, "acSplitterPanel3");
    PageControlNavigator = Make<TPageControl>(this, "PageControlNavigator");
    TabSheetCloseUp = Make<TTabSheet>(this, "TabSheetCloseUp");
    TabSheetNavigator = Make<TTabSheet>(this, "TabSheetNavigator");
    ImageEnViewNav = Make<TImageEnView>(this, "ImageEnViewNav");
    PanelMainContainer = Make<TPanel>(this, "PanelMainContainer");
    ImageEnWin = Make<TImageEnVideoView>(this, "ImageEnWin");
    TBXDock_ImageRight = Make<TTBXDock>(this, "TBXDock_ImageRight");
    TBXToolbar_Object = Make<TTBXToolbar>(this, "TBXToolbar_Object");
    TBXDock_ImageBottom = Make<TTBXDock>(this, "TBXDock_ImageBottom");
    TBXToolbarScanner = Make<TTBXToolbar>(this, "TBXToolbarScanner");
    PanelZoomBar = Make<TPanel>(this, "PanelZoomBar");
    ZoomTrackBar = Make<TTrackBar>(this, "ZoomTrackBar");
    ZoomLevelPanel = Make<TPanel>(this, "ZoomLevelPanel");
    ZoomLevelLabel = Make<TLabel>(this, "ZoomLevelLabel");
    Panel_ImageZoomLabels = Make<TPanel>(this, "Panel_ImageZoomLabels");
    Panel_VideoControls = Make<TPanel>(this, "Panel_VideoControls");
    Button_VideoPlay = Make<TSpeedButton>(this, "Button_VideoPlay");
    Button_VideoPause = Make<TSpeedButton>(this, "Button_VideoPause");
    Button_VideoStop = Make<TSpeedButton>(this, "Button_VideoStop");
    Button_VideoSaveFrame = Make<TSpeedButton>(this, "Button_VideoSaveFrame");
    TrackBar_Video = Make<TTrackBar>(this, "TrackBar_Video");
    PanelVideoInfo = Make<TPanel>(this, "PanelVideoInfo");
    LabelVideoInfo_Duration = Make<TLabel>(this, "LabelVideoInfo_Duration");
    Button_VideoMovieEdit = Make<TSpeedButton>(this, "Button_VideoMovieEdit");
    StatusBar = Make<TStatusBar>(this, "StatusBar");

    NameEdit->SetMaxLength(160);
    // The list shows nothing until start-up gives it the screenshot folder.
    JamShellList->SetAutomaticRefresh(false);
    JamShellList->SetFilter("*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.tif;*.tiff;*.pcx;*.dcx;*.bmp;*.emf;*.wbmp;*.pxm;*.ppm;*.pgm;"
                            "*.pbm;*.tga;*.jp2;*.j2k;*.jpc;*.j2c;*.pdf");
    JamShellList->SetShowParentFolder(true);
    JamShellList->SetShowNethood(false);
    JamShellList->SetShowRecycleBin(false);
    JamShellList->SetNoFillOnStartup(true);
    JamShellList->SetViewStyle(vsList);
    JamShellList->SetRowSelect(true);
    JamShellList->SetHideSelection(false);
    JamShellList->SetEnabled(false);
    ZoomTrackBar->SetMax(999);
    ZoomTrackBar->SetLineSize(10);
    ZoomTrackBar->SetPageSize(30);
    ZoomTrackBar->SetFrequency(20);
    ZoomLevelLabel->SetCaption("100%");
    TabSheetCloseUp->SetCaption("Zoom");
    TabSheetNavigator->SetCaption("Nav.");
    for (const int width : {100, 220, 30, 93, 93}) StatusBar->Panels()->Add()->SetWidth(width);
    StatusBar->Panels()->Items(2)->SetStyle(psOwnerDraw);
    BuildVideoControls();

    // Views that never show: scratch images of the editor, the scanner and the objects.
    ivec = Make<TImageEnVect>(this, "ivec");
    ivec->Proc()->AutoUndo = false;  // its work is on copies; the editor keeps the steps
    ImageEnVectVect = Make<TImageEnVect>(this, "ImageEnVectVect");
    ImageEnView_Temp2 = Make<TImageEnView>(this, "ImageEnView_Temp2");
    ImageEnViewScanner = Make<TImageEnView>(this, "ImageEnViewScanner");

    ZIDScreenCapture = Make<TASGScreenCapture>(this, "ZIDScreenCapture");
    // The capture entry decides what to put away ("Hide Pictavo window", never for a capture
    // of the program's own window) and the hand-on what goes to the clipboard ("Copy to
    // clipboard:"); the component would minimise the program and copy every grab.
    ZIDScreenCapture->SetMinimize(false);
    ZIDScreenCapture->SetAuto(false);
    ZIDScreenCapture->OnCapture = TNotifyEvent(this, &TMainForm::ZIDScreenCaptureCapture);
    ZIDScreenCapture->OnCaptureError = TNotifyEvent(this, &TMainForm::ZIDScreenCaptureCaptureError);
    // The tray's pictures (fuchsia is see-through): the program's icon, and the one that
    // shows that a capture runs.
    IconImageList = Make<TImageList>(this, "IconImageList");
    IconImageList->SetSize(16, 16);
    for (const char* picture : {"TRAYICON_NORMAL", "TRAYICON_CAPTURE"}) {
        TBitmap bitmap;
        if (FindResourceBitmap(picture, &bitmap)) IconImageList->AddMasked(&bitmap, clFuchsia);
    }
    CoolTrayIcon = Make<TTrayIcon>(this, "CoolTrayIcon");
    CoolTrayIcon->SetIcons(IconImageList);
    CoolTrayIcon->SetIconIndex(0);
    CoolTrayIcon->SetHint("Pictavo");
    CoolTrayIcon->SetMinimizeToTray(true);
    CoolTrayIcon->OnDblClick = TNotifyEvent(this, &TMainForm::acTrayIconDblClick);
    CoolTrayIcon->OnClick = TNotifyEvent(this, &TMainForm::CoolTrayIconClick);
    CoolTrayIcon->OnTrayCreated = TNotifyEvent(this, &TMainForm::CoolTrayIconTrayCreated);

    // The settings store opens with the form. Its file is known only once the folders are,
    // so the opening reads nothing (the form is loading); LoadSettings reads it.
    rsIniData1 = Make<TrsIniData>(this, "rsIniData1");
    rsIniData1->SetOptions(TrsStreamDataOptions{});  // the file is the name given, not the program's
    rsIniData1->SetFileName("Pictavo.ini");
    rsStorage1 = Make<TrsStorage>(this, "rsStorage1");
    rsStorage1->SetStorageData(rsIniData1);
    rsStorage1->SetOptions(TrsStorageOptions{soSaveOnClose});
    // The store deciphers only listed keys when it loads, and a saver lists its protected
    // keys only when it saves: listed here, the very first load already opens them.
    rsUserEncryptor1 = Make<TrsUserEncryptor>(this, "rsUserEncryptor1");
    rsUserEncryptor1->AddEncryptKey("\\OptionsForm.rsPropSaver2\\acEditSmtpPassword.Text");
    // The uploader's parameters hold its services' credentials.
    rsUserEncryptor1->AddEncryptKey("\\SpliceForm.rsPropSaver\\ValueListEditor.Strings");
    rsUserEncryptor1->AddEncryptKey("\\SpliceForm.rsPropSaver\\DefaultApiKey");
    rsStorage1->SetEncryptor(rsUserEncryptor1);
    Loading();
    rsStorage1->SetActive(true);
    Loaded();
    rsPropSaver1 = Make<TrsPropSaver>(this, "rsPropSaver1");
    rsPropSaver1->SetStorage(rsStorage1);
    rsPropSaver1->SetRootSection("MainForm.rsPropSaver1");
    rsPropSaver1->SetFormPlacementOptions(TrsPropSaverFormPlacements{pfpPlacement, pfpSize});
    rsPropSaver1->SetOptions(rsPropSaver1->Options() >> poStoreDefValues);
    rsPropSaver1->OnGetUserProperty = TrsUserPropertyEvent(this, &TMainForm::rsPropSaver1GetUserProperty);
    rsPropSaver1->OnSetUserProperty = TrsUserPropertyEvent(this, &TMainForm::rsPropSaver1SetUserProperty);
    rsPropSaverAfterDisplay = Make<TrsPropSaver>(this, "rsPropSaverAfterDisplay");
    rsPropSaverAfterDisplay->SetStorage(rsStorage1);
    rsPropSaverAfterDisplay->SetRootSection("MainForm.rsPropSaverAfterDisplay");
    rsPropSaverAfterDisplay->SetFormPlacementOptions(TrsPropSaverFormPlacements{});
    rsPropSaverAfterDisplay->OnGetUserProperty =
        TrsUserPropertyEvent(this, &TMainForm::rsPropSaverAfterDisplayGetUserProperty);
    rsPropSaverAfterDisplay->OnSetUserProperty =
        TrsUserPropertyEvent(this, &TMainForm::rsPropSaverAfterDisplaySetUserProperty);
    ToolsINIMenuStorage = Make<TINIMenuStorage>(this, "ToolsINIMenuStorage");
    ToolsINIMenuStorage->SetFileName("PictavoToolsMenu");
    ToolsINIMenuStorage->SetSection("MainTools");
    QorAppRunner = Make<TQorAppRunner>(this, "QorAppRunner");
    QorAppRunner->SetWindowShowState(ShowWindow_Hidden);
    QorAppRunner->OnProcessExits = TNotifyEvent(this, &TMainForm::QorAppRunnerProcessExits);
    QorAppRunnerPostCapComLine = Make<TQorAppRunner>(this, "QorAppRunnerPostCapComLine");

    // The confirmations' dialogs: OK and Cancel, the question icon, Tahoma, equal buttons at
    // least 75 wide, no scaling and no sound; the second has no default or cancel button
    // until a caller gives it some.
    UserDlgMisc = Make<TUserDlg>(this, "UserDlgMisc");
    UserDlgOther = Make<TUserDlg>(this, "UserDlgOther");
    for (TUserDlg* dlg : {UserDlgMisc, UserDlgOther}) {
        dlg->Buttons()->SetText("&OK\n&Cancel");
        dlg->SetIcon(icConfirmation);
        dlg->Font()->SetName("Tahoma");
        dlg->SetButtonsMinWidth(75);
        dlg->SetButtonsSameWidth(true);
        dlg->SetScaled(false);
        dlg->SetWAV(wavNone);
    }
    UserDlgMisc->SetDefault(0);
    UserDlgMisc->SetCancel(1);
    UserDlgOther->SetDefault(-1);
    UserDlgOther->SetCancel(-1);
    FolderDialog = Make<TMyBrowseForFolder>(this, "FolderDialog");
    FontDialog = Make<TFontDialog>(this, "FontDialog");
    PrinterSetupDialog = Make<TPrinterSetupDialog>(this, "PrinterSetupDialog");
    PrinterSetupDialog->OnShow = TNotifyEvent(this, &TMainForm::PrinterSetupDialogShow);
    scFontComboBox_Text = Make<TscFontComboBox>(this, "scFontComboBox_Text");
    scFontComboBox_Text->SetWidth(85);

    TimerDeferredCommandlineProcess = Make<TTimer>(this, "TimerDeferredCommandlineProcess");
    TimerDeferredCommandlineProcess->SetInterval(30);
    TimerDeferredCommandlineProcess->SetEnabled(false);
    TimerDeferredCommandlineProcess->OnTimer = TNotifyEvent(this, &TMainForm::TimerDeferredCommandlineProcessTimer);
    OneInstance = Make<TOneInstance>(this, "OneInstance");
    OneInstance->SetManuallyInit(true);
    OneInstance->SetShowOnNewInstance(false);
    OneInstance->SetUseHaltToExit(true);
    OneInstance->SetSemaphoreAppName("Pictavo");
    OneInstance->OnInstanceStarted = TInstanceStartedEvent(this, &TMainForm::OneInstanceInstanceStarted);
    FocusTimer = Make<TTimer>(this, "FocusTimer");
    FocusTimer->SetInterval(50);
    FocusTimer->SetEnabled(false);
    FocusTimer->OnTimer = TNotifyEvent(this, &TMainForm::FocusTimerTimer);
    TimerPreventPageout = Make<TTimer>(this, "TimerPreventPageout");
    TimerPreventPageout->SetInterval(60000);
    TimerPreventPageout->SetEnabled(false);
    TimerPreventPageout->OnTimer = TNotifyEvent(this, &TMainForm::TimerPreventPageoutTimer);
    TimerAutoCapture = Make<TTimer>(this, "TimerAutoCapture");
    TimerAutoCapture->SetInterval(4000);
    TimerAutoCapture->SetEnabled(false);
    TimerAutoCapture->OnTimer = TNotifyEvent(this, &TMainForm::TimerAutoCaptureTimer);
    HotKeyManager = Make<THotKeyManager>(this, "HotKeyManager");
    HotKeyManager->OnHotKeyPressed = THotKeyPressedEvent(this, &TMainForm::HotKeyManagerHotKeyPressed);
    acAppAutoRun = Make<TacAppAutoRun>(this, "acAppAutoRun");
    acAppAutoRun->SetParameters("/autorun");
    TimerBalloonKiller = Make<TTimer>(this, "TimerBalloonKiller");
    TimerBalloonKiller->SetInterval(2000);
    TimerBalloonKiller->SetEnabled(false);
    TimerBalloonKiller->OnTimer = TNotifyEvent(this, &TMainForm::TimerBalloonKillerTimer);

    OnShow = TNotifyEvent(this, &TMainForm::FormShow);
    OnActivate = TNotifyEvent(this, &TMainForm::FormActivate);
    OnHide = TNotifyEvent(this, &TMainForm::FormHide);
    OnClose = TCloseEvent(this, &TMainForm::FormClose);
    OnCloseQuery = TCloseQueryEvent(this, &TMainForm::FormCloseQuery);
    // The window sees keys first: undo and redo are its keys wherever the focus is.
    SetKeyPreview(true);
    OnKeyDown = TKeyEvent(this, &TMainForm::FormKeyDown);
    OnKeyPress = TKeyPressEvent(this, &TMainForm::FormKeyPress);

    // The zoom controls, the search bar and the side panel's fields.
    AutoFitCheckBox = Make<TCheckBox>(this, "AutoFitCheckBox");
    AutoFitCheckBox->SetCaption("AutoFit");
    for (auto [label, name, caption] : {std::tuple{&acLabel_Zoom50, "acLabel_Zoom50", "50%"},
                                        std::tuple{&acLabelView100, "acLabelView100", "100%"},
                                        std::tuple{&acLabel_Zoom200, "acLabel_Zoom200", "200%"},
                                        std::tuple{&acLabel_Stretch, "acLabel_Stretch", "STRETCH"},
                                        std::tuple{&acLabel_Fit, "acLabel_Fit", "FIT"},
                                        std::tuple{&acLabel_SelectZoom, "acLabel_SelectZoom", "SELECT"}}) {
        *label = Make<TLabel>(this, name);
        (*label)->SetCaption(caption);
        (*label)->OnClick = TNotifyEvent(this, &TMainForm::acLabelViewQuickClick);
    }
    Panel_ImageZoomLabels->OnResize = TNotifyEvent(this, &TMainForm::Panel_ImageZoomLabelsResize);
    for (auto [timer, name, interval, handler] :
         {std::tuple{&TimerUpdateSmoothing, "TimerUpdateSmoothing", 300, &TMainForm::TimerUpdateSmoothingTimer},
          std::tuple{&TimerUpdateCloseupSelection, "TimerUpdateCloseupSelection", 250,
                     &TMainForm::TimerUpdateCloseupSelectionTimer},
          std::tuple{&TimerUpdatePixel, "TimerUpdatePixel", 50, &TMainForm::TimerUpdatePixelTimer}}) {
        *timer = Make<TTimer>(this, name);
        (*timer)->SetInterval(interval);
        (*timer)->SetEnabled(false);
        (*timer)->OnTimer = TNotifyEvent(this, handler);
    }
    ZoomTrackBar->OnChange = TNotifyEvent(this, &TMainForm::ZoomTrackBarChange);
    for (TControl* c : {static_cast<TControl*>(ZoomLevelPanel), static_cast<TControl*>(ZoomLevelLabel)}) {
        c->OnMouseDown = TMouseEvent(this, &TMainForm::ZoomLevelPanelMouseDown);
        c->OnMouseMove = TMouseMoveEvent(this, &TMainForm::ZoomLevelPanelMouseMove);
        c->OnMouseUp = TMouseEvent(this, &TMainForm::ZoomLevelPanelMouseUp);
    }
    ZoomLevelPanel->OnMouseLeave = TNotifyEvent(this, &TMainForm::ZoomLevelPanelExit);
    ZoomLevelPanel->OnClick = TNotifyEvent(this, &TMainForm::ZoomLevelPanelClick);
    ZoomLevelLabel->OnDblClick = TNotifyEvent(this, &TMainForm::ZoomLevelLabelDblClick);
    ImageEnWin->OnMouseWheel = TMouseWheelEvent(this, &TMainForm::ImageEnWinMouseWheel);
    StatusBar->OnDrawPanel = TDrawPanelEvent(this, &TMainForm::StatusBarDrawPanel);
    ComboBoxSearch = Make<TComboBox>(this, "ComboBoxSearch");
    ButtonSearchClear = Make<TButton>(this, "ButtonSearchClear");
    ButtonSearchClear->SetCaption("Clear search");
    NameEdit->OnChange = TNotifyEvent(this, &TMainForm::NameEditChange);
    NameEdit->OnKeyPress = TKeyPressEvent(this, &TMainForm::NameEditKeyPress);
    NameEdit->OnKeyDown = TKeyEvent(this, &TMainForm::NameEditKeyDown);
    RichEdit->OnChange = TNotifyEvent(this, &TMainForm::RichEditChange);
    RichEdit->OnKeyDown = TKeyEvent(this, &TMainForm::RichEditKeyDown);
    ImageEnWin->OnKeyDown = TKeyEvent(this, &TMainForm::ImageEnWinKeyDown);
    acSplitterPanelFileSideBar->OnResize = TNotifyEvent(this, &TMainForm::acSplitterPanelFileSideBarResize);
    scFontComboBox_Text->OnDropDown = TNotifyEvent(this, &TMainForm::scFontComboBox_TextDropDown);
    scFontComboBox_Text->OnCloseUp = TNotifyEvent(this, &TMainForm::scFontComboBox_TextExit);
}

// The strip under the editor for videos and animated GIFs: play, pause, (stop), save the
// frame, the frame bar, and at the right the running time and the outside video editor.
void TMainForm::BuildVideoControls() {
    for (auto [button, icon, fallback, hint, handler] :
         {std::tuple{Button_VideoPlay, "media-playback-start", spMediaPlay, "Play video", &TMainForm::Button_VideoPlayClick},
          std::tuple{Button_VideoPause, "media-playback-pause", spNone, "", &TMainForm::Button_VideoPauseClick},
          std::tuple{Button_VideoStop, "media-playback-stop", spMediaStop, "", &TMainForm::Button_VideoStopClick},
          std::tuple{Button_VideoSaveFrame, "document-save", spSave, "Save current frame as image",
                     &TMainForm::Button_VideoSaveFrameClick},
          std::tuple{Button_VideoMovieEdit, "video-x-generic", spNone, "Launch external video movie editor",
                     &TMainForm::Button_VideoMovieEditClick}}) {
        button->SetFlat(true);
        TBitmap glyph;
        if (LoadThemePicture(TThemePicture{icon, nullptr, fallback}, 16, &glyph)) button->SetGlyph(&glyph);
        if (*hint) {
            button->SetHint(hint);
            button->SetShowHint(true);
        }
        button->OnClick = TNotifyEvent(this, handler);
    }
    Button_VideoStop->SetVisible(false);
    TrackBar_Video->SetMax(10000);
    TrackBar_Video->SetPageSize(10);
    TrackBar_Video->SetFrequency(100);
    TrackBar_Video->SetPositionToolTip(ptBottom);
    TrackBar_Video->SetTabStop(false);
    TrackBar_Video->OnChange = TNotifyEvent(this, &TMainForm::TrackBar_VideoChange);
    ImageEnWin->OnDShowNewFrame = TNotifyEvent(this, &TMainForm::ImageEnWinDShowNewFrame);
    ImageEnWin->OnDShowEvent = TNotifyEvent(this, &TMainForm::ImageEnWinDShowEvent);
    ImageEnWin->OnSeekFrame = TNotifyEvent(this, &TMainForm::ImageEnWinSeekFrame);
}

void TMainForm::LayoutVideoControls() {
    Panel_VideoControls->SetParent(PanelMainContainer);
    Panel_VideoControls->SetBevelOuter(bvNone);
    Panel_VideoControls->SetHeight(26);
    Panel_VideoControls->SetAlign(alBottom);
    Panel_VideoControls->SetVisible(false);
    // Left-aligned controls keep the order of their left edges, as designed.
    int left = 0;
    for (TSpeedButton* button : {Button_VideoPlay, Button_VideoPause, Button_VideoStop, Button_VideoSaveFrame}) {
        button->SetParent(Panel_VideoControls);
        button->SetBounds(left, 0, 26, 26);
        button->SetAlign(alLeft);
        left += 26;
    }
    PanelVideoInfo->SetParent(Panel_VideoControls);
    PanelVideoInfo->SetBevelOuter(bvNone);
    PanelVideoInfo->SetWidth(90);
    PanelVideoInfo->SetAlign(alRight);
    LabelVideoInfo_Duration->SetParent(PanelVideoInfo);
    LabelVideoInfo_Duration->SetBounds(4, 5, 60, 16);
    Button_VideoMovieEdit->SetParent(PanelVideoInfo);
    Button_VideoMovieEdit->SetWidth(26);
    Button_VideoMovieEdit->SetAlign(alRight);
    TrackBar_Video->SetParent(Panel_VideoControls);
    TrackBar_Video->SetAlign(alClient);
}

// The menu bar on top; left the file side bar (the browser list above the name field, the
// comment box and the navigator); in the centre the editor with the zoom bar and the object
// tools to its right, the quick zoom labels and the scanner tools below it; the status bar
// at the bottom. Every splitter resizes the panel beside it.
void TMainForm::LayoutWindow() {
    // Until a saved placement replaces it, the window opens centred on the primary monitor's
    // work area, wherever the window manager would put a window of no position.
    SetPosition(poDesigned);
    TMonitor* primary = Screen ? Screen->PrimaryMonitor() : nullptr;
    const TRect area = primary ? primary->WorkareaRect() : Rect(0, 0, 1024, 720);
    SetBounds(std::max(area.Left, area.Left + (area.Width() - 1024) / 2),
              std::max(area.Top, area.Top + (area.Height() - 720) / 2), 1024, 720);
    Constraints()->SetMinWidth(600);
    Constraints()->SetMinHeight(400);

    TBXDock_MainMenu->SetParent(this);
    TBXDock_MainMenu->SetPosition(dpTop);
    TBXToolbar_MainMenu->SetCurrentDock(TBXDock_MainMenu);
    TBXToolbar_MainMenu->SetStretch(true);
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);

    acSplitterPanelFileSideBar->SetParent(this);
    acSplitterPanelFileSideBar->SetBevelOuter(bvNone);
    acSplitterPanelFileSideBar->SetWidth(176);
    acSplitterPanelFileSideBar->SetAlign(alLeft);
    SplitterFileSideBar->SetParent(this);
    SplitterFileSideBar->SetLeft(176);
    SplitterFileSideBar->SetWidth(4);
    SplitterFileSideBar->SetAlign(alLeft);

    acSplitterPanel_Bottom->SetParent(acSplitterPanelFileSideBar);
    acSplitterPanel_Bottom->SetBevelOuter(bvNone);
    acSplitterPanel_Bottom->SetHeight(300);
    acSplitterPanel_Bottom->SetAlign(alBottom);
    SplitterBottom->SetParent(acSplitterPanelFileSideBar);
    SplitterBottom->SetHeight(4);
    SplitterBottom->SetTop(acSplitterPanelFileSideBar->ClientHeight() - 304);
    SplitterBottom->SetAlign(alBottom);
    PanelThumbFile->SetParent(acSplitterPanelFileSideBar);
    PanelThumbFile->SetBevelOuter(bvNone);
    PanelThumbFile->SetAlign(alClient);
    PanelSearch->SetParent(PanelThumbFile);
    PanelSearch->SetHeight(26);
    PanelSearch->SetAlign(alTop);
    PanelSearch->SetVisible(false);
    JamShellList->SetParent(PanelThumbFile);
    JamShellList->SetAlign(alClient);

    acSplitterPanel1->SetParent(acSplitterPanel_Bottom);
    acSplitterPanel1->SetBevelOuter(bvNone);
    acSplitterPanel1->SetHeight(100);
    acSplitterPanel1->SetAlign(alTop);
    Splitter1->SetParent(acSplitterPanel_Bottom);
    Splitter1->SetTop(100);
    Splitter1->SetHeight(4);
    Splitter1->SetAlign(alTop);
    NameEdit->SetParent(acSplitterPanel1);
    NameEdit->SetAlign(alTop);
    RichEdit->SetParent(acSplitterPanel1);
    RichEdit->SetAlign(alClient);
    acSplitterPanel3->SetParent(acSplitterPanel_Bottom);
    acSplitterPanel3->SetBevelOuter(bvNone);
    acSplitterPanel3->SetAlign(alClient);
    PageControlNavigator->SetParent(acSplitterPanel3);
    PageControlNavigator->SetAlign(alClient);
    TabSheetCloseUp->SetPageControl(PageControlNavigator);
    TabSheetNavigator->SetPageControl(PageControlNavigator);
    ImageEnViewNav->SetParent(TabSheetNavigator);
    ImageEnViewNav->SetAlign(alClient);

    PanelMainContainer->SetParent(this);
    PanelMainContainer->SetBevelOuter(bvNone);
    PanelMainContainer->SetAlign(alClient);
    TBXDock_ImageRight->SetParent(PanelMainContainer);
    TBXDock_ImageRight->SetPosition(dpRight);
    TBXToolbar_Object->SetCurrentDock(TBXDock_ImageRight);
    TBXDock_ImageBottom->SetParent(PanelMainContainer);
    TBXDock_ImageBottom->SetPosition(dpBottom);
    TBXToolbarScanner->SetCurrentDock(TBXDock_ImageBottom);
    TBXToolbarScanner->SetVisible(false);  // shown when the options turn the scanner on
    // The zoom bar stands upright beside the editor; the zoom label rides along it on its
    // panel. The quick zoom labels run under the editor.
    PanelZoomBar->SetParent(PanelMainContainer);
    PanelZoomBar->SetBevelOuter(bvNone);
    PanelZoomBar->SetWidth(72);
    PanelZoomBar->SetAlign(alRight);
    ZoomTrackBar->SetParent(PanelZoomBar);
    ZoomTrackBar->SetOrientation(trVertical);
    ZoomTrackBar->SetWidth(30);
    ZoomTrackBar->SetAlign(alLeft);
    ZoomLevelPanel->SetParent(PanelZoomBar);
    ZoomLevelPanel->SetBevelOuter(bvNone);
    ZoomLevelPanel->SetAlign(alClient);
    ZoomLevelLabel->SetParent(ZoomLevelPanel);
    ZoomLevelLabel->SetBounds(2, 0, 40, 16);
    Panel_ImageZoomLabels->SetParent(PanelMainContainer);
    Panel_ImageZoomLabels->SetBevelOuter(bvNone);
    Panel_ImageZoomLabels->SetHeight(18);
    Panel_ImageZoomLabels->SetAlign(alBottom);
    LayoutVideoControls();
    ImageEnWin->SetParent(PanelMainContainer);
    ImageEnWin->SetAlign(alClient);
    AutoFitCheckBox->SetParent(Panel_ImageZoomLabels);
    AutoFitCheckBox->SetBounds(4, 1, 64, 16);
    int left = 76;
    for (TLabel* label : {acLabel_Zoom50, acLabelView100, acLabel_Zoom200, acLabel_Stretch, acLabel_Fit,
                          acLabel_SelectZoom}) {
        label->SetParent(Panel_ImageZoomLabels);
        label->SetLeft(left);
        label->SetTop(2);
        left += label->Width() + 16;
    }
    ComboBoxSearch->SetParent(PanelSearch);
    ComboBoxSearch->SetAlign(alClient);
    ButtonSearchClear->SetParent(PanelSearch);
    ButtonSearchClear->SetWidth(80);
    ButtonSearchClear->SetAlign(alRight);
    NormalBrowserParent = PanelThumbFile->Parent();
    BindBrowserEvents();
}
