#include "platform/ui/TBSubmenuItem.h"

#include "platform/graphics/ImageList.h"
#include "platform/ui/qt/MenuQt.h"

PICTAVO_BEGIN_PROPS(TTBSubmenuItem, TTBCustomItem)
    PICTAVO_PROP(SubMenuImages)
PICTAVO_END_PROPS

TTBSubmenuItem::TTBSubmenuItem(TComponent* AOwner) : TTBCustomItem(AOwner) { Qt()->Submenu(); }

TTBSubmenuItem::~TTBSubmenuItem() {
    if (subMenuImages_) subMenuImages_->RemoveFreeNotification(this);
}

void TTBSubmenuItem::SetSubMenuImages(TImageList* v) {
    if (v != subMenuImages_) {
        if (subMenuImages_) subMenuImages_->RemoveFreeNotification(this);
        subMenuImages_ = v;
        if (v) v->FreeNotification(this);
    }
    RefreshSubitemIcons();
}

void TTBSubmenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    TTBCustomItem::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == subMenuImages_) {
        subMenuImages_ = nullptr;
        RefreshSubitemIcons();
    }
}
