#pragma once
// The list box of forms.

#include "platform/ui/CustomListBox.h"

class TListBox : public TCustomListBox {
    PICTAVO_CLASS(TListBox)
public:
    explicit TListBox(TComponent* AOwner);
};
