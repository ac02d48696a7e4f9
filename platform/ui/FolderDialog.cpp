#include "platform/ui/FolderDialog.h"

PICTAVO_BEGIN_PROPS(TFolderDialog, TCommonDialog)
    PICTAVO_PROP(Path)
    PICTAVO_PROP(Title)
PICTAVO_END_PROPS

TFolderDialog::TFolderDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
