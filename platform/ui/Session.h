#pragma once
// The end of the session as the program sees it. The session manager's save request and
// the termination signals (SIGTERM, SIGHUP, SIGINT) reach the main form as WM_QUERYENDSESSION,
// then WM_ENDSESSION, on the GUI thread.

#include "platform/ui/Form.h"

// Installs the signal handlers (once) and watches their pipe.
void EndSessionOnSignals();
// False while the session manager refuses questions to the user during the end of the
// session; a question then counts as cancelled.
bool SessionInteractionAllowed();
void SetSessionInteractionAllowed(bool allowed);

// The state a form's window had before its last minimise (the user's or the program's).
TWindowState StateBeforeMinimize(const TCustomForm* form);
