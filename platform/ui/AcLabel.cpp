#include "platform/ui/AcLabel.h"

PICTAVO_CLASS_INFO(TacLabel, TLabel)
