#pragma once
// TOptionsForm: the options dialog. Its controls are the program's settings; every part of
// the program reads an option from its control here, at the moment it needs it. The
// controls come from the options catalogue (OptionsCatalogue.h), which binds the members
// below; the dialog is created fourth among the program's forms and lives until exit.

#include "platform/core/Strings.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <functional>

class TAFQuickMail;
class TacCheckBox;
class TacCheckGroupBox;
class TacEdit;
class TacLabeledComboBox;
class TacNumberEdit;
class TacSendMail;
class TBMSpinEdit;
class TButton;
class TCheckBox;
class TCheckListBox;
class TColorBox;
class TColorPickCombo;
class TComboBox;
class TEdit;
class TFileDropper;
class TGroupBox;
class THotKey;
class TImageList;
class TJamPathEdit;
class TLabel;
class TMainMenu;
class TMemo;
class TMenuItem;
class TMyBrowseForFolder;
class TOpenDialog;
class TPageControl;
class TPanel;
class TRadioButton;
class TRadioGroup;
class TrsPropSaver;
class TScannerListThread;
class TSaveDialog;
class TscFontComboBox;
class TSpinEdit;
class TTabSheet;
class TTrackBar;
class TTreeNode;
class TTreeView;
class TVtOptionsTree_Connector;

class TOptionsForm : public TForm {
    PICTAVO_CLASS(TOptionsForm)
public:
    explicit TOptionsForm(TComponent* AOwner);

    // The text of MemoFavoriteSizes, one size a line; the seven usual sizes when the memo
    // is empty.
    AnsiString GetFavoriteSizesText() const;
    // Sizes and places the pages' rows, once: the dialog does it when it first shows.
    void ArrangeRows();

    // ---- Opening, closing and the committed state (OptionsFormShow.cpp) -------------------
    // The settings store holds the committed state: opening copies the controls into it,
    // Cancel copies them back, Accept writes everything to disk, Apply writes nothing.
    // Does nothing while the dialog shows.
    void DoShowTheForm();
    void OkButtonClick(TObject* Sender);
    void ButtonCancelClick(TObject* Sender);
    void ButtonApplyClick(TObject* Sender);
    void MenuItem_SaveSettingsClick(TObject* Sender);
    void MenuItem_RestoreSettingsClick(TObject* Sender);
    void TreeConnectorChange(TObject* Sender, TTreeNode* Node);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // The shown page's hotkey and scanner side: the hotkeys page switches the global
    // hotkeys off, any other page brings them back; the scanner page reads its list again.
    void RefreshShownPage();
    // A close request is swallowed; wParam 98 (the quit protocol) also cancels the save at exit.
    void Dispatch(TMessage& Message) override;

    // ---- The scanner page (OptionsFormScanner.cpp) ----------------------------------------
    // The source last made current on the main form's scanner view; empty at start and after
    // ForgetSelectedScanner, so that the next ApplyScannerSettings sets it again.
    AnsiString SelectedScannerSource;
    void ForgetSelectedScanner();
    // Makes ScannerDeviceInternalEdit's source current (telling the user why it cannot be)
    // and copies the scan settings into the scanner view's acquire parameters; false when no
    // source could be set.
    bool ApplyScannerSettings();
    // Shows or hides the scanner's toolbar and menu entries on the main window.
    void ApplyScannerFeatureVisibility();
    // Lists the sources again on a worker (finding network devices can take seconds); the
    // list fills when it is done, the saved source selected when it is there.
    void RefreshScannerList();
    bool ScannerListRefreshing() const;
    void ButtonTestScannerClick(TObject* Sender);
    void ButtonRefreshScannersClick(TObject* Sender);
    void ScannerComboBoxChange(TObject* Sender);
    void ScannerComboBoxDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);

    // ---- The pages' buttons and change handlers (OptionsFormCommands.cpp) ----------------
    // Choosers change only their control, and nothing when the user cancels.
    void FolderPathButtonClick(TObject* Sender);
    void ImageEditorButtonClick(TObject* Sender);
    void FileBrowserButtonClick(TObject* Sender);
    void SpeedButtonUnicodeEditorClick(TObject* Sender);
    void ButtonBrowseCustomEditorClick(TObject* Sender);
    void ButtonBrowseCustomVideoEditorClick(TObject* Sender);
    void UserClipartButtonClick(TObject* Sender);
    // Favourite folders go through TMainForm::AddFavoriteFolder, at the end of the list.
    void Button_FavoriteFolderBrowseClick(TObject* Sender);
    void FileDropperFavesDrop(TObject* Sender, const AnsiString& FileName);
    void ButtonAddCurrentFolderToListClick(TObject* Sender);
    void SpeedButtonSetCustomCaptureSoundFileClick(TObject* Sender);
    void ButtonBrowseAutoWatermarkImageClick(TObject* Sender);
    void CustomDateHelpButtonClick(TObject* Sender);
    void ButtonArchiveNameHelpClick(TObject* Sender);
    void ButtonRemoveOrphanPbjectsClick(TObject* Sender);
    void ButtonEditThumbnailOptionsClick(TObject* Sender);
    void EditToolsMenuButtonClick(TObject* Sender);
    // Opens the settings file's "Links" key "UploaderDownloadUrl" (http or https only).
    void ButtonVisitZUploaderPageClick(TObject* Sender);
    void ButtonConfigBuiltInUploaderClick(TObject* Sender);
    // DelayNumberEdit is enabled exactly while UseDelayCheckBox is checked.
    void UseDelayCheckBoxClick(TObject* Sender);
    // While the dialog shows, the quick-capture bar follows each change at once.
    void OnChangeQuickCapBarSetting(TObject* Sender);
    void CheckListBoxToolbarButtonsClickCheck(TObject* Sender);
    void OnChangeOptionsFormOptions(TObject* Sender);
    void RadioGroupEmailMethodClick(TObject* Sender);
    // The Aero groups of the window-capturing pages show only where those options apply;
    // elsewhere a label says why they are hidden.
    void RefreshAeroOptionsVisibility();

    // ---- The dialog's frame -----------------------------------------------------------
    TMainMenu* MainMenu = nullptr;
    TMenuItem* MenuItem_File = nullptr;
    TMenuItem* MenuItem_SaveSettings = nullptr;
    TMenuItem* MenuItem_RestoreSettings = nullptr;
    TPanel* PanelMain = nullptr;  // fills the dialog
    TTreeView* OptionTreeTreeView = nullptr;
    TPageControl* OptionTreePageControl = nullptr;
    TVtOptionsTree_Connector* TreeConnector = nullptr;
    TTabSheet* TabSheetDefaultMissingNodePage = nullptr;
    TPanel* PanelButtons = nullptr;
    TButton* ButtonAccept = nullptr;
    TButton* ButtonCancel = nullptr;
    TButton* ButtonApply = nullptr;

    // ---- The pages' buttons, bound by the catalogue ----------------------------------------
    TButton* FolderPathButton = nullptr;
    TButton* ButtonArchiveNameHelp = nullptr;
    TButton* CustomDateHelpButton = nullptr;
    TButton* ButtonBrowseAutoWatermarkImage = nullptr;
    TButton* ButtonEditThumbnailOptions = nullptr;
    TButton* SpeedButtonSetCustomCaptureSoundFile = nullptr;
    TButton* ButtonRemoveOrphanPbjects = nullptr;
    TButton* Button_FavoriteFolderBrowse = nullptr;
    TButton* ButtonAddCurrentFolderToList = nullptr;
    TButton* ImageEditorButton = nullptr;
    TButton* FileBrowserButton = nullptr;
    TButton* UserClipartButton = nullptr;
    TButton* SpeedButtonUnicodeEditor = nullptr;
    TButton* ButtonBrowseCustomEditor = nullptr;
    TButton* ButtonBrowseCustomVideoEditor = nullptr;
    TButton* EditToolsMenuButton = nullptr;
    TButton* ButtonVisitZUploaderPage = nullptr;
    TButton* ButtonConfigBuiltInUploader = nullptr;
    TButton* ButtonTestScanner = nullptr;
    TButton* ButtonRefreshScanners = nullptr;
    TButton* ButtonAddNewSendTo = nullptr;

    // ---- Non-visual parts ----------------------------------------------------------------
    // The savers of the options, in the main form's settings store; their entries come
    // from the catalogue.
    TrsPropSaver* rsPropSaver1 = nullptr;
    TrsPropSaver* rsPropSaver2 = nullptr;
    TOpenDialog* FileOpenDialog = nullptr;       // a program to run
    TOpenDialog* OpenDialogSoundFile = nullptr;  // the capture sound
    TSaveDialog* SaveDialog = nullptr;           // settings backup
    TOpenDialog* OpenDialog = nullptr;           // settings restore
    TMyBrowseForFolder* BrowseForFolder = nullptr;
    TFileDropper* FileDropperFaves = nullptr;    // folders dropped on MemoFavoriteFolders
    TImageList* ImageListScanners = nullptr;     // icons of the scanner list

    // ---- Options, bound by the catalogue, in its page order ----------------------------
    // Startup Options
    TCheckBox* StartMinimizedCheckBox = nullptr;
    TCheckBox* MinimizeTrayCheckBox = nullptr;
    TCheckBox* StartWindowsCheckBox = nullptr;
    TacLabeledComboBox* acLabeledComboBoxInactiveMemUse = nullptr;
    TCheckBox* CheckBoxSkipSaveSettingsOnShutdown = nullptr;
    TCheckBox* CheckBoxCheckForUpdatesOnStartup = nullptr;
    // Interface Options
    TComboBox* ViewModeComboBox = nullptr;
    TComboBox* ThumbnailSizeComboBox = nullptr;
    TRadioGroup* OnCaptureRadio = nullptr;
    TComboBox* ComboBoxSmoothing = nullptr;
    TacLabeledComboBox* acLabeledComboBoxFilter = nullptr;
    TComboBox* ComboBoxSortThumbnailsBy = nullptr;
    // Saving and Loading Files
    TEdit* FolderPathEdit = nullptr;
    TRadioGroup* SaveRadioGroup = nullptr;
    TCheckBox* CheckBoxReselectActive = nullptr;
    TacCheckGroupBox* acCheckGroupBoxAutoFile = nullptr;
    TacNumberEdit* acNumberEditAutoFileDays = nullptr;
    TComboBox* ComboBoxArchiveFolderPattern = nullptr;
    TCheckBox* CheckBoxDisplayVideoFiles = nullptr;
    TCheckBox* CheckBoxDisplayPdfFiles = nullptr;
    // HotKeys and Shortcuts
    TComboBox* HotkeyCombo_ShiftPrtScr = nullptr;
    TComboBox* HotkeyCombo_PrtScr = nullptr;
    TComboBox* HotkeyCombo_CtrlShiftPrtScr = nullptr;
    TComboBox* HotkeyCombo_CtrlPrtScr = nullptr;
    TComboBox* HotkeyCombo_CtrlAltPrtScr = nullptr;
    TComboBox* HotkeyCombo_AltPrtScr = nullptr;
    THotKey* HotKey_CapActive = nullptr;
    THotKey* HotKey_CapRegion = nullptr;
    THotKey* HotKey_CapScreen = nullptr;
    THotKey* HotKey_CapWorkspace = nullptr;
    THotKey* HotKey_CapObject = nullptr;
    THotKey* HotKey_CapFixedRegion = nullptr;
    THotKey* HotKey_CapRepeatRegion = nullptr;
    THotKey* HotKeyToggleVisibility = nullptr;
    THotKey* HotKeyAcquireScanner = nullptr;
    THotKey* HotKeyWebcam = nullptr;
    THotKey* HotKeyDirectX = nullptr;
    TComboBox* ComboBoxSingleClickTriggers = nullptr;
    // File Naming
    TEdit* CustomDateEdit = nullptr;
    TMemo* DefaultCommentEdit = nullptr;
    TComboBox* DefaultFilenameEdit = nullptr;
    TacCheckBox* acCheckBoxAutoSequenceNewFilenames = nullptr;
    TacNumberEdit* acNumberEditAutoIncNum = nullptr;
    TEdit* SafeCharacterString = nullptr;
    TCheckBox* CheckBoxAutoComment = nullptr;
    // Capture Options
    TacNumberEdit* DelayNumberEdit = nullptr;
    TCheckBox* CursorCapCheckBox = nullptr;
    TCheckBox* UseDelayCheckBox = nullptr;
    TCheckBox* CheckBoxHideOurselves = nullptr;
    TComboBox* AutoCaputreTypeComboBoxNew = nullptr;
    TacNumberEdit* acNumberEditAutoCaptureStopAfter = nullptr;
    TacNumberEdit* acNumberEditAutoMs = nullptr;
    TCheckBox* CheckBoxCaptureBrowserUrl = nullptr;
    TCheckBox* CheckBoxCaptureBrowserUrlFirefox = nullptr;
    // Post-Capture Options
    TCheckBox* LaunchEditOnCaptureCheckBox = nullptr;
    TCheckBox* DropShadowCheckBox = nullptr;
    TCheckBox* CaptureSoundCheckBox = nullptr;
    TCheckBox* AutoSelectCheckBox = nullptr;
    TCheckBox* AutoZoomCheckBox = nullptr;
    TCheckBox* CapBlurCheckBox = nullptr;
    TCheckBox* CapDimCheckBox = nullptr;
    TCheckBox* CapGreyCheckBox = nullptr;
    TCheckBox* AutoDropShadowCheckBox = nullptr;
    TCheckBox* CheckBoxAutoPrint = nullptr;
    TCheckBox* CheckBoxBalloonFilename = nullptr;
    TacNumberEdit* acNumberEditBalloonTime = nullptr;
    TMemo* MemoPostCapCommandLines = nullptr;
    TCheckBox* CheckBoxRunPostCapCommandLineTools = nullptr;
    TCheckBox* CheckBoxAutoZuploaderQueue = nullptr;
    TCheckBox* CheckBoxAutoWatermark = nullptr;
    TEdit* EditAutoWatermarkFile = nullptr;
    TCheckBox* CheckBoxAutoAddCaptionAfterCapture = nullptr;
    TComboBox* ComboBoxPostCapCopyClipboard = nullptr;
    TCheckBox* CheckBoxDontAutoSelectIfFullSize = nullptr;
    TCheckBox* CheckBoxOpenPostCapture = nullptr;
    // Image File Format
    TTrackBar* CompressionTrackBar = nullptr;
    TCheckBox* CheckBoxFlattenBackgroundAlways = nullptr;
    TCheckBox* CheckBoxFlattenBackgroundSaveAs = nullptr;
    TComboBox* ComboBoxBitDepth = nullptr;
    TBMSpinEdit* BMSpinEditDefaultDPI = nullptr;
    TComboBox* ComboBoxDefaultImageFormat = nullptr;
    TCheckBox* CheckBoxFlattenBackgroundSaveStd = nullptr;
    TCheckBox* CheckBoxAssumeObjectsDontNeedAlphaMergeNew = nullptr;
    // Quick Bar and Post Cap
    TCheckBox* CheckBoxCloseAfterPopupOption = nullptr;
    TacNumberEdit* acNumberEdit_QuickCap_HideTransparency = nullptr;
    TCheckBox* CheckBoxAddCaptionForCustomComments = nullptr;
    TCheckBox* CheckBoxPostCapAtMouse = nullptr;
    TCheckBox* CheckBoxPrintPreviewFromPostCap = nullptr;
    TCheckBox* CheckBoxQuickCapShowLabelsBig = nullptr;
    TCheckBox* CheckBoxQuickCapShowLabelsSmall = nullptr;
    TCheckBox* CheckBoxQuickCapShowOptionsButton = nullptr;
    TCheckBox* CheckBoxQuickCapShowBigButtons = nullptr;
    TCheckBox* CheckBoxQuickCapShowSmallButtons = nullptr;
    TCheckBox* CheckBoxQuickCapToggleMainFormButton = nullptr;
    TCheckBox* CheckBoxEnableQuickCaptureBar = nullptr;
    TCheckBox* CheckBoxMoveWhatThenToSubmenu = nullptr;
    TCheckBox* CheckBoxQuickCapToggleClose = nullptr;
    TCheckBox* CheckBoxQuickCapShowCapOptionsButton = nullptr;
    TComboBox* ComboBoxPostCapFocus = nullptr;
    TComboBox* ComboBoxPostCapCopyButton = nullptr;
    TCheckBox* CheckBoxAllowQuickCapBarDock = nullptr;
    TCheckBox* CheckBoxOverideBypassesQuickfield = nullptr;
    TCheckBox* CheckBoxDisplayFormAfterEnterPostCap = nullptr;
    // More Interface Options
    TColorBox* ColorBackgroundView = nullptr;
    TCheckBox* CheckBoxAutoSwitchNav = nullptr;
    TColorBox* ColorThumbPanel = nullptr;
    TEdit* EditCustomCaptureSoundFile = nullptr;
    TCheckBox* CheckBoxShowSelectionInZoom = nullptr;
    TColorBox* ColorBackgroundViewSecondary = nullptr;
    TComboBox* ComboBoxBackgroundStyle = nullptr;
    TColorBox* ColorThumbText = nullptr;
    TCheckBox* CheckBoxSelectAfterDelete = nullptr;
    TCheckBox* CheckBoxShowRulers = nullptr;
    TRadioGroup* RadioGroupCtrlC = nullptr;
    TCheckBox* CheckBoxObjectsPresetsAsRootMenu = nullptr;
    TComboBox* ComboBoxToolbarIconSizing = nullptr;
    TCheckListBox* CheckListBoxToolbarButtons = nullptr;
    // Miscellaneous Tweaks
    TCheckBox* CheckBoxHideTrayIcon = nullptr;
    TCheckBox* CheckBoxInvertMouseWheel = nullptr;
    TCheckBox* CheckBoxOpenAfterSaveAs = nullptr;
    TCheckBox* CheckBoxDontAutoSave = nullptr;
    TBMSpinEdit* BMSpinEditMouseSpeed = nullptr;
    TCheckBox* CheckBoxAutoCreateMyJunk = nullptr;
    TCheckBox* CheckBoxAlwaysPreserveDate = nullptr;
    TCheckBox* CheckBoxChangeFilenameAlwaysRenames = nullptr;
    TCheckBox* CheckBoxDontSaveFileMetaInfo = nullptr;
    TCheckBox* CheckBoxUniquifySaveAs = nullptr;
    TCheckBox* CheckBoxSaveAsBrowse = nullptr;
    TCheckBox* CheckBoxStartAutoCaptureTimerAtStartup = nullptr;
    TCheckBox* CheckBoxRepeatRegionRestrict = nullptr;
    TCheckBox* CheckBoxCheckForAllWhiteBlack = nullptr;
    TCheckBox* CheckBoxEnableAeroOptionsWin810 = nullptr;
    TCheckBox* CheckBoxStretchPdf = nullptr;
    TCheckBox* CheckBoxDisableTrayFlash = nullptr;
    TCheckBox* CheckBoxNoHomeKeyScrollingCap = nullptr;
    // Window Capturing 1
    TLabel* LabelInfoHiddenAero1 = nullptr;
    TacCheckGroupBox* acCheckGroupBoxTryAeroGlassCapture = nullptr;
    TacNumberEdit* acNumberEditAeroBorderAlphaThreshold = nullptr;
    TacNumberEdit* acNumberEditAeroBorderMargin = nullptr;
    TacNumberEdit* acNumberEditAeroFlattenAlphaAbove = nullptr;
    TCheckBox* CheckBoxAeroBorderSquare = nullptr;
    TColorPickCombo* ColorPickComboAeroFlattenBackground = nullptr;
    TacNumberEdit* acNumberEditAeroForceTransparentAlpha = nullptr;
    TCheckBox* CheckBoxAeroGrowOnePixel = nullptr;
    TCheckBox* CheckBoxAeroFlattenInBorder = nullptr;
    TacNumberEdit* acNumberEditAeroFlashDelay = nullptr;
    TCheckBox* CheckBoxDontAeroTransparentCaptureOnFullScreen = nullptr;
    TCheckBox* CheckBoxRestrictNonTopWindowMargins = nullptr;
    TCheckBox* CheckBoxActiveChooseChild = nullptr;
    // Window Capturing 2
    TLabel* LabelInfoHiddenAero2 = nullptr;
    TacCheckGroupBox* acCheckGroupBoxEnableBackgroundColorRemoval = nullptr;
    TacNumberEdit* acNumberEditBackgroundRemovalBlackThreshold = nullptr;
    TacNumberEdit* acNumberEditBackgroundRemovalColorDifThreshold = nullptr;
    TacLabeledComboBox* acLabeledComboBoxTweakTransparentConvexity = nullptr;
    TCheckBox* CheckBoxTransTreatCornersConcave = nullptr;
    TCheckBox* CheckBoxTransparentGrowNonBlack1Pixel = nullptr;
    TGroupBox* GroupBoxMiscWinCapOptions = nullptr;
    TCheckBox* CheckBoxDisablePrintWindowTry = nullptr;
    // Special Effect Options
    TColorPickCombo* ColorBackgroundSave = nullptr;
    TSpinEdit* ShadowOffsetXEdit = nullptr;
    TSpinEdit* ShadowOffsetYEdit = nullptr;
    TSpinEdit* ShadowRadiusEdit = nullptr;
    TSpinEdit* FeatherRadius = nullptr;
    TTrackBar* DimmingLevelTrackBar = nullptr;
    TacNumberEdit* InsideBlurNumberEdit = nullptr;
    TacNumberEdit* OutsideBlurNumberEdit = nullptr;
    TSpinEdit* BorderWidthEdit = nullptr;
    TColorPickCombo* BorderColorPickCombo = nullptr;
    TComboBox* ComboBoxBorderType = nullptr;
    TCheckBox* CheckBoxPixelateGridmarks = nullptr;
    TacNumberEdit* acNumberEditPixelateMaxSize = nullptr;
    TacNumberEdit* acNumberEditPixelateMinSize = nullptr;
    TColorPickCombo* ColorPickComboPixelationGrid = nullptr;
    TCheckBox* CheckBoxPixelateUseAvgColor = nullptr;
    TacNumberEdit* acNumberEditPixelateGridCountGoal = nullptr;
    TacNumberEdit* acNumberEdit_WatermarkPercentSize = nullptr;
    TacNumberEdit* acNumberEdit_WatermarkTransparency = nullptr;
    TComboBox* ComboBox_WatermarkBlendmode = nullptr;
    TComboBox* ComboBox_WatermarkPosition = nullptr;
    TacNumberEdit* acNumberEdit_Watermark_MaxSize = nullptr;
    TCheckBox* CheckBoxMergeTransparencyWhenApplyingEffect = nullptr;
    TacNumberEdit* acNumberEditAnimatedGifInterval = nullptr;
    // Selection Capture Options
    TRadioGroup* RadioGroupRedBox = nullptr;
    TColorBox* ColorBoxBorder = nullptr;
    TColorBox* ColorBoxFont = nullptr;
    TRadioGroup* RadioGroupCaptionPos = nullptr;
    TRadioButton* RadioButtonRedBoxObjMode = nullptr;
    TRadioButton* RadioButtonRedBoxRegionMode = nullptr;
    TCheckBox* CheckBoxRedBoxStayOpen = nullptr;
    TCheckBox* CheckBoxSelectRegionFullScreenCrosshairs = nullptr;
    TCheckBox* CheckBoxSelectRegionShowZoomPanel = nullptr;
    TacNumberEdit* acNumberEdit_SelectRegionZoom_BoxCount = nullptr;
    TacNumberEdit* acNumberEdit_SelectRegionZoom_BoxSize = nullptr;
    TCheckBox* CheckBoxRedBoxAssumesObj = nullptr;
    // Drawing Object Options
    TCheckBox* CheckBoxSwitchToSelect = nullptr;
    TCheckBox* CheckBoxHighlightCurrent = nullptr;
    TCheckBox* CheckBoxFastLoResMove = nullptr;
    TCheckBox* CheckBoxObjAntialias = nullptr;
    TCheckBox* CheckBoxObjectAspects = nullptr;
    TCheckBox* CheckBoxFastObjMove = nullptr;
    TComboBox* ComboBoxAntiAliasWhen = nullptr;
    TCheckBox* CheckBoxKeepLastArrowCaption = nullptr;
    TCheckBox* CheckBoxUseGdiPlus = nullptr;
    TCheckBox* CheckBoxPreserveObjectSelectionOnModeChange = nullptr;
    TCheckBox* CheckBoxObjectsNotWhenSaveAs = nullptr;
    TCheckBox* CheckBoxShowObjModeHelpPanel = nullptr;
    TCheckBox* CheckBoxJumpToArrowEdit = nullptr;
    TCheckBox* CheckBoxAntialiasBitmaps = nullptr;
    // Print Options
    TRadioGroup* RadioGroupPrintUnits = nullptr;
    TRadioGroup* RadioGroupPrintOrientation2 = nullptr;
    TCheckBox* CheckBoxAddCaptionToEveryPrint = nullptr;
    TCheckBox* CheckBoxInvertPrinting = nullptr;
    // My Favorites
    TacNumberEdit* NumberEditRegionSizeX = nullptr;
    TacNumberEdit* NumberEditRegionSizeY = nullptr;
    TMemo* MemoFavoriteFolders = nullptr;
    TJamPathEdit* JamPathEditStartupFolder = nullptr;
    TMemo* MemoFavoriteSizes = nullptr;
    TJamPathEdit* JamPathEditDefaultDirectorySaveAsGeneric = nullptr;
    TCheckBox* CheckBoxAutoAddEveryFolderToMovetoList = nullptr;
    TJamPathEdit* JamPathEditDefaultDirectorySaveAsPdf = nullptr;
    // High DPI and Font Scaling
    TComboBox* ComboBoxHighDpiOverride = nullptr;
    TComboBox* ComboBoxFontScaling = nullptr;
    // External Tools
    TEdit* ImageEditorEdit = nullptr;
    TEdit* FileBrowserEdit = nullptr;
    TEdit* UserClipartDirEdit = nullptr;
    TEdit* GlyphsmithEdit = nullptr;
    TEdit* EditCustomUploader = nullptr;
    TEdit* EditCustomVideoEditor = nullptr;
    // Email SendTo List
    TMemo* MemoSendTo = nullptr;
    TRadioGroup* RadioGroupEmailMethod = nullptr;
    TacEdit* acEditSmtpHost = nullptr;
    TacNumberEdit* acNumberEditSmtpPort = nullptr;
    TacEdit* acEditSmtpFromEmail = nullptr;
    TacEdit* acEditSmtpPassword = nullptr;
    TacEdit* acEditSmtpUsername = nullptr;
    TacEdit* acEditSmtpFromName = nullptr;
    TComboBox* ComboBoxCommandlineEmail = nullptr;
    TCheckBox* CheckBoxDontShowMapiDialog = nullptr;
    // Online Uploading
    TRadioGroup* RadioGroupImageUploader = nullptr;
    // Automatic Captions
    TRadioGroup* RadioGroupCaptionLocation = nullptr;
    TRadioGroup* RadioGroupBorder = nullptr;
    TacNumberEdit* acNumberEditCaptionHeight = nullptr;
    TEdit* EditImageCaption = nullptr;
    TRadioGroup* RadioGroupAutoCaptionAlign = nullptr;
    TscFontComboBox* scFontComboBoxAutoCaption = nullptr;
    TColorPickCombo* CaptionColorPickCombo_Inner_Text = nullptr;
    TColorPickCombo* CaptionColorPickCombo_Text = nullptr;
    TacNumberEdit* acNumberEdit_CaptionBorderLineWidth = nullptr;
    TColorPickCombo* CaptionColorPickCombo_Border = nullptr;
    TCheckBox* CheckBox_CaptionUseBorder = nullptr;
    TCheckBox* CheckBox_CaptionUseInner = nullptr;
    TComboBox* ComboBoxWhenCaptionsWrap = nullptr;
    // Scanner Options
    TacCheckGroupBox* acCheckGroupBoxScannerFeatures = nullptr;
    TComboBox* ScannerComboBox = nullptr;
    TComboBox* ScannerDPICombo = nullptr;
    TCheckBox* CheckBoxScannerUseDialog = nullptr;
    TComboBox* ComboBoxColorMode = nullptr;
    TCheckBox* CheckBoxScanOverideFileFormat = nullptr;
    TComboBox* ComboBoxScanFileFormat = nullptr;
    TacNumberEdit* acNumberEditScanBedColorTolerance = nullptr;
    TCheckBox* CheckBoxAutoCropAfterScan = nullptr;
    TCheckBox* CheckBoxScanAutoContrast = nullptr;
    TCheckBox* CheckBoxScanAutoDeskew = nullptr;
    TColorPickCombo* ColorPickComboScanBed = nullptr;
    TCheckBox* CheckBoxGrabBedColorFromCorner = nullptr;
    TCheckBox* CheckBoxScanAutoInvertColors = nullptr;
    TacEdit* acEditScanMarginHeight = nullptr;
    TacEdit* acEditScanMarginLeft = nullptr;
    TacEdit* acEditScanMarginTop = nullptr;
    TacEdit* acEditScanMarginWidth = nullptr;
    TacCheckGroupBox* acCheckGroupBoxScanUseMargins = nullptr;
    TCheckBox* CheckBoxSelectForeground = nullptr;
    TCheckBox* CheckBoxAutoLaunchRotationDialog = nullptr;
    TCheckBox* CheckBoxScanAutoSavePdf = nullptr;
    TCheckBox* CheckBoxOpenAutoSavedPdf = nullptr;
    TCheckBox* CheckBoxGetScanDPI = nullptr;
    TCheckBox* CheckBoxRotateScan90 = nullptr;
    // Internal state, never shown
    TComboBox* ComboBoxWinState = nullptr;
    TCheckBox* CheckBoxLastMaximized = nullptr;
    TCheckBox* CheckBoxFirstMinimize = nullptr;
    TCheckBox* CheckBoxFirstUse = nullptr;
    TacNumberEdit* acNumberEditLastMV = nullptr;
    TCheckBox* CheckBoxNeedsSendmailComlineFix = nullptr;
    TComboBox* ComboBoxShutdownBugTest = nullptr;
    TEdit* EditStreamedPrintSettings = nullptr;
    TEdit* EditStreamedPrintSettings2 = nullptr;
    TEdit* EditStreamedPrintSettings3 = nullptr;
    TEdit* EditDisabledToolbarButtonsChecklist = nullptr;
    TEdit* ScannerDeviceInternalEdit = nullptr;
    TEdit* ScannerDeviceLabelInternalEdit = nullptr;
    TEdit* EditLastSaveAsFileExt = nullptr;
    TacNumberEdit* NumberEdit_SortColumn = nullptr;
    TacNumberEdit* NumberEdit_SortReverse = nullptr;
    TEdit* Edit_LastManualSelect_VideoCap_Format = nullptr;
    TEdit* Edit_LastManualSelect_VideoCap_Source = nullptr;
    TCheckBox* CheckBoxDontWarnNoUndoMergeObjects = nullptr;
    TCheckBox* CheckBoxDontWarnSlowNonGdiSave = nullptr;
    TCheckBox* CheckBoxDontWarnResizeWithObjects = nullptr;
    TCheckBox* CheckBoxDontWarnOnUpload = nullptr;
    TCheckBox* CheckBoxFirstClipart = nullptr;
    TCheckBox* CheckBoxOptionsDisableHotkeys = nullptr;
    TCheckBox* CheckBoxFirstAutoArchive = nullptr;
    TacNumberEdit* acNumberEditRepeatRegionLeft = nullptr;
    TacNumberEdit* acNumberEditRepeatRegionTop = nullptr;
    TacNumberEdit* acNumberEditRepeatRegionWidth = nullptr;
    TacNumberEdit* acNumberEditRepeatRegionHeight = nullptr;
    TComboBox* ComboBoxSafetyKludge = nullptr;
    // On the form itself, behind the panel that fills it: the answer of the delete
    TCheckBox* CheckBoxDontConfirmDelete = nullptr;

    ~TOptionsForm() override;

    // ---- E-mail ------------------------------------------------------------------------
    // The e-mail output's components: SMTP and the hand-over to the mail client.
    TacSendMail* acSendMail = nullptr;
    TAFQuickMail* AFQuickMail = nullptr;
    // ---- E-mail targets and the components' results (OptionsFormEmail.cpp) ----------------
    // Asks for a new e-mail target in the e-mail dialog and adds it to MemoSendTo when it
    // names someone: the target line, also when not added; empty when cancelled.
    AnsiString PromptForEmailSendTo();
    // The e-mail form with its fields as they stand; OK adds the line it makes (as above).
    AnsiString AddEmailSendToFromForm();
    void ButtonAddNewSendToClick(TObject* Sender);
    // Each result goes to the main status bar; the failures and the success also in a box.
    void acSendMailSuccess(TObject* Sender);
    void acSendMailAnyError(TObject* Sender);
    void acSendMailHostUnreachable(TObject* Sender);
    void acSendMailSMTPError(TObject* Sender, const AnsiString& text, int code);
    void acSendMailWaitTimeoutExpired(TObject* Sender);
    void acSendMailAborted(TObject* Sender);
    void acSendMailConnLost(TObject* Sender);
    void acSendMailProgress(TObject* Sender, int percent, int64_t bytes);
    void AFQuickMailAttachmentNotFound(TObject* Sender);
    void AFQuickMailAttachmentOpenFailure(TObject* Sender);
    void AFQuickMailTextTooLarge(TObject* Sender);
    void AFQuickMailTooManyFiles(TObject* Sender);
    void AFQuickMailTooManyRecips(TObject* Sender);
    void AFQuickMailUserAbort(TObject* Sender);

protected:
    void AfterConstruction() override;
    void DoShow() override;

private:
    std::function<void()> arrangeRows_;
    // Binds the pages' buttons and change handlers (OptionsFormCommands.cpp).
    void BindPageHandlers();
    // Binds the e-mail components' result events (OptionsFormEmail.cpp).
    void BindEmailResults();
    // The scanner page: the first step of ApplyScannerSettings; the list's icons; the found
    // sources into the list.
    bool SelectConfiguredScanner();
    void LoadScannerIcons();
    void ShowScannerSources(TStrings& sources);
    friend class TScannerListThread;
    TScannerListThread* scannerListThread_ = nullptr;
    // The program chosen in FileOpenDialog goes into edit.
    void ChooseProgramInto(TEdit* edit);
};

extern TOptionsForm* OptionsForm;

// Selects the page in the options tree and shows the dialog.
void ShowOptionsPage(TTabSheet* page);
