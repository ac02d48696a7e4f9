#pragma once
// Handing documents, programs and addresses to the desktop. A program starts with an
// argument list split from its Windows-style parameter string, never through a shell; a
// document, folder or address opens with the user's preferred program (xdg-open). Window
// states and elevation have no meaning here: they are accepted and ignored.

#include "platform/core/AnsiString.h"

#include <functional>
#include <vector>

// What the launch functions use to start things; tests install a recording fake.
class IShellLauncher {
public:
    virtual ~IShellLauncher() = default;
    // Starts program with args in folder (empty: ours). 0, or the errno value of the failure.
    virtual int StartProgram(const AnsiString& program, const std::vector<AnsiString>& args,
                             const AnsiString& folder) = 0;
    // Opens a document, folder or address; false when that could not be started.
    virtual bool OpenDocument(const AnsiString& target) = 0;
};

IShellLauncher* GetShellLauncher();
// Installs a launcher (not owned); null restores the system's. Returns the previous one.
IShellLauncher* SetShellLauncher(IShellLauncher* launcher);

// The desktop tells of what it could not open or start, as a shell does with a box of its
// own: a missing file, a program that would not start, and (later, on the GUI thread) a
// document or address for which the desktop has no program. The launch functions still
// only answer with their results. Without a reporter nothing is told.
void SetShellFailureReporter(std::function<void(const AnsiString& text)> reporter);

// Starts file with the verb: "", "open" and "runas" run a program or open a document,
// folder or address; "explore" opens a folder; other verbs have no counterpart and fail.
// A program gets the parameters as its arguments and folder as its working folder. True
// when the start succeeded. show, method and noRedirection are accepted and ignored.
bool Hxb_ShellExecEx(AnsiString verb, AnsiString file, AnsiString folder, AnsiString parameters, int show,
                     int method, AnsiString elevation, bool noRedirection);
// Opens an address (or anything else the desktop can open); the outcome is not reported.
void Hxb_OpenUrl(const AnsiString& text);
// Opens an address, or runs a command line typed by the user ("/opt/app/tool -x file").
void Hxb_OpenFileOrUrl(const AnsiString& text);
// A path with " (x86)" that names no file: the path without it, true when that file exists.
bool HxbFixupProgramX86LnkPath(const AnsiString& path, AnsiString& fixed);
// File-system redirection does not exist here: both leave everything as it is.
void HX_DisableWow64FsRedirection(void*& oldValue);
void HX_RevertWow64FsRedirection(void* oldValue);
