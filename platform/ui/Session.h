#pragma once
// The end of the session as the program sees it. The session manager's save request and
// the termination signals (SIGTERM, SIGHUP, SIGINT) reach the main form as WM_QUERYENDSESSION,
// then WM_ENDSESSION, on the GUI thread.
//
// One end at a time: a signal that arrives while an end is being handled (its question open)
// belongs to that end and answers nothing. While a modal form holds typed input
// (TCustomForm::HoldsTypedInput), a signal does not end the session yet: the form comes to
// the front, and the end follows once no such form is open any more.

#include "platform/ui/Form.h"

#include <functional>

// Installs the signal handlers (once) and watches their pipe.
void EndSessionOnSignals();
// False while the session manager refuses questions to the user during the end of the
// session; a question then counts as cancelled.
bool SessionInteractionAllowed();
void SetSessionInteractionAllowed(bool allowed);
// An end of the session that waits for a form with typed input.
bool EndSessionWaiting();
// The program is ending: the application was terminated, the display is gone, or a
// termination signal waits for the GUI thread. Nobody is left to end a wait then, so every
// wait for the user or for time ends.
bool ProgramEnding();
// Sleeps ms milliseconds (none for 0 or less) without handling events, cut short when the
// program ends meanwhile; false when it ends.
bool SleepUnlessEnding(int ms);

// The X server went away under the program: the handler runs once, on the GUI thread, with
// the application terminated, and the process ends (exit status 1) when it returns. No event
// is handled any more, no window is made, shown or titled, questions count as cancelled, and
// modal forms and message boxes return at once (cancelled). Files can still be written.
void SetDisplayLostHandler(std::function<void()> handler);
bool DisplayLost();
// What a failed connection to the server does: the handler, then the end of the process.
void NoticeDisplayLost();

// The state a form's window had before its last minimise (the user's or the program's).
TWindowState StateBeforeMinimize(const TCustomForm* form);
