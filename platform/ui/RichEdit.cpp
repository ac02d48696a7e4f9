#include "platform/ui/RichEdit.h"

PICTAVO_BEGIN_PROPS(TRichEdit, TCustomMemo)
    PICTAVO_PROP_DEFAULT(PlainText, false)
PICTAVO_END_PROPS

TRichEdit::TRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {}
