#include "platform/ui/TBCustomItem.h"

#include "platform/ui/qt/MenuQt.h"
#include "platform/ui/qt/TBPackQt.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QActionEvent>
#include <QtWidgets/QApplication>

#include <algorithm>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TTBCustomItem, TMenuItem)
    PICTAVO_PROP_DEFAULT(DisplayMode, nbdmDefault)
    PICTAVO_PROP_DEFAULT(FontSizePercent, 100)
    PICTAVO_PROP(LinkSubitems)
    PICTAVO_EVENT(OnPopup)
PICTAVO_END_PROPS

namespace ui_detail {

void ShowLinkedItems(QMenu* menu, const TMenuItem* own, const TMenuItem* target) {
    std::vector<QAction*> kept;
    for (int i = 0; i < own->Count(); ++i) kept.push_back(own->Items(i)->Qt()->action);
    for (QAction* a : menu->actions())
        if (std::find(kept.begin(), kept.end(), a) == kept.end()) menu->removeAction(a);
    if (!target) return;
    for (int i = 0; i < target->Count(); ++i) menu->addAction(target->Items(i)->Qt()->action);
}

void NotifyActionWidgets(QAction* action) {
    for (QObject* o : action->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o)) {
            QActionEvent e(QEvent::ActionChanged, action);
            QApplication::sendEvent(w, &e);
        }
}

}  // namespace ui_detail

TTBCustomItem::TTBCustomItem(TComponent* AOwner) : TTBCustomItem(AOwner, nullptr) {}

TTBCustomItem::TTBCustomItem(TComponent* AOwner, QAction* action) : TMenuItem(AOwner, action) {}

TTBCustomItem::~TTBCustomItem() {
    if (link_) link_->RemoveFreeNotification(this);
}

void TTBCustomItem::SetDisplayMode(TTBItemDisplayMode v) {
    if (v == displayMode_) return;
    displayMode_ = v;
    QAction* a = Qt()->action;
    const bool iconInMenus = v != nbdmTextOnlyInMenus;
    if (a->isIconVisibleInMenu() != iconInMenus) {
        a->setIconVisibleInMenu(iconInMenus);  // tells the widgets showing it
        return;
    }
    NotifyActionWidgets(a);
}

void TTBCustomItem::SetFontSizePercent(int v) {
    if (v == fontSizePercent_ || v <= 0) return;
    fontSizePercent_ = v;
    NotifyActionWidgets(Qt()->action);
}

void TTBCustomItem::SetLinkSubitems(TTBCustomItem* v) {
    if (v == this || v == link_) return;
    if (link_) link_->RemoveFreeNotification(this);
    link_ = v;
    if (v) {
        v->FreeNotification(this);
        Qt()->Submenu();  // shown as a submenu even without items of its own
    }
}

void TTBCustomItem::Notification(TComponent* AComponent, TOperation Operation) {
    TMenuItem::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == link_) link_ = nullptr;
}

void TTBCustomItem::SubmenuOpening() {
    if (!CanFire(this)) return;
    DoPopup(this, false);
    if (TTBCustomItem* target = link_) target->DoPopup(target, true);
    // The handlers may have rebuilt the items, or even dropped the link.
    ShowLinkedItems(Qt()->Submenu(), this, link_);
}

void TTBCustomItem::DoPopup(TTBCustomItem* Sender, bool FromLink) { FireEvent(this, OnPopup, Sender, FromLink); }
