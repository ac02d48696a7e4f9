// The program's main(): what must happen before any thread starts, the entry sequence, and
// the end of the application object while the program can still tear down cleanly.
#include "app/ProgramEntry.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Application.h"

#include <csignal>

int main() {
    // A peer that closes a pipe or socket must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    NetGlobalInit();
    const int result = WinMain();
    DoneApplication();
    return result;
}
