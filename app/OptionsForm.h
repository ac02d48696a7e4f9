#pragma once
// TOptionsForm: the options dialog. Its controls are the program's settings; every part of
// the program reads an option from its control here, at the moment it needs it. The
// controls come from the options catalogue (OptionsCatalogue.h), which binds the members
// below; the dialog is created fourth among the program's forms and lives until exit.

#include "platform/ui/Form.h"

class TCheckBox;
class TCheckListBox;
class TComboBox;
class TEdit;
class TJamPathEdit;
class TPageControl;
class TrsPropSaver;

class TOptionsForm : public TForm {
    PICTAVO_CLASS(TOptionsForm)
public:
    explicit TOptionsForm(TComponent* AOwner);

    TPageControl* OptionTreePageControl = nullptr;
    // The savers of the options, in the main form's settings store; their entries come
    // from the catalogue.
    TrsPropSaver* rsPropSaver1 = nullptr;
    TrsPropSaver* rsPropSaver2 = nullptr;

    // ---- Options, bound by the catalogue, in its page order ----------------------------
    // Startup Options
    TCheckBox* StartMinimizedCheckBox = nullptr;
    TCheckBox* MinimizeTrayCheckBox = nullptr;
    TCheckBox* CheckBoxSkipSaveSettingsOnShutdown = nullptr;
    TCheckBox* CheckBoxCheckForUpdatesOnStartup = nullptr;
    // Saving and Loading Files
    TEdit* FolderPathEdit = nullptr;
    // Image File Format
    TComboBox* ComboBoxDefaultImageFormat = nullptr;
    // More Interface Options
    TCheckListBox* CheckListBoxToolbarButtons = nullptr;
    // Miscellaneous Tweaks
    TCheckBox* CheckBoxStartAutoCaptureTimerAtStartup = nullptr;
    // My Favorites
    TJamPathEdit* JamPathEditStartupFolder = nullptr;
    // Internal state
    TComboBox* ComboBoxWinState = nullptr;
    TCheckBox* CheckBoxFirstUse = nullptr;
};

extern TOptionsForm* OptionsForm;
