#include "platform/ui/Edit.h"

PICTAVO_CLASS_INFO(TEdit, TCustomEdit)

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) { SetBounds(0, 0, 121, 21); }
