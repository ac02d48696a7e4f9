#pragma once
// An item of a toolbar or menu: a button on a toolbar, an entry in a menu.

#include "platform/ui/TBCustomItem.h"

class TTBItem : public TTBCustomItem {
    PICTAVO_CLASS(TTBItem)
public:
    explicit TTBItem(TComponent* AOwner);
};
