#include "util/ui/Hxutils_mini_ui.h"

#include "platform/core/Strings.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "util/Hxutils_mini.h"

namespace {

// An item's key: its caption before the first "-", trimmed.
AnsiString CheckListKey(const AnsiString& caption) {
    const size_t dash = caption.str().find('-');
    return AnsiString(dash == std::string::npos ? caption.str() : caption.str().substr(0, dash)).Trim();
}

}  // namespace

void Hxb_ComboSelectByText(TComboBox* combo, const AnsiString& text, int defaultIndex) {
    if (!combo) return;
    combo->SetStyle(csDropDownList);
    int index = text.IsEmpty() ? -1 : combo->Items()->IndexOf(text);
    if (index < 0) index = defaultIndex;
    if (index < combo->Items()->Count()) combo->SetItemIndex(index);
}

void Hxb_FillListFromLines(TComboBox* combo, AnsiString text, const AnsiString& prefix) {
    if (!combo) return;
    const AnsiString current = combo->Text();
    TStrings* items = combo->Items();
    items->BeginUpdate();
    items->Clear();
    AnsiString line;
    while (Hxb_PopFirstToken(text, line, "\n", true)) {
        if (line.IsEmpty() || line.str().front() == '/') continue;  // "/" starts a comment
        items->Add(prefix.IsEmpty() ? line : prefix + line);
    }
    items->EndUpdate();
    int index = current.IsEmpty() ? -1 : items->IndexOf(current);
    if (index < 0) index = 0;
    if (index < items->Count()) combo->SetItemIndex(index);
}

AnsiString Hxb_CheckListToText(TCheckListBox* list) {
    AnsiString text;
    if (!list) return text;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        if (list->Checked(i)) continue;
        if (!text.IsEmpty()) text += "|";
        text += "'" + CheckListKey(list->Items()->Strings(i)) + "'";
    }
    return text;
}

void Hxb_CheckListFromText(TCheckListBox* list, const AnsiString& text) {
    if (!list) return;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        const AnsiString quoted = "'" + CheckListKey(list->Items()->Strings(i)) + "'";
        list->SetChecked(i, text.str().find(quoted.str()) == std::string::npos);
    }
}
