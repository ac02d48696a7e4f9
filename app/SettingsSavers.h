#pragma once
// The settings savers of the program's forms: the order in which a load runs them, and the
// stages of the safe save. A row whose form does not exist (a test makes only some) is
// skipped.

#include "platform/core/AnsiString.h"

#include <span>

class TMainForm;
class TrsPropSaver;

struct TSettingsSaverRow {
    int LoadOrder;            // 0: loaded after the main window shows
    const char* Form;
    const char* Saver;
    const char* RootSection;  // several forms may share one section
    const char* Placement;    // which parts of the window placement are kept
    bool KeepsDefaults;       // values equal to their defaults are written too
    bool UserProperties;      // the form answers named values itself
    TrsPropSaver* (*Get)();   // null while its form does not exist
};

// The rows in load order; the last one is the main form's post-display saver.
std::span<const TSettingsSaverRow> SettingsSaverRows();
// The saver of a row, when its form exists.
TrsPropSaver* SettingsSaverOf(const char* form, const char* saver);

struct TSettingsSaveStage {
    const char* Text;  // shown in error messages; stage 10 adds " via " + tools file + ".new"
    void (*Run)(TMainForm* form);
};

// The stages of the safe save, in their order; the last one writes the store.
std::span<const TSettingsSaveStage> SettingsSaveStages();

// Fills the entry lists of the main form's two savers from the controls that exist.
void MainFormSaverEntries(TrsPropSaver* saver1, TrsPropSaver* afterDisplay);
