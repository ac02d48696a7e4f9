#include "platform/system/TerminationSignals.h"

#include "platform/system/DescriptorWatch.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
// The process that holds the dispositions; 0 while none does.
std::atomic<pid_t> g_holder{0};

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

bool Held(int sig) {
    if (sig != SIGTERM && sig != SIGHUP && sig != SIGINT && sig != SIGPIPE) return false;
    const pid_t holder = g_holder.load(std::memory_order_relaxed);
    return holder != 0 && holder == getpid();
}

using SigactionFunction = int (*)(int, const struct sigaction*, struct sigaction*);
using SignalFunction = sighandler_t (*)(int, sighandler_t);

// libc's own calls, past the ones below. Resolved while the process loads: a library's child,
// forked without exec, calls them too, and a lookup there could wait for the loader's lock
// that a thread of the parent held at the fork.
struct NextCalls {
    template <class Function>
    static Function Find(const char* name) {
        return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    }
    SigactionFunction action = Find<SigactionFunction>("sigaction");
    SignalFunction plain = Find<SignalFunction>("signal");
    SignalFunction bsd = Find<SignalFunction>("bsd_signal");
    SignalFunction sysv = Find<SignalFunction>("sysv_signal");
    SignalFunction sysvInternal = Find<SignalFunction>("__sysv_signal");
    SignalFunction set = Find<SignalFunction>("sigset");
};

const NextCalls& Next() {
    static const NextCalls next;
    return next;
}
[[maybe_unused]] const NextCalls& kResolvedAtLoad = Next();

int RealSigaction(int sig, const struct sigaction* act, struct sigaction* old) {
    if (!Next().action) {
        errno = ENOSYS;
        return -1;
    }
    return Next().action(sig, act, old);
}

sighandler_t CurrentHandler(int sig) {
    struct sigaction now {};
    if (RealSigaction(sig, nullptr, &now) != 0) return SIG_ERR;
    return now.sa_handler;
}

void OnSignal(int sig) {
    const int saved = errno;
    if (g_holder.load(std::memory_order_relaxed) != getpid()) {
        // A child forked without exec, whose parent ends it: the pipe is the parent's.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        RealSigaction(sig, &fallback, nullptr);
        raise(sig);
    } else if (g_pipe[1] >= 0) {
        const char byte = 1;
        (void)!write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

}  // namespace

// Every way a library sets a disposition goes past the holder: a call for a held signal
// succeeds, answers the disposition that stays, and changes nothing.
extern "C" int sigaction(int sig, const struct sigaction* act, struct sigaction* old) noexcept {
    return RealSigaction(sig, act && Held(sig) ? nullptr : act, old);
}

#define PICTAVO_HELD_SIGNAL_CALL(name, next)                                                             \
    extern "C" sighandler_t name(int sig, sighandler_t handler) noexcept {                              \
        if (Held(sig)) return CurrentHandler(sig);                                                      \
        if (!Next().next) {                                                                             \
            errno = ENOSYS;                                                                             \
            return SIG_ERR;                                                                             \
        }                                                                                               \
        return Next().next(sig, handler);                                                               \
    }
// signal() as the headers name it in each mode, and the older calls.
PICTAVO_HELD_SIGNAL_CALL(signal, plain)
PICTAVO_HELD_SIGNAL_CALL(bsd_signal, bsd)
PICTAVO_HELD_SIGNAL_CALL(sysv_signal, sysv)
PICTAVO_HELD_SIGNAL_CALL(__sysv_signal, sysvInternal)
PICTAVO_HELD_SIGNAL_CALL(sigset, set)
#undef PICTAVO_HELD_SIGNAL_CALL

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
    g_holder = getpid();
    for (int sig : kSignals) RealSigaction(sig, &sa, nullptr);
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
    g_holder = 0;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (int sig : kSignals) RealSigaction(sig, &fallback, nullptr);
    if (IDescriptorWatcher* w = DescriptorWatcher()) w->Unwatch(g_pipe[0]);
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}
