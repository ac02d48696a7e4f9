#pragma once
// The Qt side of the toolbar pack, shared by its .cpp files and the menu hooks: the handles a
// dockable window is dragged by, linked submenus, and the look-up of toolbar shortcuts.

#include <QtWidgets/QWidget>

#include <cstdint>

class QAction;
class QMenu;
class TCustomForm;
class TMenuItem;
class TTBCustomDockableWindow;

namespace ui_detail {

// A strip a dockable window is dragged by (a toolbar's grip, a panel's caption): it hands
// the drag to its window in screen coordinates.
class DockDragHandle : public QWidget {
public:
    explicit DockDragHandle(TTBCustomDockableWindow* window, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    TTBCustomDockableWindow* window_;
};

// Shows the children of target in menu after the menu's own items (the children of own):
// the same actions, so check marks, pictures and clicks are those of target's items.
void ShowLinkedItems(QMenu* menu, const TMenuItem* own, const TMenuItem* target);

// Tells the widgets that show the action that it changed (they lay its button out again),
// also when nothing Qt knows of has changed.
void NotifyActionWidgets(QAction* action);

// The form whose menus and toolbars answer the keys of form: the form a floating window
// belongs to when form is the window's floating frame, else form itself.
TCustomForm* ShortCutFormOf(TCustomForm* form);
// Clicks the item with this shortcut on a shown toolbar of form; false when there is none.
bool ToolbarShortCut(TCustomForm* form, uint16_t shortCut);

}  // namespace ui_detail
