#include "platform/ui/TBSeparatorItem.h"

PICTAVO_CLASS_INFO(TTBSeparatorItem, TTBCustomItem)

// A menu item whose caption is "-" is a line.
TTBSeparatorItem::TTBSeparatorItem(TComponent* AOwner) : TTBCustomItem(AOwner) { SetCaption("-"); }
