#pragma once
// A separator line between items; it counts as an item of its parent (Count, Items and the
// index of Insert include it).

#include "platform/ui/TBCustomItem.h"

class TTBSeparatorItem : public TTBCustomItem {
    PICTAVO_CLASS(TTBSeparatorItem)
public:
    explicit TTBSeparatorItem(TComponent* AOwner);
};
