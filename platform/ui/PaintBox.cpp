#include "platform/ui/PaintBox.h"

PICTAVO_BEGIN_PROPS(TPaintBox, TGraphicControl)
    PICTAVO_EVENT(OnPaint)
PICTAVO_END_PROPS

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TPaintBox::Paint() { FireEvent(this, OnPaint, this); }
