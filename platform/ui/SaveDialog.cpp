#include "platform/ui/SaveDialog.h"

PICTAVO_CLASS_INFO(TSaveDialog, TOpenDialog)

TSaveDialog::TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
