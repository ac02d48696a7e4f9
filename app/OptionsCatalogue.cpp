// The options catalogue's data: the dialog's pages and, page by page, its controls.
#include "app/OptionsCatalogue.h"

#include "app/OptionsForm.h"
#include "platform/ui/AcCheckBox.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/JamPathEdit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TrackBar.h"
#include "util/ui/RtColorPicker.h"

namespace {

constexpr TOptionPage kPages[] = {
    {"TabSheetGeneral", "Startup Options", "The Basics"},
    {"TabSheetInterface", "Interface Options", "The Basics"},
    {"TabSheetSaving", "Saving and Loading Files", "The Basics"},
    {"TabSheetHotKeys", "HotKeys and Shortcuts", "The Basics"},
    {"TabSheetFileNaming", "File Naming", "The Basics"},
    {"TabSheetCapture", "Capture Options", "Basic Capturing"},
    {"TabSheetPostCapture", "Post-Capture Options", "Basic Capturing"},
    {"TabSheetImageFormat", "Image File Format", "Advanced Tweaking"},
    {"TabSheetQuickCaptureBar", "Quick Bar and Post Cap", "Advanced Tweaking"},
    {"TabSheetInterface2", "More Interface Options", "Advanced Tweaking"},
    {"TabSheetMiscTweaks", "Miscellaneous Tweaks", "Advanced Tweaking"},
    {"TabSheetWindowCapture1", "Window Capturing 1", "Advanced Tweaking"},
    {"TabSheetWindowCapture2", "Window Capturing 2", "Advanced Tweaking"},
    {"TabSheetEffects", "Special Effect Options", "Advanced Tweaking"},
    {"TabSheetSelectionCapture", "Selection Capture Options", "Advanced Tweaking"},
    {"TabSheetDrawingObjects", "Drawing Object Options", "Advanced Tweaking"},
    {"TabSheetPrint", "Print Options", "Advanced Tweaking"},
    {"TabSheetFavorites", "My Favorites", "Advanced Tweaking"},
    {"TabSheetHighDpi", "High DPI and Font Scaling", "Advanced Tweaking"},
    {"TabSheetExternalTools", "External Tools", "Tools"},
    {"TabSheetSendTo", "Email SendTo List", "Tools"},
    {"TabSheetUploading", "Online Uploading", "Tools"},
    {"TabSheetAutoCaptions", "Automatic Captions", "Tools"},
    {"TabSheetScannerOptions", "Scanner Options", "Tools"},
    {"TabSheetDefaultMissingNodePage", "Blank Parent Page", ""},
    {"TabSheetInternal", "Internal", ""},
};

// Page names, as the rows give them.
constexpr char kGeneral[] = "TabSheetGeneral";
constexpr char kInterface[] = "TabSheetInterface";
constexpr char kSaving[] = "TabSheetSaving";
constexpr char kHotKeys[] = "TabSheetHotKeys";
constexpr char kFileNaming[] = "TabSheetFileNaming";
constexpr char kCapture[] = "TabSheetCapture";
constexpr char kPostCapture[] = "TabSheetPostCapture";
constexpr char kImageFormat[] = "TabSheetImageFormat";
constexpr char kQuickBar[] = "TabSheetQuickCaptureBar";
constexpr char kInterface2[] = "TabSheetInterface2";
constexpr char kMiscTweaks[] = "TabSheetMiscTweaks";
constexpr char kWindowCapture1[] = "TabSheetWindowCapture1";
constexpr char kWindowCapture2[] = "TabSheetWindowCapture2";
constexpr char kEffects[] = "TabSheetEffects";
constexpr char kSelectionCapture[] = "TabSheetSelectionCapture";
constexpr char kDrawingObjects[] = "TabSheetDrawingObjects";
constexpr char kPrint[] = "TabSheetPrint";
constexpr char kFavorites[] = "TabSheetFavorites";
constexpr char kHighDpi[] = "TabSheetHighDpi";
constexpr char kExternalTools[] = "TabSheetExternalTools";
constexpr char kSendTo[] = "TabSheetSendTo";
constexpr char kUploading[] = "TabSheetUploading";
constexpr char kAutoCaptions[] = "TabSheetAutoCaptions";
constexpr char kScanner[] = "TabSheetScannerOptions";
constexpr char kInternal[] = "TabSheetInternal";
constexpr char kOnTheForm[] = "";

// Item lists that several controls share.
constexpr char kCaptureChoices[] =
    "Complete Workspace\nScreen (current monitor)\nActive Window\nSelected Region\nSpecific Object\n"
    "Fixed Sized Region\nNot Assigned\nRepeat Region\nScanner\nDirectX\nWebcam";
constexpr char kResampleFilters[] =
    "None\nTriangle\nHermite\nBell\nBSpline\nLanczos3\nMitchell\nNearest\nLinear\nFastLinear\nBilinear\nBicubic\n"
    "ProjectBW\nProjectWB";

// Colours as the settings file keeps them: TColor numbers (system colours included).
constexpr char kBlack[] = "0";
constexpr char kWhite[] = "16777215";
constexpr char kRed[] = "255";
constexpr char kSilver[] = "12632256";
constexpr char kNone[] = "536870911";
constexpr char kBtnFace[] = "-16777201";
constexpr char kWindow[] = "-16777211";
constexpr char kWindowText[] = "-16777208";

using enum TOptionSaver;

#define OPTION_ROW(page, parent, Name, Class, caption, hint, items, def, min, max, saver, properties, prot, hidden) \
    TOptionRow {                                                                                                  \
        page, parent, #Name, &Class::StaticClassInfo,                                                             \
            [](TOptionsForm* form, TComponent* control) { form->Name = static_cast<Class*>(control); },           \
            caption, hint, items, def, min, max, saver, properties, prot, hidden, false                           \
    }
#define OPTION(page, parent, Name, Class, caption, hint, items, def, min, max, saver, properties, prot) \
    OPTION_ROW(page, parent, Name, Class, caption, hint, items, def, min, max, saver, properties, prot, false)
#define HIDDEN_OPTION(page, parent, Name, Class, caption, hint, items, def, min, max, saver, properties, prot) \
    OPTION_ROW(page, parent, Name, Class, caption, hint, items, def, min, max, saver, properties, prot, true)
#define CHECK(page, parent, Name, caption, def, saver) \
    OPTION(page, parent, Name, TCheckBox, caption, "", "", def, 0, 0, saver, "Checked", false)
#define NO_CONTROL(Name, saver, properties) \
    TOptionRow { "", "", #Name, nullptr, nullptr, "", "", "", "", 0, 0, saver, properties, false, false, false }
// A button on a page: nothing of it is kept.
#define BUTTON(page, Name, caption) OPTION(page, "", Name, TButton, caption, "", "", "", 0, 0, NoSaver, "", false)
#define USER_ENTRY(Name, saver) \
    TOptionRow { "", "", #Name, nullptr, nullptr, "", "", "", "", 0, 0, saver, "", false, false, true }

// clang-format off
const TOptionRow kRows[] = {
    // ---- Startup Options
    CHECK(kGeneral, "", StartMinimizedCheckBox, "Start minimized (in the tray)", "True", Saver1),
    CHECK(kGeneral, "", MinimizeTrayCheckBox, "Close to Tray", "True", Saver1),
    CHECK(kGeneral, "", StartWindowsCheckBox, "Start at login", "False", Saver1),
    OPTION(kGeneral, "", acLabeledComboBoxInactiveMemUse, TacLabeledComboBox, "Inactive Memory Use: ", "",
           "Normal (recommended)\n"
           "Minimal Memory Use (can be slower to wake up but uses little memory in tray)\n"
           "Stay in Memory Longer (faster to wake up, uses more memory when minimized)",
           "0", 0, 0, Saver2, "ItemIndex", false),
    CHECK(kGeneral, "", CheckBoxSkipSaveSettingsOnShutdown, "Skip saving settings on logoff or system shutdown", "False",
          Saver2),
    CHECK(kGeneral, "", CheckBoxCheckForUpdatesOnStartup, "Check for updates at startup", "False", Saver2),

    // ---- Interface Options
    OPTION(kInterface, "", ViewModeComboBox, TComboBox, "Screenshot browser layout:", "",
           "Thumbnails (left)\nSimple List (left)\nDetails (top)\nDetails (left)", "0", 0, 0, Saver1, "ItemIndex",
           false),
    OPTION(kInterface, "", ThumbnailSizeComboBox, TComboBox, "Thumbnail size:", "",
           "640 x 480\n320 x 240\n160 x 120\n96 x 96 (fastest)\nautosize", "4", 0, 0, Saver1, "ItemIndex", false),
    OPTION(kInterface, "", OnCaptureRadio, TRadioGroup, " After Capture Show ", "",
           "Show Main Form\nStay Minimized\nPopUp Choice Dialog", "2", 0, 0, Saver1, "ItemIndex", false),
    OPTION(kInterface, "", ComboBoxSmoothing, TComboBox, "Smooth the zoomed image:", "",
           "Never\nAlways\nBelow 100%\nBelow 200%\nBelow 400%", "4", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kInterface, "", acLabeledComboBoxFilter, TacLabeledComboBox, "Smoothing Filter", "", kResampleFilters, "9",
           0, 0, Saver2, "ItemIndex", false),
    OPTION(kInterface, "", ComboBoxSortThumbnailsBy, TComboBox, "Sort screenshots by:", "",
           "Modification date\nCreation date\nName\nModification date (R)\nCreation date (R)", "0", 0, 0, Saver2,
           "ItemIndex", false),

    // ---- Saving and Loading Files
    OPTION(kSaving, "", FolderPathEdit, TEdit, "Screenshot folder:", "", "", "Screenshots", 0, 0, Saver1, "Text",
           false),
    BUTTON(kSaving, FolderPathButton, "Browse.."),
    OPTION(kSaving, "", SaveRadioGroup, TRadioGroup, " On Unsaved Changes", "",
           "Ask user what to do\nAuto save changes\nRename each save", "0", 0, 0, Saver2, "ItemIndex", false),
    CHECK(kSaving, "", CheckBoxReselectActive, "When loading a file, reselect the active region", "True", Saver2),
    OPTION(kSaving, "", acCheckGroupBoxAutoFile, TacCheckGroupBox, "Auto Move Older Screenshots", "", "", "False", 0, 0,
           Saver2, "Checked", false),
    OPTION(kSaving, "acCheckGroupBoxAutoFile", acNumberEditAutoFileDays, TacNumberEdit,
           "Auto-file images that are older than this many days:", "", "", "7", 0, 0, Saver2, "Value", false),
    OPTION(kSaving, "", ComboBoxArchiveFolderPattern, TComboBox, "Archive Folder Subdirectory Name Pattern:", "",
           "PV_%Y_%m_%d\nPV_%Y_%m\nPV_%Y_%W", "PV_%Y_%m_%d", 0, 0, Saver2, "Text", false),
    BUTTON(kSaving, ButtonArchiveNameHelp, "Help on fields"),
    CHECK(kSaving, "", CheckBoxDisplayVideoFiles, "Show video files in the screenshot browser", "True", Saver2),
    CHECK(kSaving, "", CheckBoxDisplayPdfFiles, "Show PDF files in the screenshot browser", "True", Saver2),

    // ---- HotKeys and Shortcuts
    OPTION(kHotKeys, "", HotkeyCombo_ShiftPrtScr, TComboBox, "Shift+Print Screen:", "", kCaptureChoices, "3", 0, 0,
           Saver1, "ItemIndex", false),
    OPTION(kHotKeys, "", HotkeyCombo_PrtScr, TComboBox, "Print Screen:", "", kCaptureChoices, "1", 0, 0, Saver1,
           "ItemIndex", false),
    OPTION(kHotKeys, "", HotkeyCombo_CtrlShiftPrtScr, TComboBox, "Ctrl+Shift+Print Screen:", "", kCaptureChoices, "4",
           0, 0, Saver1, "ItemIndex", false),
    OPTION(kHotKeys, "", HotkeyCombo_CtrlPrtScr, TComboBox, "Ctrl+Print Screen:", "", kCaptureChoices, "0", 0, 0,
           Saver1, "ItemIndex", false),
    OPTION(kHotKeys, "", HotkeyCombo_CtrlAltPrtScr, TComboBox, "Ctrl+Alt+Print Screen:", "", kCaptureChoices, "5", 0,
           0, Saver1, "ItemIndex", false),
    OPTION(kHotKeys, "", HotkeyCombo_AltPrtScr, TComboBox, "Alt+Print Screen:", "", kCaptureChoices, "2", 0, 0, Saver1,
           "ItemIndex", false),
    OPTION(kHotKeys, "", HotKey_CapActive, THotKey, "Capture the active window:", "", "", "0", 0, 0, Saver1, "HotKey",
           false),
    OPTION(kHotKeys, "", HotKey_CapRegion, THotKey, "Capture a selected region:", "", "", "0", 0, 0, Saver1, "HotKey",
           false),
    OPTION(kHotKeys, "", HotKey_CapScreen, THotKey, "Capture the screen (current monitor):", "", "", "0", 0, 0, Saver1,
           "HotKey", false),
    OPTION(kHotKeys, "", HotKey_CapWorkspace, THotKey, "Capture the complete workspace:", "", "", "0", 0, 0, Saver1,
           "HotKey", false),
    OPTION(kHotKeys, "", HotKey_CapObject, THotKey, "Capture a specific object:", "", "", "0", 0, 0, Saver1, "HotKey",
           false),
    OPTION(kHotKeys, "", HotKey_CapFixedRegion, THotKey, "Capture a fixed sized region:", "", "", "0", 0, 0, Saver1,
           "HotKey", false),
    OPTION(kHotKeys, "", HotKey_CapRepeatRegion, THotKey, "Capture the last region again:", "", "", "0", 0, 0, Saver1,
           "HotKey", false),
    OPTION(kHotKeys, "", HotKeyToggleVisibility, THotKey, "Show or hide the main window:", "", "", "0", 0, 0, Saver1,
           "HotKey", false),
    OPTION(kHotKeys, "", HotKeyAcquireScanner, THotKey, "Acquire from the scanner:", "", "", "0", 0, 0, Saver1,
           "HotKey", false),
    OPTION(kHotKeys, "", HotKeyWebcam, THotKey, "Capture from the webcam:", "", "", "0", 0, 0, Saver1, "HotKey", false),
    OPTION(kHotKeys, "", HotKeyDirectX, THotKey, "DirectX capture:", "", "", "0", 0, 0, Saver1, "HotKey", false),
    OPTION(kHotKeys, "", ComboBoxSingleClickTriggers, TComboBox, "A single click on the tray icon captures:", "",
           kCaptureChoices, "6", 0, 0, Saver2, "ItemIndex", false),

    // ---- File Naming
    OPTION(kFileNaming, "", CustomDateEdit, TEdit, "Custom date format (%customdate%):", "", "", "%y%m%d", 0, 0, Saver1,
           "Text", false),
    BUTTON(kFileNaming, CustomDateHelpButton, "Help on fields"),
    OPTION(kFileNaming, "", DefaultCommentEdit, TMemo, "Default comment:", "", "",
           "%filename%\r\n%datetime%\r\n%windowtitle%\r\n%scrapetext%\r\n", 0, 0, Saver2, "Lines", false),
    OPTION(kFileNaming, "", DefaultFilenameEdit, TComboBox, "File name template:", "",
           "Screenshot - %datetime%\n%quickfield% Screenshot - %datetime%\n%quickfield% %filememo%\n"
           "%quickfield% %date% %num%\n%quickfield% %date%_%num%\n%date%_%num%",
           "Screenshot - %datetime%", 0, 0, Saver2, "Text", false),
    OPTION(kFileNaming, "", acCheckBoxAutoSequenceNewFilenames, TacCheckBox,
           "Auto sequence new file names to avoid overwriting old files",
           "If unchecked, existing files will be overwritten", "", "True", 0, 0, Saver2, "Checked", false),
    OPTION(kFileNaming, "", acNumberEditAutoIncNum, TacNumberEdit, "Next number for %numinc%:", "", "", "1", 0,
           2147483647, Saver2, "Value", false),
    OPTION(kFileNaming, "", SafeCharacterString, TEdit, "Replace characters a file name may not hold with:", "", "",
           "_", 0, 0, Saver2, "Text", false),
    CHECK(kFileNaming, "", CheckBoxAutoComment, "Automatically generate comment/note for each capture:", "True", Saver2),

    // ---- Capture Options
    OPTION(kCapture, "", DelayNumberEdit, TacNumberEdit, "Delay (ms):", "", "", "1000", 0, 0, Saver1, "Text,Value",
           false),
    CHECK(kCapture, "", CursorCapCheckBox, "Capture Cursor", "False", Saver2),
    CHECK(kCapture, "", UseDelayCheckBox, "Delay:", "False", Saver2),
    CHECK(kCapture, "", CheckBoxHideOurselves, "Hide Pictavo window", "True", Saver2),
    OPTION(kCapture, "", AutoCaputreTypeComboBoxNew, TComboBox, "The auto-capture timer captures:", "",
           "Complete Workspace\nScreen (current monitor)\nActive Window\nNot Assigned\nLAST CAPTURE TYPE (default)\n"
           "Not Assigned\nNot Assigned\nRepeat Last Region\nScanner\nDirectX",
           "4", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kCapture, "", acNumberEditAutoCaptureStopAfter, TacNumberEdit,
           "Stop the auto-capture timer after this many captures (0: never):", "", "", "10", 0, 99999, Saver2, "Value",
           false),
    OPTION(kCapture, "", acNumberEditAutoMs, TacNumberEdit, "Auto-capture every (ms):", "", "", "4000", 0, 0, Saver2,
           "Value", false),
    CHECK(kCapture, "", CheckBoxCaptureBrowserUrl,
          "Retrieve and store URL string from browser when capturing browser screenshot", "True", Saver2),
    CHECK(kCapture, "", CheckBoxCaptureBrowserUrlFirefox, "But never try to retrieve Firefox URLs", "False", Saver2),

    // ---- Post-Capture Options
    CHECK(kPostCapture, "", LaunchEditOnCaptureCheckBox, "Launch External Editor", "False", Saver2),
    CHECK(kPostCapture, "", DropShadowCheckBox, "Add Drop Shadow to Image", "False", Saver2),
    CHECK(kPostCapture, "", CaptureSoundCheckBox, "Play capture sound", "True", Saver2),
    CHECK(kPostCapture, "", AutoSelectCheckBox, "Auto select active window", "True", Saver2),
    CHECK(kPostCapture, "", AutoZoomCheckBox, "Auto zoom to selection", "False", Saver2),
    CHECK(kPostCapture, "", CapBlurCheckBox, "Blur Outside Active Window", "False", Saver2),
    CHECK(kPostCapture, "", CapDimCheckBox, "Dim Outside Active Window", "False", Saver2),
    CHECK(kPostCapture, "", CapGreyCheckBox, "Grey Outside Active Window", "False", Saver2),
    CHECK(kPostCapture, "", AutoDropShadowCheckBox, "Add Border to Image", "False", Saver2),
    CHECK(kPostCapture, "", CheckBoxAutoPrint, "Auto print", "False", Saver2),
    CHECK(kPostCapture, "", CheckBoxBalloonFilename, "Filename Balloon Tip in Tray:", "False", Saver2),
    OPTION(kPostCapture, "", acNumberEditBalloonTime, TacNumberEdit, "Balloon tip time (ms):", "", "", "2000", 0, 0,
           Saver2, "Value", false),
    OPTION(kPostCapture, "", MemoPostCapCommandLines, TMemo, "Command lines run after a capture:",
           "Use \"%file%\" to pass screenshot filename. End with /winmin to run minimized, or /wait to wait for tool "
           "to finish before advancing.",
           "",
           "// These commandlines will be run after each capture; prefix lines with // to disable.\r\n", 0, 0, Saver2,
           "Lines", false),
    CHECK(kPostCapture, "", CheckBoxRunPostCapCommandLineTools, "Invoke these command lines after each capture", "False",
          Saver2),
    CHECK(kPostCapture, "", CheckBoxAutoZuploaderQueue, "Upload with Uploader tool", "False", Saver2),
    CHECK(kPostCapture, "", CheckBoxAutoWatermark, "Watermark with image file:", "False", Saver2),
    OPTION(kPostCapture, "", EditAutoWatermarkFile, TEdit, "", "Full path to image to use for watermarking", "", "", 0,
           0, Saver2, "Text", false),
    BUTTON(kPostCapture, ButtonBrowseAutoWatermarkImage, "Browse.."),
    CHECK(kPostCapture, "", CheckBoxAutoAddCaptionAfterCapture, "Add caption to image", "False", Saver2),
    OPTION(kPostCapture, "", ComboBoxPostCapCopyClipboard, TComboBox, "Copy to clipboard:", "",
           "Nothing\nImage bitmap\nFile path\nFile itself", "0", 0, 0, Saver2, "ItemIndex", false),
    CHECK(kPostCapture, "", CheckBoxDontAutoSelectIfFullSize, "But not if full width or height", "True", Saver2),
    CHECK(kPostCapture, "", CheckBoxOpenPostCapture, "Open image in external viewer", "False", Saver2),

    // ---- Image File Format
    OPTION(kImageFormat, "", CompressionTrackBar, TTrackBar, "JPEG compression (higher: smaller file, lower quality):",
           "", "", "5", 1, 10, Saver2, "Position", false),
    CHECK(kImageFormat, "", CheckBoxFlattenBackgroundAlways, "Always flatten background transparency (not recommended)",
          "False", Saver2),
    CHECK(kImageFormat, "", CheckBoxFlattenBackgroundSaveAs, "Flatten background transparency in Save Copy As",
          "False", Saver2),
    OPTION(kImageFormat, "", ComboBoxBitDepth, TComboBox, "Color depth:", "", "TrueColor\n8bit ColorMap", "0", 0, 0,
           Saver2, "ItemIndex", false),
    OPTION(kImageFormat, "", BMSpinEditDefaultDPI, TBMSpinEdit, "Default DPI:", "", "", "96", 10, 4096, Saver2, "Value",
           false),
    OPTION(kImageFormat, "", ComboBoxDefaultImageFormat, TComboBox, "Default image format:", "",
           "JPG - Good for photos - NOT RECOMMENDED\n"
           "PNG - Best for screenshots - DEFAULT/RECOMMENDED\n"
           "GIF - Low Color Web - NOT RECOMMENDED\n"
           "TIF - Big filesize - NOT RECOMMENDED\n"
           "BMP - Big filesize - NOT RECOMMENDED",
           "1", 0, 0, Saver2, "ItemIndex", false),
    CHECK(kImageFormat, "", CheckBoxFlattenBackgroundSaveStd, "Flatten background transparency when saving screenshots",
          "False", Saver2),
    CHECK(kImageFormat, "", CheckBoxAssumeObjectsDontNeedAlphaMergeNew,
          "Assume objects have opaque backgrounds when saving (faster)", "False", Saver2),
    BUTTON(kImageFormat, ButtonEditThumbnailOptions, "Edit Thumbnail Creation Options.."),

    // ---- Quick Bar and Post Cap
    CHECK(kQuickBar, "", CheckBoxCloseAfterPopupOption, "Close dialog after most operations.", "False", Saver2),
    OPTION(kQuickBar, "", acNumberEdit_QuickCap_HideTransparency, TacNumberEdit,
           "Transparency when docked and recessed (0 = invisible; 255 = fully visible)", "", "", "64", 0, 255, Saver2,
           "Value", false),
    CHECK(kQuickBar, "", CheckBoxAddCaptionForCustomComments, "Add a caption when a comment is typed in the pop-up",
          "True", Saver2),
    CHECK(kQuickBar, "", CheckBoxPostCapAtMouse, "Show post-capture pop-up form centered on monitor of mouse cursor",
          "True", Saver2),
    CHECK(kQuickBar, "", CheckBoxPrintPreviewFromPostCap, "Show print preview when triggering the print option.", "True",
          Saver2),
    CHECK(kQuickBar, "", CheckBoxQuickCapShowLabelsBig, "Show labels for modes", "True", Saver2),
    CHECK(kQuickBar, "", CheckBoxQuickCapShowLabelsSmall, "Show labels for mini buttons", "False", Saver2),
    CHECK(kQuickBar, "", CheckBoxQuickCapShowOptionsButton, "Options", "True", Saver2),
    CHECK(kQuickBar, "", CheckBoxQuickCapShowBigButtons, "Show large \"Capture\" button and workflow mode combo boxes.",
          "False", Saver2),
    CHECK(kQuickBar, "", CheckBoxQuickCapShowSmallButtons, "Show set of iconified mini buttons for each capture type.",
          "True", Saver2),
    CHECK(kQuickBar, "", CheckBoxQuickCapToggleMainFormButton, "Main form", "True", Saver2),
    CHECK(kQuickBar, "", CheckBoxEnableQuickCaptureBar, "Enable and show Quick Capture bar", "True", Saver2),
    CHECK(kQuickBar, "", CheckBoxMoveWhatThenToSubmenu, "Move \"what then\" choices to the settings drop-down menu.",
          "True", Saver2),
    CHECK(kQuickBar, "", CheckBoxQuickCapToggleClose, "Close button", "True", Saver2),
    CHECK(kQuickBar, "", CheckBoxQuickCapShowCapOptionsButton, "Capture Options", "True", Saver2),
    OPTION(kQuickBar, "", ComboBoxPostCapFocus, TComboBox, "Start focus:", "",
           "Start focus in name-override field (default)\nStart focus in comment field\n"
           "Start focus on buttons for quick dismissal",
           "0", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kQuickBar, "", ComboBoxPostCapCopyButton, TComboBox, "Copy button:", "",
           "Drop-down combo box of choices (default)\nCopy image to clipboard\nCopy path to clipboard\n"
           "Copy file to clipboard",
           "0", 0, 0, Saver2, "ItemIndex", false),
    CHECK(kQuickBar, "", CheckBoxAllowQuickCapBarDock, "Allow Quick Capture Bar to dock to edge of screen (default)",
          "True", Saver2),
    CHECK(kQuickBar, "", CheckBoxOverideBypassesQuickfield, "Overide filename bypasses quickfield", "False", Saver2),
    CHECK(kQuickBar, "", CheckBoxDisplayFormAfterEnterPostCap, "Display main form after saving with Enter.", "False",
          Saver2),

    // ---- More Interface Options
    OPTION(kInterface2, "", ColorBackgroundView, TColorBox, "Editor background color:", "", "", kBtnFace, 0, 0,
           Saver2, "Selected", false),
    CHECK(kInterface2, "", CheckBoxAutoSwitchNav, "Auto switch between zoom and nav display", "True", Saver2),
    OPTION(kInterface2, "", ColorThumbPanel, TColorBox, "Screenshot browser color:", "", "", kWindow, 0, 0, Saver2,
           "Selected", false),
    OPTION(kInterface2, "", EditCustomCaptureSoundFile, TEdit, "Capture sound file (empty: the default sound):", "",
           "", "", 0, 0, Saver2, "Text", false),
    BUTTON(kInterface2, SpeedButtonSetCustomCaptureSoundFile, "Browse.."),
    OPTION(kInterface2, "", CheckBoxShowSelectionInZoom, TCheckBox, "Show selection in close-up panel",
           "slight slowdown to selection adjustments", "", "True", 0, 0, Saver2, "Checked", false),
    OPTION(kInterface2, "", ColorBackgroundViewSecondary, TColorBox, "Editor background gradient color:", "", "",
           kNone, 0, 0, Saver2, "Selected", false),
    OPTION(kInterface2, "", ComboBoxBackgroundStyle, TComboBox, "Editor background style:", "",
           "Solid (default)\nCross Hatch\nDiagonal Cross Hatch\nGradient", "0", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kInterface2, "", ColorThumbText, TColorBox, "Screenshot browser text color:", "", "", kWindowText, 0, 0,
           Saver2, "Selected", false),
    CHECK(kInterface2, "", CheckBoxSelectAfterDelete, "After deletions, select and load next image", "True", Saver2),
    CHECK(kInterface2, "", CheckBoxShowRulers, "Show rulers around the image", "False", Saver2),
    OPTION(kInterface2, "", RadioGroupCtrlC, TRadioGroup, " Control+C Action ", "",
           "Always copy full screenshot to clipboard\nCopy screenshot if no selected region or object", "1", 0, 0,
           Saver2, "ItemIndex", false),
    CHECK(kInterface2, "", CheckBoxObjectsPresetsAsRootMenu, "Object panel presets on main menu", "False", Saver2),
    OPTION(kInterface2, "", ComboBoxToolbarIconSizing, TComboBox, "Toolbar icon size:", "",
           "Auto (default)\n16x16 (original)\n24x24\n32x32\n48x48\n64x64", "0", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kInterface2, "", CheckListBoxToolbarButtons, TCheckListBox, "Editor toolbar buttons:", "", "", "", 0, 0,
           NoSaver, "", false),

    // ---- Miscellaneous Tweaks
    CHECK(kMiscTweaks, "", CheckBoxHideTrayIcon, "Hide tray icon completely (not recommended)", "False", Saver1),
    CHECK(kMiscTweaks, "", CheckBoxInvertMouseWheel, "Invert the mouse wheel's zoom direction", "False", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxOpenAfterSaveAs, "Open the folder of a copy saved elsewhere", "True", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxDontAutoSave, "Do not save new captures automatically", "False", Saver2),
    OPTION(kMiscTweaks, "", BMSpinEditMouseSpeed, TBMSpinEdit, "Mouse wheel zoom step:", "", "", "15", 1, 50, Saver2,
           "Value", false),
    HIDDEN_OPTION(kMiscTweaks, "", CheckBoxAutoCreateMyJunk, TCheckBox, "Create the MyJunk folder", "", "", "True", 0, 0,
                  Saver2, "Checked", false),
    CHECK(kMiscTweaks, "", CheckBoxAlwaysPreserveDate, "Always preserve the file date when saving changes", "False",
          Saver2),
    CHECK(kMiscTweaks, "", CheckBoxChangeFilenameAlwaysRenames,
          "A changed file name renames the file (the old one goes to the trash)", "False", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxDontSaveFileMetaInfo,
          "Do not save information about last active window in file comments", "False", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxUniquifySaveAs, "Save Copy As offers a file name not yet taken", "True", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxSaveAsBrowse, "Select a copy saved into the screenshot folder", "True", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxStartAutoCaptureTimerAtStartup, "Start the auto-capture timer at startup", "False",
          Saver2),
    CHECK(kMiscTweaks, "", CheckBoxRepeatRegionRestrict,
          "Repeat region capture only remembers selected region captures", "False", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxCheckForAllWhiteBlack, "Reject captures that are all one color", "True", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxEnableAeroOptionsWin810,
          "Enable aero window capturing options even on Win8/Win10 (not recommended)", "False", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxStretchPdf, "Stretch images to fill the page of PDF files", "False", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxDisableTrayFlash, "Do not flash red tray icon on capture", "False", Saver2),
    CHECK(kMiscTweaks, "", CheckBoxNoHomeKeyScrollingCap, "Do not trigger Home key at start of scrolling captures",
          "False", Saver2),
    BUTTON(kMiscTweaks, ButtonRemoveOrphanPbjects, "Remove all orphaned .object files now"),

    // ---- Window Capturing 1
    OPTION(kWindowCapture1, "", LabelInfoHiddenAero1, TLabel, "", "", "", "", 0, 0, NoSaver, "", false),
    OPTION(kWindowCapture1, "", acCheckGroupBoxTryAeroGlassCapture, TacCheckGroupBox,
           "Try to capture Aero Glass transparency effects  (don't use with Windows 8 or 10) ", "", "", "False", 0, 0,
           Saver2, "Checked", false),
    OPTION(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", acNumberEditAeroBorderAlphaThreshold, TacNumberEdit,
           "Border alpha threshold (0-255):", "", "", "200", 0, 255, Saver2, "Value", false),
    OPTION(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", acNumberEditAeroBorderMargin, TacNumberEdit,
           "Margin grabbed around the window (pixels):", "", "", "20", 0, 99, Saver2, "Value", false),
    OPTION(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", acNumberEditAeroFlattenAlphaAbove, TacNumberEdit,
           "Make alpha above this opaque (255: never):", "", "", "255", 0, 255, Saver2, "Value", false),
    CHECK(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", CheckBoxAeroBorderSquare,
          "Keep a square border (do not cut the shadow away)", "False", Saver2),
    OPTION(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", ColorPickComboAeroFlattenBackground, TColorPickCombo,
           "Flatten onto color:", "", "", kWhite, 0, 0, Saver2, "ActiveColor", false),
    OPTION(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", acNumberEditAeroForceTransparentAlpha, TacNumberEdit,
           "Make alpha below this transparent (0: never):", "", "", "0", 0, 255, Saver2, "Value", false),
    CHECK(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", CheckBoxAeroGrowOnePixel,
          "Keep one more pixel outside the border", "False", Saver2),
    CHECK(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", CheckBoxAeroFlattenInBorder,
          "Flatten every pixel between the borders", "False", Saver2),
    OPTION(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", acNumberEditAeroFlashDelay, TacNumberEdit,
           "Wait after each background flash (ms):", "", "", "800", 0, 9999, Saver2, "Value", false),
    CHECK(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", CheckBoxDontAeroTransparentCaptureOnFullScreen,
          "Don't attempt when window is full-screen (default checked): ", "True", Saver2),
    CHECK(kWindowCapture1, "acCheckGroupBoxTryAeroGlassCapture", CheckBoxRestrictNonTopWindowMargins,
          "Restrict to small margin when capturing non-top windows: ", "False", Saver2),
    CHECK(kWindowCapture1, "", CheckBoxActiveChooseChild,
          "When tasked to select active window, choose child control if active is too large.", "False", Saver2),

    // ---- Window Capturing 2
    OPTION(kWindowCapture2, "", LabelInfoHiddenAero2, TLabel, "", "", "", "", 0, 0, NoSaver, "", false),
    OPTION(kWindowCapture2, "", acCheckGroupBoxEnableBackgroundColorRemoval, TacCheckGroupBox,
           "Remove the dark background around captured windows", "", "", "False", 0, 0, Saver2, "Checked", false),
    OPTION(kWindowCapture2, "acCheckGroupBoxEnableBackgroundColorRemoval", acNumberEditBackgroundRemovalBlackThreshold,
           TacNumberEdit, "Black color threshold (default 60):", "", "", "60", 0, 255, Saver2, "Value", false),
    OPTION(kWindowCapture2, "acCheckGroupBoxEnableBackgroundColorRemoval",
           acNumberEditBackgroundRemovalColorDifThreshold, TacNumberEdit,
           "Black pixel component variation (default 5):", "", "", "5", 0, 255, Saver2, "Value", false),
    OPTION(kWindowCapture2, "acCheckGroupBoxEnableBackgroundColorRemoval", acLabeledComboBoxTweakTransparentConvexity,
           TacLabeledComboBox, "Tweak corner concavity:", "",
           "Do not try to fix up concave border transparency\nTrim concave border protrusions\n"
           "Enlarge to encompass concave border protrusions",
           "0", 0, 0, Saver2, "ItemIndex", false),
    CHECK(kWindowCapture2, "acCheckGroupBoxEnableBackgroundColorRemoval", CheckBoxTransTreatCornersConcave,
          "Heuristic: Treat corner-length protrusions as concave", "False", Saver2),
    CHECK(kWindowCapture2, "acCheckGroupBoxEnableBackgroundColorRemoval", CheckBoxTransparentGrowNonBlack1Pixel,
          "Grow transparent border by 1 pixel where non-black", "True", Saver2),
    OPTION(kWindowCapture2, "", GroupBoxMiscWinCapOptions, TGroupBox, "Other window capturing options", "", "", "", 0,
           0, NoSaver, "", false),
    CHECK(kWindowCapture2, "GroupBoxMiscWinCapOptions", CheckBoxDisablePrintWindowTry,
          "Do not try to use the PrintWindow() API to grab non-aero windows", "False", Saver2),

    // ---- Special Effect Options
    OPTION(kEffects, "", ColorBackgroundSave, TColorPickCombo, "Background under flattened transparency:", "", "",
           kWhite, 0, 0, Saver2, "ActiveColor", false),
    OPTION(kEffects, "", ShadowOffsetXEdit, TSpinEdit, "Shadow offset X:", "", "", "4", 0, 0, Saver2, "Value", false),
    OPTION(kEffects, "", ShadowOffsetYEdit, TSpinEdit, "Shadow offset Y:", "", "", "4", 0, 0, Saver2, "Value", false),
    OPTION(kEffects, "", ShadowRadiusEdit, TSpinEdit, "Shadow radius:", "", "", "5", 0, 100, Saver2, "Value", false),
    OPTION(kEffects, "", FeatherRadius, TSpinEdit, "Feather radius:", "", "", "5", 0, 100, Saver2, "Value", false),
    OPTION(kEffects, "", DimmingLevelTrackBar, TTrackBar, "Dimming level:", "", "", "50", 0, 75, Saver2, "Position",
           false),
    OPTION(kEffects, "", InsideBlurNumberEdit, TacNumberEdit, "Blur inside a selection:", "", "", "3", 0, 25, NoSaver,
           "Value", false),
    OPTION(kEffects, "", OutsideBlurNumberEdit, TacNumberEdit, "Blur outside a selection:", "", "", "3", 0, 25, NoSaver,
           "Value", false),
    OPTION(kEffects, "", BorderWidthEdit, TSpinEdit, "Border width:", "", "", "2", 0, 10, Saver2, "Value", false),
    OPTION(kEffects, "", BorderColorPickCombo, TColorPickCombo, "Border color:", "", "", kBlack, 0, 0, Saver2,
           "ActiveColor", false),
    OPTION(kEffects, "", ComboBoxBorderType, TComboBox, "Border added after a capture:", "",
           "None\nSimple Inside\nSimple Outside\nDeluxe Black\nDeluxe White\nOne Pixel TopLeft\nThin Black Middle\n"
           "Thin White Middle",
           "2", 0, 0, Saver2, "ItemIndex", false),
    CHECK(kEffects, "", CheckBoxPixelateGridmarks, "Gridmarks", "True", Saver2),
    OPTION(kEffects, "", acNumberEditPixelateMaxSize, TacNumberEdit, "Max Size:", "", "", "25", 0, 100, Saver2, "Value",
           false),
    OPTION(kEffects, "", acNumberEditPixelateMinSize, TacNumberEdit, "Min Size:", "", "", "5", 0, 100, Saver2, "Value",
           false),
    OPTION(kEffects, "", ColorPickComboPixelationGrid, TColorPickCombo, "Grid color:", "", "", kSilver, 0, 0,
           Saver2, "ActiveColor", false),
    CHECK(kEffects, "", CheckBoxPixelateUseAvgColor, "Or Use Avg. Color", "True", Saver2),
    OPTION(kEffects, "", acNumberEditPixelateGridCountGoal, TacNumberEdit, "Goal Grid Count:", "", "", "10", 0, 100,
           Saver2, "Value", false),
    OPTION(kEffects, "", acNumberEdit_WatermarkPercentSize, TacNumberEdit, "Size as % of Image:", "", "", "25", 0, 100,
           Saver2, "Value", false),
    OPTION(kEffects, "", acNumberEdit_WatermarkTransparency, TacNumberEdit, "Transparency (0-255):", "", "", "50", 0,
           255, Saver2, "Value", false),
    OPTION(kEffects, "", ComboBox_WatermarkBlendmode, TComboBox, "Blend Mode:", "",
           "Normal\nMultiply\nAnd\nMinimum\nAverage\nColorBurn\nFreeze\nSubtractive\nInterpolation", "1", 0, 0, Saver2,
           "ItemIndex", false),
    OPTION(kEffects, "", ComboBox_WatermarkPosition, TComboBox, "Position:", "",
           "Upper Left\nUpper Right\nLower Left\nLower Right\nLeft\nTop\nRight\nBottom\nCenter\nTile", "9", 0, 0,
           Saver2, "ItemIndex", false),
    OPTION(kEffects, "", acNumberEdit_Watermark_MaxSize, TacNumberEdit, "Max resize %:", "", "", "100", 0, 10000,
           Saver2, "Value", false),
    CHECK(kEffects, "", CheckBoxMergeTransparencyWhenApplyingEffect,
          "Merge transparency when applying blur, pixelate, interlace for added security.", "False", Saver2),
    OPTION(kEffects, "", acNumberEditAnimatedGifInterval, TacNumberEdit, "Animated GIF frame time (ms):", "", "", "2000",
           0, 99999, Saver2, "Value", false),

    // ---- Selection Capture Options
    OPTION(kSelectionCapture, "", RadioGroupRedBox, TRadioGroup, " When to Use Red Box? ", "",
           "Objects and Regions\nObjects not Regions\nUse Never", "1", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kSelectionCapture, "", ColorBoxBorder, TColorBox, "Outline Box Color:", "", "", kRed, 0, 0, Saver2,
           "Selected", false),
    OPTION(kSelectionCapture, "", ColorBoxFont, TColorBox, "Font Color:", "", "", kWhite, 0, 0, Saver2, "Selected",
           false),
    OPTION(kSelectionCapture, "", RadioGroupCaptionPos, TRadioGroup, " Caption Position ", "", "Top\nBottom\nAuto",
           "0", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kSelectionCapture, "", RadioButtonRedBoxObjMode, TRadioButton, "Object Mode", "", "", "True", 0, 0, Saver2,
           "Checked", false),
    OPTION(kSelectionCapture, "", RadioButtonRedBoxRegionMode, TRadioButton, "Region Mode", "", "", "False", 0, 0,
           Saver2, "Checked", false),
    HIDDEN_OPTION(kSelectionCapture, "", CheckBoxRedBoxStayOpen, TCheckBox, "Stay Open after Cap.", "", "", "False", 0,
                  0, Saver2, "Checked", false),
    CHECK(kSelectionCapture, "", CheckBoxSelectRegionFullScreenCrosshairs,
          "Show crosshairs across the screen while selecting a region", "True", Saver2),
    CHECK(kSelectionCapture, "", CheckBoxSelectRegionShowZoomPanel, "Show a zoom panel while selecting a region", "True",
          Saver2),
    OPTION(kSelectionCapture, "", acNumberEdit_SelectRegionZoom_BoxCount, TacNumberEdit, "Zoom panel cells:", "", "",
           "12", 0, 0, Saver2, "Value", false),
    OPTION(kSelectionCapture, "", acNumberEdit_SelectRegionZoom_BoxSize, TacNumberEdit, "Zoom panel cell size:", "", "",
           "16", 0, 0, Saver2, "Value", false),
    CHECK(kSelectionCapture, "", CheckBoxRedBoxAssumesObj,
          "Immediate capture; don't prompt with choices for scrolling capture or multiple objects.", "False", Saver2),

    // ---- Drawing Object Options
    CHECK(kDrawingObjects, "", CheckBoxSwitchToSelect, "Switch to Object Selection mode after a new object is inserted",
          "True", Saver2),
    CHECK(kDrawingObjects, "", CheckBoxHighlightCurrent,
          "Highlight current selection when switching into highlight mode", "True", Saver2),
    CHECK(kDrawingObjects, "", CheckBoxFastLoResMove, "Fast LoRes Moving", "True", Saver2),
    CHECK(kDrawingObjects, "", CheckBoxObjAntialias, "Use Antialias when saving (lines and fonts look smoother)", "True",
          Saver2),
    CHECK(kDrawingObjects, "", CheckBoxObjectAspects, "Keep the aspect ratio of objects while resizing them", "False",
          Saver2),
    CHECK(kDrawingObjects, "", CheckBoxFastObjMove, "Fast Object Moving", "True", Saver2),
    OPTION(kDrawingObjects, "", ComboBoxAntiAliasWhen, TComboBox, "Anti-alias Object Display:", "",
           "Always (slower but smoother looking)\nDuring normal display but not when editing; default\nNever", "1", 0,
           0, Saver2, "ItemIndex", false),
    CHECK(kDrawingObjects, "", CheckBoxKeepLastArrowCaption, "Keep last arrow endpoint text when adding new arrows",
          "False", Saver2),
    CHECK(kDrawingObjects, "", CheckBoxUseGdiPlus,
          "Use GDI+ library (faster drawing and saving of anti-aliased objects and transparency)", "False", Saver2),
    CHECK(kDrawingObjects, "", CheckBoxPreserveObjectSelectionOnModeChange,
          "When switching from object to normal mode, preserve the selected region", "False", Saver2),
    CHECK(kDrawingObjects, "", CheckBoxObjectsNotWhenSaveAs, "Save Copy As writes no object file", "False", Saver2),
    CHECK(kDrawingObjects, "", CheckBoxShowObjModeHelpPanel,
          "Show object-mode help panel at bottom of window when in object mode", "True", Saver2),
    CHECK(kDrawingObjects, "", CheckBoxJumpToArrowEdit,
          "When selecting or adding arrow, jump to textbox for quick editing.", "False", Saver2),
    CHECK(kDrawingObjects, "", CheckBoxAntialiasBitmaps, "Smooth picture objects when they are resized", "False",
          Saver2),

    // ---- Print Options
    OPTION(kPrint, "", RadioGroupPrintUnits, TRadioGroup, " Default Units ", "", "Inches\nCentimeters\nDefault", "2", 0,
           0, Saver2, "ItemIndex", false),
    OPTION(kPrint, "", RadioGroupPrintOrientation2, TRadioGroup, " Default Page Orientation", "",
           "Portrait\nLandscape\nMatch Screenshot (default)\nPrinter Default", "2", 0, 0, Saver2, "ItemIndex", false),
    CHECK(kPrint, "", CheckBoxAddCaptionToEveryPrint,
          "Add automatic caption to every printed image (see Automatic Captions tab for options)", "True", Saver2),
    CHECK(kPrint, "", CheckBoxInvertPrinting,
          "Invert colors before printing (maybe useful if printing mostly black images on laser printer)", "False",
          Saver2),

    // ---- My Favorites
    OPTION(kFavorites, "", NumberEditRegionSizeX, TacNumberEdit, "Fixed region width:", "", "", "320", 0, 0, Saver1,
           "Value", false),
    OPTION(kFavorites, "", NumberEditRegionSizeY, TacNumberEdit, "Fixed region height:", "", "", "240", 0, 0, Saver1,
           "Value", false),
    OPTION(kFavorites, "", MemoFavoriteFolders, TMemo, "Favorite folders, one a line:", "", "", "MyJunk\r\n", 0, 0,
           Saver2, "Lines", false),
    BUTTON(kFavorites, Button_FavoriteFolderBrowse, "Browse and add.."),
    BUTTON(kFavorites, ButtonAddCurrentFolderToList, "Add current folder"),
    OPTION(kFavorites, "", JamPathEditStartupFolder, TJamPathEdit, "Screenshot folder at startup:",
           "If non-blank, the screenshot folder will reset to this on startup", "", "", 0, 0, Saver2, "Path", false),
    OPTION(kFavorites, "", MemoFavoriteSizes, TMemo, "Favorite region sizes, one a line:", "", "",
           "1024x768\r\n640x480\r\n320x240\r\n160x120\r\n200%\r\n50%\r\n25%\r\n", 0, 0, Saver2, "Lines", false),
    OPTION(kFavorites, "", JamPathEditDefaultDirectorySaveAsGeneric, TJamPathEdit, "Folder offered by Save Copy As:", "",
           "", "", 0, 0, Saver2, "Path", false),
    CHECK(kFavorites, "", CheckBoxAutoAddEveryFolderToMovetoList,
          "When switching to new screenshot folder add it to this list.", "True", Saver2),
    OPTION(kFavorites, "", JamPathEditDefaultDirectorySaveAsPdf, TJamPathEdit, "Folder offered for PDF files:", "", "",
           "", 0, 0, Saver2, "Path", false),

    // ---- High DPI and Font Scaling
    OPTION(kHighDpi, "", ComboBoxHighDpiOverride, TComboBox, "DPI awareness:", "",
           "Use program default\nForce DPI aware (text and icons may be smaller than expected)\n"
           "Force DPI unaware (larger text, possibly more blurry)",
           "0", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kHighDpi, "", ComboBoxFontScaling, TComboBox, "Enlarge High DPI Fonts:", "",
           "Never\nOnly Windows XP (default)\nAlways", "1", 0, 0, Saver2, "ItemIndex", false),

    // ---- External Tools
    OPTION(kExternalTools, "", ImageEditorEdit, TEdit, "External image editor:", "", "", "", 0, 0, Saver1, "Text",
           false),
    BUTTON(kExternalTools, ImageEditorButton, "Browse.."),
    OPTION(kExternalTools, "", FileBrowserEdit, TEdit, "Ext. File Explorer:", "", "", "", 0, 0, Saver2, "Text", false),
    BUTTON(kExternalTools, FileBrowserButton, "Browse.."),
    OPTION(kExternalTools, "", UserClipartDirEdit, TEdit, "Your own clipart folder:", "", "", "", 0, 0, Saver2, "Text",
           false),
    BUTTON(kExternalTools, UserClipartButton, "Browse.."),
    OPTION(kExternalTools, "", GlyphsmithEdit, TEdit, "Glyphsmith:", "", "", "", 0, 0, Saver2, "Text", false),
    BUTTON(kExternalTools, SpeedButtonUnicodeEditor, "Browse.."),
    OPTION(kExternalTools, "", EditCustomUploader, TEdit, "Custom uploader:",
           "Path to ShareX.exe, ZUploader.exe, or other tool", "", "", 0, 0, Saver2, "Text", false),
    BUTTON(kExternalTools, ButtonBrowseCustomEditor, "Browse.."),
    OPTION(kExternalTools, "", EditCustomVideoEditor, TEdit, "Video file editor:", "Path to a video file editor", "", "",
           0, 0, Saver2, "Text", false),
    BUTTON(kExternalTools, ButtonBrowseCustomVideoEditor, "Browse.."),
    BUTTON(kExternalTools, EditToolsMenuButton, "Edit External 3rd Party Tool Menu"),

    // ---- Email SendTo List
    OPTION(kSendTo, "", MemoSendTo, TMemo, "E-mail targets, one a line:", "", "", "", 0, 0, Saver2, "Lines", false),
    BUTTON(kSendTo, ButtonAddNewSendTo, "Add e-mail target.."),
    OPTION(kSendTo, "", RadioGroupEmailMethod, TRadioGroup, " Email Send Method ", "",
           "Direct via SMTP (configure username/pasword below)\n"
           "Use Your Default Mail Client (MAPI; skip username/pass)\n"
           "Use a 3d party commandline smtp tool (configure below)",
           "1", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kSendTo, "", acEditSmtpHost, TacEdit, "SMTP server:", "", "", "", 0, 0, Saver2, "Text", false),
    OPTION(kSendTo, "", acNumberEditSmtpPort, TacNumberEdit, "SMTP port:", "", "", "25", 0, 65535, Saver2, "Value",
           false),
    OPTION(kSendTo, "", acEditSmtpFromEmail, TacEdit, "From (e-mail address):", "", "", "", 0, 0, Saver2, "Text", false),
    OPTION(kSendTo, "", acEditSmtpPassword, TacEdit, "SMTP password:", "", "", "", 0, 0, Saver2, "Text", true),
    OPTION(kSendTo, "", acEditSmtpUsername, TacEdit, "SMTP user name:", "", "", "", 0, 0, Saver2, "Text", false),
    OPTION(kSendTo, "", acEditSmtpFromName, TacEdit, "From (name):", "", "", "", 0, 0, Saver2, "Text", false),
    // The login is left out: sendemail takes a password only on its command line, which
    // every local user can read while it runs.
    OPTION(kSendTo, "", ComboBoxCommandlineEmail, TComboBox, "Command-line mailer:",
           "The default mailer (sendemail) gets no password: it takes one only on its command line, where other "
           "users of this computer can read it while it runs. To log in anyway, add -xu \"%username%\" -xp "
           "\"%password%\"; \"Direct via SMTP\" keeps the password private.",
           DefaultCommandlineEmail,
           "sendemail -f \"%from%\" -t \"%to%\" -u \"%subject%\" -m \"%body%\" -s %host%:%port% -a %file%",
           0, 0, Saver2, "Text", false),
    CHECK(kSendTo, "", CheckBoxDontShowMapiDialog, "Send to the mail client without the e-mail dialog", "False",
          Saver2),

    // ---- Online Uploading
    OPTION(kUploading, "", RadioGroupImageUploader, TRadioGroup, " Image Uploading Tool ", "",
           "Use built-in simple uploader\nUse ShareX uploader\nUse a custom uploader (see External Tools tab)", "0", 0,
           0, Saver2, "ItemIndex", false),
    BUTTON(kUploading, ButtonVisitZUploaderPage, "Visit ShareX Site to Download"),
    BUTTON(kUploading, ButtonConfigBuiltInUploader, "Configure Built-in Uploader Now.."),

    // ---- Automatic Captions
    OPTION(kAutoCaptions, "", RadioGroupCaptionLocation, TRadioGroup, " Caption Location ", "", "Top\nBottom", "1", 0,
           0, Saver2, "ItemIndex", false),
    OPTION(kAutoCaptions, "", RadioGroupBorder, TRadioGroup, " Border Options ", "",
           "Add Border Space All Around Image\nAdd Border Space at Top And Bottom\nAdd Border Space Only For Caption\n"
           "Don't Add Any Border",
           "2", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kAutoCaptions, "", acNumberEditCaptionHeight, TacNumberEdit, "Caption Font Size", "", "", "20", 0, 0, Saver2,
           "Value", false),
    OPTION(kAutoCaptions, "", EditImageCaption, TEdit, "Caption text:", "", "", "%file.nopath%\\n%filememo%", 0, 0,
           Saver2, "Text", false),
    OPTION(kAutoCaptions, "", RadioGroupAutoCaptionAlign, TRadioGroup, " Caption Align", "", "Left\nCenter", "1", 0, 0,
           Saver2, "ItemIndex", false),
    OPTION(kAutoCaptions, "", scFontComboBoxAutoCaption, TscFontComboBox, "Caption Font:", "", "", "Arial", 0, 0,
           Saver2, "FontName", false),
    OPTION(kAutoCaptions, "", CaptionColorPickCombo_Inner_Text, TColorPickCombo, "Inner box color:", "", "",
           kWhite, 0, 0, Saver2, "ActiveColor", false),
    OPTION(kAutoCaptions, "", CaptionColorPickCombo_Text, TColorPickCombo, "Text color:", "", "", kBlack, 0, 0,
           Saver2, "ActiveColor", false),
    OPTION(kAutoCaptions, "", acNumberEdit_CaptionBorderLineWidth, TacNumberEdit, "Border line width:", "", "", "1", 0,
           0, Saver2, "Value", false),
    OPTION(kAutoCaptions, "", CaptionColorPickCombo_Border, TColorPickCombo, "Border line color:", "", "", kBlack,
           0, 0, Saver2, "ActiveColor", false),
    CHECK(kAutoCaptions, "", CheckBox_CaptionUseBorder, "Border color:", "False", Saver2),
    CHECK(kAutoCaptions, "", CheckBox_CaptionUseInner, "Inner color:", "True", Saver2),
    OPTION(kAutoCaptions, "", ComboBoxWhenCaptionsWrap, TComboBox, "When lines are too long:", "",
           "Nothing\nExpand height of caption box\nReduce font size to fit on one line (default)", "2", 0, 0, Saver2,
           "ItemIndex", false),

    // ---- Scanner Options
    OPTION(kScanner, "", acCheckGroupBoxScannerFeatures, TacCheckGroupBox, "Enable Scanner Features", "", "", "False",
           0, 0, Saver2, "Checked", false),
    OPTION(kScanner, "acCheckGroupBoxScannerFeatures", ScannerComboBox, TComboBox, "Scanner:", "", "", "", 0, 0,
           NoSaver, "", false),
    OPTION(kScanner, "acCheckGroupBoxScannerFeatures", ScannerDPICombo, TComboBox, "Scan resolution (DPI):", "",
           "75\n96\n100\n150\n200\n300\n600\n1200", "75", 0, 0, Saver2, "Text", false),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxScannerUseDialog, "Show and use native scanner dialog",
          "False", Saver2),
    OPTION(kScanner, "acCheckGroupBoxScannerFeatures", ComboBoxColorMode, TComboBox, "Color Mode:", "",
           "Black+White\nGrayscale\nRGB (24bit) - DEFAULT", "2", 0, 0, Saver2, "ItemIndex", false),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxScanOverideFileFormat, "Override Screenshot File Format:",
          "True", Saver2),
    OPTION(kScanner, "acCheckGroupBoxScannerFeatures", ComboBoxScanFileFormat, TComboBox, "", "",
           "JPG - Best for photos and scans\nPNG - Good for screenshots\nGIF - Low Color Web, not recommended\n"
           "TIF - Big filesize, not recommended\nBMP - Big filesize, not recommended",
           "0", 0, 0, Saver2, "ItemIndex", false),
    OPTION(kScanner, "acCheckGroupBoxScannerFeatures", acNumberEditScanBedColorTolerance, TacNumberEdit,
           "Scanner bed color tolerance:", "", "", "75", 0, 255, Saver2, "Value", false),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxAutoCropAfterScan, "Remove background", "False", Saver2),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxScanAutoContrast, "Enhance contrast", "False", Saver2),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxScanAutoDeskew, "Auto \"Deskew\" rotation", "False",
          Saver2),
    OPTION(kScanner, "acCheckGroupBoxScannerFeatures", ColorPickComboScanBed, TColorPickCombo, "Scanner bed color:", "",
           "", kWhite, 0, 0, Saver2, "ActiveColor", false),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxGrabBedColorFromCorner,
          "Take the bed color from the scan's bottom right corner", "True", Saver2),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxScanAutoInvertColors, "Invert colors", "False", Saver2),
    OPTION(kScanner, "acCheckGroupBoxScanUseMargins", acEditScanMarginHeight, TacEdit, "Height (inches):", "", "",
           "11.0", 0, 0, Saver2, "Text", false),
    OPTION(kScanner, "acCheckGroupBoxScanUseMargins", acEditScanMarginLeft, TacEdit, "Left (inches):", "", "", "0.0", 0,
           0, Saver2, "Text", false),
    OPTION(kScanner, "acCheckGroupBoxScanUseMargins", acEditScanMarginTop, TacEdit, "Top (inches):", "", "", "0.0", 0,
           0, Saver2, "Text", false),
    OPTION(kScanner, "acCheckGroupBoxScanUseMargins", acEditScanMarginWidth, TacEdit, "Width (inches):", "", "", "8.5",
           0, 0, Saver2, "Text", false),
    OPTION(kScanner, "acCheckGroupBoxScannerFeatures", acCheckGroupBoxScanUseMargins, TacCheckGroupBox,
           "Scan only this area", "", "", "False", 0, 0, Saver2, "Checked", false),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxSelectForeground, "Select foreground", "True", Saver2),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxAutoLaunchRotationDialog, "Launch rotation dialog",
          "False", Saver2),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxScanAutoSavePdf, "Also auto-save copy as PDF", "False",
          Saver2),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxOpenAutoSavedPdf, "Open PDF file after saving it", "False",
          Saver2),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxGetScanDPI, "Try to get post-scan DPI", "True", Saver2),
    CHECK(kScanner, "acCheckGroupBoxScannerFeatures", CheckBoxRotateScan90, "Rotate 90 degrees", "False", Saver2),
    BUTTON(kScanner, ButtonTestScanner, "Test Set Scanner"),
    BUTTON(kScanner, ButtonRefreshScanners, "Refresh list of scanners"),

    // ---- Internal state, never shown
    OPTION(kInternal, "", ComboBoxWinState, TComboBox, "Window state at the last save:", "",
           "normal\nminimized\nmaximized", "0", 0, 0, Saver2, "ItemIndex", false),
    CHECK(kInternal, "", CheckBoxLastMaximized, "Maximized when last put away", "False", Saver2),
    CHECK(kInternal, "", CheckBoxFirstMinimize, "Tray greeting still to come", "True", Saver2),
    CHECK(kInternal, "", CheckBoxFirstUse, "First use", "True", Saver2),
    OPTION(kInternal, "", acNumberEditLastMV, TacNumberEdit, "Settings migration level:", "", "", "4", 0, 0, Saver2,
           "Value", false),
    CHECK(kInternal, "", CheckBoxNeedsSendmailComlineFix, "E-mail command line still to reset", "True", Saver2),
    OPTION(kInternal, "", ComboBoxShutdownBugTest, TComboBox, "Save sentinel:", "", "1\n2\n3\n4\n5", "0", 0, 0, Saver2,
           "ItemIndex", false),
    OPTION(kInternal, "", EditStreamedPrintSettings, TEdit, "Print settings of the hidden view:", "", "", "", 0, 0,
           Saver2, "Text", false),
    OPTION(kInternal, "", EditStreamedPrintSettings2, TEdit, "Print settings of the editor:", "", "", "", 0, 0, Saver2,
           "Text", false),
    OPTION(kInternal, "", EditStreamedPrintSettings3, TEdit, "Print settings of the post-capture dialog:", "", "", "", 0,
           0, Saver2, "Text", false),
    OPTION(kInternal, "", EditDisabledToolbarButtonsChecklist, TEdit, "Toolbar buttons switched off:", "", "",
           "'Resize image..'|'Undo'|'Save selected region as new (flattened) file'|"
           "'Copy current screenshot to clipboard as bitmap'",
           0, 0, Saver2, "Text", false),
    OPTION(kInternal, "", ScannerDeviceInternalEdit, TEdit, "Scanner source:", "", "", "", 0, 0, Saver2, "Text", false),
    OPTION(kInternal, "", ScannerDeviceLabelInternalEdit, TEdit, "Scanner label:", "", "", "", 0, 0, Saver2, "Text",
           false),
    OPTION(kInternal, "", EditLastSaveAsFileExt, TEdit, "Last Save Copy As extension:", "", "", "png", 0, 0, Saver2,
           "Text", false),
    OPTION(kInternal, "", NumberEdit_SortColumn, TacNumberEdit, "Details sort column:", "", "", "0", 0, 0, Saver2,
           "Value", false),
    OPTION(kInternal, "", NumberEdit_SortReverse, TacNumberEdit, "Details sort reversed:", "", "", "0", 0, 0, Saver2,
           "Value", false),
    OPTION(kInternal, "", Edit_LastManualSelect_VideoCap_Format, TEdit, "Webcam format:", "", "", "", 0, 0, Saver2,
           "Text", false),
    OPTION(kInternal, "", Edit_LastManualSelect_VideoCap_Source, TEdit, "Webcam source:", "", "", "", 0, 0, Saver2,
           "Text", false),
    CHECK(kInternal, "", CheckBoxDontWarnNoUndoMergeObjects, "No question before flattening objects", "False", Saver2),
    CHECK(kInternal, "", CheckBoxDontWarnSlowNonGdiSave, "No tip after a slow save", "False", Saver2),
    CHECK(kInternal, "", CheckBoxDontWarnResizeWithObjects, "No warning before resizing with objects", "False", Saver2),
    CHECK(kInternal, "", CheckBoxDontWarnOnUpload, "No warning before uploading", "False", Saver2),
    CHECK(kInternal, "", CheckBoxFirstClipart, "Clipart tip still to come", "True", Saver2),
    CHECK(kInternal, "", CheckBoxOptionsDisableHotkeys, "Disable hotkeys when this options dialog is visible", "False",
          Saver2),
    CHECK(kInternal, "", CheckBoxFirstAutoArchive, "First automatic archive still to come", "True", Saver2),
    OPTION(kInternal, "", acNumberEditRepeatRegionLeft, TacNumberEdit, "Repeat region left:", "", "", "0", 0, 0, Saver2,
           "Value", false),
    OPTION(kInternal, "", acNumberEditRepeatRegionTop, TacNumberEdit, "Repeat region top:", "", "", "0", 0, 0, Saver2,
           "Value", false),
    OPTION(kInternal, "", acNumberEditRepeatRegionWidth, TacNumberEdit, "Repeat region width:", "", "", "0", 0, 0,
           Saver2, "Value", false),
    OPTION(kInternal, "", acNumberEditRepeatRegionHeight, TacNumberEdit, "Repeat region height:", "", "", "0", 0, 0,
           Saver2, "Value", false),
    // The safe save's second sentinel, never persisted.
    OPTION(kInternal, "", ComboBoxSafetyKludge, TComboBox, "Safety sentinel:", "", "bad\ngood", "1", 0, 0, NoSaver,
           "ItemIndex", false),

    // ---- Keys of controls the dialog no longer has: every save removes them
    NO_CONTROL(FileFormatRadioGroup, Saver1, "ItemIndex"),
    NO_CONTROL(CopyToClipboardCheckBox, Saver1, "Checked"),
    NO_CONTROL(ShadowAdaptCheckbox, Saver2, "Checked"),
    NO_CONTROL(PageControl, Saver2, "ActivePage"),
    NO_CONTROL(FeatherCheckbox, Saver2, "Checked"),
    NO_CONTROL(HighlightWidthEdit, Saver2, "Value"),
    NO_CONTROL(HighlightColorPickCombo, Saver2, "ActiveColor"),
    NO_CONTROL(CheckBoxAutoSaveObjectFile, Saver2, "Checked"),
    NO_CONTROL(CheckBoxBorderOnOutside, Saver2, "Checked"),
    NO_CONTROL(CheckBoxDontWarnNonTiff, Saver2, "Checked"),
    NO_CONTROL(RadioGroupSaveObjFiles, Saver2, "ItemIndex"),
    NO_CONTROL(CheckBoxAlwaysAskObjectSave, Saver2, "Checked"),
    NO_CONTROL(CheckBoxObjectsAlwaysSaveAs, Saver2, "Checked"),
    NO_CONTROL(CheckBoxAntialiasEdit, Saver2, "Checked"),
    NO_CONTROL(MemoAutoScrollExceptions, Saver2, "Lines"),
    NO_CONTROL(CheckBoxPreventPageouts, Saver2, "Checked"),
    NO_CONTROL(CheckBoxCopyFilePathOnCapture, Saver2, "Checked"),
    NO_CONTROL(PostCapDirEdit, Saver2, "Text"),
    NO_CONTROL(BMSpinEditAutoTimerRate, Saver2, "Value"),
    NO_CONTROL(acEditSmtpFrom, Saver2, "Text"),
    NO_CONTROL(acLabeledComboBoxMapiAccount, Saver2, "Text"),
    NO_CONTROL(acEditSmtpFromAddr, Saver2, "Text"),
    NO_CONTROL(ComboBoxScanDevice, Saver2, "Text"),
    NO_CONTROL(ComboBoxScannerTwainOrWia, Saver2, "ItemIndex"),
    NO_CONTROL(JamPathEditAutoSavePdf, Saver2, "Path"),
    NO_CONTROL(CheckBoxDontTryVistaPrintWindowCapture, Saver2, "Checked"),
    NO_CONTROL(CheckBoxExitOnLogOff, Saver2, "Checked"),
    NO_CONTROL(CheckBoxDontSaveOnShutdown, Saver2, "Checked"),
    NO_CONTROL(CheckBoxAutoZUpload, Saver2, "Checked"),
    NO_CONTROL(CheckBoxUseTransparentBackground, Saver2, "Checked"),
    NO_CONTROL(EditLastSaveAsFileDir, Saver2, "Text"),
    NO_CONTROL(ComboBox_QuickCap_WhatCapMode, Saver2, "ItemIndex"),
    NO_CONTROL(ScannerDeviceLabelEdit, Saver2, "Text"),
    NO_CONTROL(CheckBoxUseCustomCommentForFilename, Saver2, "Checked"),
    NO_CONTROL(CheckBoxFocusPostCapOnCommentField, Saver2, "Checked"),

    // ---- The last drawn region and the repeat region, kept by the main form
    USER_ENTRY(UserLastRegion_X, Saver2),
    USER_ENTRY(UserLastRegion_Y, Saver2),
    USER_ENTRY(UserLastRegion_Width, Saver2),
    USER_ENTRY(UserLastRegion_Height, Saver2),
    USER_ENTRY(RepeatRegion_X, Saver2),
    USER_ENTRY(RepeatRegion_Y, Saver2),
    USER_ENTRY(RepeatRegion_Width, Saver2),
    USER_ENTRY(RepeatRegion_Height, Saver2),

    // ---- The printer and the file of the PDF destination, kept by the main form beside the
    // print parameters
    USER_ENTRY(PrinterName, Saver2),
    USER_ENTRY(PrinterOutputFileName, Saver2),

    // ---- On the form itself, behind the panel that fills it: the answer of the delete
    // confirmation's "don't ask again", which must outlast the run
    HIDDEN_OPTION(kOnTheForm, "", CheckBoxDontConfirmDelete, TCheckBox,
                  "Don't ask me to confirm image deletions in the future.", "", "", "False", 0, 0, Saver2, "Checked",
                  false),
};
// clang-format on

#undef OPTION_ROW
#undef OPTION
#undef HIDDEN_OPTION
#undef CHECK
#undef NO_CONTROL
#undef USER_ENTRY

}  // namespace

std::span<const TOptionPage> OptionPages() { return kPages; }
std::span<const TOptionRow> OptionRows() { return kRows; }
