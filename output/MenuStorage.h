#pragma once
// TMenuStorage: where a tools menu keeps its entries, as named texts and numbers. The base
// stores nothing (reads answer the default, 0 or empty); TINIMenuStorage (INIMenuStorage.h)
// keeps them in a section of an ini file. TREGMenuStorage names a registry key, which
// does not exist here, so it keeps the base's behaviour.

#include "platform/core/Component.h"

class TMenuStorage : public TComponent {
    PICTAVO_CLASS(TMenuStorage)
public:
    explicit TMenuStorage(TComponent* AOwner);

    virtual void WriteString(const AnsiString& name, const AnsiString& value);
    virtual void WriteInteger(const AnsiString& name, int value);
    // Clamped to minimum..maximum only when both are non-zero.
    virtual int ReadInteger(const AnsiString& name, int def, int maximum, int minimum);
    virtual AnsiString ReadString(const AnsiString& name, const AnsiString& def);
};

class TREGMenuStorage : public TMenuStorage {
    PICTAVO_CLASS(TREGMenuStorage)
public:
    explicit TREGMenuStorage(TComponent* AOwner);

    AnsiString Root() const { return root_; }
    void SetRoot(const AnsiString& v) { root_ = v; }
    AnsiString SubKey() const { return subKey_; }
    void SetSubKey(const AnsiString& v) { subKey_ = v; }

private:
    AnsiString root_ = "HKEY_CURRENT_USER";
    AnsiString subKey_;
};
