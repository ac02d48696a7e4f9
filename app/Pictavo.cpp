// The program's main(): what must happen before any thread starts, the entry sequence, and
// the end of the application object while the program can still tear down cleanly.
#include "app/ProgramEntry.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/Application.h"

#include <csignal>
#include <cstdlib>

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
    // A second start started without the launcher ends here.
    if (!CheckSingleInstance(further)) return 0;
    const int result = WinMain();
    DoneApplication();
    return result;
}
