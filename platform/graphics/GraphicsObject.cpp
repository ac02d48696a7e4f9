#include "platform/graphics/GraphicsObject.h"

PICTAVO_CLASS_INFO(TGraphicsObject, TPersistent)

void TGraphicsObject::Changed() { OnChange(this); }
