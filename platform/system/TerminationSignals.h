#pragma once
// SIGTERM, SIGHUP and SIGINT as an ordinary end of the session: a self-pipe turns each into
// a readable byte, so the GUI thread (not the signal handler) decides how the program ends.
//
// From InstallTerminationSignals until RemoveTerminationSignals the process holds the
// dispositions of those three signals and of SIGPIPE (ignored by main): a library loaded on
// first use that sets one of them (a scanner backend's reader thread setting SIGTERM to its
// default, and SIGPIPE after the scan) is told it succeeded and changes nothing, so that a
// session's end still reaches the program and a closed pipe still does not end it. A child
// the process forks without exec is not held: its libraries arrange their own signals.

// Installs the handlers once, holds the dispositions, and answers the pipe's read end (-1
// when it cannot be made).
int InstallTerminationSignals();
// Reads what the pipe holds; the number of signals that arrived since the last call.
int DrainTerminationSignals();
// Waits until a signal that nobody has read yet is there, or until ms milliseconds (none for
// 0 or less) have passed in full; true when one waits. Reads nothing: the GUI thread still
// handles it.
bool WaitForTerminationSignal(int ms);
// Lets go of the dispositions, puts the default handlers back and closes the pipe.
void RemoveTerminationSignals();
