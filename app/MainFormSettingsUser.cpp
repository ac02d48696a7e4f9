// Values the main form keeps in its own members and hands to the savers by name. A name
// that is not answered here is neither stored nor read: the saver drops its key on save
// (the old window-size entries UserMainLeft and its siblings go that way).
#include "app/MainForm.h"

#include "platform/core/Variant.h"
#include "platform/ui/Printer.h"
#include "util/Hxutils.h"

#include <array>

namespace {

struct RegionEntry {
    const char* name;
    int TMainForm::*member;
};

constexpr std::array<RegionEntry, 8> kRegionEntries{{
    {"UserLastRegion_X", &TMainForm::LastManualRegionX},
    {"UserLastRegion_Y", &TMainForm::LastManualRegionY},
    {"UserLastRegion_Width", &TMainForm::LastManualRegionWidth},
    {"UserLastRegion_Height", &TMainForm::LastManualRegionHeight},
    {"RepeatRegion_X", &TMainForm::RepeatRegionX},
    {"RepeatRegion_Y", &TMainForm::RepeatRegionY},
    {"RepeatRegion_Width", &TMainForm::RepeatRegionWidth},
    {"RepeatRegion_Height", &TMainForm::RepeatRegionHeight},
}};

const RegionEntry* FindRegionEntry(const AnsiString& name) {
    for (const RegionEntry& e : kRegionEntries)
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

void TMainForm::rsPropSaver1GetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (PropName == "LastManualClipartDir") Value = LastManualClipartDir;
}

void TMainForm::rsPropSaver1SetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (PropName == "LastManualClipartDir") LastManualClipartDir = Value.AsString();
}

void TMainForm::rsPropSaverAfterDisplayGetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (PropName == "SaveAsClearMetaDataFlag") Value = SaveAsClearMetaDataFlag;
}

void TMainForm::rsPropSaverAfterDisplaySetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (PropName == "SaveAsClearMetaDataFlag") SaveAsClearMetaDataFlag = HX_StrToBool(Value.AsString().c_str());
}

// The printer is the program's one printer object: its choice and its file are kept here so
// that a print goes where the last one went, also after a restart.
void TMainForm::rsPropSaver2GetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (const RegionEntry* e = FindRegionEntry(PropName)) Value = this->*(e->member);
    else if (PropName == "PrinterName") Value = Printer()->ChosenPrinter();
    else if (PropName == "PrinterOutputFileName") Value = Printer()->OutputFileName();
}

// The value is converted before it is stored: one that is no integer raises, the saver
// lists the key as skipped, and the member keeps what it held.
void TMainForm::rsPropSaver2SetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (const RegionEntry* e = FindRegionEntry(PropName)) {
        const int converted = Value.AsInteger();
        this->*(e->member) = converted;
    } else if (PropName == "PrinterName") {
        Printer()->SetChosenPrinter(Value.AsString());
    } else if (PropName == "PrinterOutputFileName") {
        Printer()->SetOutputFileName(Value.AsString());
    }
}

// An object tool preset names the tool page it was saved on; a value that is no integer
// raises before anything is stored, as above.
void TMainForm::rsPropSaverToolPresetGetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (PropName == "SavedObjectMode") Value = GetActiveToolPanelKind();
}

void TMainForm::rsPropSaverToolPresetSetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (PropName == "SavedObjectMode") SavedToolKind = Value.AsInteger();
}
