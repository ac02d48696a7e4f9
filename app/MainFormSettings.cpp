// Reading the settings at start-up: the store reads the settings file, then the savers copy
// it into the controls of the main form and the options dialog. While they do, IsReady
// answers false, so that the controls' change handlers keep quiet.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "storage/rsPropSaver.h"
#include "storage/rsStorage.h"

bool TMainForm::LoadSettings() {
    LoadingSettings = true;
    rsStorage1->Load();
    rsPropSaver1->LoadValues();
    LoadOptionsFormSettings();
    LoadingSettings = false;
    return true;
}

bool TMainForm::LoadOptionsFormSettings() {
    LoadingOptionsSettings = true;
    OptionsForm->rsPropSaver1->LoadValues();
    OptionsForm->rsPropSaver2->LoadValues();
    LoadingOptionsSettings = false;
    return true;
}

bool TMainForm::LoadPostDisplaySettings() {
    flag_didloadpostdisplaysettings = true;
    rsPropSaverAfterDisplay->LoadValues();
    return true;
}
