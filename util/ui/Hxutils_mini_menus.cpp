#include "util/ui/Hxutils_mini_ui.h"

#include "platform/core/Strings.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/StatusBar.h"

TMenuItem* Hxb_FindMenuItemByCaption(TMenuItem* item, const AnsiString& caption) {
    if (!item) return nullptr;
    for (int i = 0; i < item->Count(); ++i)
        if (item->Items(i)->Caption() == caption) return item->Items(i);
    return nullptr;
}

TMenuItem* Hxb_FindCheckedMenuItem(TMenuItem* item) {
    if (!item) return nullptr;
    for (int i = 0; i < item->Count(); ++i)
        if (item->Items(i)->Checked()) return item->Items(i);
    return nullptr;
}

void Hxb_FillDeviceMenu(TMenuItem* item, TStrings* names, const TNotifyEvent& onClick) {
    if (!item) return;
    item->Clear();
    const int count = names ? names->Count() : 0;
    for (int i = 0; i < count; ++i) {
        auto* child = new TMenuItem(item);
        child->SetCaption(names->Strings(i));
        child->SetTag(i);
        child->SetChecked(false);
        child->SetAutoCheck(true);
        child->SetRadioItem(true);
        child->OnClick = onClick;
        item->Add(child);
    }
    if (count == 0) {
        auto* none = new TMenuItem(item);
        none->SetCaption("No device found.");
        none->SetTag(-1);
        item->Add(none);
    }
}

void Hxb_ScaleStatusBarForDpi(TStatusBar* bar, bool height) {
    if (!bar) return;
    if (height) bar->SetHeight(Hxb_ScaleByDpi(bar->Height()));
    TStatusPanels* panels = bar->Panels();
    for (int i = 0; i < panels->Count(); ++i) panels->Items(i)->SetWidth(Hxb_ScaleByDpi(panels->Items(i)->Width()));
}

int Hxb_StatusPanelsWidthExcept(TStatusBar* bar, int index) {
    if (!bar) return 0;
    int sum = 0;
    TStatusPanels* panels = bar->Panels();
    for (int i = 0; i < panels->Count(); ++i)
        if (i != index) sum += panels->Items(i)->Width();
    return sum;
}
