#include "platform/ui/TBXItem.h"

PICTAVO_CLASS_INFO(TTBXItem, TTBItem)

TTBXItem::TTBXItem(TComponent* AOwner) : TTBItem(AOwner) {}
