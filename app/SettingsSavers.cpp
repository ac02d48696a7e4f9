#include "app/SettingsSavers.h"

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capturectl/PostCapture2Form.h"
#include "editor/AddCaptionForm.h"
#include "editor/CombineImagesForm.h"
#include "editor/ResizeForm.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/VidCapForm.h"
#include "editor/SaveOverwriteForm.h"
#include "editor/ShotForm.h"
#include "editor/SpliceForm.h"
#include "editor/ThumbnailerForm.h"
#include "output/UploaderForm.h"
#include "editor/ToolPanelProperties.h"
#include "storage/rsPropSaver.h"
#include "storage/rsStorage.h"

#include "platform/core/Strings.h"

#include <cstring>

namespace {

TrsPropSaver* MainSaver1() { return MainForm ? MainForm->rsPropSaver1 : nullptr; }
TrsPropSaver* MainSaverAfterDisplay() { return MainForm ? MainForm->rsPropSaverAfterDisplay : nullptr; }
TrsPropSaver* OptionsSaver1() { return OptionsForm ? OptionsForm->rsPropSaver1 : nullptr; }
TrsPropSaver* OptionsSaver2() { return OptionsForm ? OptionsForm->rsPropSaver2 : nullptr; }
TrsPropSaver* PostCaptureSaver1() { return PostCapture2Form ? PostCapture2Form->rsPropSaver1 : nullptr; }
TrsPropSaver* SaveOverwriteSaver() { return SaveOverwriteForm ? SaveOverwriteForm->rsPropSaver : nullptr; }
TrsPropSaver* CombineImagesSaver1() { return CombineImagesForm ? CombineImagesForm->rsPropSaver1 : nullptr; }
TrsPropSaver* ResizeSaver1() { return ResizeForm ? ResizeForm->rsPropSaver1 : nullptr; }
TrsPropSaver* QuickCaptureSaver() { return QuickCaptureForm ? QuickCaptureForm->rsPropSaver : nullptr; }
TrsPropSaver* ShotSaver() { return ShotForm ? ShotForm->rsPropSaver : nullptr; }
TrsPropSaver* SpliceSaver() { return SpliceForm ? SpliceForm->rsPropSaver : nullptr; }
TrsPropSaver* AddCaptionSaver1() { return AddCaptionForm ? AddCaptionForm->rsPropSaver1 : nullptr; }
TrsPropSaver* ThumbnailerSaver1() { return ThumbnailerForm ? ThumbnailerForm->rsPropSaver1 : nullptr; }
TrsPropSaver* UploaderSaver() { return UploaderForm ? UploaderForm->rsPropSaver : nullptr; }
TrsPropSaver* UploaderPlacementSaver() { return UploaderForm ? UploaderForm->rsPropSaverPlacement : nullptr; }
TrsPropSaver* VidCapSaver() { return VidCapForm ? VidCapForm->rsPropSaver : nullptr; }

// clang-format off
const TSettingsSaverRow kSaverRows[] = {
    {1, "MainForm", "rsPropSaver1", "MainForm.rsPropSaver1", "position and size", false, true, &MainSaver1},
    {2, "OptionsForm", "rsPropSaver1", "OptionsForm.rsPropSaver1", "position, size, state", false, false, &OptionsSaver1},
    {3, "OptionsForm", "rsPropSaver2", "OptionsForm.rsPropSaver2", "position, size, state", true, true, &OptionsSaver2},
    {4, "QuickCaptureForm", "rsPropSaver", "QuickCaptureForm.rsPropSaver", "", true, true, &QuickCaptureSaver},
    {5, "UploaderForm", "rsPropSaver", "SpliceForm.rsPropSaver", "", false, true, &UploaderSaver},
    {5, "UploaderForm", "rsPropSaverPlacement", "UploaderForm.rsPropSaverPlacement", "position and size", false, false, &UploaderPlacementSaver},
    {6, "VidCapForm", "rsPropSaver", "SpliceForm.rsPropSaver", "position and size", false, false, &VidCapSaver},
    {7, "ShotForm", "rsPropSaver", "ShotForm.rsPropSaver", "position, size, state", false, false, &ShotSaver},
    {8, "SpliceForm", "rsPropSaver", "SpliceForm.rsPropSaver", "", false, false, &SpliceSaver},
    {9, "SaveOverwriteForm", "rsPropSaver", "SaveOverwriteForm", "", true, false, &SaveOverwriteSaver},
    {10, "AddCaptionForm", "rsPropSaver1", "AddCaptionForm.rsPropSaver1", "position, size, state", true, false, &AddCaptionSaver1},
    {11, "ThumbnailerForm", "rsPropSaver1", "ThumbnailerForm.rsPropSaver1", "", true, false, &ThumbnailerSaver1},
    {12, "CombineImagesForm", "rsPropSaver1", "CombineImagesForm.rsPropSaver1", "", true, false, &CombineImagesSaver1},
    {13, "ResizeForm", "rsPropSaver1", "ResizeForm.rsPropSaver1", "", false, false, &ResizeSaver1},
    {14, "PostCapture2Form", "rsPropSaver1", "PostCapture2Form.rsPropSaver1", "position and size", true, false, &PostCaptureSaver1},
    {0, "MainForm", "rsPropSaverAfterDisplay", "MainForm.rsPropSaverAfterDisplay", "", true, true, &MainSaverAfterDisplay},
};
// clang-format on

void SaveOf(const char* form, const char* saver) {
    if (TrsPropSaver* s = SettingsSaverOf(form, saver)) s->SaveValues();
}

// clang-format off
const TSettingsSaveStage kSaveStages[] = {
    {"Saving stage1", [](TMainForm*) { SaveOf("MainForm", "rsPropSaver1"); }},
    {"Saving stage2", [](TMainForm* f) { f->SaveOptionsFormSettings(); }},
    {"Saving stage3", [](TMainForm*) { SaveOf("SaveOverwriteForm", "rsPropSaver"); }},
    {"Saving stage4", [](TMainForm*) { SaveOf("AddCaptionForm", "rsPropSaver1"); }},
    {"Saving stage5", [](TMainForm*) {
        SaveOf("ThumbnailerForm", "rsPropSaver1");
        SaveOf("CombineImagesForm", "rsPropSaver1");
    }},
    {"Saving stage6", [](TMainForm*) {}},
    {"Saving stage7", [](TMainForm*) { SaveOf("ResizeForm", "rsPropSaver1"); }},
    {"Saving stage8", [](TMainForm*) { SaveOf("PostCapture2Form", "rsPropSaver1"); }},
    {"Saving stage9", [](TMainForm*) { SaveOf("SpliceForm", "rsPropSaver"); }},
    {"Saving stage9b", [](TMainForm*) {
        SaveOf("VidCapForm", "rsPropSaver");
        SaveOf("ShotForm", "rsPropSaver");
        SaveOf("UploaderForm", "rsPropSaver");
        SaveOf("UploaderForm", "rsPropSaverPlacement");
        // The quick-capture bar records its floating place before its saver runs.
        if (QuickCaptureForm) QuickCaptureForm->SaveFloatRect();
        SaveOf("QuickCaptureForm", "rsPropSaver");
    }},
    {"Saving stage10", [](TMainForm* f) { f->SaveToolsFile(); }},
    {"Saving stage11", [](TMainForm*) { SaveOf("MainForm", "rsPropSaverAfterDisplay"); }},
    {"Saving final", [](TMainForm* f) { f->rsStorage1->Save(); }},
};
// clang-format on

// Entries for controls the program does not have are left out: a listed entry that resolves
// to nothing drops its key at every save, while an unlisted key stays as the file held it.
// The main window's first list names three such radio buttons; its second one would name the
// precision grid's controls, which the program does not have either.
void AddEntry(TComponent* form, TStrings* list, const AnsiString& name, const AnsiString& def = AnsiString(),
              bool user = false) {
    if (!user && !form->FindComponent(name.SubString(1, name.Pos(".") - 1))) return;
    TrsProperty entry;
    entry.Name = name;
    entry.Default = def;
    if (user) entry.Type = ptUser;
    list->Add(entry.GetAsString());
}

}  // namespace

std::span<const TSettingsSaverRow> SettingsSaverRows() { return kSaverRows; }

TrsPropSaver* SettingsSaverOf(const char* form, const char* saver) {
    for (const TSettingsSaverRow& row : kSaverRows)
        if (std::strcmp(row.Form, form) == 0 && std::strcmp(row.Saver, saver) == 0)
            return row.Get ? row.Get() : nullptr;
    return nullptr;
}

std::span<const TSettingsSaveStage> SettingsSaveStages() { return kSaveStages; }

void MainFormSaverEntries(TrsPropSaver* saver1, TrsPropSaver* afterDisplay) {
    TComponent* form = saver1->Owner();
    TStrings* list = saver1->Properties();
    list->Clear();
    for (const char* name : {"AutoFitRadio.Checked", "NameEdit.Text", "ZoomScrollRadio.Checked", "SelectRadio.Checked",
                             "DefaultPrefixEdit.Text", "SaveImageEnDialog.FilterIndex", "SaveImageEnDialog.DefaultExt",
                             "ItemDisableAllHotkeys.Checked"})
        AddEntry(form, list, name);
    for (const char* name : {"UserMainLeft", "UserMainTop", "UserMainWidth", "UserMainHeight"})
        AddEntry(form, list, name, AnsiString(), true);
    for (const char* toolbar : {"TBXToolbar_MainMenu", "TBXToolbar_Object", "TBXToolbarScanner"})
        for (const char* property : {"CurrentDock", "DockRow", "DockPos"})
            AddEntry(form, list, AnsiString(toolbar) + "." + property);
    AddEntry(form, list, "LastManualClipartDir", AnsiString(), true);

    list = afterDisplay->Properties();
    list->Clear();
    for (const char* name : {"acSplitterPanel1.Height", "acSplitterPanel_Bottom.Height", "acSplitterPanel3.Height",
                             "acSplitterPanelFileSideBar.Align", "PageControlNavigator.ActivePageIndex",
                             "SaveImageEnDialog.InitialDir", "AutoFitCheckBox.Checked",
                             "CheckBoxScreenshotPanel.Checked", "PanelSearch.Visible"})
        AddEntry(form, list, name);
    for (const char* name : ToolPanelSavedProperties()) AddEntry(form, list, name);
    AddEntry(form, list, "SaveAsClearMetaDataFlag", "0", true);
}
