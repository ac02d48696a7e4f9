#pragma once
// SIGTERM, SIGHUP and SIGINT as an ordinary end of the session: a self-pipe turns each into
// a readable byte, so the GUI thread (not the signal handler) decides how the program ends.

// Installs the handlers once and answers the pipe's read end (-1 when it cannot be made).
int InstallTerminationSignals();
// Reads what the pipe holds; the number of signals that arrived since the last call.
int DrainTerminationSignals();
// Waits at least ms milliseconds (none for 0 or less) for a signal that nobody has read yet;
// true when one waits. Reads nothing: the GUI thread still handles it.
bool WaitForTerminationSignal(int ms);
// Puts the default handlers back and closes the pipe.
void RemoveTerminationSignals();
