#pragma once
// The item the forms use; a TTBItem as it is.

#include "platform/ui/TBItem.h"

class TTBXItem : public TTBItem {
    PICTAVO_CLASS(TTBXItem)
public:
    explicit TTBXItem(TComponent* AOwner);
};
