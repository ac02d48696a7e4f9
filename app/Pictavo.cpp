// The program's main(): what must happen before any thread starts, the entry sequence, and
// the end of the application object while the program can still tear down cleanly.
#include "app/PathArguments.h"
#include "app/ProgramEntry.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/Application.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

int main() {
    // A peer that closes a pipe or socket must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    // What the launcher (bin/Pictavo) tells; not for the programs this one starts.
    if (const char* launcher = std::getenv("PICTAVO_LAUNCHER")) {
        SetProgramPath(launcher);
        // The launcher's allocator settings were for this process alone.
        if (const char* tunables = std::getenv("PICTAVO_GLIBC_TUNABLES")) setenv("GLIBC_TUNABLES", tunables, 1);
        else unsetenv("GLIBC_TUNABLES");
        unsetenv("PICTAVO_GLIBC_TUNABLES");
    }
    const bool further = std::getenv("PICTAVO_FURTHER_INSTANCE") != nullptr;
    unsetenv("PICTAVO_LAUNCHER");
    unsetenv("PICTAVO_FURTHER_INSTANCE");
    // The program works in its own folder, and a running instance in its: paths on the
    // command line count from the folder the user started this one in.
    std::vector<std::string> given;
    for (int i = 1; i <= ParamCount(); ++i) given.push_back(ParamStr(i).str());
    std::vector<AnsiString> args;
    for (const std::string& arg : WithAbsolutePaths(given, WorkingFolder())) args.emplace_back(arg.c_str());
    SetCommandLineArguments(args);
    // A second start started without the launcher ends here.
    if (!CheckSingleInstance(further)) return 0;
    const int result = WinMain();
    DoneApplication();
    return result;
}
