#pragma once
// The base of the common dialogs. Execute hands the dialog to one handler, which shows it
// and writes the user's choice back into the dialog's properties: by default the layer's
// Qt dialogs, in tests a script (no dialog window then).

#include "platform/core/Component.h"

#include <functional>

class TCommonDialog : public TComponent {
    PICTAVO_CLASS(TCommonDialog)
public:
    explicit TCommonDialog(TComponent* AOwner);

    // True when the user confirmed; the dialog's properties then hold the choice.
    virtual bool Execute();

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    friend struct CommonDialogAccess;
    // After a confirmed choice: completes the properties (default extension, file list).
    virtual void Accepted() {}
};

// Shows dialog (a TOpenDialog, TSaveDialog, TFolderDialog, TColorDialog, TFontDialog or
// TPrinterSetupDialog) and answers whether the user confirmed; on true the dialog's
// properties hold the choice.
using TCommonDialogHandler = std::function<bool(TCommonDialog* dialog)>;
// Installs a handler (null: the layer's own dialogs) and returns the previous one.
TCommonDialogHandler SetCommonDialogHandler(TCommonDialogHandler handler);
// The layer's own dialogs, for handlers that pass some dialogs on.
bool RunStandardDialog(TCommonDialog* dialog);
