#pragma once
// The Qt side of a menu item: its action in the parent's menu (or menu bar) and, once it
// has children, the submenu that shows them.

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>

#include <map>

class TMenuItem;

namespace ui_detail {

struct MenuItemQt {
    // action: the item's own (null: a plain one); the item owns it from now on.
    MenuItemQt(TMenuItem* item, QAction* action);
    ~MenuItemQt();

    // The widget that shows the item's children: the menu's bar or popup for a root item,
    // else the item's own submenu (made on first use).
    QWidget* Container();
    QMenu* Submenu();
    // Puts the action into the parent's container, before the next sibling's.
    void Place();
    void Unplace();
    // The group that makes radio items of one GroupIndex look like radio buttons.
    QActionGroup* GroupFor(int groupIndex);
    void RefreshIcon();

    TMenuItem* item;
    QAction* action;
    QPointer<QMenu> submenu;
    std::map<int, QActionGroup*> groups;
};

// Marks a menu's dispatch (a click, a submenu or popup opening) as running: an item freed
// meanwhile leaves its menu and its owner at once and is deleted when the outermost
// dispatch returns, since its own handler, its closure or its caller may still be on the
// stack.
class MenuDispatch {
public:
    MenuDispatch();
    ~MenuDispatch();
    MenuDispatch(const MenuDispatch&) = delete;
    MenuDispatch& operator=(const MenuDispatch&) = delete;
    static bool Running();
};

// Installs the keyboard shortcut and right-click hooks of the menus (once).
void InstallMenuHooks();

}  // namespace ui_detail
