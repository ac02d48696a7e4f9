#pragma once
// The component pack's combo box, which can force the case of its text: with CharCase
// ecLowerCase (or ecUpperCase) every text, typed by the user or set by the program, is
// turned to lower (upper) case before anyone sees it; ecNormal leaves it alone.

#include "platform/ui/ComboBox.h"

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
PICTAVO_ENUM_INFO(TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase")

class TacComboBox : public TComboBox {
    PICTAVO_CLASS(TacComboBox)
public:
    explicit TacComboBox(TComponent* AOwner) : TComboBox(AOwner) {}

    TEditCharCase CharCase() const { return charCase_; }
    // Also turns the current text.
    void SetCharCase(TEditCharCase v);

protected:
    void Change() override;
    void TextChanged() override;

private:
    AnsiString Cased(const AnsiString& text) const;
    TEditCharCase charCase_ = ecNormal;
};
