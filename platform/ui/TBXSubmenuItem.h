#pragma once
// The submenu item the forms use; a TTBSubmenuItem as it is.

#include "platform/ui/TBSubmenuItem.h"

class TTBXSubmenuItem : public TTBSubmenuItem {
    PICTAVO_CLASS(TTBXSubmenuItem)
public:
    explicit TTBXSubmenuItem(TComponent* AOwner);
};
