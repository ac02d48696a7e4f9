#include "platform/ui/ScFontComboBox.h"

#include "platform/core/StrUtils.h"
#include "platform/ui/qt/QtText.h"

#include <QtGui/QFontDatabase>

PICTAVO_BEGIN_PROPS(TscFontComboBox, TCustomComboBox)
    PICTAVO_PROP(FontName)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_EVENT(OnChange)
    PICTAVO_EVENT(OnSelect)
PICTAVO_END_PROPS

TscFontComboBox::TscFontComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    SetBounds(0, 0, 145, 21);
    SetStyle(csDropDown);
    Reload();
}

void TscFontComboBox::Reload() {
    const AnsiString keep = Text();
    TStrings* items = Items();
    items->BeginUpdate();
    items->Clear();
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family)) items->Add(ui_detail::Ansi(family));
    items->EndUpdate();
    SetFontName(keep);
}

void TscFontComboBox::SetFontName(const AnsiString& v) {
    TStrings* items = Items();
    for (int i = 0; i < items->Count(); ++i)
        if (SameText(items->Strings(i), v)) {
            SetItemIndex(i);
            return;
        }
    SetItemIndex(-1);
    SetText(v);
}
