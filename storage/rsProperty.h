#pragma once
// One entry of a property saver's list, and the provider of custom properties.
//
// Entry text: a bare name ("NameEdit.Text"), or the name, the default and the key name in
// the file, each quoted, and parameter letters:  Name,"default","KeyName",EUD
//   place 1: E enabled (any other letter: disabled)
//   place 2: P published property, C custom property, U user property, V variable
//   place 3: D load and save, R load only, W save only
//   place 4 (optional): C list the key for the store's encryptor

#include "platform/core/Component.h"
#include "platform/core/Variant.h"

enum TrsPropertyType { ptPublished, ptCustom, ptUser, ptVariable };
PICTAVO_ENUM_INFO(TrsPropertyType, "ptPublished", "ptCustom", "ptUser", "ptVariable")
enum TrsPropertyState { psNormal, psRead, psWrite };
PICTAVO_ENUM_INFO(TrsPropertyState, "psNormal", "psRead", "psWrite")

class TrsProperty {
public:
    AnsiString Name;
    AnsiString Default;     // used when the store has no key; compared with the value on saving
    AnsiString NameInData;  // the key's name; empty: Name
    bool Enabled = true;
    TrsPropertyType Type = ptPublished;
    TrsPropertyState State = psNormal;
    bool Encrypt = false;
    // False when place 2 or 3 holds a letter that means nothing: such an entry is neither
    // loaded nor saved, whatever entry came before it.
    bool Valid = true;

    void SetAsString(const AnsiString& Text);
    AnsiString GetAsString() const;
    AnsiString DataName() const { return NameInData.IsEmpty() ? Name : NameInData; }

private:
    char enabledLetter_ = 'E';
};

class TrsAddInProperties : public TComponent {
    PICTAVO_CLASS(TrsAddInProperties)
public:
    explicit TrsAddInProperties(TComponent* AOwner) : TComponent(AOwner) {}
    // The base gives unassigned and stores nothing.
    virtual Variant GetPropertyValue(TObject* Sender, TObject* Instance, const AnsiString& PropName);
    virtual void SetPropertyValue(TObject* Sender, TObject* Instance, const AnsiString& PropName, const Variant& Value);
};
