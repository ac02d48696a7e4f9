#pragma once
// Other programs: starting them, waiting for them, handing documents and addresses to the
// desktop, and finding the executable behind a process id. Programs are started with an
// argument list, never through a shell, so no argument is ever read as a command.

#include "platform/core/AnsiString.h"

#include <vector>

// Starts program with args (the program's own name is added as argv[0]). A program without
// "/" is searched in PATH. An empty workingDir keeps ours. The child gets the default
// signal dispositions and its own session, so it outlives a terminal that closes on us.
// Returns the process id, or -1 with the errno value in *error (ENOENT: no such program,
// EACCES: not executable, ENOEXEC: not a program).
// Children that nobody waits for are collected by the next start or wait.
int StartProcess(const AnsiString& program, const std::vector<AnsiString>& args,
                 const AnsiString& workingDir = AnsiString(), int* error = nullptr);

// Waits for a process that StartProcess started: its exit code, 128 + the signal number
// when a signal ended it, or -1 when it is not a child of ours.
int WaitForProcess(int pid);

// Opens a document, folder or address with the user's preferred program (xdg-open).
// True when xdg-open started; what it does afterwards is not known here.
bool OpenWithDesktop(const AnsiString& target, int* error = nullptr);

// The executable behind a process id. Path is the full path from <proc>/PID/exe; when that
// link cannot be read (another user's process), the base name of argv[0] from
// <proc>/PID/cmdline (comm is cut at 15 characters), else comm (kernel threads).
struct TProcessImage {
    bool Exists = false;    // the process was listed
    bool FullPath = false;  // Path came from the exe link
    AnsiString Path;        // empty when nothing could be read
};
TProcessImage ReadProcessImage(int pid, const AnsiString& procRoot = "/proc");
