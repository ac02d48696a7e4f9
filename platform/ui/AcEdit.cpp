#include "platform/ui/AcEdit.h"

PICTAVO_CLASS_INFO(TacEdit, TEdit)
