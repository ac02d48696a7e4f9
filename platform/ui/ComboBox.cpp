#include "platform/ui/ComboBox.h"

PICTAVO_BEGIN_PROPS(TComboBox, TCustomComboBox)
    PICTAVO_PROP_DEFAULT(Sorted, false)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_EVENT(OnCloseUp)
    PICTAVO_EVENT(OnDrawItem)
    PICTAVO_EVENT(OnDropDown)
    PICTAVO_EVENT(OnMeasureItem)
PICTAVO_END_PROPS

TComboBox::TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) { SetBounds(0, 0, 145, 21); }
