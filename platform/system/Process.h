#pragma once
// Other programs: starting them, waiting for them, watching a child through pipes, handing
// documents and addresses to the desktop, and finding the executable behind a process id.
// Programs are started with an argument list, never through a shell, so no argument is ever
// read as a command.

#include "platform/core/AnsiString.h"

#include <functional>
#include <vector>

// Starts program with args (the program's own name is added as argv[0]). A program without
// "/" is searched in PATH. An empty workingDir keeps ours. The child gets the default
// signal dispositions and its own session, so it outlives a terminal that closes on us.
// Returns the process id, or -1 with the errno value in *error (ENOENT: no such program,
// EACCES: not executable, ENOEXEC: not a program).
// A child started on the GUI thread while a descriptor watcher is installed is collected as
// soon as it ends, and onExit then gets its exit code there (unless WaitForProcess took it);
// other children are collected by the next start or wait.
int StartProcess(const AnsiString& program, const std::vector<AnsiString>& args,
                 const AnsiString& workingDir = AnsiString(), int* error = nullptr,
                 std::function<void(int exitCode)> onExit = {});

// Waits for a process that StartProcess started: its exit code, 128 + the signal number
// when a signal ended it, or -1 when it is not a child of ours.
int WaitForProcess(int pid);

// Opens a document, folder or address with the user's preferred program (xdg-open).
// True when xdg-open started; onExit (see StartProcess) gets its exit code: 0 when it handed
// the target on, 2 when the file was not found, 3 or 4 when no program could open it.
bool OpenWithDesktop(const AnsiString& target, int* error = nullptr, std::function<void(int exitCode)> onExit = {});

// The executable behind a process id. Path is the full path from <proc>/PID/exe; when that
// link cannot be read (another user's process), the base name of argv[0] from
// <proc>/PID/cmdline (comm is cut at 15 characters), else comm (kernel threads).
struct TProcessImage {
    bool Exists = false;    // the process was listed
    bool FullPath = false;  // Path came from the exe link
    AnsiString Path;        // empty when nothing could be read
};
TProcessImage ReadProcessImage(int pid, const AnsiString& procRoot = "/proc");

// The system's text for an errno value ("No such file or directory").
AnsiString SystemErrorText(int error);

// ---- A child watched through pipes -----------------------------------------------------
// An anonymous pipe whose two ends close on exec: a child gets an end only as one of its
// standard descriptors (TChildStart), never another child's or another pipe's.
class TPipe {
public:
    TPipe() = default;
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    ~TPipe() { Close(); }

    // False with the errno value in *error.
    bool Create(int* error = nullptr);
    void Close();
    // The writer's end, once a child has its copy: the reader then sees the end when the
    // child is gone.
    void CloseWriteEnd();
    bool IsOpen() const { return readEnd_ >= 0; }
    int ReadEnd() const { return readEnd_; }
    int WriteEnd() const { return writeEnd_; }
    // Bytes waiting at the read end; -1 (errno set) on failure.
    int BytesWaiting() const;
    // Reads at most size bytes; blocks only when none are waiting. -1 (errno set) on failure.
    int Read(char* buffer, int size) const;

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

struct TChildStart {
    AnsiString Program;             // the file to execute
    bool SearchPath = false;        // a Program without "/" is looked for in PATH
    std::vector<AnsiString> Argv;   // argv[0] first; empty: {Program}
    bool OwnEnvironment = false;    // Environment replaces ours ("NAME=value" entries)
    std::vector<AnsiString> Environment;
    AnsiString WorkingDir;          // empty: ours; a relative Program is found from here
    int StdIn = -1;                 // when both are set: the child's 0, and its 1 and 2
    int StdOut = -1;
    int Nice = 0;                   // set right after the start; a refusal is ignored
};

// One child whose end the owner reads itself (StartProcess's collector leaves it alone).
// The child gets the same start as StartProcess's: default signal dispositions and its own
// session. A child still running when the object forgets it (Release, destruction) is not
// ended: it goes to the collector of StartProcess, which reaps it once it ends.
class TChildProcess {
public:
    TChildProcess() = default;
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;
    ~TChildProcess() { Release(); }

    // A previous child is released first. False with the errno value in *error (ENOENT: no
    // such program or folder, EACCES: not executable, ENOEXEC: not a program).
    bool Start(const TChildStart& start, int* error = nullptr);
    int Pid() const { return pid_; }  // 0 when there is none

    enum TState { csRunning, csEnded, csUnknown };
    // Without blocking: csEnded with the exit code (128 + the signal number when a signal
    // ended it), which stays readable; csUnknown (errno value in *error) when the system
    // cannot tell, as when there is no child.
    TState Poll(int& exitCode, int* error = nullptr);
    // Waits at most timeoutMs for the child to end, without reaping it; true when it ended.
    bool WaitForEnd(int timeoutMs);
    // Changes a running child's nice value; false when refused or when it has ended.
    bool SetNice(int nice);
    void Release();

private:
    int pid_ = 0;
    int pidFd_ = -1;     // readable once the child ended (-1: the kernel has none)
    bool reaped_ = false;
    int exitCode_ = 0;
};
