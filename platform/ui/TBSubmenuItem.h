#pragma once
// An item that holds a submenu: on a toolbar a button that drops its items down, in a menu
// an entry that opens them. It is a submenu even while it has no items (a linked one, or one
// its OnPopup fills).

#include "platform/ui/TBCustomItem.h"

class TTBSubmenuItem : public TTBCustomItem {
    PICTAVO_CLASS(TTBSubmenuItem)
public:
    explicit TTBSubmenuItem(TComponent* AOwner);
};
