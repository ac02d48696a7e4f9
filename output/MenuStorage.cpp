#include "output/MenuStorage.h"

#include "output/INIMenuStorage.h"
#include "platform/core/IniFiles.h"
#include "platform/core/SysUtils.h"
#include "util/Hxutils_mini.h"

#include <exception>

PICTAVO_BEGIN_PROPS(TMenuStorage, TComponent)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TREGMenuStorage, TMenuStorage)
    PICTAVO_PROP_DEFAULT(Root, HKEY_CURRENT_USER)
    PICTAVO_PROP(SubKey)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TINIMenuStorage, TMenuStorage)
    PICTAVO_PROP(FileName)
    PICTAVO_PROP(Section)
PICTAVO_END_PROPS

TMenuStorage::TMenuStorage(TComponent* AOwner) : TComponent(AOwner) {}

void TMenuStorage::WriteString(const AnsiString&, const AnsiString&) {}
void TMenuStorage::WriteInteger(const AnsiString&, int) {}
int TMenuStorage::ReadInteger(const AnsiString&, int, int, int) { return 0; }
AnsiString TMenuStorage::ReadString(const AnsiString&, const AnsiString&) { return AnsiString(); }

bool TMenuStorage::ReadValues(TValueList& values) {
    values.clear();
    return false;
}

void TMenuStorage::WriteValues(const TValueList& values) {
    for (const auto& [name, value] : values) WriteString(name, value);
}

int TMenuStorage::NumberOf(const AnsiString& text, int def, int maximum, int minimum) {
    int value = StrToIntDef(text, def);
    if (maximum != 0 && minimum != 0) {
        if (value < minimum) value = minimum;
        if (value > maximum) value = maximum;
    }
    return value;
}

TREGMenuStorage::TREGMenuStorage(TComponent* AOwner) : TMenuStorage(AOwner) {}

bool TREGMenuStorage::OpenKey(TRegistry& reg) const {
    reg.SetRootKey(root_);
    return reg.OpenKey(subKey_, true);
}

void TREGMenuStorage::WriteString(const AnsiString& name, const AnsiString& value) {
    try {
        TRegistry reg;
        if (OpenKey(reg)) reg.WriteString(name, value);
    } catch (const std::exception&) {
        // The menu keeps working from memory.
    }
}

void TREGMenuStorage::WriteInteger(const AnsiString& name, int value) { WriteString(name, IntToStr(value)); }

int TREGMenuStorage::ReadInteger(const AnsiString& name, int def, int maximum, int minimum) {
    return NumberOf(ReadString(name, IntToStr(def)), def, maximum, minimum);
}

AnsiString TREGMenuStorage::ReadString(const AnsiString& name, const AnsiString& def) {
    AnsiString value;
    try {
        TRegistry reg;
        if (OpenKey(reg)) value = reg.ReadString(name);
    } catch (const std::exception&) {
        value = AnsiString();
    }
    return value.IsEmpty() ? def : value;
}

bool TREGMenuStorage::ReadValues(TValueList& values) {
    values.clear();
    try {
        TRegistry reg;
        if (OpenKey(reg)) values = reg.ReadValues();
    } catch (const std::exception&) {
        values.clear();
    }
    return true;
}

TINIMenuStorage::TINIMenuStorage(TComponent* AOwner) : TMenuStorage(AOwner) {}

ReplaceRules TINIMenuStorage::Rules(bool write) const {
    if (sideCopy_) return ReplaceRules{.Mode = sideMode_};
    return write ? ReplaceRules{.OwnerOnly = true} : ReplaceRules{.FollowLinks = true};
}

void TINIMenuStorage::WriteString(const AnsiString& name, const AnsiString& value) {
    if (fileName_.IsEmpty()) return;
    AnsiString stored = value;
    Hxb_ReplaceAll(stored, "\"", "&Quote;");
    TIniFile(fileName_, Rules(true)).WriteString(section_, name, stored);
}

void TINIMenuStorage::WriteInteger(const AnsiString& name, int value) {
    if (fileName_.IsEmpty()) return;
    TIniFile(fileName_, Rules(true)).WriteString(section_, name, IntToStr(value));
}

void TINIMenuStorage::WriteValues(const TValueList& values) {
    if (fileName_.IsEmpty()) return;
    TValueList stored = values;
    for (auto& entry : stored) Hxb_ReplaceAll(entry.second, "\"", "&Quote;");
    TIniFile(fileName_, Rules(true)).WriteStrings(section_, stored);
}

int TINIMenuStorage::ReadInteger(const AnsiString& name, int def, int maximum, int minimum) {
    return NumberOf(ReadString(name, IntToStr(def)), def, maximum, minimum);
}

AnsiString TINIMenuStorage::ReadString(const AnsiString& name, const AnsiString& def) {
    return Decoded(fileName_.IsEmpty() ? def : TIniFile(fileName_, Rules(false)).ReadString(section_, name, def));
}

bool TINIMenuStorage::ReadValues(TValueList& values) {
    values.clear();
    if (fileName_.IsEmpty()) return true;
    values = TIniFile(fileName_, Rules(false)).ReadSectionEntries(section_);
    for (auto& entry : values) entry.second = Decoded(std::move(entry.second));
    return true;
}

AnsiString TINIMenuStorage::Decoded(AnsiString value) {
    if (value.Length() > kMaxValueLength) {
        int cut = kMaxValueLength;  // never inside a character
        while (cut > 0 && (static_cast<unsigned char>(value[cut + 1]) & 0xC0) == 0x80) --cut;
        value = value.SubString(1, cut);
    }
    Hxb_ReplaceAll(value, "&Quote;", "\"");
    return value;
}
