#pragma once
// TMainForm: the program's main window and the hub that every subsystem reaches through the
// global pointer MainForm. There is exactly one; Application->CreateForm publishes the
// pointer before the constructor runs, so code reached from the constructor may use it.
//
// One class over six folders. The members below are grouped in one block per subsystem, in
// the order of the folders that define them: app/ (main window and start-up), capturectl/
// (capture control), files/ (screenshot files and browser), editor/ (image editor),
// output/ (output and external tools), scrolling/ (scrolling capture). A member is declared
// in the block of the subsystem that specifies it and defined in that folder, in a file by
// concern (app/MainFormStartup.cpp, capturectl/MainFormCapture.cpp, ...). Work on one
// subsystem touches only its own block.
//
// Run state starts in the member initialisers below (false, 0, empty, or -1 where that
// means none); TMainForm::InitFormState sets what needs a call.

#include "platform/core/Events.h"
#include "platform/core/Strings.h"
#include "platform/system/FileTime.h"
#include "platform/ui/Form.h"
#include "platform/ui/JamShellList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPSAPIT;
class ConfigEntry;
template <class TEntry>
class HxConfigManager;
class TASGScreenCapture;
class TBitmap;
class TCanvas;
class TacWavPlayer;
enum TResampleFilter : uint8_t;
enum TIEHAlign : uint8_t;
enum TIEVAlign : uint8_t;
enum TIERenderOperation : uint8_t;
enum TIEShape : uint8_t;
enum TIEAlignment : uint8_t;
struct TRGB;

class TacAppAutoRun;
class TacNumberEdit;
class TBMSpinEdit;
class TColorPickCombo;
class TSpeedButton;
class TTBXDockablePanel;
class TButton;
class TCheckBox;
class TComboBox;
class TIOParams;
class TStream;
struct TSaveCallerRow;
namespace endnote {
struct TMail;
struct TMailDraft;
}
struct TSmtpSends;
class TImageList;
class TEdit;
class THotKeyManager;
class TMenuItem;
class TFontDialog;
class TPrinterSetupDialog;
class TDropFileSource;
class TFileDropper;
class TIEBitmap;
class TImageEnIO;
class TImageEnMView;
class TImageEnProc;
class TIERowSource;
class TImageEnVect;
class TImageEnVideoView;
class TImageEnView;
class TINIMenuStorage;
class TToolsManager;
class TToolsManagerEditor;
class TJamShellList;
class TJamShellListItem;
class TOxygenDirectorySpy;
struct TDirectoryChangeRecord;
class TLabel;
class TOneInstance;
class TOpenImageEnDialog;
class TMyBrowseForFolder;
class TPageControl;
class TPanel;
class TQorAppRunner;
class TRichEdit;
class TSaveImageEnDialog;
class TSplitter;
class TTBCustomItem;
class TTBSeparatorItem;
class TTBXDock;
class TTBXItem;
class TTBXPopupMenu;
class TTBXSpinEditItem;
class TTBXSubmenuItem;
class TTBXToolbar;
class TStatusBar;
class TStatusPanel;
class TWinControl;
class TTabSheet;
class TTimer;
class TTrackBar;
class TTrayIcon;
class TUserDlg;
class TrsIniData;
class TrsPropSaver;
class TrsStorage;
class TrsUserEncryptor;
class TscFontComboBox;
class Variant;

// The process-wide taskbar switch of the application window; nothing to do here, as the
// layer's application window is never mapped.
void StopAppWindowFromAppearingOnTaskbar();
// With the main window hidden and minimal memory asked for, gives memory back.
void TrimWorkingSetIfHidden();

class TMainForm : public TForm {
    PICTAVO_CLASS(TMainForm)
public:
    explicit TMainForm(TComponent* AOwner);
    ~TMainForm() override;

    // ==== Main window and start-up (app/) ==================================================

    // -- The window's containers (MainFormLayout.cpp). Later subsystems put their controls
    //    into these; the command map fills the three toolbars.
    TTBXDock* TBXDock_MainMenu = nullptr;          // top: the menu bar
    TTBXToolbar* TBXToolbar_MainMenu = nullptr;
    TPanel* acSplitterPanelFileSideBar = nullptr;  // the file side bar, left
    TSplitter* SplitterFileSideBar = nullptr;
    TPanel* PanelThumbFile = nullptr;              // the browser list and the search bar
    TJamShellList* JamShellList = nullptr;
    TPanel* PanelSearch = nullptr;                 // hidden until the search bar is asked for
    TPanel* acSplitterPanel_Bottom = nullptr;      // below the list: name, comment, navigator
    TSplitter* SplitterBottom = nullptr;
    TPanel* acSplitterPanel1 = nullptr;            // the name field and the comment box
    TSplitter* Splitter1 = nullptr;
    TEdit* NameEdit = nullptr;
    TRichEdit* RichEdit = nullptr;
    TPanel* acSplitterPanel3 = nullptr;            // the navigator pages
    TPageControl* PageControlNavigator = nullptr;
    TTabSheet* TabSheetCloseUp = nullptr;          // "Zoom"
    TTabSheet* TabSheetNavigator = nullptr;        // "Nav."
    TImageEnView* ImageEnViewNav = nullptr;
    TPanel* PanelMainContainer = nullptr;          // the editor with its docks and zoom bar
    TImageEnVideoView* ImageEnWin = nullptr;       // the editor view
    TTBXDock* TBXDock_ImageRight = nullptr;        // right of the editor: the object tools
    TTBXToolbar* TBXToolbar_Object = nullptr;
    TTBXDock* TBXDock_ImageBottom = nullptr;       // below the editor: the scanner tools
    TTBXToolbar* TBXToolbarScanner = nullptr;
    TPanel* PanelZoomBar = nullptr;
    TTrackBar* ZoomTrackBar = nullptr;
    TPanel* ZoomLevelPanel = nullptr;
    TLabel* ZoomLevelLabel = nullptr;
    TPanel* Panel_ImageZoomLabels = nullptr;
    TPanel* Panel_VideoControls = nullptr;         // under the editor, for videos and animated GIFs
    TSpeedButton* Button_VideoPlay = nullptr;
    TSpeedButton* Button_VideoPause = nullptr;
    TSpeedButton* Button_VideoStop = nullptr;
    TSpeedButton* Button_VideoSaveFrame = nullptr;
    TTrackBar* TrackBar_Video = nullptr;
    TPanel* PanelVideoInfo = nullptr;
    TLabel* LabelVideoInfo_Duration = nullptr;
    TSpeedButton* Button_VideoMovieEdit = nullptr;
    TStatusBar* StatusBar = nullptr;               // panels 100, 220, 30, 93, 93; 2 owner-drawn

    // -- Shared components the constructor builds (owned by the form).
    TImageEnVect* ivec = nullptr;                  // hidden vector view
    TImageEnView* ImageEnView_Temp2 = nullptr;     // hidden scratch view
    TImageEnView* ImageEnViewScanner = nullptr;    // hidden scratch view of the scanner
    TASGScreenCapture* ZIDScreenCapture = nullptr;
    TTrayIcon* CoolTrayIcon = nullptr;
    TrsIniData* rsIniData1 = nullptr;              // the settings file's backend
    TrsStorage* rsStorage1 = nullptr;              // the settings store
    TrsPropSaver* rsPropSaver1 = nullptr;
    TrsPropSaver* rsPropSaverAfterDisplay = nullptr;
    TUserDlg* UserDlgMisc = nullptr;
    TUserDlg* UserDlgOther = nullptr;
    TMyBrowseForFolder* FolderDialog = nullptr;
    TFontDialog* FontDialog = nullptr;
    TTimer* TimerDeferredCommandlineProcess = nullptr;  // 30 ms, disabled

    // -- Entries of the command surfaces that start-up uses; the command map builds them.
    TTBXItem* ItemAutoTimer = nullptr;  // "timed auto-capture on"
    // The entries that show and hide the window and check for updates.
    TTBXItem* ShowMainwindowItem = nullptr;      // tray: "&Restore main window"
    TTBXItem* Item_HideMainWindow = nullptr;     // tray: "Hide main window"
    TTBXItem* TBItem_Minimize = nullptr;         // file menu: "Minimize to tray"
    TTBXItem* ItemUpdate = nullptr;              // help menu: "Check for &Updates"
    TTBXItem* CheckforUpdatesItemPop = nullptr;  // tray: "Check for updates"

    // -- The command surfaces (MainFormCommandMap.cpp): the menu bar's menus, the two
    //    toolbars and the popup menus hold the entries of the command map (app/CommandMap.h),
    //    built with the form. The entries below are the ones other code reaches by name.
    TTBXPopupMenu* MainPopupMenu = nullptr;            // the tray icon's menu
    TTBXPopupMenu* PopupMenuMainTrayCancel = nullptr;  // the tray's menu while an operation runs
    TTBXPopupMenu* PopupMenuFileInfoPanel = nullptr;   // the image note's text box
    TTBXPopupMenu* PopupMenuClipartContext = nullptr;
    TTBXPopupMenu* PopupMenuFrameContext = nullptr;
    TTBXPopupMenu* PopupMenuShellContextBackground = nullptr;  // the browser list's background
    // The pictures of the toolbars and of the menus, and the same redrawn at the icon size.
    TImageList* TBImageList_Toolbar = nullptr;
    TImageList* TBImageList_ToolbarResized = nullptr;
    TImageList* ImageList_Menus = nullptr;
    TImageList* ImageList_MenusResized = nullptr;
    // Draws the command pictures (app/CommandPictures.h) into TBImageList_Toolbar and
    // ImageList_Menus at size x size, unless they already hold them at that size
    // (MainFormCommandPictures.cpp).
    void FillCommandPictures(int size);
    // The size TBImageList_ToolbarResized and ImageList_MenusResized were made at from the
    // pictures drawn now; 0 once the pictures are drawn again.
    int CommandPicturesResizedTo = 0;
    // The index of the picture of a command in both lists; -1 when it has none.
    int CommandImageIndex(const std::string& key) const;
    std::map<std::string, int> CommandImageIndexes;  // by picture key, once filled
    TTBXItem* TBItemShowQuickCapture = nullptr;
    TTBXItem* MenuItemTrayShowQuickCaptureBar = nullptr;
    TTBXItem* PopMenuPrintItem = nullptr;
    TTBXItem* PrintScreenshotQuickItem = nullptr;
    TTBXItem* TBItemToggleShotForm = nullptr;
    TTBXItem* UseTimerItem = nullptr;
    TTBXItem* ItemOpenLastInEditor = nullptr;
    TTBXItem* ScanImageMenuItem = nullptr;
    TTBXItem* ScanImageToggleDialogMenuItem = nullptr;
    TTBXItem* TBItemDoScan = nullptr;
    TTBXItem* TBItemScanDialogToggled = nullptr;
    TTBXItem* TBItemMoveAllToDatedFolder = nullptr;
    TTBXItem* TBItem_CursorObject = nullptr;
    // The sort entries of the View menu and of the browser's background menu; Tag is the
    // sort order's index.
    TTBXItem* TBItemSortByDate = nullptr;
    TTBXItem* TBItemSortByDateC = nullptr;
    TTBXItem* TBItemSortByCreationDate = nullptr;
    TTBXItem* TBItemSortByCreationDateC = nullptr;
    TTBXItem* TBItemSortByName = nullptr;
    TTBXItem* TBItemSortByNameC = nullptr;
    TTBXItem* TBItemSortByReverseMod = nullptr;
    TTBXItem* TBItemSortByReverseDate = nullptr;
    TTBXSubmenuItem* SetSelectionSize = nullptr;             // Edit: the favourite sizes
    TTBXSubmenuItem* ResizetoPresetSelectionSize = nullptr;  // Edit: "80x60", the sizes, the rest
    TTBSeparatorItem* TBSeparatorItemEndResizeMenu = nullptr;
    TTBXSubmenuItem* ToolsMenuItem = nullptr;
    TTBXSubmenuItem* TBXSubmenuItemBorders = nullptr;
    TTBXSubmenuItem* TBXSubmenuItemSelectionMode = nullptr;
    TTBXSubmenuItem* TBSubmenuItemSendTo = nullptr;
    TTBXSubmenuItem* TBXSubmenuItemScan = nullptr;
    TTBXSpinEditItem* TBXSpinEditItemQuickBackgroundRemove = nullptr;
    void BuildCommandSurfaces();
    // The entries of the preset-size menus and the resize and thumbnail dialogs' preset
    // lists, from the favourite sizes (MainFormMenuSections.cpp).
    void RebuildPresetSizeLists();

    // -- Applying the options to the window, its menus, timers and helper forms
    //    (MainFormApplyOptions.cpp): at the end of start-up, after the options dialog's OK and
    //    Apply, after a settings restore and after a sort choice.
    TacAppAutoRun* acAppAutoRun = nullptr;  // the start-at-login entry, "/autorun"
    // mayOpenFile false (the options dialog's Cancel): no file is opened when none is open.
    void ApplyOptionsToUI(bool mayOpenFile = true);
    // Checks the sort entries whose Tag is the sort option's index, unchecks the others.
    void SyncSortMenuChecks();
    // The show-bar entries take the bar option's state, then the bar follows it.
    void UpdateQuickCaptureBarVisibility(bool reveal);

    // -- Members the constructor builds for other subsystems (freed by the destructor).
    std::unique_ptr<CPSAPIT> ProcessReader;  // the program behind a window
    // The recursive file collectors: clipart folders and files, frame folders and files,
    // object tool presets; watermarks, SendTo shortcuts and tool files share the sixth.
    std::unique_ptr<HxConfigManager<ConfigEntry>> ClipartFolderCollector;
    std::unique_ptr<HxConfigManager<ConfigEntry>> ClipartFileCollector;
    std::unique_ptr<HxConfigManager<ConfigEntry>> FrameFolderCollector;
    std::unique_ptr<HxConfigManager<ConfigEntry>> FrameFileCollector;
    std::unique_ptr<HxConfigManager<ConfigEntry>> PresetFileCollector;
    std::unique_ptr<HxConfigManager<ConfigEntry>> FileListCollector;

    // -- Life-cycle flags (MainForm.cpp): they move only from false to true, except
    //    QuitRequested, InsideCloseQuery and ModalMessageShowing.
    bool InitializeStarted = false;
    bool Initialized = false;
    bool QuitRequested = false;
    bool ForcedQuit = false;
    bool InsideCloseQuery = false;
    // The end of the session's question about the image was declined, or its save failed:
    // the close that follows keeps the changes (KeepUnsavedWork) instead of saving again.
    bool SaveDeclinedAtEnd = false;
    bool didshutdown = false;
    bool ShouldSaveOnExit = false;
    bool ModalMessageShowing = false;
    bool MainWindowWasVisible = false;
    int StartupWindowState = 0;  // 0 normal, 1 minimised, 2 maximised
    bool OwnCommandLinePending = false;
    TStringList* HandedOverParameters = nullptr;  // owned; null until the first hand-over
    bool HandOverPending = false;  // HandedOverParameters still waits for its tick (also when empty)
    // DoPreRun has ended, with every question of the start-up answered: the command line
    // waits until then.
    bool StartupFinished = false;
    bool PrintNextCapture = false;
    // The screenshot folder was switched explicitly in this run (also called
    // ScreenshotFolderChosen): the folder switch sets this one flag, start-up then keeps
    // that folder instead of the start-up folder.
    bool ScreenshotFolderSwitched = false;
    // The browser list's layout handler (OnLayoutChange) before the main form's scroll-bar
    // rule took its place (the rule chains to it); DoShutdown puts it back.
    TNotifyEvent SavedShellListWindowProc;
    // True while the settings are loaded; IsReady answers false meanwhile.
    bool LoadingSettings = false;
    bool LoadingOptionsSettings = false;
    // The settings shown after the window exist were loaded; no safe save runs before.
    bool flag_didloadpostdisplaysettings = false;

    bool IsQuitRequested() const { return QuitRequested || ForcedQuit; }
    bool IsInitialized() const { return Initialized; }
    bool IsReady() const { return Initialized && !LoadingSettings && !LoadingOptionsSettings; }
    // Closes the form (running its close query) unless the close query runs or the program
    // has shut down.
    void CloseUnlessClosing();

    // -- Start-up (MainFormStartup.cpp).
    void InitFormState();
    // Once; a second call returns at once.
    void DoInitialize();
    void DoPreRun();
    void set_StartupWindowState(int v) { StartupWindowState = v; }

    // -- Configuration folders (MainFormConfigFolders.cpp). Folders end with "/".
    AnsiString ProgramFolder;
    AnsiString ProgramDrive;  // the text before the first "/": empty for every absolute path
    AnsiString ConfigFolder;
    AnsiString TempFolder;           // ConfigFolder + "Temp"
    AnsiString ObjectPresetsFolder;  // ConfigFolder + "ObjectPresets"
    AnsiString DefaultScreenshotFolder;  // ConfigFolder + "Screenshots"
    bool PortableMode = false;
    void SetupConfigFolders();
    // The same for a program that lies in programFolder (ending with "/").
    void SetupConfigFoldersFor(const AnsiString& programFolder);
    // Points the settings store at ConfigFolder + "Pictavo.ini" and the tools store at
    // ConfigFolder + "PictavoTools.ini".
    void SetSettingsFileNames();
    // Points them at path and path + "tools.ini".
    void SetSettingsFileNamesTo(const AnsiString& path);
    // Says, once the start is done, when others than the user may change the configuration
    // folder or its Temp folder: the settings and the files the program keeps lie there.
    void ReportConfigFoldersOpenToOthers();

    // -- Form events (MainForm.cpp).
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // The open file is highlighted in the browser on the first show only.
    bool FirstShowPending = true;

    // -- Settings load (MainFormSettings.cpp). The savers' table is in app/SettingsSavers.h.
    TrsUserEncryptor* rsUserEncryptor1 = nullptr;  // keeps the store's secrets protected
    bool LoadSettings();
    bool LoadOptionsFormSettings();
    bool LoadPostDisplaySettings();
    void LoadSettingsSteps();
    // Restores the settings of another file; false when anything raised.
    bool LoadSettingsFromFile(const AnsiString& path);
    bool SaveOptionsFormSettings();
    // The sentinel of a finished load or save: index 0 becomes 1 and anything else 0.
    void FlipShutdownBugTest();
    // The print-preview parameters of a view as "PRSETv1:" and hexadecimal bytes
    // (app/PrintPreviewText.h); io may be null.
    void LoadPrintPreviewParams(TImageEnIO* io, const AnsiString& text);
    AnsiString SavePrintPreviewParams(TImageEnIO* io);
    // What the start-up load could not take: the reason a file could not be read, and the
    // keys that were skipped. Reported once by ReportSettingsProblems.
    AnsiString SettingsLoadError;
    void ReportSettingsProblems();
    // A settings or tools file cut short or damaged (app/SettingsFileCheck.h), or one that
    // cannot be read while a good copy can, is kept aside and the newest good copy the safe
    // save left takes its place; without a good copy a cut file keeps its whole lines. Raises
    // when the file cannot be kept aside. The note tells the user, once with the other
    // problems.
    void RecoverDamagedSettingsFile();
    AnsiString SettingsRecoveryNote;

    // -- Safe settings save (MainFormSettingsSave.cpp).
    // True also after a failed save; false only when the post-display settings were never
    // loaded.
    bool SaveSettings();
    // A backup to path (and path + "tools.ini"); false when the save raised.
    bool SaveSettingsToFile(const AnsiString& path);
    AnsiString SaveStageText;  // the step shown in error messages
    // The last report of settings that could not be saved: the same problem is told once,
    // until a save succeeds.
    AnsiString SettingsSaveProblem;
    // Called with 0 when a save is asked for, then after each step with its number (tests
    // stop the process there).
    void (*SaveStepHook)(int step) = nullptr;

    // -- Saved values the savers ask the form for (MainFormSettingsUser.cpp).
    AnsiString LastManualClipartDir;  // folder of the last clip-art file chosen by hand
    bool SaveAsClearMetaDataFlag = false;
    // The last region drawn in the editor (image pixels; x -1: none) and the repeat region
    // (screen pixels).
    int LastManualRegionX = -1, LastManualRegionY = -1, LastManualRegionWidth = -1, LastManualRegionHeight = -1;
    int RepeatRegionX = 0, RepeatRegionY = 0, RepeatRegionWidth = 0, RepeatRegionHeight = 0;
    void rsPropSaver1GetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);
    void rsPropSaver1SetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);
    void rsPropSaverAfterDisplayGetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);
    void rsPropSaverAfterDisplaySetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);
    void rsPropSaver2GetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);
    void rsPropSaver2SetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);

    // -- Visibility, minimise and tray (MainFormVisibility.cpp). MinimizeMainWindow and
    //    RestoreMainWindow are the only roads by which the main window goes away and comes
    //    back; both refuse with a beep while a guarded message shows.
    TImageList* IconImageList = nullptr;    // the tray's pictures: 0 normal, 1 capturing
    TTimer* FocusTimer = nullptr;           // 50 ms, disabled: gives the focus back
    TTimer* TimerPreventPageout = nullptr;  // 60000 ms, disabled: reads the folder's files
    // From construction until the first restore that finds the window shown.
    bool ReMaximizePending = true;
    TWinControl* RememberedMainControl = nullptr;    // the form's active control before a capture
    TWinControl* RememberedScreenControl = nullptr;  // the screen's
    int FocusRetryCount = 0;
    bool MinimizeMainWindow();
    void RestoreMainWindow(bool activate);
    // Nothing during a capture; else restores (to the front) a hidden window, minimises a
    // shown one. Whether the window is shown afterwards.
    bool ToggleMainWindowVisibility();
    bool IsMainWindowHidden();
    // Whether one of the program's other windows shows (the late ones unless ignored).
    bool IsAnyToolWindowVisible(bool ignoreLateForms);
    void acTrayIconDblClick(TObject* Sender);
    // A tray came after the start and holds the icon now.
    void CoolTrayIconTrayCreated(TObject* Sender);
    void Item_HideMainWindowClick(TObject* Sender);
    void TBItem_MinimizeClick(TObject* Sender);
    void DoOnMinimize(TObject* Sender);
    void DoOnHideStuff2();
    void AppTrayRestore(bool activate);
    void AppTrayMinimize();
    void UpdateTrayIconVisibility();
    bool IsTrayIconWanted();
    void UpdateShowHideMenuItems();
    // 0 the normal picture, else the capturing one.
    void SetTrayIconIndex(int index);
    void RecreateTrayIcon();
    void RememberFocusedControl();
    void FocusTimerTimer(TObject* Sender);
    void RestoreActive();
    void RememberMaximizedState();
    void ReMaximizeOnFirstRestore();
    bool RestoreMaximized();
    void RestoreOrBringToFront();
    void BringMainWindowToFront();
    void StayMinimizedAfterOtherFormShown();
    void TimerPreventPageoutTimer(TObject* Sender);
    void UpdateWindowCaption();
    void ShowTrayGreeting();
    void CheckForUpdates(const AnsiString& switches);
    void ItemUpdateClick(TObject* Sender);
    void ShowUpdateMenuItem();
    void FormKeyPress(TObject* Sender, char& Key);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

    // -- Guarded messages, confirmations and balloons (MainFormMessages.cpp). A second
    //    message while one shows only beeps.
    TTimer* TimerBalloonKiller = nullptr;  // 2000 ms, disabled: hides the balloon
    void BeginModalMessage();
    void EndModalMessage();
    void ShowMessageGuarded(const AnsiString& text);
    void ReportSaveFailure(const AnsiString& text);
    // MB_* flags; the answer is not returned.
    void MessageBoxGuarded(const AnsiString& text, const AnsiString& caption, UINT flags);
    // True at once when option is checked; else asks with "Don't ask me to confirm this
    // again.": the first button confirms and carries the box into option (may be null).
    bool ConfirmDontAskAgain(const AnsiString& title, const AnsiString& message, TCheckBox* option);
    // The same with the caller's buttons (one caption per line) and no cancel button.
    bool ConfirmDontAskAgainChoice(const AnsiString& title, const AnsiString& message, TCheckBox* option,
                                   const AnsiString& buttons);
    // The same with "Cancel" after the caller's buttons; closing the box answers button 1.
    bool ConfirmDontAskAgainChoiceOrCancel(const AnsiString& title, const AnsiString& message, TCheckBox* option,
                                           const AnsiString& buttons);
    // The title is cut to 63 and the text to 255 characters. With startHideTimer the
    // balloon goes after 2 seconds whatever its display time.
    void ShowTrayBalloon(const AnsiString& title, const AnsiString& text, uint8_t seconds, bool startHideTimer);
    void HideTrayBalloon();
    void TimerBalloonKillerTimer(TObject* Sender);
    // Handles pending messages, except while a quit is requested or the close query runs.
    void ApplicationProcessMessages();
    void DebugStage(const AnsiString& stage) { (void)stage; }
    void DebugNote() {}
    bool HasMultipleMonitors();

    // -- Single instance and command line (MainFormCommandLine.cpp). The own command line runs
    //    30 ms after the loop starts, a handed-over one on the timer's next tick after it.
    TOneInstance* OneInstance = nullptr;  // "Pictavo": manual Init, no restore, halts a second start
    // Whether one own argument equals sw exactly (case-sensitive, whole argument).
    bool HasCommandlineSwitch(const AnsiString& sw);
    void DeferCommandlineProcessing();
    void OneInstanceInstanceStarted(TObject* Sender, TStrings* Params);
    void TimerDeferredCommandlineProcessTimer(TObject* Sender);
    bool ProcessOwnCommandline();
    // Whether the own command line, not yet interpreted, names an existing file to open.
    bool OwnCommandLineNamesFile();
    // False only when "-capture" was rejected.
    bool ProcessCommandlineArgs(TStrings* args, bool ownStart);

    // -- Message map (MainFormMessageMap.cpp): display changes, the quit protocol (WM_USER and
    //    WM_CLOSE with 98/99), the end of the session and the minimise command.
    void Dispatch(TMessage& Message) override;
    void WMDisplayChange(TMessage& Message);
    void WMClose(TMessage& Message);
    void WMQueryEndSession(TMessage& Message);
    void WMEndSession(TMessage& Message);
    void WMSysCommand(TMessage& Message);
    void WMUser(TMessage& Message);

    // -- Close, quit and shutdown (MainFormClose.cpp).
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // False cancels the close.
    bool SaveAndShutdownOnExit();
    // True when the caller may go on.
    bool SaveChangesOnExit();
    // Once; later calls do nothing.
    void DoShutdown();
    // No further start is handed over to this instance any more.
    void StopTakingStarts();

    // -- What an end that cannot wait keeps (MainFormEndOfRun.cpp). At a forced quit (the end
    //    of the session, the X server going away) the image that is not on disk (a capture
    //    waiting in the post-capture dialog, one left unsaved or whose save failed) goes where
    //    captures go, else into TempFolder, and unsaved changes that nobody could answer for
    //    into TempFolder as a copy. What was kept and which uploads did not finish is noted in
    //    TempFolder for the next start, which tells the user (ReportLastEnd).
    void KeepUnsavedWork();
    // What the dialogs open at that moment hold, typed by the user and not confirmed (the
    // e-mail form, the external tools editor), each in a file of its own in TempFolder.
    void KeepTypedInput();
    // The e-mail form again with a kept draft; its OK sends it, or adds it to the SendTo list.
    // False when nothing was settled there: OK could not hand the mail over.
    bool ReopenMailDraft(const endnote::TMailDraft& draft);
    void NoteUnfinishedUploads();
    // The e-mails still being sent through the SMTP client, kept for the next start, which
    // offers to send them again, and the e-mails whose send failed, kept as drafts
    // (output/MainFormEmail.cpp keeps track of them).
    void NoteUnsentMails();
    // The sends are given up first (the server's connection cut), at most for a second or two;
    // a mail the server has taken is not among them. They are then no longer tracked.
    std::vector<endnote::TMail> UnsentMails();
    // False, and said, when the options name no server or sender to send with.
    bool SendKeptMail(const endnote::TMail& mail);
    // Written where nobody but the user may read it, under a free name "stem <time>.txt" of
    // TempFolder; empty when it could not be written.
    AnsiString KeepTextInTempFolder(const AnsiString& stem, const std::string& text);
    // The pictures a mail sent now would attach (the selected files, else the open picture),
    // the open one as KeepUnsavedWork kept it when it did.
    std::vector<std::string> MailAttachmentsAtEnd();
    // The draft in a file of its own in TempFolder, named by the note; a mail's pictures are
    // attachments, else MailAttachmentsAtEnd().
    void KeepMailDraft(endnote::TMailDraft draft, const std::vector<std::string>* attachments);
    AnsiString KeptPictureAtEnd;  // where KeepUnsavedWork kept the open picture
    std::shared_ptr<endnote::TMailDraft> DraftInForm;  // a kept draft the e-mail form shows again
    void WriteEndNote();
    void ReportLastEnd();
    AnsiString EndNoteFile() const;
    // The X server went away: the end of the session without a question, while the program
    // can still write files (platform/ui/Session.h).
    void EndWithoutDisplay();
    TStringList EndNote;  // an entry's kind (app/EndNote.h), a tab, the path, a tab, what it is
    AnsiString LastSaveFailure;  // the last failed write's report (ReportSaveFailure)

    // -- View and zoom commands (MainFormZoom.cpp). The view's zoom is in percent.
    TCheckBox* AutoFitCheckBox = nullptr;  // "AutoFit": the view fits large images
    TLabel* acLabel_Zoom50 = nullptr;      // the quick zoom labels, by caption
    TLabel* acLabelView100 = nullptr;
    TLabel* acLabel_Zoom200 = nullptr;
    TLabel* acLabel_Stretch = nullptr;
    TLabel* acLabel_Fit = nullptr;
    TLabel* acLabel_SelectZoom = nullptr;
    TTimer* TimerUpdateSmoothing = nullptr;         // 300 ms, disabled
    TTimer* TimerUpdateCloseupSelection = nullptr;  // 250 ms, disabled
    TTimer* TimerUpdatePixel = nullptr;             // 50 ms, disabled
    // False while the program moves ZoomTrackBar itself, so the move is not a user zoom.
    bool ZoomTrackBarFollows = false;
    bool ZoomPanelDragging = false;  // between a press on the zoom panel and its release
    // The pixel under the cursor: the last mouse position over the editor (client pixels),
    // its colour and its text ("#RRGGBB", then "  (alpha)" when not opaque).
    int LastEditorMouseX = 0, LastEditorMouseY = 0;
    TColor LastPixelColor = clBlack;
    AnsiString LastPixelText;
    void SetZoomPercent(double percent);
    void ZoomByFactor(double factor);
    void RequestSmoothingUpdate();
    void CopyPixelColorToClipboard();
    void TBItem_View50pClick(TObject* Sender);
    void Viewat100ItemClick(TObject* Sender);
    void TBItem_View200pClick(TObject* Sender);
    void ZoomtoSelectionItemClick(TObject* Sender);
    void ViewtoFitItemClick(TObject* Sender);
    void FitWidthItemClick(TObject* Sender);
    void FitHeightItemClick(TObject* Sender);
    void ViewtoStretchItemClick(TObject* Sender);
    void acLabelViewQuickClick(TObject* Sender);
    void ZoomTrackBarChange(TObject* Sender);
    void ZoomLevelPanelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ZoomLevelPanelMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ZoomLevelPanelMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ZoomLevelPanelExit(TObject* Sender);
    void ZoomLevelLabelDblClick(TObject* Sender);
    void ZoomLevelPanelClick(TObject* Sender);
    void Panel_ImageZoomLabelsResize(TObject* Sender);
    void ImageEnWinMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);
    void ItemAdjustToViewClick(TObject* Sender);
    void TimerUpdateSmoothingTimer(TObject* Sender);
    void TimerUpdateCloseupSelectionTimer(TObject* Sender);
    void TimerUpdatePixelTimer(TObject* Sender);
    void StatusBarDrawPanel(TStatusBar* Bar, TStatusPanel* Panel, const TRect& Rect);
    void TBItemCopyPixelColorToClipboardClick(TObject* Sender);

    // -- Preset sizes, canvas and resampling (MainFormPresetSizes.cpp, MainFormCanvas.cpp),
    //    colour depth, merge and flatten (MainFormColorDepth.cpp). The preset entries take
    //    their size from their caption ("640x480", "50%").
    void SelectPresetSizeRegion(TObject* Sender);
    // A centred region of that size, the whole width or height where it does not fit.
    void SelectCenteredRegion(int width, int height);
    void ResizePresetSizeRegion(TObject* Sender);
    void TBItemQuickExpandCanvasClick(TObject* Sender);
    // False, and nothing changed, for a size below one pixel or one the image cannot have.
    bool ResampleImageOfView(TImageEnView* view, int width, int height);
    // The new canvas area gets colour, at alpha 0 when transparent.
    void ResizeCanvasOfView(TImageEnView* view, int width, int height, TIEHAlign hAlign, TIEVAlign vAlign,
                            TColor colour, bool transparent);
    // With fit, a paint layer of another size than the image is then laid at the image's size.
    void ResizePaintLayer(int width, int height, TIEHAlign hAlign, TIEVAlign vAlign, bool fit);
    // The paint layer's pixels on a transparent bitmap of the new size, placed by the
    // alignments and cut where they do not fit.
    void RelayPaintLayerBitmap(int width, int height, TIEHAlign hAlign, TIEVAlign vAlign);
    void TBItemColorDepthClick(TObject* Sender);
    void TBItemMergeAlphaAndFlattenObjectsClick(TObject* Sender);

    // -- Side panel, search bar, zoom display and the standalone screenshot window
    //    (MainFormSidePanel.cpp).
    TComboBox* ComboBoxSearch = nullptr;  // on PanelSearch; the filter text
    TButton* ButtonSearchClear = nullptr; // "Clear search"
    AnsiString SearchText;        // trimmed, without its leading "~"
    bool SearchInverted = false;  // the filter text began with "~"
    TWinControl* NormalBrowserParent = nullptr;  // PanelThumbFile's parent in the normal layout
    void NameEditChange(TObject* Sender);
    void RichEditChange(TObject* Sender);
    void NameEditKeyPress(TObject* Sender, char& Key);
    void RichEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    bool SaveChangesIfModified();
    AnsiString GetCurrentOrNewFileName();
    void ContentsItemClick(TObject* Sender);
    void TBItem_ColorAdjustGoClick(TObject* Sender);
    void acSplitterPanelFileSideBarResize(TObject* Sender);
    void scFontComboBox_TextDropDown(TObject* Sender);
    void scFontComboBox_TextExit(TObject* Sender);
    void ToggleSearchBar();
    void SetSearchText(const AnsiString& text);
    void SetSearchFilter(const AnsiString& text, bool force);
    void SyncZoomControls(bool moveBar);
    void UpdateZoomLabel();
    void ApplyToolbarButtonChecklist();
    AnsiString BrowseForScreenshotFolder();
    AnsiString ChooseScreenshotFolder(bool alsoSetOption);
    void OpenImageFileDialog();
    bool CombineWithImageFile(const AnsiString& file);
    bool IsShotFormEnabled();
    void UpdateShotFormPlacement();
    void CloseShotForm();
    bool ShowEffectsPreview();
    void ZeroActiveRegion();
    // -- Capture, scan and tray commands (MainFormCaptureCommands.cpp).
    // Lets the menu go from the screen (150 ms, no events handled), names the capture and
    // starts it.
    void CaptureFromMenu(const AnsiString& modeName, int mode);
    // A capture or another cancellable operation runs (the tray shows its cancel menu).
    bool IsOperationRunning();
    void GrabscreenshotofentireWorkspaceMClick(TObject* Sender);
    void GrabscreenshotofcurrentScreenMClick(TObject* Sender);
    void GrabscreenshotofselectedRegionMClick(TObject* Sender);
    void GrabscreenshotofselectedObjectClick(TObject* Sender);
    void GrabscreenshotofFixedSizeRegionMClick(TObject* Sender);
    void GrabscreenshotRepeatMClick(TObject* Sender);
    void GrabscreenshotDirectXMClick(TObject* Sender);
    void GrabscreenshotofActiveWindowMClick(TObject* Sender);
    void GrabscreenshotWebcamMClick(TObject* Sender);
    void CoolTrayIconClick(TObject* Sender);
    void TBItemDoScanClick(TObject* Sender);
    void TBItemScanDialogToggledClick(TObject* Sender);
    void MenuItemTrayCancelOperationClick(TObject* Sender);

    // -- Program commands (MainFormProgramCommands.cpp): the options dialog's entries, the
    //    toggles that mirror options (the options hold the state), the outside editor, the
    //    web pages and the exit.
    void PreferencesItemClick(TObject* Sender);
    void TBItemScannerOptionsClick(TObject* Sender);
    void ShowUploadingOptions();
    bool AutoUploadNewScreenshot();
    void TBItemShowQuickCaptureClick(TObject* Sender);
    void MenuItemTrayShowQuickCaptureBarClick(TObject* Sender);
    void PopMenuPrintItemClick(TObject* Sender);
    void TBItemToggleShotFormClick(TObject* Sender);
    void TBItemToggleShotFormTrayClick(TObject* Sender);
    void ImageEditorButtonClick(TObject* Sender);
    // The pages' addresses are the keys "TutorialsUrl", "WebsiteUrl" and "ForumUrl" of the
    // section "Links" of the settings file, read at each use; only http and https open.
    void TBItemScreencastsClick(TObject* Sender);
    void VisitWebsiteItemClick(TObject* Sender);
    void VisitForumItemClick(TObject* Sender);
    // Opens the address under key of the settings file's "Links" section; beeps when it is
    // empty or not an http or https address.
    void OpenLinkSetting(const char* key);
    void ExitItemClick(TObject* Sender);
    // Output entries: they hand over to the output subsystem.
    void TBItemShowInternalUploaderClick(TObject* Sender);
    void ItemOpenLastInViewerClick(TObject* Sender);
    void ItemUploadlastimagewithZUploaderClick(TObject* Sender);
    void ItemPrintlastcaptureClick(TObject* Sender);
    void MainPopupMenuPopup(TObject* Sender, bool FromLink);

    // -- Services and diagnostics (MainFormServices.cpp).
    // The capture component could not grab, or the user cancelled: the end of that capture.
    void ZIDScreenCaptureCaptureError(TObject* Sender);
    bool ChangeToProgramFolder();
    // The monitor report's text, one line each ending "\r\n".
    AnsiString MonitorReportText();
    void TBXItemDebugInfoClick(TObject* Sender);
    void TBItemDebugPlayImageEnViewClick(TObject* Sender);
    void TBItemDebugTestAlphaMergeClick(TObject* Sender);

    // -- Crop to the selection, AutoCrop and the background selection with its spin item
    //    (MainFormImageCrop.cpp). The background selection stores the content as the active
    //    region; the spin item's value is its tolerance.
    void CroptoSelectionItemClick(TObject* Sender);
    // The image, and the paint layer when there is one, to the selection's bounding rectangle.
    void CropImageToSelection();
    void TBItemAutoCropClick(TObject* Sender);
    void SelectAutoCropRect(int tolerance, TColor colour);
    void QuickBackgroundRemove();
    // The spin item's range, look and handlers; once the command surfaces exist.
    void SetupQuickBackgroundRemoveItem();
    void TBXSpinEditItemQuickBackgroundRemoveValueChange(TObject* Sender, double AValue);
    void TBXSpinEditItemQuickBackgroundRemoveBeginEdit(TObject* Sender);

    // -- The scanner toolbar's rotations and one-click corrections (MainFormScannerTools.cpp).
    //    The rotations read Ctrl at the click: held, they turn by a finer angle.
    void TBItemRotateLeft90Click(TObject* Sender);
    void TBItemRotateLeftBigClick(TObject* Sender);
    void TBItemRotateLeftSmallClick(TObject* Sender);
    void TBItemRotateRightSmallClick(TObject* Sender);
    void TBItemRotateRightBigClick(TObject* Sender);
    void TBItemRotateRight90Click(TObject* Sender);
    void TBItemAutoSkewClick(TObject* Sender);
    void TBItemScanEnhanceSharpenClick(TObject* Sender);
    void TBItemScanHighPassFilterClick(TObject* Sender);
    void TBItemAutoGainOffsetClick(TObject* Sender);
    void TBItemAutoEnhance1Click(TObject* Sender);
    void TBItemAutoEnhance2Click(TObject* Sender);
    void TBItemAutoWhiteBalanceClick(TObject* Sender);
    void TBItemInvertColorsClick(TObject* Sender);
    void TBItemDoFineRotationClick(TObject* Sender);
    void TBItemImageCorrectionToolClick(TObject* Sender);
    // The effects-preview dialog on proc's image, over the editor view; true when applied.
    bool RunEffectsPreviews(TImageEnProc* proc);

    // -- Selection and effect entries that hand over to the editor (MainFormImageForwarders.cpp).
    void UndoItemClick(TObject* Sender);
    void TBItem_RedoClick(TObject* Sender);
    void UnselectItemClick(TObject* Sender);
    void CroptoSelectionItemWithEffectsClick(TObject* Sender);
    void ItemBorder_SpliceStyleClick(TObject* Sender);
    void TBItemEraseSelectionClick(TObject* Sender);
    void TBItemRemoveDetailsSelectedRegionClick(TObject* Sender);
    void TBItemRemoveCaptionClick(TObject* Sender);
    void TBItemBrowseWatermarkFolderClick(TObject* Sender);
    // A watermark entry: its Tag names the watermark.
    void TBItem_WatermarkItemClick(TObject* Sender);
    void ItemResizeImageClick(TObject* Sender);

    // -- File, clipboard and deletion commands (MainFormFileCommands.cpp,
    //    MainFormClipboardCommands.cpp); the delete confirmation is with the messages.
    // "OLDER/PV_" and today's date, set each time the MoveTo menu opens.
    AnsiString DatedMoveSubPath;
    // "Remove all meta data (image comments)" on the save dialog's panel; null whenever no
    // dialog runs (it goes with the panel).
    TCheckBox* CheckBoxRemoveMetaData = nullptr;
    // The delete confirmation; true when the files may go.
    bool ConfirmAndDeleteFiles(int count, bool recycle);
    void SaveChangesNowItemClick(TObject* Sender);
    void TBItem_SaveNewVersionMenuClick(TObject* Sender);
    // The open file again as last saved.
    void DiscardChanges();
    void DiscardAllChangesItemClick(TObject* Sender);
    void TBItemClearFileClick(TObject* Sender);
    void TBItemCreateNewBlankClick(TObject* Sender);
    void TBItemPasteImageAsNewFileClick(TObject* Sender);
    // The clipboard's objects, or its image as a new object, centred at the mouse (the
    // editor's Ctrl+V).
    void TBItemPasteClipboardImageClick(TObject* Sender);
    void ButtonCopyPathClipboardClick(TObject* Sender);
    void CopyPathToClipboardPopMenuClick(TObject* Sender);
    void TBItemCopyScreenshotToClipboardClick(TObject* Sender);
    void CopyItemToClipboardItemClick(TObject* Sender);
    void TBItemCopyFileObjectsToClipboardClick(TObject* Sender);
    void CopyTexttoClipboard1Click(TObject* Sender);
    void TBSubmenuItem6Popup(TObject* Sender, bool FromLink);
    void TBSubmenuItem7Popup(TObject* Sender, bool FromLink);
    void CopyBitmapToClipboardPopMenuClick(TObject* Sender);
    void CopyFileToClipboardPopMenuClick(TObject* Sender);
    void TBItemDeleteFileClick(TObject* Sender);
    void TBItem_ToolbarDeleteImageClick(TObject* Sender);
    void TBItemDeleteSelectedClick(TObject* Sender);
    void TBItemDeleteAllFilesClick(TObject* Sender);
    void TBSubmenuItem_MoveToPopup(TObject* Sender, bool FromLink);
    void TBItemMoveAllToDatedFolderClick(TObject* Sender);
    void TBItemMoveOldScreenshotsClick(TObject* Sender);
    void TBItemMoveAllToOldArchiveClick(TObject* Sender);
    void TBItemOpenFileClick(TObject* Sender);
    void BrowseforScreenshotDirectoryItemClick(TObject* Sender);
    void ExploreatScreenshotDirectoryItemClick(TObject* Sender);
    void TBItemSaveSelectedAsPdfClick(TObject* Sender);
    void TBItemSaveSelectedAsAnimatedGifClick(TObject* Sender);
    // Runs SaveImageEnDialog; true when a file was chosen.
    bool ExecuteSaveCopyDialog();
    void SaveImageEnDialogCreateCustomControls(TObject* Sender);
    void SaveImageEnDialogDestroyCustomControls(TObject* Sender);
    void SaveImageEnDialogClose(TObject* Sender);

    // -- Thumbnail creation (MainFormThumbnail.cpp), with the thumbnail dialog's settings. The
    //    toolbar's entry takes the dialog's last settings without showing it.
    void ItemSaveThumbClick(TObject* Sender);
    void TBItem_SaveThumbnailClick(TObject* Sender);
    // The open image or its selection, flattened, fitted, decorated and written beside the
    // source as a new file; then the thumbnail or the unchanged source in the editor.
    void MakeThumbnail();
    // Resamples the editor's image into the box by the dialog's fitting rule (0: no limit).
    void FitImageToThumbnailBox(double maxWidth, double maxHeight);
    // Shadow and border by the dialog's choices.
    void DecorateThumbnail();

    // -- The editor view's events, the keys of the in-place editors and the text fields
    //    (MainFormEditorEvents.cpp), the comment box's menu (MainFormCommentMenu.cpp), the
    //    tool panel's grids, buttons, font and presets (MainFormToolPanelEvents.cpp) and the
    //    objects' anti-aliasing (MainFormObjectAntialias.cpp).
    bool FontSyncing = false;  // the font dialog's choice goes into the font box
    int SavedToolKind = -1;    // the tool page an object tool preset named, -1 none
    // The first decision of the objects' anti-aliasing applies whatever the view holds; while
    // suspended, every decision applies.
    bool ObjectAntialiasFirstTime = true;
    bool ObjectAntialiasSuspended = false;
    void ImageEnWinBeforeVectorialChanged(TObject* Sender);
    void ImageEnWinVectorialChanged(TObject* Sender);
    void ImageEnWinNewObjectPre(TObject* Sender, int hobj);
    void ImageEnWinTextEdit(TObject* Sender, int hobj, TObject* VisualObject);
    // A drag in object-select mode that caught no object (image pixels): the region instead.
    void ImageEnWinObjectRegionSelectFail(int x1, int y1, int x2, int y2);
    void ImageEnWinTextKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void ImageEnMViewFramesKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void NameEditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void Edit_Label_LineKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FilePanelPopup_UndoClick(TObject* Sender);
    void FilePanelPopup_CutClick(TObject* Sender);
    void FilePanelPopup_CopyClick(TObject* Sender);
    void FilePanelPopup_PasteClick(TObject* Sender);
    void FilePanelPopup_DeleteClick(TObject* Sender);
    void FilePanelPopup_ClearAllClick(TObject* Sender);
    void FilePanelPopup_SelectAllClick(TObject* Sender);
    void ImageEnMViewClipartMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageEnMViewFramesMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Opens the grid's selected file with the desktop; nothing without a selection.
    void PreviewGridImageInViewer(TImageEnMView* grid);
    void ItemPreviewClipartClick(TObject* Sender);
    void MenuItemPreviewFrameClick(TObject* Sender);
    void PopItemApplyBitmapAsWatermarkClick(TObject* Sender);
    void ButtonAdjustBitmapColorsClick(TObject* Sender);
    void ButtonCloseObjectPanelModeClick(TObject* Sender);
    void TBXItemToolPresetSaveClick(TObject* Sender);
    void TBXItemToolPresetManageClick(TObject* Sender);
    void TBXItemPresetObjectToolClick(TObject* Sender);
    // A preset that names the frames page chooses the frame tool here.
    void AddFrameItemClick(TObject* Sender);
    void ButtonFontDialogClick(TObject* Sender);
    void scFontComboBox_TextChange(TObject* Sender);
    void rsPropSaverToolPresetGetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);
    void rsPropSaverToolPresetSetUserProperty(TObject* Sender, const AnsiString& PropName, Variant& Value);
    void UpdateObjectAntiAliasSetting(bool forceOff);
    void ApplyObjectAntialiasOption(TImageEnVect* view);
    void DetachObjectsFromLayers(TImageEnView* view);

    // -- The browser list's events, the search bar's buttons and keys, the sort entries and
    //    the browser's timers (MainFormBrowserEvents.cpp). The list reports its file
    //    operations after performing them.
    TButton* ButtonSearchClose = nullptr;      // "Close search bar", on PanelSearch
    // Binds the list's, the search bar's and the timers' events (the constructor).
    void BindBrowserEvents();
    // Which items the list shows: the file types, the search filter, never a ".zip" folder.
    // A file without an extension is shown only when its content is a picture.
    void JamShellListAddItem(TObject* Sender, const TJamShellListItem* Item, bool& CanAdd);
    // What the content of files without an extension showed, by path with the size and write
    // time it was read at: a folder read again opens none of them again.
    struct TPictureContent {
        uint64_t Size = 0;
        uint64_t WriteTime = 0;
        bool Picture = false;
    };
    std::map<std::string, TPictureContent> PictureContentSeen;
    bool IsPictureByContent(const TJamShellListItem* Item);
    // Carries the ".objects" files along with the images the list copied, moved, renamed or
    // deleted.
    void JamShellListOperation(TObject* Sender, TJamShellOperations Operations, TStrings* Files,
                               const AnsiString& Destination);
    // kind: 1 move, 2 copy, 3 delete, 4 rename (destination is then the image's new path).
    // Always true.
    bool DoTransportObjectFileForImageFile(const AnsiString& file, const AnsiString& destination, int kind,
                                           bool recycle);
    void JamShellListContextMenuSelect(TObject* Sender, const AnsiString& Verb, bool& Execute);
    void JamShellListContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
    void JamShellListCreateColumns(TObject* Sender);
    void JamShellListBeforeFullRefresh(TObject* Sender);
    void JamShellListSort(TObject* Sender);
    // The scroll-bar rule, in place of the list's own layout handler (SavedShellListWindowProc).
    void ShellListWindowProc(TObject* Sender);
    // The rule alone: no horizontal and a vertical scroll bar, except that layout 3
    // ("Details (left)") shows the horizontal one. Also run when the layout is applied.
    void ApplyBrowserScrollBarRule();
    bool IsBrowserSortAscending();
    void TBItemToggleSearchBarClick(TObject* Sender);
    void ButtonSearchCloseClick(TObject* Sender);
    void ButtonSearchClearClick(TObject* Sender);
    void ComboBoxSearchChange(TObject* Sender);
    void ComboBoxSearchKeyPress(TObject* Sender, char& Key);
    void TBItemSortByItemClick(TObject* Sender);
    void TimerPendingFileSelectTimer(TObject* Sender);
    void RedrawTimerTimer(TObject* Sender);
    void TBItemDebugSelectLastClick(TObject* Sender);
    void TBItemDebugTestThumbnailFixClick(TObject* Sender);

    // ==== Capture control (capturectl/) ====================================================

    // -- Capture state (set and cleared on the capture road).
    bool CaptureRunning = false;     // the capture entry runs
    bool CaptureInProgress = false;  // from the start of a capture until its end
    // Modes are the capmode values of capturectl/CaptureModes.h.
    int LastCaptureMode = 0;       // of the latest accepted request
    int ComponentCaptureMode = 6;  // handed to the capture step (after the repeat fallback)
    HWND lastcap = 0;              // the capture's target window
    bool MainForegroundAtCaptureStart = false;
    bool MainHiddenAtCaptureStart = false;
    bool QuickBarWasVisible = false;
    AnsiString ScrapeText;          // the captured window's text ("%scrapetext%")
    AnsiString PendingEmailTarget;  // chosen during a capture
    AnsiString CaptureModeName;     // the "%capturemode%" text
    // Screen pixels; a width or height of 0 or less is none.
    struct TScreenRegion {
        int X = 0, Y = 0, Width = 0, Height = 0;
    };
    TScreenRegion CapturedRegion;  // the latest component or wizard capture
    int DelayMs = 0;                      // the delay option, taken when the options are applied
    TTimer* TimerAutoCapture = nullptr;   // timed auto-capture, disabled in the form

    // -- The capture entry (MainFormCaptureEntry.cpp).
    int CaptureRoadDepth = 0;  // requests, scans, snapshots and pipeline runs under way (capturectl/CaptureRoad.h)
    // A capture, or a box or dialog of one, is under way (the red-box picker included): a
    // trigger that comes now is refused.
    bool IsCaptureUnderWay();
    void ScreenShot(int mode);
    // The open image saved before a capture replaces it; when the save fails its error box
    // ends with the consequence for the capture.
    bool SaveOpenImageBeforeCapture(const AnsiString& source, const AnsiString& consequence);
    void ItemCaptureSelfClick(TObject* Sender);
    void ApplyRegionOverlayOptions();
    void HideQuickCaptureBar();

    // -- The end of a capture (MainFormCaptureEnd.cpp).
    void SetLastCaptureMode(int mode);
    // 1 for an immediate capture, 5 for a delayed one.
    void BeginCaptureState(int iconIndex);
    void CaptureFinishesOneWayOrAnother(bool restore);
    void RestoreVisPostCaptureBar();
    void RestorePostCaptureNormalness();
    void CancelCurrentOperation();
    void SetCaptureBitmap24Bit();
    void OpenCaptureExternally();

    // -- Regions and preset sizes (MainFormCaptureRegion.cpp). The last region, which the
    //    repeat-region capture grabs again, is RepeatRegionX .. RepeatRegionHeight.
    void SetLastRegion(int x, int y, int width, int height);
    void GetLastRegion(int& x, int& y, int& width, int& height) const;
    bool CanRememberRegionForMode(int mode);
    // One size a line: "0x0" or the latest capture's size first, then the favourites.
    AnsiString BuildPresetRegionSizes(bool withZeroLine);
    // One entry per preset line between after and before (see ClearMenuSection of
    // app/MenuSections.h), captioned prefix + line.
    void InsertPresetSizeMenuItems(TMenuItem* parent, TMenuItem* after, TMenuItem* before, const AnsiString& sizes,
                                   const AnsiString& prefix, const TNotifyEvent& onClick, int imageIndex);
    // The editor's digit keys: a centred region of preset index (0 is none).
    void SelectPresetSizeRegionByIndex(int index);
    void RefreshAfterDeselect();
    // The red-box picker runs modeless and captures by itself: never a bitmap.
    TBitmap* StartRedBoxPicker(bool objectMode, int width, int height);
    void CallbackRedBoxDone(bool Cancelled);

    // -- Window capture (MainFormWindowCapture.cpp).
    bool AeroOptionsEnabled();
    bool IsUsableCaptureTarget(HWND window);
    // text, when given, receives the window's text. The grabbed bitmap (the caller's) or null.
    TBitmap* DoDeluxeWindowCapture(HWND window, AnsiString* text);
    bool HasParentWindow(HWND window);

    // -- Capture through an outside program, the DirectX add-on (MainFormExternalCapture.cpp).
    //    The images go through the pipeline; the bitmap returned is the caller's, or null.
    TBitmap* CaptureWithDirectXAddon(HWND window);
    // Runs program on window (0 for none) with the argument template and waits for its end
    // without handling events (null, without a notice, when the program ends meanwhile by a
    // signal); label names the capture in the failure notices.
    TBitmap* CaptureWithExternalProgram(const AnsiString& program, const AnsiString& argumentTemplate, HWND window,
                                        const AnsiString& label);

    // -- Capture triggers: the global hotkeys, the capture choice list and the capture
    //    menus' captions (MainFormCaptureTriggers.cpp).
    THotKeyManager* HotKeyManager = nullptr;
    // Registration indexes, -1 when not registered: the Print Screen combinations and the
    // dedicated hotkeys, in their registration order.
    std::int32_t PrintScreenHotKeyIndex[6] = {-1, -1, -1, -1, -1, -1};
    std::int32_t DedicatedHotKeyIndex[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The 11-entry choice list's capture mode; stores the mode's name as CaptureModeName
    // (kept for an index outside the list, which gives the refused mode).
    int CaptureModeFromChoiceIndex(int index);
    void CaptureByChoiceIndex(int index);
    void CaptureByChoiceCombo(TComboBox* combo);
    void HotKeyManagerHotKeyPressed(TObject* Sender, std::uint16_t HotKey, std::uint16_t Index);
    void RegisterHotkeys();
    void UnregisterHotkeys();
    // Whether the hotkey manager holds any hotkey.
    bool HasRegisteredHotkeys();
    void UpdateCaptureMenuCaptions();
    // The tray entry of a choice; null for "Not Assigned" and outside the list.
    TTBCustomItem* MenuItemForChoiceIndex(int index);
    void ItemDisableAllHotkeysClick(TObject* Sender);
    void PostCapZuploadClick(TObject* Sender);

    // -- Capture options in the menus and the timed auto-capture (MainFormAutoCapture.cpp).
    std::int32_t AutoCaptureCount = 0;
    bool AutoCaptureTickRunning = false;
    void SyncCaptureOptionMenus(bool refresh);
    void UseTimerItemMClick(TObject* Sender);
    void CaptureCursorItemMClick(TObject* Sender);
    void UseTimerItemClick(TObject* Sender);
    void CaptureCursorItemClick(TObject* Sender);
    void TimerAutoCaptureTimer(TObject* Sender);
    void ItemAutoTimerClick(TObject* Sender);
    void StopAutoCaptureTimer();
    bool IsAutoCaptureActive();
    void ShowMainwindowItemClick(TObject* Sender);

    // -- The new-image pipeline: entry, acceptance and placing (MainFormNewImage.cpp), the
    //    automatic steps (MainFormNewImageSteps.cpp), saving and handing on
    //    (MainFormNewImageHandOn.cpp). The run's own state is TNewImageRun
    //    (capturectl/NewImageRun.h).
    struct TNewImageRun;
    TacWavPlayer* acWavPlayer = nullptr;  // the capture sound; made with its built-in sound on first use
    bool NewCaptureDiscarded = false;     // the post-capture dialog left the latest capture unsaved
    bool StayHiddenAfterCapture = false;  // the component's captures keep the main window away
    void ZIDScreenCaptureCapture(TObject* Sender);
    // bitmap is borrowed and may be null; a DPI of -1 means the default.
    void ProcessNewImage(TBitmap* bitmap, const AnsiString& source, bool stayHidden, int dpiX, int dpiY);
    // True (after a beep and the error box) when every row equals the first.
    bool CheckSolidColorCapture(TBitmap* bitmap);
    void PlayCaptureSound();
    // A window-object picker, window picker or scrolling-capture form shows.
    bool IsCaptureHelperFormVisible();
    // False when the run ends early (the post-capture dialog of an earlier run is open).
    bool NewImageAutomaticSteps(TNewImageRun& run);
    void NewImageSaveAndHandOn(TNewImageRun& run);

    // -- The post-capture dialog's choices and the tray's "After capture show.." items
    //    (MainFormPostCapture.cpp). The dialog is capturectl/PostCapture2Form.h.
    TacWavPlayer* acWavPlayerClipSound = nullptr;  // made with its built-in sound on first use
    // Shows the dialog and acts on its keywords until one ends it; answers that keyword.
    // The flags are the pipeline's run state.
    AnsiString HandlePostCaptureChoice(bool& saveimage, bool& restoreapp, bool& popcopypath, bool& popcopyfile,
                                       bool& popthumbnail, bool& popupload, int dpiX, int dpiY,
                                       bool& popcopiedimage);
    void PlayClipboardSound();
    void ItemPostCap_RestoreMainFormClick(TObject* Sender);
    void ItemPostCap_HideMainFormClick(TObject* Sender);
    void ItemPostCap_ShowPostCapturePopUpOptionsClick(TObject* Sender);

    // -- The object-capture wizard's runs, and one image per window of a window's tree
    //    (MainFormObjectCapture.cpp).
    bool StartObjectCaptureWizard();
    bool ScrollingCaptureDone();
    // A save the wizard asked for without a picture: a beep, the reason in a box and the status bar.
    void ReportObjectNotCaptured();
    void CaptureWindowWithChildren(HWND window);
    // The window, then (when recursive) its children top-down, each with its own children:
    // every window that can be grabbed goes through the pipeline, kept away from the main window.
    void CaptureWindowTree(HWND window, bool recursive);

    // -- The captured window in an image of the component (MainFormLocateWindow.cpp). The
    //    grabbed area is given as left, top, width and height on the screen.
    void FixupActiveWindowSelectionAfterCapture(int left, int top, int width, int height, HWND window,
                                                bool windowCapture);
    bool TryProbePoints(int grabLeft, int grabTop, int grabWidth, int grabHeight, HWND window, bool rejectIfAll,
                        bool allowChild, bool keepWindowInfo);
    // x and y are screen coordinates.
    bool TryWindowAtPoint(int x, int y, int grabLeft, int grabTop, int grabWidth, int grabHeight, HWND window,
                          bool rejectIfAll, bool allowChild, bool keepWindowInfo);
    // How far the window's edges lie from the grabbed area's; 99999 when its rectangle
    // cannot be read.
    double WindowRectDistance(int grabLeft, int grabTop, int grabWidth, int grabHeight, HWND window);
    // False for no window, a window without a program behind it, and the desktop and the
    // docks (panels).
    bool IsHandleReallyAnApp(HWND window);

    // -- Cutting a window capture to the window's shape (MainFormWindowShape.cpp) and the
    //    alpha-mask trim (MainFormAlphaTrim.cpp).
    // True when the image was shaped (cropped or made partly transparent).
    bool PostCapWindowSelectCrop();
    bool IsWindowShapeCapture();
    void PostCapSelectActiveWinRegion(bool select, bool dropFullImageRegion);
    // The window's shape inside its rectangle (left, top, width, height in image pixels) as
    // the view's selection, with crop cut out of the image; true when a pixel was left out.
    bool MaskSelectWindowRegion(HWND window, int left, int top, int width, int height, TImageEnView* view,
                                bool crop);
    bool ColorDiffersFromGray(TColor colour, int variation);
    // The capture's measured alpha as the image's alpha channel, its faint shadow cut away
    // and the image cropped to what remains; true when a pixel was cut or made transparent.
    bool CropAeroAlphaBorder(TASGScreenCapture* capture, TImageEnView* view, int forceTransparentAlpha,
                             int borderAlphaThreshold, int flattenAlphaAbove, TColor flattenColour,
                             bool trimOutside, HWND window, bool growOnePixel, bool flattenInBorder);

    // -- Scanner acquisition (MainFormScanner.cpp). One scan at a time: ScanRunning refuses
    //    a second while one runs. The still-image registration is tried once a run.
    bool ScanRunning = false;
    bool StillImageLaunchRegistered = false;
    // invertDialog: this scan shows the scanner's options when CheckBoxScannerUseDialog says
    // not to, and the other way round.
    void AcquireFromScanner(bool invertDialog);
    // The scanner's contrast enhancement: automatic white balance, then sharpening.
    void EnhanceScannedImage();
    void RegisterStillImageLaunch();

    // -- Webcam capture (MainFormWebcam.cpp): the device, menus and pictures of the webcam
    //    window (capturectl/VidCapForm.h), whose view's IO()->DShowParams() runs the capture.
    TImageEnVideoView* WebcamView = nullptr;  // the webcam window's view, once the options are applied
    bool WebcamFrozen = false;                // new frames leave the view's picture as it is
    bool WebcamMenuSelecting = false;         // the program checks a source or format item itself
    std::int32_t WebcamFormatWidth = 0;       // of the chosen format; both 0 when none is chosen
    std::int32_t WebcamFormatHeight = 0;
    void BindWebcamView();
    void ShowWebcamCapture(bool show);
    void ToggleWebcamWindow();
    // True when a capture graph exists afterwards.
    bool StartWebcam(bool forceRestart);
    bool VideoCap_Disconnect();
    bool IsWebcamRunning();
    bool ConfigureWebcamInput();
    bool CheckWebcamReady(bool report);
    // likeAShot: "Snapshot" (through the pipeline), else "Snap +" (saved at once).
    bool TakeWebcamSnapshot(bool likeAShot);
    void WebcamNewFrame(TObject* Sender);
    void FillWebcamSourceMenu();
    void WebcamSourceChanged();
    void UpdateWebcamInfo();
    void WebcamSourceItemClick(TObject* Sender);
    void WebcamFormatItemClick(TObject* Sender);
    void WebcamPropertiesItemClick(TObject* Sender);

    // -- Video files and animated GIFs in the editor (MainFormVideo.cpp): documents of kind 2
    //    play in ImageEnWin, a video through its IO()->DShowParams() counted in frames, a GIF
    //    through the view's own frame playback; Panel_VideoControls drives them.
    bool VideoEnded = false;  // the video played to its end; the next Play starts from the first frame
    void StopVideoPlayback();
    void UpdateVideoControlsVisibility();
    bool IsVideoFileName(const AnsiString& name);
    // The extension (without dot) a video document's frame is saved with.
    AnsiString AdjustSaveExtension(const AnsiString& extension);
    bool IsGifFileName(const AnsiString& name);
    // Opens CurrentFile as a video (alreadyLoaded false) or plays the GIF the loader already
    // loaded; always true.
    bool OpenVideoOrAnimation(bool alreadyLoaded);
    int64_t VideoPosition();
    int64_t VideoFrameCount();
    bool IsVideoPlaying();
    int64_t VideoDurationMs();
    void StartVideoPlayback();
    void PauseVideoPlayback();
    void SeekVideoFrame(int64_t frame);
    void RewindVideo();
    void SyncVideoTrackBar();
    bool IsVideoAtEnd();
    // The name (without folder and extension) the shown frame is saved under.
    AnsiString VideoFrameTargetName();
    void Button_VideoPlayClick(TObject* Sender);
    void Button_VideoPauseClick(TObject* Sender);
    void Button_VideoStopClick(TObject* Sender);
    void Button_VideoSaveFrameClick(TObject* Sender);
    void Button_VideoMovieEditClick(TObject* Sender);
    void TrackBar_VideoChange(TObject* Sender);
    void ImageEnWinDShowNewFrame(TObject* Sender);
    void ImageEnWinDShowEvent(TObject* Sender);
    void ImageEnWinSeekFrame(TObject* Sender);

    // ==== Screenshot files and browser (files/) ============================================

    // -- The open document.
    AnsiString CurrentFile;  // the open image's full path; empty when none
    bool CurrentFileForceReload = false;  // the open file is read again even when unchanged
    AnsiString CurrentFolder;  // the open file's folder; empty means the screenshot folder
    AnsiString CurrentExt;     // the open file's extension, without the dot
    int DocumentKind = 0;  // 0 none, 1 still image, 2 video file or animated GIF, 3 captured video
    bool Modified = false;
    bool PendingSave = false;     // must be saved even when Modified is clear
    bool NameOnlyChange = false;  // only the name typed in NameEdit changed (a save may rename)
    bool LoadingFile = false;     // change handlers of the controls ignore changes meanwhile
    bool SavingImage = false;
    bool MemoTyped = false;            // keys typed into the file memo since the last save
    bool ExternalEditPending = false;  // an outside tool may change the open file
    bool TransparencyEffectPending = false;  // a request for the same file reloads it
    bool BrowserSelectLoads = false;   // a browser selection change may load a file
    FILETIME CurrentFileTime;          // last write of CurrentFile when loaded or saved
    int ActiveRegion[4] = {0, 0, 0, 0};  // x1, y1, x2, y2 in image pixels; all zero is none
    AnsiString FileComment;    // last built for writing or read from a file
    AnsiString LastSavedFile;  // the last image file written
    // The folder watch's latest created loadable file, and when (whole seconds since 1970).
    AnsiString LastCreatedFile;
    int LastCreatedTime = 0;

    AnsiString BrowserFileMask;  // the files the browser adds, from the file-type options

    // -- File-name templates (files/MainFormNaming.cpp).
    AnsiString ResolutionText;  // "%resolution%": the image size as the status bar last showed it
    AnsiString FileSizeText;    // "%filesize%": of the file last loaded or saved
    int ReplaceTemplateField(AnsiString& text, const AnsiString& field, const AnsiString& value, bool firstOnly);
    int ExpandDateItems(AnsiString& text);
    AnsiString StrftimeNow(const AnsiString& format);
    AnsiString StrftimeUtc(int64_t secondsSince1970, const AnsiString& format);
    AnsiString FormatCustomDate();
    int ExpandAutoIncrementNumber(AnsiString& text);
    AnsiString BuildDefaultFilename(const AnsiString& overrideName);
    AnsiString BuildDefaultFilenameUnlessOverride(const AnsiString& overrideName);
    AnsiString BuildDefaultComment();
    void ApplyDefaultCommentToMemo(const AnsiString& text);
    void UpdateFileSizeText(const AnsiString& path);
    AnsiString FormatFileSizeText(const AnsiString& path);
    // For folder settings: each value of another program names one folder level at most.
    AnsiString ExpandFolderTemplate(const AnsiString& text, bool firstOnly);

    // -- Captured-window details and the document fields (files/MainFormWindowDetails.cpp).
    HWND ActiveWindowHandle = 0;
    AnsiString ActiveWindowTitle, ActiveWindowExePath, ActiveWindowExeName, ActiveWindowFilename,
        ActiveWindowDescription, ActiveWindowFileVersion, ActiveWindowInternalName, ActiveWindowCompany,
        ActiveWindowProductName, ActiveWindowVersionString, ActiveWindowNiceName, ActiveWindowBrowserUrl;
    bool SettingFieldsByProgram = false;  // NameEdit's and RichEdit's change handlers ignore changes
    bool GetActiveWindowInfo(HWND window, bool climbToTop);
    void ClearActiveWindowInfo();
    void SetCaptureSourceInfo(const AnsiString& sourceTitle);
    AnsiString GetDefaultImageExtension(const AnsiString& source);
    void LocateGlyphsmithExe();
    void SetNameEditText(const AnsiString& text);
    AnsiString GetFileMemoText();
    void SetFileMemoText(const AnsiString& text);
    void ClearFileMemo();

    // -- Unique names (files/MainFormUniqueNames.cpp). The result has no extension.
    AnsiString BuildUniqueFilename(AnsiString folder, const AnsiString& openFile, bool versionOnClash, bool uniquify,
                                   AnsiString& chosenName, const AnsiString& versionTag, bool alwaysVersion,
                                   const AnsiString& source, AnsiString baseName, AnsiString extension);
    AnsiString CleanFilenameCharacters(const AnsiString& name);
    int ClearNumberingFields(AnsiString& text);

    // -- The open document and its file commands (files/MainFormDocument.cpp).
    void SetDocumentKind(int kind);
    bool IsVideoDocument();
    void ClearCurrentFileInfo();
    void ClearLayersAndObjectsForNewFile();
    void ClearToNewBlankImage(bool makeBlank);
    void CheckIfImageShouldBeBlanked(bool forced);
    bool SaveAndCloseCurrentFile();
    void SaveAndOpenInDefaultViewer();
    void ShellOpenFile(const AnsiString& path);
    // paths: one a line.
    void SaveAndCopyFileObjectsToClipboard(const AnsiString& paths);
    void CopyFileObjectsToClipboard(bool fallBackToOpenFile);
    void ReportFileObjectsCopied(int count, const AnsiString& paths);
    AnsiString GetSelectedFilesQuoted(const AnsiString& separator);
    // The selected files that exist, else the open file.
    std::vector<AnsiString> GetSelectedFilesList();
    void GetSelectedBrowserFiles(TStrings* list);
    bool UseRecycleBinForDelete();
    AnsiString GetRecycleBinPhrase(bool recycle, int count);
    void DeleteSelectedScreenshots();
    AnsiString GetBrowserFileMask();
    bool IsExtensionInLoadableList(const AnsiString& path);
    void EnableSortMenuItems(bool enabled);
    // fileHandle: a descriptor, -1 when none.
    void ReleaseDroppedTempCopy(int& fileHandle, bool deleteFile, const AnsiString& path);
    void ScreenshotPathChanged();

    // -- The screenshot folder (files/MainFormScreenshotFolder.cpp). The browser list and the
    //    folder watcher always show ScreenshotPath, which ends with "/" once set.
    AnsiString ScreenshotPath;
    TOxygenDirectorySpy* OxygenDirectorySpy = nullptr;  // watches ScreenshotPath, no sub-folders
    // The pending-selection timer and the list's path event.
    void BuildScreenshotFolderComponents();
    // False only when the open image could not be saved first.
    bool SwitchToScreenshotFolder(const AnsiString& path, bool userChoice);
    void SetInitialScreenshotPath(const AnsiString& path);
    bool SwitchToScreenshotFolderIfExists(const AnsiString& path);
    bool SetScreenshotShellFolderPath(AnsiString path, bool alwaysCheckWritable);
    // A usable existing folder for the request, or empty.
    AnsiString FixScreenshotPath(const AnsiString& path);
    void SetCurrentScreenshotPath(AnsiString path);
    AnsiString GetScreenshotPath();
    // A screenshot folder removed or moved away while the program runs is made again where it
    // was before something is saved into it; any other folder is left as it is.
    void RecreateScreenshotFolderIfGone(const AnsiString& folder);
    bool IsCurrentScreenshotFolder(const AnsiString& folder);
    void SetShellListFolder(const AnsiString& path);
    void WatchScreenshotFolder(const AnsiString& path);
    void JamShellListPathChanged(TObject* Sender);

    // -- Favourite folders (files/MainFormFavoriteFolders.cpp) and outside file browsers
    //    (files/MainFormFileBrowser.cpp).
    // position -1 appends, any other value puts the folder first.
    void AddFavoriteFolder(const AnsiString& folder, int position);
    int FindFavoriteFolder(const AnsiString& folder);
    // folders: separated by "|".
    void ExploreFolders(const AnsiString& folders);
    // Starts the configured program with a file or folder: "$$1" in the command stands for it,
    // otherwise it follows the command's own arguments; the path is always one argument.
    void LaunchFileBrowser(const AnsiString& command, const AnsiString& path, const AnsiString& extra);
    void ShellOpenCommandLine(const AnsiString& line);

    // -- Moving, archiving and deleting screenshots with their object files
    //    (files/MainFormMoveScreenshots.cpp), the Move-to and Go-to menus of the favourite
    //    folders (files/MainFormMoveToMenu.cpp).
    // target "_delete_" deletes instead. The items done; 0 when nothing was done or the user
    // declined; -1 when the target folder could not be created.
    int MoveScreenshotsToFolder(const AnsiString& target, bool allWhenNoneSelected, bool oneSelectedIsNone,
                                bool createTarget, int minAgeDays, const AnsiString& datedPattern, bool copy,
                                bool alwaysAll, bool includeFolders, bool recycle);
    // The image, then its object file once the image is gone; true when the image is gone.
    bool DeleteImageWithObjectFile(const AnsiString& file, bool recycle);
    // Into the screenshot folder's "OLDER", a sub-folder per file date; days 0 takes every file.
    int DoMoveOldScreenshots(int days);
    // 0 with the automatic archive off; -1 switches it off.
    int DoAutoFileScreenshotsIfAppropriate();
    void FillMoveToMenu();
    // A favourite entry's caption as the folder it names; a plain name is made below the
    // screenshot folder when missing.
    AnsiString ResolveFavoriteFolder(const AnsiString& caption);
    void TBItem_MoveToCustomClick(TObject* Sender);
    void TBItem_AMoveToItemClick(TObject* Sender);
    void TBItem_AGotoToItemClick(TObject* Sender);
    void TBItem_MoveToFolderConfigClick(TObject* Sender);
    void TBItem_FolderNewClick(TObject* Sender);

    // -- Files and folders dropped on the editor view (files/MainFormDroppedFiles.cpp).
    TFileDropper* FileDropperMain = nullptr;  // drop site ImageEnWin
    // The answer for the first item of a drop, which the drop's other items follow; "-1" asks.
    AnsiString DroppedFileChoice = "-1";
    // Where web browsers leave the files they hand to a drop: below a root, or a marker in
    // the path (tests point them at their own folders).
    std::vector<AnsiString> DropTemporaryRoots;
    std::vector<AnsiString> DropTemporaryMarkers;
    void BuildDropComponents();
    void FileDropperMainDrop(TObject* Sender, const AnsiString& FileName);
    // "open", "copy", "move", "switchdir", "addobject", "combine"; empty to cancel.
    AnsiString AskDroppedFileAction(const AnsiString& file, bool inScreenshotFolder);
    bool IsOwnDraggedFile(const AnsiString& file);
    void SelectDroppedFile(const AnsiString& file);
    void AddDroppedFileAsObject(const AnsiString& file);
    void TBItemAddImageFileClick(TObject* Sender);

    // -- The pending selection (files/MainFormPendingSelection.cpp): one file the browser
    //    selects once it lists it, tried at once, when the list was filled and every second
    //    for five seconds.
    AnsiString PendingFile;         // lower case; a full path, a name as listed, "__lastfile__"
    AnsiString PendingFileAsGiven;  // the same in its own letter case
    bool PendingFileForceLoad = false;
    int PendingFileTime = 0;        // whole seconds since 1970
    TTimer* TimerPendingFileSelect = nullptr;  // 1000 ms, disabled
    void RequestFileHighlight(const AnsiString& name, bool forceLoad, bool refreshNow, bool noImmediateTry);
    bool HighlightPendingFileInBrowser();
    void ShellBrowserChangedInSomeWay();
    void TimerSays_HighlightPendingFileInBrowser();
    void ClearPendingFileForBrowser();
    bool IsFileWaitingForSelection();
    void DropPendingFileIfOld();
    void RestartPendingSelectTimer(bool start);
    void DoSelectCurrentOrPendingFileOrLastOneInDirectory();

    // -- Browser services the other subsystems call (built by concern in files/).
    void SetBrowserSelectEnabled(bool enabled);
    void ApplyBrowserSortIfChanged();
    void MyRefreshShellList(bool full);
    void ShellChangeNotifier_Engage(bool on);
    void ClearBrowserSelection();
    AnsiString ExpandFilenameTemplate(const AnsiString& text, bool firstOnly);
    void RequestRefresh(bool full);
    void AutoSizeThumbnails();
    void RememberFirstSelectedIndex();
    void ReSelectCurrentItem();
    bool SelectAfterDelete();
    void SetScreenshotPanelMode();
    void ApplyThumbnailSize();

    // -- Save Copy As and the multi-page export (files/MainFormSaveCopyAs.cpp,
    //    files/MainFormMultiPageExport.cpp), with the save and open dialogs.
    TSaveImageEnDialog* SaveImageEnDialog = nullptr;
    TOpenImageEnDialog* OpenImageEnDialog = nullptr;
    TImageEnView* ImageEnViewFileExporter = nullptr;  // hidden: the pages of an export
    void BuildSaveDialogComponents();
    // An output name from the purpose tag ("defaultout", "pdfout"): the folder remembered for
    // it, suggested's name with suffix and extension (empty: the last one chosen), unique when
    // the option says so; then the save dialog unless skipDialog. True when a name was chosen.
    bool PromptSaveAsFilename(AnsiString& path, TImageEnView* view, const AnsiString& purpose,
                              const AnsiString& suffix, const AnsiString& suggested, const AnsiString& filter,
                              const AnsiString& extension, bool skipDialog);
    // JPEG for "jpg", GIF for "gif", PNG for any other; the default extension "." + extension.
    void SetSaveDialogDefaultType(const AnsiString& extension);
    // The name first: the dialog shows at once, whatever the picture's size; the copy is
    // rendered and written once it is named.
    void SaveCopyAsItemClick(TObject* Sender);
    // What the save dialog previews and its format pages set: the picture as the copy will
    // have it, or a reduced copy of a large one (its full render waits for the write), with
    // the save parameters a copy is written with; in the render view ImageEnVectVect.
    TImageEnView* PrepareSaveCopyPreview();
    // The save parameters chosen in the dialog, while Save Copy As writes the copy.
    const TIOParams* SaveCopyChoices = nullptr;
    void AfterSaveCopyAs(const AnsiString& path);
    // pixels / DPI x 72, truncated.
    int GetImageWidthInPoints(TImageEnView* view);
    int GetImageHeightInPoints(TImageEnView* view);
    // The open file, or the browser's selected files, as the pages of one PDF ("pdf") or the
    // frames of one animated GIF ("gif"), named through PromptSaveAsFilename.
    void ExportFilesToMultiImage(bool openFileOnly, const AnsiString& purpose, const AnsiString& extension,
                                 bool skipDialog, bool openAfterwards);
    // OpenImageEnDialog ("Select Image File to Add to Screenshot"), starting at file: true
    // with the chosen file.
    bool ExecuteOpenImageEnDialog(AnsiString& file);

    // -- The file comment, compression and save parameters (MainFormFileComment.cpp).
    // The comment: the memo ("\n" as "\r\n"), then the "[PVM]actwin,x1,y1,x2,y2;" key line
    // when a region is stored and key lines are wanted, trimmed; into FileComment.
    bool BuildFileComment(bool withKeyLines, bool withMemo);
    void SetCommentFields(TImageEnView* view, const AnsiString& text);
    void WriteFileComment(TImageEnView* view, bool withKeyLines);
    AnsiString GetImageComment(TImageEnView* view);
    void ReadFileComment(TImageEnView* view);
    // Key lines of FileComment into ActiveRegion, the rest into the memo.
    bool ParseFileComment();
    bool ParseKeyLine(const AnsiString& line);
    // position: the slider's 1..10, -1 for the option's own.
    void ApplyCompressionSettings(TImageEnView* view, int position);
    bool FileTypeKeepsAlpha(const AnsiString& fileName);
    void CopySaveParamsFromEditor(TImageEnView* view);

    // -- Writing an image file (MainFormSaveImage.cpp).
    // True, after telling the user when asked, when the editor holds no image (1 x 1 at most).
    bool ReportIfNoImage(bool tell);
    // True when written, and when the user cancelled the Save Copy As dialog.
    bool SaveImageToFile(AnsiString path, bool saveCopyAs, bool plainImage, bool skipObjectFile, bool cropToSelection,
                         bool selectInBrowser);
    // The same, in the format (and with the flattening) of typeName's extension; an empty
    // typeName means path's own.
    bool WriteImageFile(AnsiString path, const AnsiString& typeName, bool saveCopyAs, bool plainImage,
                        bool skipObjectFile, bool cropToSelection, bool selectInBrowser);
    // Writes take the fastest compression (a copy kept before an end that cannot wait).
    bool SaveFastest = false;
    // A file directly in TempFolder: a copy the program keeps, written owner-only.
    bool IsProgramTempFile(const AnsiString& path) const;
    // The memory a save of a picture of width x height takes beside the picture, at most, and
    // whether it can be had now. An edit of a picture whose save could not be had says so,
    // once until the picture is saved or another is opened.
    size_t SaveWorkingBytes(int width, int height) const;
    bool SaveMemoryCanBeHad(int width, int height) const;
    void WarnIfChangesCannotBeSaved();
    bool SaveMemoryWarned = false;
    // Modified and PendingSave := modified, NameOnlyChange cleared; status panel 4 shows
    // "modified [" + undo count + "]" or nothing.
    void SetDirty(bool modified);
    // The state SetDirty(false) last declared clean, as a digest of what a save writes (layers,
    // objects, active region, name and memo); undo and redo that come back to it make the
    // document clean again, with the PendingSave it had then.
    uint64_t CleanStateDigest = 0;
    bool CleanStateKnown = false;
    bool CleanPendingSave = false;
    uint64_t DocumentDigest();
    void ClearDirtyIfBackToClean();
    void ResetImageInfoParams(TImageEnView* view);
    // Screenshots are written in full colour: 8 bits per sample, 3 samples (alpha where the
    // format keeps it).
    void EnsureMinimumBitDepthForSave(TIOParams& params);
    void TBItemSaveRegionAsFileClick(TObject* Sender);

    // -- The save and autosave sequence (MainFormSaveSequence.cpp; the callers' rows in
    //    files/SaveCallers.h). True when the caller may go on: nothing to save, saved, or
    //    the changes abandoned.
    bool ConditionallySaveCurrentFile(bool countPendingSave, bool explicitSave, bool plainImage, bool forceNewName,
                                      const AnsiString& source, bool keepOldFile, bool adoptSavedFile,
                                      const AnsiString& targetName);
    bool ConditionallySaveCurrentFile(const TSaveCallerRow& row, const AnsiString& source = AnsiString(),
                                      const AnsiString& targetName = AnsiString());
    // Tests of the callers put a stand-in here that records the request and answers for the
    // sequence (app/tests/ProgramFormsSupport.cpp); the sequence's own tests remove it.
    using TSaveGateStandIn = bool (*)(bool countPendingSave, bool explicitSave, bool plainImage, bool forceNewName,
                                      const AnsiString& source, bool keepOldFile, bool adoptSavedFile,
                                      const AnsiString& targetName);
    TSaveGateStandIn SaveGateStandIn = nullptr;
    // The sequence itself, behind the stand-in and the marks of MarkModifiedForSave.
    bool RunSaveGate(bool countPendingSave, bool explicitSave, bool plainImage, bool forceNewName,
                     const AnsiString& source, bool keepOldFile, bool adoptSavedFile, const AnsiString& targetName);
    // What a failed save stops, added to its error box by a caller that gives up when the
    // save fails (a capture that would replace the image); empty otherwise.
    AnsiString SaveFailureConsequence;
    // Why the last image write failed when memory for the picture could not be had (a text
    // that names its size); empty otherwise. The write says so itself unless the save
    // sequence, whose box then says it in place of the file's causes, runs it.
    AnsiString SaveMemoryFailure;
    bool SaveSequenceReports = false;
    // A video document counts as modified when markVideo, so its shown frame is saved.
    void RefreshDirtyStateBeforeSave(bool markVideo);
    // Marks the document modified so that the next save gate writes it although nothing
    // changed (a save the user asks for, a video's frame handed on). When that gate does not
    // save (the write failed, the user cancelled), it puts the marks back as they were: a
    // picture nobody changed is not left changed by a save that did not happen.
    void MarkModifiedForSave();
    struct TMarksBeforeSave {
        bool Taken = false;
        AnsiString File;
        int UndoCount = 0;
        bool Modified = false, PendingSave = false, NameOnlyChange = false, CleanPendingSave = false;
    };
    TMarksBeforeSave MarksBeforeSave;
    // Before a question or an error: restored from tray or minimised state, else raised.
    void ShowMainFormIfMinimizedOrNonForeground();
    // The writing steps of the sequence, each true when the image is where it belongs.
    bool WriteSaveTarget(const AnsiString& target, const AnsiString& ext, bool plainImage, bool keepOldFile,
                         bool versionIfSame, bool adoptSavedFile, bool recycle);
    // The image and its object file to a new name; on any failure both stay where they were,
    // and error (when given) tells why.
    bool MoveImageWithObjectFile(const AnsiString& from, const AnsiString& to, AnsiString* error = nullptr);
    // The same as a copy that replaces nothing; the image's copy goes again when its object
    // file cannot follow.
    bool CopyImageWithObjectFile(const AnsiString& from, const AnsiString& to);
    // Writes beside target first; only a complete write sends the old target to the trash.
    bool ReplaceByNewWrite(const AnsiString& target, bool plainImage, bool recycle);

    // -- Path services (MainFormPathServices.cpp).
    // An empty path is no folder; a network path ("//server/...") counts without a test when
    // trustUnc.
    bool FolderExistsOrUnc(const AnsiString& path, bool trustUnc);
    void RequestFileHighlight_Select(const AnsiString& file, bool force);

    // -- The browser panel: layouts, thumbnails, order, choosing and keys
    //    (MainFormBrowserPanel.cpp); its components and the list's events
    //    (MainFormBrowserComponents.cpp).
    TCheckBox* CheckBoxScreenshotPanel = nullptr;  // "Thumbnail Panel": the side bar shows the list
    TTimer* RedrawTimer = nullptr;                 // runs only while a full refresh is scheduled
    int BrowserViewMode = 0;       // ViewModeComboBox as the last layout applied it
    int BrowserSortMode = 0;       // own order: 0 modification date, 1 creation date, 2 name
    int BrowserSortDirection = 1;  // 1 ascending, -1 descending
    AnsiString BrowserSortKey;     // the order applied last (BuildBrowserSortKey)
    bool BrowserKeyNavigation = false;  // a key went down in the list and has not come up
    AnsiString LastChosenFile;          // the file last chosen in the list; empty when none
    void BuildBrowserComponents();
    void SetJamShellListColumnDetails(int viewMode);
    AnsiString BuildBrowserSortKey();
    void StoreBrowserSortKey();
    void StoreDetailsSortOption();
    void RestoreDetailsSortOption();
    void ChooseSelectedFileIfEnabled(bool forceReload);
    void UserChoosesFile_DoIt(bool forceReload);
    // step 0 takes the item at index; otherwise the nearest existing file from index on in
    // that direction, false (selection unchanged) when there is none.
    bool DoSelectJamShellItemByIndex(int index, int step);
    void SelectAllFilesInBrowser();
    bool IsBrowserListVisible();
    void RequestRefreshIfListHidden();
    void DoJamShellList_FullRefresh();
    void DoJamShellList_SmartRefresh();
    void DoJamShellList_Refresh();
    void ThumbnailsItemClick(TObject* Sender);
    void ListItemClick(TObject* Sender);
    void DetailsItemClick(TObject* Sender);
    void TBItemDetailsLeftClick(TObject* Sender);
    void HideScreenshotsItemClick(TObject* Sender);
    void CheckBoxScreenshotPanelClick(TObject* Sender);
    void SmartRefreshTestItemClick(TObject* Sender);
    void FullRefreshItemClick(TObject* Sender);
    void JamShellListCompare(TObject* Sender, const TJamShellListItem* Item1, const TJamShellListItem* Item2, int Data,
                             int& Compare);
    void JamShellListColumnClick(TObject* Sender, int Column);
    void JamShellListClick(TObject* Sender);
    void JamShellListSelectItem(TObject* Sender, const TJamShellListItem* Item, bool Selected);
    void JamShellListKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void JamShellListKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    void JamShellListExit(TObject* Sender);

    // -- Refresh, folder watch and re-selection (MainFormBrowserRefresh.cpp).
    bool FullRefreshPending = false;
    bool RedrawRunning = false;    // the redraw timer's body runs
    int LastRedrawTime = 0;        // its last run, whole seconds since 1970
    bool RefreshRequestsBlocked = false;  // while screenshots are moved
    bool FolderWatchBlocked = false;      // while screenshots are moved
    int AfterDeleteIndex = -1;     // first selected item before a delete, -1 none
    int BrowserRefreshCount = 0;   // refreshes of the list, full or smart
    void DoRedrawTimer();
    void OxygenDirectorySpyChangeDirectory(TObject* Sender, const TDirectoryChangeRecord& ChangeRecord);
    void DoCheckIfImageShouldBeBlanked();
    void JamShellListPopulated(TObject* Sender);
    void JamShellListEdited(TObject* Sender, const TJamShellListItem* Item, AnsiString& S);

    // -- Loading an image file (MainFormLoadImage.cpp).
    // True when a file is open afterwards, or when the open file needed no reload.
    bool LoadAnImageFile(const AnsiString& path, bool forceReload);
    bool IsCurrentFileGif();
    bool IsPdfFile(const AnsiString& path);

    // ==== Image editor (editor/) ===========================================================

    TscFontComboBox* scFontComboBox_Text = nullptr;  // the text tool's font list
    bool ClipartListLoaded = false;  // clear: showing the clip-art page loads the list again

    bool ShadowAdded = false;  // the shadow command grew the image; cleared after the save decision

    // -- Captions (MainFormCaptions.cpp): a band added to the canvas with a text box named
    //    "caption" over it; each answers the new object's handle, -1 when nothing was added.
    int AddCaptionFromDialog();
    // With the options' settings, on the editor or another view (a printout's copy); an empty
    // text means the options' caption text.
    int AddAutoCaption(TImageEnView* view, bool forPrinting, const AnsiString& text);
    // The worker; only on the editor it stores undo steps and moves the other objects. The
    // border line width is not used: the pen is always 1 pixel.
    int AddCaptionToView(TImageEnView* view, const AnsiString& text, bool innerOn, int fontSize, int borderOption,
                         int location, int alignment, const AnsiString& fontName, TColor textColor,
                         TColor innerColor, TColor borderColor, int transparency, int borderLineWidth, bool borderOn,
                         bool textShadow, bool replaceExisting);
    void TBItemAddImageCaptionClick(TObject* Sender);

    // -- Splicing a strip out of the image and the edge effects (MainFormSplice.cpp), on the
    //    image layer and the paint layer together; the strip is the region selection.
    void SpliceOutStrip(int margin);
    // The strip (x1, y1)-(x2, y2), right and bottom outside, out of the current layer; the seam
    // blurred by blurRadius over margin lines.
    void SpliceLayer(int x1, int y1, int x2, int y2, int width, int height, int sw, int sh, int margin,
                     int blurRadius, int direction);
    void ShowSpliceForSelection();
    void ApplySpliceEffects();
    // The same on coordinates of the caller: the edge effects pass strips that reach past the
    // image and move the objects themselves; otherwise objectsFollow.
    void ApplySpliceEffectsTo(int x1, int y1, int x2, int y2, bool objectsFollow = false);
    void SpliceLayerWithGapEffect(int x1, int y1, int x2, int y2, int width, int height, int sw, int sh, int gap,
                                  int direction, int effect);
    void ShowSpliceEffectsDialog(bool wholeImage);
    void MenuItemSpliceOutClick(TObject* Sender);
    void MenuItemSpliceOutBlurClick(TObject* Sender);
    void MenuItemSpliceOutDeluxeClick(TObject* Sender);

    // -- The shadow, the borders and the transparency merge (MainFormShadowBorders.cpp). The
    //    canvas-growing ones move objects, active region and selection with the image; the
    //    shadow and the watermark set ShadowAdded, the merge clears it.
    void AddShadowItemClick(TObject* Sender);
    void MergeAlphaWithBackground();
    // The editor's background colour of the options.
    TColor GetViewBackgroundColor();
    void MergeTransparencyIfAsked();
    void AddBorderItemInsideClick(TObject* Sender);
    void AddBorderItemOutsideClick(TObject* Sender);
    void BorderBoxDeluxeImageItemClick(TObject* Sender);
    void BorderBoxWhiteDeluxeImageItemClick(TObject* Sender);
    void TBItemOnePixelTopLeftClick(TObject* Sender);
    void TBItemOnePixelBottomRightClick(TObject* Sender);
    void TBItemThinBlackMiddleClick(TObject* Sender);
    void TBItemThinWhiteMiddleClick(TObject* Sender);
    // 1 inside, 2 outside, 3 deluxe black, 4 deluxe white, 5 one pixel top-left, 6 thin black
    // middle, 7 thin white middle; any other kind does nothing.
    void AddBorderByType(int type);
    void ItemAddWatermarkClick(TObject* Sender);

    // -- The selection effects (MainFormSelectionEffects.cpp): outside the selection they
    //    work on its inverse. The menu entries and their flags are a table there.
    void EnhanceSelection(bool blurOutside, bool greyOutside, bool dimOutside, bool shadowBox, bool blurInside,
                          bool interlaceOutside, bool interlaceInside, bool blurredInterlaceInside,
                          bool secureInterlaceInside, int glowMode);
    // count nested one-pixel frames in colour just inside the selection's rectangle.
    void FrameSelection(int count, TColor colour);
    // Rows of bandHeight from the image's top alternate between band 0 (value offset valueA)
    // and band 1 (valueB); HSV value, or HSL lightness with useHSL.
    void InterlaceSelection(int bandHeight, int valueA, int valueB, int hue, bool useHSL);
    // Removes the rows of one band from the selection.
    void MaskOutBand(int bandHeight, int band);
    void InvertSelectionClick(TObject* Sender);

    // -- Rotation, sharpening, patching and erasing (MainFormRotation.cpp), pixelation
    //    (MainFormPixelate.cpp) and watermarks (MainFormWatermark.cpp).
    // Positive angles turn anticlockwise; without crop the canvas grows to hold the result.
    void RotateImage(double angle, bool crop);
    // The turn of every rotation command (bicubic or bilinear): the paint layer turns with the
    // image and the objects follow; with objects or paint the command is one undo step that
    // holds them. True when the picture turned; a turn its size limit refuses is said and
    // changes nothing.
    bool RotateEditorImage(double angle, bool crop, bool bicubic);
    void AutoDeskew();
    void DoAutoSharpen();
    void DoHighPassFilter();
    void ShowFineRotateDialog();
    void EraseSelectionRegion();
    void RemoveDetailsInSelection();
    void TBItemPixelateClick(TObject* Sender);
    void TBItemPixelateOutsideClick(TObject* Sender);
    void PixelateSelection(bool inside);
    // (left, top)-(right, bottom) inclusive: inside, that rectangle is pixelated; outside,
    // the whole bitmap except that rectangle.
    void PixelateBitmap(TIEBitmap* bitmap, int left, int top, int right, int bottom, int minSize, int maxSize,
                        int goalCount, bool gridmarks, bool inside);
    // The watermark files of the menu's entries, by Tag; the collector they came from is
    // shared with other menus and may hold other files by the time an entry is clicked.
    std::vector<AnsiString> WatermarkFiles;
    void FillWatermarkMenu();
    void BrowseWatermarkFolder();
    void ApplyWatermarkMenuItem(int tag);
    void ApplyWatermark(const AnsiString& file);

    // -- The object file beside each screenshot (MainFormObjectFile.cpp; the layout is in
    //    editor/ObjectFile.h). Paths are the caller's: the image path + ".objects".
    int PaintLayerIndex = -1;        // the paint layer in ImageEnWin's layers, -1 none
    int BackgroundObjectIndex = -1;  // the frame's bitmap object, -1 none
    TComboBox* ComboBox_PaintMode = nullptr;  // the brush panel's blend list, when built
    bool SaveObjectFile(const AnsiString& objectPath);
    bool LoadObjectFile(const AnsiString& imagePath, const AnsiString& objectPath, bool useAgeRule);
    void WriteObjectTrailer(TStream& stream);
    bool ReadObjectTrailer(TStream& stream);
    void WriteObjectTrailerTag(TStream& stream);
    int ReadObjectTrailerTag(TStream& stream);

    // -- The flattened render and flattening (MainFormRender.cpp).
    TImageEnVect* ImageEnVectVect = nullptr;  // the render target, never shown
    TImageEnVect* RenderFlattenedView(TColor colour, bool noObjects, bool flattenFirst, bool alphaFromObjects);
    void RenderObjectsIntoView(TImageEnVect* target, TColor colour, bool noObjects, bool flattenFirst,
                               bool alphaFromObjects);
    void FlattenOntoBackground(TImageEnView* view, bool mergeLayers);
    // The picture RenderObjectsIntoView makes, made a band of rows at a time for a file writer
    // (platform/imaging/IERowSource.h): a band's memory instead of a second picture's.
    std::unique_ptr<TIERowSource> FlattenedRows(TColor colour, bool noObjects, bool flattenFirst);
    // After a write of FlattenedRows: the tip for a render that took long.
    void AfterFlattenedRows(const TIERowSource& rows);
    void SuggestFasterRender(double seconds);
    // The bytes of a band of FlattenedRows, at most.
    size_t RenderBandBytes = size_t(32) << 20;
    void FlattenObjects();
    void RemovePaintLayersAndObjects();
    void TBItemFlattenObjectsClick(TObject* Sender);
    void TBItemMergeAlphaClick(TObject* Sender);
    bool HasObjectsOrPaint();
    bool HasObjects();

    // -- Object files whose image is gone (MainFormOrphanObjects.cpp).
    void RemoveOrphanObjectFiles();

    // -- The caption object (MainFormCaptionObject.cpp): a text box over the full width
    //    that reaches the bottom edge; the highest handle when several do.
    int FindCaptionObject();
    AnsiString GetCaptionObjectText(int hobj);
    bool RemoveCaptionObject(int hobj);

    // -- Selection modes and select all (MainFormSelectionMode.cpp).
    int LastSelectedObject = -1;  // the object the property panel shows, -1 none
    void UpdateSelectionMode();
    void TBXItemSelectClick(TObject* Sender);
    void TBXItemSelectNormalClick(TObject* Sender);
    void TBXItemSelectLassoClick(TObject* Sender);
    void TBXItemSelectCircleClick(TObject* Sender);
    void TBXItemSelectPolygonClick(TObject* Sender);
    void TBXItemMagicWand_InclusiveClick(TObject* Sender);
    void TBXItemMagicWand_ExclusiveClick(TObject* Sender);
    void TBXItemMagicWand_GlobalClick(TObject* Sender);
    void TBXItemSelectObjectClick(TObject* Sender);
    void SelectAll();
    void DeselectAll();
    void TBItemSelectAllClick(TObject* Sender);

    // -- The active region and the last manual region (MainFormActiveRegion.cpp). The
    //    region's right and bottom are one past its last column and row, as Select takes them.
    void StoreActiveRegion();
    void ClearActiveRegion();
    // Clamps the region to the image and clears it when empty (or, with requireMinimumSize,
    // thinner than 6 pixels at an image border); true when anything changed.
    bool ValidateActiveRegion(bool requireMinimumSize);
    void NormalizeActiveRegion(bool requireMinimumSize);
    bool HasActiveRegion();
    void DropFullImageActiveRegion();
    void UpdateReselectActiveItem();
    void ResetSelection(bool select, bool deselect);
    void SelectActiveItemClick(TObject* Sender);
    void TBItemForceRememberLastActiveClick(TObject* Sender);
    void UpdateLastManualRegion();
    void ReselectLastRegion();
    void TBItemReselectLastRegionClick(TObject* Sender);

    // -- The editor's keys (MainFormEditorKeys.cpp): the view's OnKeyDown.
    void ImageEnWinKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

    // -- Auto-adjust of a selection to the content under it (MainFormAutoAdjust.cpp).
    void AutoAdjustSelection(bool grow, bool shrink);
    void AutoAdjustSelectionRect(int tolerance, bool grow, bool shrink);
    void TrimSelectionMaskToContent(int tolerance, bool rowsFirst);
    // Colour distance below tolerance (MainFormColorsSimilar.cpp; no form needed).
    static bool ColorsSimilar(const TRGB& reference, const TRGB& pixel, int tolerance);
    void TBXItemAutoAdjustSelectGrowClick(TObject* Sender);
    void TBXItemAutoAdjustSelectShrinkClick(TObject* Sender);
    void TBXItemAutoAdjustSelectGrowAndShrinkClick(TObject* Sender);
    void TbItemAutoAdjustClick(TObject* Sender);
    void TBItemAutoAdjustToolbarClick(TObject* Sender);

    // -- Commands on the selected objects (MainFormObjectCommands.cpp) and the followers of
    //    canvas changes (MainFormObjectFollowers.cpp).
    void TBItemDeleteObjectClick(TObject* Sender);
    // The Edit menu opens: "Delete object" is enabled only while the editor holds an object.
    void Edit1Popup(TObject* Sender, bool FromLink);
    void TBItemObjectForwardClick(TObject* Sender);
    void TBItemObjectBackwardClick(TObject* Sender);
    // A highlight box around a rectangular selection; polygons around any other.
    void BorderSelectionItemClick(TObject* Sender);
    void TBItemObjectAroundSelectionClick(TObject* Sender);
    void ButtonFlipHorizontalClick(TObject* Sender);
    void ButtonFlipVerticalClick(TObject* Sender);
    void AdjustBitmapObjectColors();
    void RotateFirstSelectedObject(double angle);
    void ButtonRotateLeftClick(TObject* Sender);
    void ButtonRotateRightClick(TObject* Sender);
    void ButtonSetClipartSizeClick(TObject* Sender);
    void ExpandCanvasToFitObjects();
    // Moves or resizes the selected objects, else the region selection; the modes are
    // exclusive (alt, then shift, then ctrl).
    void NudgeSelection(int dx, int dy, bool shiftMode, bool ctrlMode, bool altMode);
    void PasteObjects(TImageEnVect* view);
    // Objects, active region and paint layer follow a canvas change (dx, dy the pixels removed
    // at the left and top, negative when added; dRight, dBottom the change of those edges).
    // With record the change adds to the newest undo step's canvas record; undo and redo
    // replay records without it, and without moveObjects for steps that restore objects.
    void OffsetObjectsForCanvasChange(int dx, int dy, int dRight, int dBottom, bool refit, bool record = true,
                                      bool moveObjects = true);
    // After a resample: the active region and the objects (not the frame's) scaled by the
    // factors, then the paint layer.
    void ScaleObjectsForResize(double fx, double fy);
    // After size lines from first on (rows for direction 0, columns for 1) were cut out and the
    // rest closed up: object edges past the strip move back by size, edges inside it come to
    // the join; the active region follows as a canvas change.
    void FollowSplice(int direction, int first, int size);
    // After the image of oldWidth x oldHeight turned by angle degrees (anticlockwise) about its
    // centre into newWidth x newHeight: each object's points turn with it; boxes, ellipses and
    // pictures at angles that are no quarter turn, and text boxes always, keep their size and
    // upright shape around their turned centre (a text box that was on the image stays on it
    // where it fits). The frame is refitted instead.
    void RotateObjectsWithImage(double angle, int oldWidth, int oldHeight, int newWidth, int newHeight);

    // -- The paint layer and its brush page (MainFormPaintLayer.cpp). PaintLayerIndex is
    //    declared with the object file, the stroke flags with the view's events.
    int PaintLastX = 0, PaintLastY = 0;  // the stroke's last point, image pixels
    void PreparePaintLayer();
    void PaintAtMouse(TShiftState Shift, int x, int y);
    void PropBrushChange(TObject* Sender);
    void ButtonClearPaintClick(TObject* Sender);
    // The paint layer resampled to the image's size, and the frame refitted to it or, with
    // reapplyFrame, applied again from its file.
    void FitPaintLayerToImage(bool reapplyFrame);

    // -- The clip-art and frame browsers (MainFormClipart.cpp, MainFormFrames.cpp; the lists
    //    in ClipartBrowser.h). ClipartListLoaded is declared at the top of this block.
    TImageEnMView* ImageEnMViewClipart = nullptr;
    TImageEnMView* ImageEnMViewFrames = nullptr;
    // The drag source of both grids; the editor's drop target tells the program's own drags by it.
    TDropFileSource* DropFileSource = nullptr;
    TFileDropper* FileDropperToClipart = nullptr;
    AnsiString ClipartFolder;  // the folders the grids show, with a trailing "/"
    AnsiString FramesFolder;
    bool FrameListLoaded = false;
    void BuildClipartBrowsers();
    void FolderComboDropDown(TObject* Sender);
    void TabSheetClipartShow(TObject* Sender);
    void TabSheetFrameShow(TObject* Sender);
    // A page's folder walks together (its folder list, then its grid) hold the window about
    // this long at most; a grid's walk alone may take all of it.
    static constexpr int ClipartPageWalkMs = 1000;
    void UpdateClipartArtView(int timeLimitMs = ClipartPageWalkMs);
    void UpdateFramesView(int timeLimitMs = ClipartPageWalkMs);
    void ComboBox_ClipartDirChange(TObject* Sender);
    void ComboBox_FrameDirChange(TObject* Sender);
    void ButtonRescanFrameDirClick(TObject* Sender);
    void ImageEnMViewClipartMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageEnMViewClipartDblClick(TObject* Sender);
    void ImageEnMViewClipartKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void ImageEnMViewFramesMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageEnMViewFramesDblClick(TObject* Sender);
    void FileDropperToClipartDrop(TObject* Sender, const AnsiString& FileName);
    void InsertOrReplaceClipart(const AnsiString& file);
    // (x, y) the corner, or with centre the centre, in image pixels.
    void InsertClipartObject(const AnsiString& file, int x, int y, bool centre);
    void ShowFirstClipartTip();
    void ApplyFrame(const AnsiString& file);
    // The mask's red channel becomes the image's alpha; with a bitmap, that bitmap's alpha
    // keeps the smaller of its own and the mask's.
    void ApplyPictureMask(const AnsiString& file, TIEBitmap* bitmap);
    void ResetAlphaMask();
    void ClearFrame();
    void ButtonClearFrameClick(TObject* Sender);
    void ButtonClearMaskClick(TObject* Sender);
    void FindBackgroundObject();
    // Keeps or finds a bitmap object that covers the image exactly and names its file.
    bool CheckBackgroundObject();
    bool BackgroundObjectExists();

    // -- Undo and redo (MainFormUndo.cpp): the processor's lists with their status texts; each
    //    step's canvas record moves the objects back or forward.
    void DoUndo();
    void DoRedo();
    // The report an undo or redo left in status panel 0; the next change of the image makes
    // it stale, and it goes then unless another message has taken its place.
    AnsiString UndoStatusReport;
    void DropUndoStatusReport();

    // -- The clipboard (MainFormClipboard.cpp). Images go out flattened onto the save colour
    //    with the editor's alpha.
    // Selected objects, else the selected region, else the whole image.
    void CopyToClipboard();
    void CopySelectedObjectsToClipboard();
    void CopySelectedRegionToClipboard();
    void CopyEntireImageToClipboard();
    void CopyByCtrlCOption();
    // Ctrl+C (other modifiers allowed) copies as the Ctrl+C option says and answers true;
    // with onlyWhenFull (the browser list) only when the option copies the full screenshot.
    bool HandleCtrlC(Word& Key, TShiftState Shift, bool onlyWhenFull = false);
    // The copy entry of the "Copy to clipboard" menus: its caption, hidden when nothing is selected.
    void UpdateCopyMenuItem();
    // The view's image with its alpha; false when the clipboard took nothing.
    bool CopyViewToClipboard(TImageEnView* view);
    // The source's selection rectangle and mask onto the target.
    void CopySelectionToView(TImageEnView* source, TImageEnView* target);

    // -- The keyboard focus for the editor view (MainFormFocusEditorView.cpp).
    void FocusEditorView();

    // -- The editor view's events and the view services (MainFormEditorView.cpp); the
    //    components it adds and the events it binds (MainFormEditorViewBuild.cpp), after the
    //    command surfaces exist.
    TTBCustomItem* TBItem_PaintbrushObject = nullptr;  // the paint-brush tool's button
    // The object tool (0: region mode, no tool; else the tool's number). The tool switch sets
    // it; object mode is any tool.
    int CurrentTool = 0;
    bool IsObjectMode() const { return CurrentTool != 0; }
    bool PaintStrokeInProgress = false;  // the paint layer's stroke runs (cleared on release)
    // At a press: the pointer, the view's scroll position and cursor; a right-button drag in
    // object mode keeps the objects out of it meanwhile.
    int DragStartX = 0, DragStartY = 0, DragStartViewX = 0, DragStartViewY = 0;
    TCursor SavedViewCursor = 0;
    bool ObjectInteractionSuspended = false;
    void BuildEditorViewComponents();
    void ImageEnWinSelectionChanging(TObject* Sender);
    void ImageEnWinSelectionChange(TObject* Sender);
    void ivecViewChange(TObject* Sender, int Change);
    void ImageEnWinViewChanging(TObject* Sender, int Change);
    void ImageEnWinZoomIn(TObject* Sender, double& NewZoom);
    void ImageEnWinZoomOut(TObject* Sender, double& NewZoom);
    void ImageEnWinMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ImageEnWinMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void ImageEnWinMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SelectWholeImageIfNone();
    // True (after telling the user) when there is no selection: the caller stops.
    bool WarnIfNoSelection();
    // Image pixels of a client point; false when the point lay outside and was clamped.
    bool ScreenToBitmapClamped(int x, int y, int& bx, int& by);
    // Non-positive values become 80; the view's save parameters carry them too.
    void SetViewDpi(TImageEnView* view, int dpiX, int dpiY);
    void AutoFitModeChange(TObject* Sender);
    void DisableAutoFit();
    void ApplyAutoFitMode();

    // -- The status bar, the pixel readout and the smoothing filter (MainFormStatusBar.cpp,
    //    MainFormSmoothing.cpp).
    void SetStatusText(const AnsiString& text, int panel);
    // Panel 1; with recompute the size text is taken from the image first.
    void UpdateImageSizeStatus(bool recompute);
    // Panel 1, then the magnifier's selection mirror.
    void UpdateSelectionInfo(bool flag);
    void FormResize(TObject* Sender);
    void ScheduleUpdateUnderCursor(int x, int y);
    void UpdatePixelUnderCursor(int x, int y);
    void ClearPixelUnderCursor();
    void ScheduleUpdateSmoothing();
    void DoUpdateSmoothing();
    // Filter list indexes 1 to 13 are the filters of those numbers; any other is rfNone.
    TResampleFilter ResampleFilterFromIndex(int index);

    // -- Two services: the resize warning and opening a folder (MainFormResizeWarning.cpp,
    //    MainFormExploreFolder.cpp).
    bool ConfirmResizeWithObjects();
    void ExploreFolder(const AnsiString& folder);

    // -- Settings between the tool panel's pages and objects (MainFormObjectProps.cpp): a
    //    setter writes its page into one object (-1: the template the next object copies), a
    //    getter fills its page from one object while the panel-loading flag holds its events.
    void SetObjectProps(int hobj, bool setLabelText);
    // One undo step for all selected objects, then each by its kind.
    void SetObjectProps_AllSelected(bool setLabelText);
    void SetObjectProps_LineLabel(int hobj, bool setLabelText);
    void SetObjectProps_Box(int hobj);
    void SetObjectProps_Ellipse(int hobj);
    void SetObjectProps_Polyline(int hobj);
    void SetObjectProps_Memo(int hobj);
    void SetObjectProps_Frame(int hobj);
    void GetObjectProps_LineLabel(int hobj);
    void GetObjectProps_Box(int hobj);
    void GetObjectProps_Ellipse(int hobj);
    void GetObjectProps_Polyline(int hobj);
    void GetObjectProps_Memo(int hobj);
    // The lists of the pages and the label edit (MainFormObjectPropMaps.cpp; no form needed).
    // Indexes outside a list give its fall-back entry, values outside it its fall-back index.
    static TIERenderOperation BlendIndexToOperation(int index);
    static int BlendOperationToIndex(TIERenderOperation operation);
    static TIEShape ArrowShapeFromIndex(int index);
    static int ArrowShapeToIndex(TIEShape shape);
    static TIEAlignment LabelAlignFromIndex(int index);
    static int LabelAlignToIndex(TIEAlignment align);
    // The edit shows a line break as " **NL** "; the stored text has a blank at each end.
    static AnsiString LabelTextFromEdit(const AnsiString& edit);
    static AnsiString LabelTextToEdit(const AnsiString& text);

    // The clip-art or frame file being placed; "_clipboard" an image from the clipboard.
    AnsiString CurrentClipartFile;
    // The clipboard's picture as the paste command read it, for "_clipboard" while it places
    // the object (null: the clipboard is read there).
    const TIEBitmap* PastedClipboardPicture = nullptr;
    // The clip-art page's settings, then (unless the object shows it already) the current
    // clip-art file's image; with resize, or for the template, sized to fit 95 % of the image.
    void ApplyClipartSettingsToObject(int hobj, bool resize);
    // -- The user's own clip-art folder (MainFormClipartFolder.cpp).
    void SaveImageAsClipart();
    void ExploreClipartFolder();
    // The clip-art page's folder list built again, as "Rescan Dirs." does (MainFormClipart.cpp).
    void ButtonRescanClipartDirsClick(TObject* Sender);

    // -- Text objects made by the outside Glyphsmith tool (MainFormGlyphsmith.cpp): a bitmap
    //    object whose text begins "GLY:" carries the tool's document after the mark.
    TSpeedButton* SpeedButtonUnicode = nullptr;  // "Edit Unicode", on the clip-art page
    // The run in progress: its end is owed until QorAppRunnerProcessExits, and its target
    // object wears a mark as its ID meanwhile (its own ID comes back at the end).
    bool GlyphsmithRunOwed = false;
    int GlyphsmithTarget = -1;
    int GlyphsmithTargetId = 0;
    // Without an object (-1) the target is the first selected object when it is a bitmap.
    void RunGlyphsmith(int hobj);
    void QorAppRunnerProcessExits(TObject* Sender);
    void UnicodeTextImageItemClick(TObject* Sender);
    void SpeedButtonUnicodeClick(TObject* Sender);
    void ImageEnWinObjectDblClick(TObject* Sender, int hobj);

    // -- Object tool presets (MainFormToolPresets.cpp): settings files of one tool page, or of
    //    all, in the preset folder, written and read through a store and saver of their own.
    TrsIniData* rsIniDataToolPreset = nullptr;  // its file is set before every load or save
    TrsStorage* rsStorageToolPreset = nullptr;
    TrsPropSaver* rsPropSaverToolPreset = nullptr;
    void BuildToolPresetComponents();
    AnsiString GetObjectPresetFolder();
    // The tool page shown: 0 none, 1 object select, 2 arrows, 3 highlights, 4 text boxes,
    // 5 clip-art, 7 brush, 8 frames and masks.
    int GetActiveToolPanelKind();
    // The saver lists the rows of the category (every row for "all"); the store is emptied.
    void SelectPresetProperties(const AnsiString& category);
    // Selects the active page's rows; answers the page's default file name, label its name.
    AnsiString GetPresetNameForToolPanel(AnsiString& label);
    // True when a tool was chosen or object mode left.
    bool SwitchToToolPanel(int kind);
    void RefreshToolPanel();
    void SaveObjectToolPreset();
    bool SaveObjectPresetFile(const AnsiString& file);
    bool LoadObjectPresetFile(const AnsiString& file);
    void ExplorePresetFolder();
    // A preset entry: its Tag names the preset.
    void ApplyObjectPresetMenuItem(int tag);
    void FillObjectPresetMenu();

    // -- The magnifier and the navigator (MainFormMagnifier.cpp, MainFormNavigator.cpp).
    TImageEnView* ImageEnViewCloseup = nullptr;    // on "Zoom": the editor's bitmap at 1000 %
    TTimer* TimerDoImageEnWinUpdate = nullptr;     // 10 ms, disabled: the editor's delayed repaint
    // Magnifier client pixels: the crosshair, the crosshair last drawn, the scroll last set.
    int CloseupCrossX = 0, CloseupCrossY = 0;
    int CloseupDrawnX = -1, CloseupDrawnY = -1;
    int CloseupViewX = -1, CloseupViewY = -1;
    // Lends the magnifier the editor's bitmap; again whenever that bitmap may be replaced.
    void SetupCloseupView();
    void RefreshCloseupView();
    void UpdateCloseupPosition(int x, int y);
    void UpdateCloseupSelection();
    void UpdateNavigatorPage();
    void ImageEnViewCloseupDrawCanvas(TObject* Sender, TCanvas* ACanvas, const TRect& ARect);
    void ImageEnViewCloseupDrawBackBuffer(TObject* Sender);
    void ImageEnViewCloseupDrawBackground(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, bool& Handled);
    void PageControlNavigatorChange(TObject* Sender);
    void ScheduleCloseupSelectionUpdate();
    // The delayed repaint: of the whole view, or of the boxes (image pixels) a paint stroke drew.
    bool EditorUpdateWhole = false;
    TRect EditorUpdateBox;
    void ScheduleEditorUpdate();
    void ScheduleEditorUpdateRect(const TRect& box);
    void DoDelayedEditorUpdate();
    void TimerDoImageEnWinUpdateTimer(TObject* Sender);
    void ZoomLevelPanelResize(TObject* Sender);

    // -- The tool-options panel (MainFormToolPanel.cpp): one page per object tool; every
    //    control is named, so the property savers reach "Name.Property".
    TTBXDockablePanel* TBXDockablePanel_Tools = nullptr;  // "Tool Options", right of the editor
    TPageControl* PageControlToolOptions = nullptr;
    TTabSheet* TabSheetSelector = nullptr;    // "Object Select"
    TTabSheet* TabSheetArrows = nullptr;      // "Arrows"
    TTabSheet* TabSheetHighlight = nullptr;   // "Highlights"
    TTabSheet* TabSheetTextbox = nullptr;     // "Text Boxes"
    TTabSheet* TabSheetClipart = nullptr;     // "Clipart"
    TTabSheet* TabSheetPaintbrush = nullptr;  // "Brush Options"
    TTabSheet* TabSheetFrame = nullptr;       // "Frames+Masks"
    // Arrows.
    TColorPickCombo* ColorPickCombo_Line = nullptr;
    TColorPickCombo* ColorPickCombo_Arrow = nullptr;
    TacNumberEdit* NumberEdit_LineWidth_Line = nullptr;
    TacNumberEdit* NumberEditSize_Arrow = nullptr;
    TComboBox* ComboBoxArrowStartShape = nullptr;  // "Arrow", "Circle", "None"
    TComboBox* ComboBoxArrowEndShape = nullptr;
    TEdit* Edit_Label_Line = nullptr;
    TacNumberEdit* NumberEdit_LineText = nullptr;  // the label's text size
    TColorPickCombo* ColorPickComboArrowTextBackground = nullptr;
    TComboBox* ComboBoxArrowTextPos = nullptr;     // "Left/Right", "Top/Bottom", "Corner", "Center"
    TComboBox* ComboBoxLineTextBorder = nullptr;   // "None", "Box", "RoundBox", "Ellipse"
    TCheckBox* CheckBox_Shadow_Line = nullptr;
    TBMSpinEdit* BMSpinEdit_Transparency_Line = nullptr;
    // Highlights.
    TSpeedButton* Button_ShapeSquare = nullptr;  // with Button_ShapeCircle: exactly one down
    TSpeedButton* Button_ShapeCircle = nullptr;
    TCheckBox* CheckBox_Border_Box = nullptr;
    TColorPickCombo* ColorPickCombo_Border_Box = nullptr;
    TacNumberEdit* NumberEdit_LineWidth_Box = nullptr;
    TCheckBox* CheckBox_Inner_Box = nullptr;
    TColorPickCombo* ColorPickCombo_Inner_Box = nullptr;
    TCheckBox* CheckBox_Shadow_Box = nullptr;
    TBMSpinEdit* BMSpinEdit_Box_Transparency = nullptr;
    TComboBox* ComboBoxHighlightBox_BlendMode = nullptr;
    // Text boxes (the font list is scFontComboBox_Text).
    TSpeedButton* Button_Left = nullptr;  // the alignments: exactly one down
    TSpeedButton* Button_Center = nullptr;
    TSpeedButton* Button_Right = nullptr;
    TSpeedButton* Button_Justify = nullptr;
    TSpeedButton* Button_Bold = nullptr;  // the styles: at most one down
    TSpeedButton* Button_Italic = nullptr;
    TSpeedButton* Button_Underline = nullptr;
    TButton* ButtonFontDialog = nullptr;  // beside the font list
    TColorPickCombo* ColorPickCombo_Text = nullptr;
    TacNumberEdit* NumberEdit_FontSize_Text = nullptr;
    TCheckBox* CheckBox_TextBorder = nullptr;
    TColorPickCombo* ColorPickCombo_Border_Text = nullptr;
    TacNumberEdit* acNumberEdit_LineWidth_Text = nullptr;
    TCheckBox* CheckBox_TextInner = nullptr;
    TColorPickCombo* ColorPickCombo_Inner_Text = nullptr;
    TCheckBox* CheckBox_Shadow_Text = nullptr;
    TBMSpinEdit* BMSpinEdit_Text_Transparency = nullptr;
    TComboBox* ComboBox_TextBox_BlendMode = nullptr;
    // Clipart.
    TComboBox* ComboBox_ClipartDir = nullptr;
    TButton* ButtonRescanClipartDirs = nullptr;
    TBMSpinEdit* BMSpinEdit_Clipart_Transparency = nullptr;
    TCheckBox* CheckBox_Clipart_Shadow = nullptr;
    TComboBox* ComboBoxBitmapBlend = nullptr;
    TBMSpinEdit* BMSpinEditClipartSize = nullptr;  // percent
    TButton* ButtonSetClipartSize = nullptr;
    TButton* ButtonFlipHorizontal = nullptr;
    TButton* ButtonFlipVertical = nullptr;
    TButton* ButtonRotateLeft = nullptr;
    TButton* ButtonRotateRight = nullptr;
    TButton* ButtonAdjustBitmapColors = nullptr;
    // Brush (ComboBox_PaintMode is declared with the object file).
    TSpeedButton* SpeedButtonPaintModePaint = nullptr;  // the modes: exactly one down
    TSpeedButton* SpeedButtonPaintModeErase = nullptr;
    TSpeedButton* SpeedButtonPaintModeFill = nullptr;
    TColorPickCombo* ColorPickCombo_Brush = nullptr;
    TBMSpinEdit* BMSpinEdit_Brush_Transparency = nullptr;
    TacNumberEdit* NumberEdit_Width_Brush = nullptr;
    TButton* ButtonClearPaint = nullptr;
    // Frames and masks.
    TComboBox* ComboBox_FrameDir = nullptr;
    TButton* ButtonRescanFrameDir = nullptr;
    TBMSpinEdit* BMSpinEdit_Frame_Transparency = nullptr;
    TButton* ButtonClearFrame = nullptr;
    TButton* ButtonClearMask = nullptr;
    // The help panel that replaces the name field and comment box in object mode.
    TPanel* PanelFileInfo_NonObj = nullptr;  // the name field and the comment box
    TPanel* PanelFileInfo_Obj = nullptr;
    TLabel* LabelInfoForObjEdit = nullptr;   // word-wrapped
    TSpeedButton* ButtonCloseObjHelp = nullptr;  // leaves object mode
    int ObjHelpRestoreHeight = 0;  // acSplitterPanel1's own height while the help grew it; 0: not grown
    void BuildToolOptionsPanel();

    // -- The object tools and the switch between region and object mode
    //    (MainFormObjectMode.cpp). CurrentTool and TBItem_PaintbrushObject are declared with
    //    the view's events.
    TTBCustomItem* TBItem_ArrowObject = nullptr;      // tool 2
    TTBCustomItem* TBItem_HighlightObject = nullptr;  // tool 3
    TTBCustomItem* TBItem_TextObject = nullptr;       // tool 4
    TTBCustomItem* TBItem_ClipartObject = nullptr;    // tool 5
    TTBCustomItem* TBItem_FrameObject = nullptr;      // tool 8
    bool PaintPrepared = false;  // the paint layer's canvases carry the brush; moves paint only then
    // Applies CurrentTool to the view. Without full only the smoothing timer restarts and,
    // with templateOnly, the next object's template is taken from the tool's page.
    void UpdateObjectMode(bool resetSelection, bool full, bool templateOnly);
    void LeaveObjectMode();
    void TBItem_CursorObjectClick(TObject* Sender);
    void TBItem_ArrowObjectClick(TObject* Sender);
    void TBItem_HighlightObjectClick(TObject* Sender);
    void TBItem_TextObjectClick(TObject* Sender);
    void TBItem_ClipartObjectClick(TObject* Sender);
    void TBItem_PaintbrushObjectClick(TObject* Sender);
    void TBItem_FrameObjectClick(TObject* Sender);
    void ToggleObjectSelectMode();
    void ImageEnWinDblClick(TObject* Sender);
    void ButtonCloseObjHelpClick(TObject* Sender);
    void UpdateObjectModeHelpPanel();
    void FitObjectModeHelp();
    // The select button's picture tells whether the image holds objects or paint.
    void UpdateObjectSelectButton();
    // The selected objects' bounding rectangle (all objects' when none is selected and
    // evenWithoutSelection) becomes the region; false when nothing or an empty one.
    bool SelectAroundObjects(bool evenWithoutSelection);
    void TBItemMakeObjectsRegionsClick(TObject* Sender);

    // -- The object layer's events and the object undo steps (MainFormObjectEvents.cpp,
    //    MainFormObjectUndo.cpp), the tool panels' change handlers (MainFormObjectPanels.cpp)
    //    and the text objects' smoothing (MainFormTextAntialias.cpp). The flags keep the
    //    handlers from answering the change events they cause themselves.
    bool LoadingObjectPanel = false;   // a page is filled from an object: no write-back
    bool ApplyingPanelChange = false;  // a page change is being applied: nested changes ignored
    bool InSelectObjectEvent = false;  // the selection event runs; it is not re-entered
    bool EditingObjectText = false;    // an object's text is edited in place
    bool ObjectsAntialiased = false;   // the text objects' smoothing was decided for this view state
    // The last object undo step: caption, object (-99 after a reset) and tick count (ms).
    AnsiString LastObjectUndoCaption;
    int LastObjectUndoObject = -99;
    uint64_t LastObjectUndoTime = 0;
    void BindObjectEvents();
    void ImageEnWinSelectObject(TObject* Sender);
    void ImageEnWinNewObject(TObject* Sender, int hobj);
    void ImageEnWinObjectMoveResize(TObject* Sender, int hobj, int Grip, int& OffsetX, int& OffsetY);
    void ImageEnWinActivateTextEdit(TObject* Sender);
    void ImageEnWinDeactivateTextEdit(TObject* Sender);
    // Shows the page on the tool-options panel, with the page's caption as the panel's.
    void ShowToolPage(TTabSheet* page);
    // The clipart page from a bitmap object (its file, transparency, shadow and blend).
    void LoadClipartPage(int hobj);
    int FirstSelectedObject();
    // "@left,top:widthxheight" for one selected object, "multobjects" for several, else empty.
    AnsiString GetObjectStatusText();
    void UpdateStatusForObjects(bool force);
    void EndObjectTextEdit();
    // Stores an undo step unless the same caption on the same object (or, with
    // followSelection, on the first of several selected objects) was stored under 1000 ms ago;
    // true when stored.
    bool ConditionallySaveUndoForObjectManipulation(int hobj, const AnsiString& caption, bool honourSuppression,
                                                    bool followSelection);
    void ResetObjectUndoMemory();
    bool ObjectUndoSuppressed(bool alsoDuringPanelChanges);
    void LineChange(TObject* Sender);
    void Edit_Label_LineChange(TObject* Sender);
    void PropTextChange(TObject* Sender);
    void PropHighlightChange(TObject* Sender);
    void TrackBar_Clipart_BitmapChange(TObject* Sender);
    void FrameChange(TObject* Sender);
    void BindObjectPanelHandlers();
    void SetTextObjectsAntialias(TImageEnVect* view, bool on);
    void ApplyTextAntialiasToEditor(bool on);
    void EnsureTextAntialiasForObjects();

    // ==== Output and external tools (output/) ==============================================

    TINIMenuStorage* ToolsINIMenuStorage = nullptr;  // the tools file's store
    // The outside-program runners: the Glyphsmith tool's, and the one of post-capture
    // command lines, tools that are waited for and the external capture program.
    TQorAppRunner* QorAppRunner = nullptr;
    TQorAppRunner* QorAppRunnerPostCapComLine = nullptr;

    // -- E-mail (output/MainFormEmail.cpp) and the SendTo menu (output/MainFormSendTo.cpp).
    // Sends the selected screenshots (or the open one) to a target line of MemoSendTo.
    void SendEmail(const AnsiString& target);
    // The SMTP client's send that ended (acSendMail->LastEnded): said in the status bar and a
    // box; a mail that did not go is kept as a draft in TempFolder, offered in the e-mail
    // form at once and, if not sent then, at the next start.
    void EmailSendEnded(bool sent, const AnsiString& report);
    // The mails handed to the SMTP client whose end has not been told yet.
    std::shared_ptr<TSmtpSends> SmtpSends;
    // The drafts of failed mails kept in this run and not settled yet: path, and what it is.
    std::vector<std::pair<AnsiString, std::string>> FailedMailDrafts;
    // The mail accepted in the e-mail form and not yet handed to the SMTP client (the open
    // picture's save may still ask): an end that cannot wait keeps it as a draft.
    std::shared_ptr<endnote::TMailDraft> MailBeingHandedOver;
    AnsiString FailedDraftInForm;  // the failed mail's draft the e-mail form shows again
    AnsiString GetEmailTargetCaption(const AnsiString& target);
    // Fills the chosen method's attachment list; false stops the send.
    bool AddEmailAttachments();
    // False only when path is the open image and its save was refused or failed.
    bool AttachFileToEmail(const AnsiString& path);
    // Opens the options on the e-mail page.
    void ShowSendToOptions();
    // The SendTo menu: the targets of MemoSendTo, the fixed entries and the desktop entries
    // of SendToFolder() (GetDataHome() + "/Pictavo/SendTo"), each started with the open image.
    void BuildSendToMenu();
    AnsiString SendToFolder();
    void AddShortcutMenuItems(TTBCustomItem* parent, const AnsiString& folder);
    void TBItem_ASendToItemClick(TObject* Sender);
    void TBItem_SendToCustomClick(TObject* Sender);
    void TBItem_SendToConfigClick(TObject* Sender);
    void TBItemSendToItemShortcutLaunch(TObject* Sender);

    // -- Printing (MainFormPrint.cpp).
    TPrinterSetupDialog* PrinterSetupDialog = nullptr;
    // The editor's image, flattened, through DoPrintFull.
    void PrintScreenshot(bool preview);
    // Prints a flattened copy of view's image (see MainFormPrint.cpp); the editor's image
    // stays as it is.
    void DoPrintFull(TImageEnView* view, bool preview, const AnsiString& caption, const AnsiString& job);
    // True when printed or the preview was shown; false after an error, which it reports.
    bool DoPrint(TImageEnIO* io, TImageEnView* view, const AnsiString& job, bool preview);
    void DoSetupPrinter();
    void UpdatePrinterInfo();
    // The quick-print entry's caption names the printer.
    void UpdateQuickPrintCaption();
    // Empty when the printer query fails.
    AnsiString GetPrinterName();
    void PrintScreenshotItemClick(TObject* Sender);
    void PrintScreenshotQuickItemClick(TObject* Sender);
    void MenuItemSetupPrinterClick(TObject* Sender);
    void PrinterSetupDialogShow(TObject* Sender);

    // -- The tools menu (MainFormTools.cpp): manual tools in the tools file
    //    (ToolsINIMenuStorage's), tools of "*.pvtool" files, the editor.
    TToolsManager* ToolsManager = nullptr;
    TToolsManagerEditor* ToolsManagerEditor = nullptr;
    void BuildToolsComponents();
    // The icon size of the toolbars and menus: the option's, or one for the screen's DPI.
    int GetToolbarIconSize();
    // New icon list, items rebuilt, icons scaled to GetToolbarIconSize.
    void RefreshToolsMenu();
    void LoadToolsFile();
    void SaveToolsFile();
    // The tool files of the program's and the configuration's "Tools" folders, then the
    // menu rebuilt.
    void LoadToolFiles();
    void LoadToolFile(const AnsiString& path);
    // "%THISDIR%" (folder), the uploader placeholders and the template fields; a program
    // not found under "%ProgramFiles%" is looked for under the 32-bit folder.
    void DoToolReplaceDirs(AnsiString& text, const AnsiString& folder, bool programField);
    // The tools editor on the tools list (TToolsManagerEditor::Edit): true after OK.
    bool EditToolsList();
    void ToolsManagerToolItemClick(TObject* Sender, int Index, bool& Handled);
    void ConfigureToolsItemClick(TObject* Sender);

    // -- Outside tools (MainFormLaunch.cpp).
    // True when at least one line was started.
    bool RunPostCaptureCommandLines();
    void ParseCommandLineSwitches(AnsiString& line, int& showCommand, bool& wait);
    // Saves the image, writes the copies the arguments ask for, stores an undo step and
    // starts the program (waiting for it with wait); false when a save or write failed.
    bool LaunchExternalTool(const AnsiString& title, const AnsiString& program, const AnsiString& arguments,
                            const AnsiString& folder, bool wait, int showCommand);
    // The "please wait" text in the editor view's place (its panel's caption), or the view back.
    void ShowToolWaitText(bool show);

    // True when the upload was handed on (also after a declined privacy question).
    bool UploadFile(const AnsiString& file, const AnsiString& caption);
    // The outside uploaders (output/MainFormUpload.cpp): a program path, or empty, with the
    // arguments it wants after the file.
    AnsiString FindShareXUploader(AnsiString& arguments);
    AnsiString GetCustomUploaderTool(AnsiString& arguments);
    AnsiString GetUploaderTool(AnsiString& arguments);
    bool ConfirmUploadPrivacy();

    // ==== Scrolling capture (scrolling/) ===================================================

    // -- What a forced end keeps of the scrolling capture (MainFormScrollingEnd.cpp): a built
    //    image on the wizard's Combine Images page goes where captures go, under a capture's
    //    name (else into TempFolder), and into EndNote.
    void KeepBuiltScrollingCapture();

protected:
    // Forgets a remembered focus control that goes.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void BuildComponents();
    void LayoutWindow();
    void BuildVideoControls();
    void LayoutVideoControls();
};

extern TMainForm* MainForm;
