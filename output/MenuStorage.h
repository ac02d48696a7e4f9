#pragma once
// TMenuStorage: where a tools menu keeps its entries, as named texts and numbers. The base
// stores nothing (reads answer 0 or empty); TINIMenuStorage (INIMenuStorage.h) keeps them in
// a section of an ini file, TREGMenuStorage as string values under a registry key (the
// layer's emulation, platform/system/Registry.h).

#include "platform/core/Component.h"
#include "platform/system/Registry.h"

#include <utility>
#include <vector>

class TMenuStorage : public TComponent {
    PICTAVO_CLASS(TMenuStorage)
public:
    explicit TMenuStorage(TComponent* AOwner);

    virtual void WriteString(const AnsiString& name, const AnsiString& value);
    virtual void WriteInteger(const AnsiString& name, int value);
    // Clamped to minimum..maximum only when both are non-zero.
    virtual int ReadInteger(const AnsiString& name, int def, int maximum, int minimum);
    virtual AnsiString ReadString(const AnsiString& name, const AnsiString& def);
    // Every stored value with its text as ReadString with an empty default gives it, in the
    // store's order, from one look at the store; a name that comes twice comes twice and
    // ReadString gives the first. False when the store cannot list its values.
    using TValueList = std::vector<std::pair<AnsiString, AnsiString>>;
    virtual bool ReadValues(TValueList& values);
    // WriteString of each pair in turn; a store that can keeps them in one write.
    virtual void WriteValues(const TValueList& values);

protected:
    // A stored number's text as ReadInteger gives it: def when it is no number, then clamped.
    static int NumberOf(const AnsiString& text, int def, int maximum, int minimum);
};

// Every value is a string under SubKey of Root; the key is made when missing, a failed
// read or write changes nothing, and an empty value reads as the default.
class TREGMenuStorage : public TMenuStorage {
    PICTAVO_CLASS(TREGMenuStorage)
public:
    explicit TREGMenuStorage(TComponent* AOwner);

    HKEY Root() const { return root_; }
    void SetRoot(HKEY v) { root_ = v; }
    AnsiString SubKey() const { return subKey_; }
    void SetSubKey(const AnsiString& v) { subKey_ = v; }

    void WriteString(const AnsiString& name, const AnsiString& value) override;
    void WriteInteger(const AnsiString& name, int value) override;
    int ReadInteger(const AnsiString& name, int def, int maximum, int minimum) override;
    AnsiString ReadString(const AnsiString& name, const AnsiString& def) override;
    bool ReadValues(TValueList& values) override;

private:
    bool OpenKey(TRegistry& reg) const;

    HKEY root_ = HKEY_CURRENT_USER;
    AnsiString subKey_;
};
