#pragma once
// The saver of the docking application bar: the component pack's registry saver, which
// keeps its owner's state under RegKey in RegLocation (platform/system/Registry.h: an ini
// file per key below the user's or the system's configuration folder) or in the section
// IniSection of the file IniFileName, as Storage says. Without a key (or a file) nothing is
// saved or loaded.

#include "platform/core/AnsiString.h"
#include "platform/core/Persistent.h"
#include "platform/core/Sets.h"

class TacAppBar;

enum TacRegLocation { rlCurrentUser, rlLocalMachine };
enum TacSaverStorage { useRegistry, useIniFile };
enum TacSaverOption { saveOnClose, saveOnMoveResize };
using TacSaverOptions = Set<TacSaverOption, saveOnClose, saveOnMoveResize>;
enum TacAppBarRestoreProperty { rpAllowedEdges, rpFormSize, rpDocking, rpFloatRestrictions, rpSizing, rpSliding };
using TacAppBarRestoreProperties = Set<TacAppBarRestoreProperty, rpAllowedEdges, rpSliding>;

class TacRegistrySaver : public TPersistent {
public:
    AnsiString RegKey;
    TacRegLocation RegLocation = rlCurrentUser;
    AnsiString IniFileName;
    AnsiString IniSection;
    TacSaverStorage Storage = useRegistry;
    TacSaverOptions Options{saveOnClose};

    // Writes or reads the owner's state at the storage's place; false when there is none
    // (or it cannot be opened). A registry value the load needs and does not find raises
    // ERegistryException.
    bool Save();
    bool Load();

protected:
    virtual void DoSaveToRegistry(class TRegistry& reg) = 0;
    virtual void DoLoadFromRegistry(class TRegistry& reg) = 0;
    virtual void DoSaveToIniFile(class TIniFile& ini, const AnsiString& section) = 0;
    virtual void DoLoadFromIniFile(class TIniFile& ini, const AnsiString& section) = 0;
};

class TacAppBarRegistrySaver : public TacRegistrySaver {
public:
    explicit TacAppBarRegistrySaver(TacAppBar* bar) : bar_(bar) {}
    TacAppBarRestoreProperties RestoreProperties{rpFormSize, rpDocking, rpSizing, rpSliding};

protected:
    void DoSaveToRegistry(TRegistry& reg) override;
    void DoLoadFromRegistry(TRegistry& reg) override;
    void DoSaveToIniFile(TIniFile& ini, const AnsiString& section) override;
    void DoLoadFromIniFile(TIniFile& ini, const AnsiString& section) override;

private:
    TacAppBar* bar_;
};
