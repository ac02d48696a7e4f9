#include "platform/ui/BMSpinEdit.h"

PICTAVO_CLASS_INFO(TBMSpinEdit, TFloatSpinEdit)
