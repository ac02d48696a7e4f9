#include "platform/ui/AcCheckBox.h"

PICTAVO_CLASS_INFO(TacCheckBox, TCheckBox)
