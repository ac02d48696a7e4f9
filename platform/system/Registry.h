#pragma once
// Settings kept under a registry key, stored the way a native settings store keeps them on
// Linux: one ini file per key ("\" in the key becomes "/", ".conf" appended) below the
// user's configuration folder ($XDG_CONFIG_HOME) for HKEY_CURRENT_USER or the first system
// one (the first entry of $XDG_CONFIG_DIRS) for HKEY_LOCAL_MACHINE, the values in its
// section "General". A number read must be there: a missing one raises ERegistryException,
// as the class library does for a value of the wrong type; a missing string reads as empty,
// as there. Strings are stored in double quotes, so that blanks and quotes at their ends
// come back as they were written.

#include "platform/core/AnsiString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TObject.h"
#include "platform/core/TypInfo.h"

#include <memory>
#include <utility>
#include <vector>

PICTAVO_EXCEPTION(ERegistryException, Exception);

enum class HKEY { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };
PICTAVO_ENUM_INFO(HKEY, "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE")
inline constexpr HKEY HKEY_CURRENT_USER = HKEY::HKEY_CURRENT_USER;
inline constexpr HKEY HKEY_LOCAL_MACHINE = HKEY::HKEY_LOCAL_MACHINE;

class TIniFile;

class TRegistry : public TObject {
public:
    TRegistry();
    ~TRegistry() override;

    HKEY RootKey() const { return root_; }
    void SetRootKey(HKEY v) { root_ = v; }
    // False when the key does not exist and may not be created (or cannot be).
    bool OpenKey(const AnsiString& key, bool canCreate);
    void CloseKey();
    // The file that holds the open key's values ("" when none is open).
    AnsiString FileName() const;

    bool ValueExists(const AnsiString& name) const;
    int ReadInteger(const AnsiString& name) const;
    void WriteInteger(const AnsiString& name, int value);
    bool ReadBool(const AnsiString& name) const;
    void WriteBool(const AnsiString& name, bool value);
    AnsiString ReadString(const AnsiString& name) const;
    // Every value of the open key with its text as ReadString gives it, from one read (a name
    // that comes twice comes twice: ReadString gives the first).
    std::vector<std::pair<AnsiString, AnsiString>> ReadValues() const;
    // Raises EIniFileException for a value that cannot be kept on one line.
    void WriteString(const AnsiString& name, const AnsiString& value);

private:
    const TIniFile& Open() const;
    HKEY root_ = HKEY_CURRENT_USER;
    std::unique_ptr<TIniFile> file_;
};
