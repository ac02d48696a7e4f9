#include "platform/ui/TBSubmenuItem.h"

#include "platform/ui/qt/MenuQt.h"

PICTAVO_CLASS_INFO(TTBSubmenuItem, TTBCustomItem)

TTBSubmenuItem::TTBSubmenuItem(TComponent* AOwner) : TTBCustomItem(AOwner) { Qt()->Submenu(); }
