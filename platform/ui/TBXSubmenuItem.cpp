#include "platform/ui/TBXSubmenuItem.h"

PICTAVO_CLASS_INFO(TTBXSubmenuItem, TTBSubmenuItem)

TTBXSubmenuItem::TTBXSubmenuItem(TComponent* AOwner) : TTBSubmenuItem(AOwner) {}
