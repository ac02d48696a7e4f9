#pragma once
// The file-save dialog: the open dialog asking for a name to write (with
// ofOverwritePrompt it asks before an existing file is chosen).

#include "platform/ui/OpenDialog.h"

class TSaveDialog : public TOpenDialog {
    PICTAVO_CLASS(TSaveDialog)
public:
    explicit TSaveDialog(TComponent* AOwner);
    bool IsSaveDialog() const override { return true; }
};
