#include "platform/ui/TBItem.h"

PICTAVO_CLASS_INFO(TTBItem, TTBCustomItem)

TTBItem::TTBItem(TComponent* AOwner) : TTBCustomItem(AOwner) {}
