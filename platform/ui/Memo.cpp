#include "platform/ui/Memo.h"

PICTAVO_CLASS_INFO(TMemo, TCustomMemo)

TMemo::TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
