#pragma once
// Finds the program behind a process id (and the process behind a window) for the window
// descriptions of the capture code. Reads /proc: no library has to be loaded first.

#include <cstdint>

class CPSAPIT {
public:
    CPSAPIT() = default;
    virtual ~CPSAPIT() = default;

    // Always true: /proc is there without loading anything.
    bool Init();
    // True with the executable's full path (its file name when fullPath is false) in buffer.
    // When the exe link cannot be read (another user's process), the program's file name
    // without folder, also true. False for a process that does not exist (buffer empty) or
    // whose program cannot be read at all (buffer "pid#" and the id). The text is cut to fit
    // size bytes with its terminating NUL.
    bool GetProcessFileName(uint32_t processId, char* buffer, int size, bool fullPath);
    // The process that owns a window (an X11 window id), through the source the desktop
    // layer installs; 0 without one or when the window does not say.
    uint32_t GetWindowProcessId(uint64_t window);

    using WindowProcessIdSource = uint32_t (*)(uint64_t window);
    static void SetWindowProcessIdSource(WindowProcessIdSource source);
    // Where process entries are read; tests point it at a fake tree.
    static void SetProcRoot(const char* root);
};
