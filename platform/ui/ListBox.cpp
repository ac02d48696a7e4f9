#include "platform/ui/ListBox.h"

PICTAVO_CLASS_INFO(TListBox, TCustomListBox)

TListBox::TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
