#pragma once
// TINIMenuStorage: the store of the tools menu, reading and writing one section of the
// tools file directly. Until it is built it only keeps its file and section names
// (INIMenuStoragePending.cpp).

#include "platform/core/Component.h"

class TINIMenuStorage : public TComponent {
    PICTAVO_CLASS(TINIMenuStorage)
public:
    explicit TINIMenuStorage(TComponent* AOwner);

    // The full path of the tools file.
    AnsiString FileName() const { return fileName_; }
    void SetFileName(const AnsiString& v);
    AnsiString Section() const { return section_; }
    void SetSection(const AnsiString& v) { section_ = v; }

private:
    AnsiString fileName_;
    AnsiString section_;
};
