#pragma once
// An item that holds a submenu: on a toolbar a button that drops its items down, in a menu
// an entry that opens them. It is a submenu even while it has no items (a linked one, or one
// its OnPopup fills). SubMenuImages, when set, gives the pictures of the items below it,
// also where a linked submenu shows them.

#include "platform/ui/TBCustomItem.h"

class TTBSubmenuItem : public TTBCustomItem {
    PICTAVO_CLASS(TTBSubmenuItem)
public:
    explicit TTBSubmenuItem(TComponent* AOwner);
    ~TTBSubmenuItem() override;

    TImageList* SubMenuImages() const { return subMenuImages_; }
    // Also with the same list: its pictures may have changed.
    void SetSubMenuImages(TImageList* v);

protected:
    TImageList* SubitemImages() const override { return subMenuImages_; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TImageList* subMenuImages_ = nullptr;
};
