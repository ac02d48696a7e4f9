// The options catalogue's data: the dialog's pages and, page by page, its controls.
#include "app/OptionsCatalogue.h"

#include "app/OptionsForm.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamPathEdit.h"

#include <iterator>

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

using enum TOptionSaver;

#define OPTION(page, parent, Name, Class, caption, hint, items, def, min, max, saver, properties, prot)   \
    TOptionRow {                                                                                          \
        page, parent, #Name, &Class::StaticClassInfo,                                                     \
            [](TOptionsForm* form, TComponent* control) { form->Name = static_cast<Class*>(control); },   \
            caption, hint, items, def, min, max, saver, properties, prot                                  \
    }
#define NO_CONTROL(Name, def, saver, properties) \
    TOptionRow { "", "", #Name, nullptr, nullptr, "", "", "", def, 0, 0, saver, properties, false }

const TOptionRow kRows[] = {
    // ---- Startup Options
    OPTION("TabSheetGeneral", "", StartMinimizedCheckBox, TCheckBox, "Start minimized (in the tray)", "", "",
           "True", 0, 0, Saver1, "Checked", false),
    OPTION("TabSheetGeneral", "", MinimizeTrayCheckBox, TCheckBox, "Close to Tray", "", "", "True", 0, 0, Saver1,
           "Checked", false),
    OPTION("TabSheetGeneral", "", CheckBoxSkipSaveSettingsOnShutdown, TCheckBox,
           "Skip saving settings on logoff or system shutdown", "", "", "False", 0, 0, Saver2, "Checked", false),
    OPTION("TabSheetGeneral", "", CheckBoxCheckForUpdatesOnStartup, TCheckBox, "Check for updates at startup", "",
           "", "False", 0, 0, Saver2, "Checked", false),
    // ---- Saving and Loading Files
    OPTION("TabSheetSaving", "", FolderPathEdit, TEdit, "Screenshot folder:", "", "", "Screenshots", 0, 0, Saver1,
           "Text", false),
    // ---- Image File Format
    OPTION("TabSheetImageFormat", "", ComboBoxDefaultImageFormat, TComboBox, "Default image format:", "",
           "JPG - Good for photos - NOT RECOMMENDED\n"
           "PNG - Best for screenshots - DEFAULT/RECOMMENDED\n"
           "GIF - Low Color Web - NOT RECOMMENDED\n"
           "TIF - Big filesize - NOT RECOMMENDED\n"
           "BMP - Big filesize - NOT RECOMMENDED",
           "1", 0, 0, Saver2, "ItemIndex", false),
    // ---- More Interface Options
    OPTION("TabSheetInterface2", "", CheckListBoxToolbarButtons, TCheckListBox, "Editor toolbar buttons:", "", "",
           "", 0, 0, NoSaver, "", false),
    // ---- Miscellaneous Tweaks
    OPTION("TabSheetMiscTweaks", "", CheckBoxStartAutoCaptureTimerAtStartup, TCheckBox,
           "Start the auto-capture timer at startup", "", "", "False", 0, 0, Saver2, "Checked", false),
    // ---- My Favorites
    OPTION("TabSheetFavorites", "", JamPathEditStartupFolder, TJamPathEdit, "Screenshot folder at startup:",
           "If non-blank, the screenshot folder will reset to this on startup", "", "", 0, 0, Saver2, "Path", false),
    // ---- Internal state, never shown
    OPTION("TabSheetInternal", "", ComboBoxWinState, TComboBox, "Window state at the last save:", "",
           "normal\nminimized\nmaximized", "0", 0, 0, Saver2, "ItemIndex", false),
    OPTION("TabSheetInternal", "", CheckBoxFirstUse, TCheckBox, "First use", "", "", "True", 0, 0, Saver2, "Checked",
           false),
};

#undef OPTION
#undef NO_CONTROL

}  // namespace

std::span<const TOptionPage> OptionPages() { return kPages; }
std::span<const TOptionRow> OptionRows() { return kRows; }
