#include "platform/ui/AcComboBox.h"

#include "platform/core/StrUtils.h"

PICTAVO_BEGIN_PROPS(TacComboBox, TComboBox)
    PICTAVO_PROP_DEFAULT(CharCase, ecNormal)
PICTAVO_END_PROPS

AnsiString TacComboBox::Cased(const AnsiString& text) const {
    switch (charCase_) {
        case ecUpperCase: return AnsiUpperCase(text);
        case ecLowerCase: return AnsiLowerCase(text);
        default: return text;
    }
}

void TacComboBox::SetCharCase(TEditCharCase v) {
    charCase_ = v;
    SetText(Cased(Text()));
}

// The program's text: cased before the box shows it.
void TacComboBox::TextChanged() {
    const AnsiString cased = Cased(Text());
    if (cased != Text()) SetText(cased);
    else TComboBox::TextChanged();
}

// The user's text: cased before OnChange reports it.
void TacComboBox::Change() {
    const AnsiString cased = Cased(Text());
    if (cased != Text()) SetText(cased);
    TComboBox::Change();
}
