// How menus hear of keys and right clicks: a shortcut is looked up in the popup menus of the
// focused control and its parents, then in the form's main menu, then on the form's
// toolbars; a right click on a control pops up its PopupMenu.
#include "platform/ui/HotKey.h"
#include "platform/ui/MainMenu.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/qt/MenuQt.h"
#include "platform/ui/qt/TBPackQt.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QWidget>

namespace ui_detail {

namespace {

bool MenuShortCut(TCustomForm* form, uint16_t shortCut) {
    QWidget* focus = form->Widget()->focusWidget();
    TControl* start = focus ? FindControlOfWidget(focus) : nullptr;
    // A hotkey box records every key as it is.
    if (dynamic_cast<THotKey*>(start)) return false;
    for (TControl* c = start ? start : form; c; c = c->Parent())
        if (TPopupMenu* m = c->PopupMenu(); m && m->IsShortCut(shortCut)) return true;
    // A floating toolbar's window answers with the form it belongs to.
    form = ShortCutFormOf(form);
    if (TMainMenu* m = form->Menu(); m && m->IsShortCut(shortCut)) return true;
    return ToolbarShortCut(form, shortCut);
}

void MenuPopup(TControl* control, TPopupMenu* menu, TPoint screenPos) {
    if (!menu->AutoPopup()) return;
    menu->SetPopupComponent(control);
    menu->Popup(screenPos.x, screenPos.y);
}

}  // namespace

void InstallMenuHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SetShortCutHook(&MenuShortCut);
    SetPopupMenuHook(&MenuPopup);
}

}  // namespace ui_detail
