#pragma once
// Requests of the window manager, as tests make them on offscreen forms.

#include "platform/ui/Form.h"

namespace uitest {

// The window manager's close request (close box, Alt+F4) to a form's window.
void RequestWindowClose(TCustomForm* form);

}  // namespace uitest
