#pragma once
// The bottom bar that the image layer's preview forms share (the effects previews and the
// save parameter pages): "Lock preview", buttons, OK (default) and Cancel (Esc).

#include "platform/ui/Form.h"

class TButton;
class TCheckBox;

TCheckBox* IEAddLockPreviewCheck(TForm* form, TNotifyEvent onClick);
TButton* IEAddButton(TForm* form, const AnsiString& caption, TModalResult result, TNotifyEvent onClick = nullptr);
void IEAddOkCancel(TForm* form, TButton*& ok, TButton*& cancel);
