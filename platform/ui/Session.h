#pragma once
// The end of the session as the program sees it. The session manager's save request and
// the termination signals (SIGTERM, SIGHUP, SIGINT) reach the main form as WM_QUERYENDSESSION,
// then WM_ENDSESSION, on the GUI thread.
//
// A signal is an end that cannot wait (the session manager's SIGKILL follows within seconds):
// from the moment it is handled no question is asked and no box is shown for the rest of the
// run (SessionInteractionAllowed is false; boxes and exceptions go to stderr), a question or
// box open at that moment closes as cancelled, and the application is terminated once the
// main form has ended. One end at a time: a further signal adds nothing. A modal form that
// holds typed input (TCustomForm::HoldsTypedInput) does not hold the end either: the main form's
// end finds it (FormsHoldingTypedInput) and keeps what it holds before it closes unanswered.

#include "platform/ui/Form.h"

#include <functional>
#include <vector>

// Installs the signal handlers (once) and watches their pipe.
void EndSessionOnSignals();
// False while the session manager refuses questions to the user during the end of the
// session, and for good once a termination signal or the display's loss began the end; a
// question then counts as cancelled.
bool SessionInteractionAllowed();
void SetSessionInteractionAllowed(bool allowed);
// A termination signal began the end of the program.
bool EndingBySignal();
// The modal forms open now whose HoldsTypedInput answers true, oldest first.
std::vector<TCustomForm*> FormsHoldingTypedInput();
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
