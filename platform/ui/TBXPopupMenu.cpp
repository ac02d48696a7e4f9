#include "platform/ui/TBXPopupMenu.h"

#include "platform/ui/TBCustomItem.h"
#include "platform/ui/qt/TBPackQt.h"

PICTAVO_BEGIN_PROPS(TTBXPopupMenu, TPopupMenu)
    PICTAVO_PROP(LinkSubitems)
PICTAVO_END_PROPS

TTBXPopupMenu::TTBXPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}

TTBXPopupMenu::~TTBXPopupMenu() {
    if (link_) link_->RemoveFreeNotification(this);
}

void TTBXPopupMenu::SetLinkSubitems(TTBCustomItem* v) {
    if (v == link_) return;
    if (link_) link_->RemoveFreeNotification(this);
    link_ = v;
    if (v) v->FreeNotification(this);
}

void TTBXPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TPopupMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == link_) link_ = nullptr;
}

void TTBXPopupMenu::DoPopup(TObject* Sender) {
    TPopupMenu::DoPopup(Sender);
    if (TTBCustomItem* target = link_) target->DoPopup(target, true);
    // The handlers may have rebuilt the items, or even dropped the link.
    ui_detail::ShowLinkedItems(Menu(), Items(), link_);
}
