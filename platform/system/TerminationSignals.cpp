#include "platform/system/TerminationSignals.h"

#include "platform/system/DescriptorWatch.h"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    if (g_pipe[1] >= 0) (void)!write(g_pipe[1], &byte, 1);
    errno = saved;
}

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

}  // namespace

int InstallTerminationSignals() {
    if (g_pipe[0] >= 0) return g_pipe[0];
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
    struct sigaction sa = {};
    sa.sa_handler = &OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
    return g_pipe[0];
}

int DrainTerminationSignals() {
    if (g_pipe[0] < 0) return 0;
    int count = 0;
    char buffer[64];
    for (;;) {
        const ssize_t n = read(g_pipe[0], buffer, sizeof buffer);
        if (n > 0) count += int(n);
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
    return count;
}

bool WaitForTerminationSignal(int ms) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
    for (;;) {
        // Whole milliseconds for poll, rounded up: a wait cut to the millisecond below ends
        // before its time.
        const auto now = Clock::now();
        const int left = now < end ? int(std::chrono::ceil<std::chrono::milliseconds>(end - now).count()) : 0;
        int n;
        if (g_pipe[0] < 0) {
            // Nothing to watch: the time passes all the same.
            n = poll(nullptr, 0, left);
        } else {
            pollfd p{g_pipe[0], POLLIN, 0};
            n = poll(&p, 1, left);
        }
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
        if (left == 0) return false;
    }
}

void RemoveTerminationSignals() {
    if (g_pipe[0] < 0) return;
    for (int sig : kSignals) std::signal(sig, SIG_DFL);
    if (IDescriptorWatcher* w = DescriptorWatcher()) w->Unwatch(g_pipe[0]);
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}
