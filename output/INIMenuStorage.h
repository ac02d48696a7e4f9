#pragma once
// TINIMenuStorage: the store of a tools menu in one section of an ini file. Every write goes
// to disk at once. A double quote is stored as "&Quote;" (a value read back loses one pair
// of enclosing quotes), and a value reads back at most 2048 characters long.

#include "output/MenuStorage.h"
#include "platform/core/SafeReplace.h"

class TINIMenuStorage : public TMenuStorage {
    PICTAVO_CLASS(TINIMenuStorage)
public:
    explicit TINIMenuStorage(TComponent* AOwner);

    static constexpr int kMaxValueLength = 2048;

    // The full path of the ini file; nothing is written while it is empty.
    AnsiString FileName() const { return fileName_; }
    void SetFileName(const AnsiString& v) { fileName_ = v; }
    AnsiString Section() const { return section_; }
    void SetSection(const AnsiString& v) { section_ = v; }
    // Every write makes the file anew, never writing into what stands at its name: the tools
    // file for its owner only, read through a link of the user's; a copy kept beside another
    // file with the given permission bits, and read without following a link.
    void SetWritesSideCopy(bool value, int mode = -1) {
        sideCopy_ = value;
        sideMode_ = mode;
    }

    void WriteString(const AnsiString& name, const AnsiString& value) override;
    void WriteInteger(const AnsiString& name, int value) override;
    int ReadInteger(const AnsiString& name, int def, int maximum, int minimum) override;
    AnsiString ReadString(const AnsiString& name, const AnsiString& def) override;
    bool ReadValues(TValueList& values) override;
    // One read and one write of the file for all of them.
    void WriteValues(const TValueList& values) override;

private:
    // A stored text as it reads back: cut to kMaxValueLength, "&Quote;" a double quote again.
    static AnsiString Decoded(AnsiString value);

    ReplaceRules Rules(bool write) const;

    AnsiString fileName_;
    AnsiString section_;
    bool sideCopy_ = false;
    int sideMode_ = -1;
};
