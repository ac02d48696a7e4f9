// The termination signals as the GUI thread meets them: a wait lasts at least its time, the
// dispositions the program holds stay whatever another part of the process sets, and a child
// forked without exec does not speak for its parent.
#include "platform/system/TerminationSignals.h"
#include "platform/system/testing/SignalHandling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

// Declared by the headers only for old X/Open programs.
extern "C" sighandler_t bsd_signal(int sig, sighandler_t handler) noexcept;

namespace {

// Only a fault takes this long (ms).
constexpr int kSlow = 60000;

// The signals of the process that /proc shows on that line ("SigCgt", "SigIgn").
uint64_t SignalMask(const char* line) {
    std::ifstream status("/proc/self/status");
    const std::string key = std::string(line) + ":";
    for (std::string text; std::getline(status, text);)
        if (text.rfind(key, 0) == 0) return std::stoull(text.substr(key.size()), nullptr, 16);
    ADD_FAILURE() << "no " << line << " in /proc/self/status";
    return 0;
}

bool In(uint64_t mask, int sig) { return (mask >> (sig - 1)) & 1; }

using testsupport::Disposition;

class TerminationSignals : public ::testing::Test {
protected:
    void SetUp() override {
        // As main leaves it before anything else runs.
        previousPipe_ = std::signal(SIGPIPE, SIG_IGN);
        pipe_ = InstallTerminationSignals();
        ASSERT_GE(pipe_, 0);
        handler_ = Disposition(SIGTERM);
    }
    void TearDown() override {
        RemoveTerminationSignals();
        std::signal(SIGPIPE, previousPipe_);
    }
    // The dispositions are the program's: its handler for the three, SIGPIPE ignored.
    void ExpectHeld() {
        for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
            EXPECT_EQ(Disposition(sig), handler_) << strsignal(sig);
            EXPECT_TRUE(In(SignalMask("SigCgt"), sig)) << strsignal(sig);
        }
        EXPECT_EQ(Disposition(SIGPIPE), SIG_IGN);
        EXPECT_TRUE(In(SignalMask("SigIgn"), SIGPIPE));
    }

    int pipe_ = -1;
    sighandler_t handler_ = SIG_DFL;
    sighandler_t previousPipe_ = SIG_DFL;
};

// poll counts whole milliseconds; what is left is never cut to the one below.
TEST_F(TerminationSignals, AWaitLastsAtLeastTheTimeAsked) {
    using Clock = std::chrono::steady_clock;
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "with the pipe" : "without a pipe");
        if (!watched) RemoveTerminationSignals();
        for (const int ms : {1, 2, 3, 7, 20}) {
            auto shortest = Clock::duration::max();
            for (int round = 0; round < 5; ++round) {
                const auto start = Clock::now();
                EXPECT_FALSE(WaitForTerminationSignal(ms));
                shortest = std::min(shortest, Clock::now() - start);
            }
            EXPECT_GE(shortest, std::chrono::milliseconds(ms))
                << ms << " ms asked, " << std::chrono::nanoseconds(shortest).count() << " ns waited";
        }
    }
}

// A library sets a disposition in any of the ways libc offers; each call succeeds, answers
// the disposition that stays, and changes nothing. Other signals are theirs to set.
TEST_F(TerminationSignals, TheHeldDispositionsStayWhateverIsSet) {
    // sigset is deprecated, and old libraries still call it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const struct {
        const char* call;
        int sig;
        sighandler_t (*set)(int, sighandler_t);
    } cases[] = {
        {"signal", SIGTERM, &signal},
        {"signal", SIGPIPE, &signal},
        {"sysv_signal", SIGHUP, &sysv_signal},
        {"__sysv_signal", SIGPIPE, &__sysv_signal},
        {"bsd_signal", SIGINT, &bsd_signal},
        {"sigset", SIGINT, &sigset},
        {"sigset", SIGTERM, &sigset},
    };
#pragma GCC diagnostic pop
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + strsignal(c.sig));
        const sighandler_t before = Disposition(c.sig);
        EXPECT_EQ(c.set(c.sig, SIG_DFL), before);
        ExpectHeld();
    }
    for (const sighandler_t wanted : {SIG_DFL, SIG_IGN}) {
        for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGPIPE}) {
            SCOPED_TRACE(std::string("sigaction ") + strsignal(sig));
            struct sigaction act {}, old {};
            act.sa_handler = wanted;
            ASSERT_EQ(sigaction(sig, &act, &old), 0);
            EXPECT_EQ(old.sa_handler, sig == SIGPIPE ? SIG_IGN : handler_);
        }
        ExpectHeld();
    }

    EXPECT_NE(std::signal(SIGUSR1, SIG_IGN), SIG_ERR);
    EXPECT_EQ(Disposition(SIGUSR1), SIG_IGN);
    std::signal(SIGUSR1, SIG_DFL);

    // The signals themselves, after all that (where they would not end the test).
    testsupport::ExpectTheRealSignalsHandled(handler_, kSlow);

    // Let go, the dispositions are anyone's again.
    RemoveTerminationSignals();
    std::signal(SIGTERM, SIG_IGN);
    EXPECT_EQ(Disposition(SIGTERM), SIG_IGN);
    std::signal(SIGTERM, SIG_DFL);
}

// A library's child that never executes another program inherits the handler, and its
// parent ends it with SIGTERM: the child ends, and the parent's session goes on.
TEST_F(TerminationSignals, AForkedChildEndsBySigtermWithoutEndingItsParent) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Waits for its end; the handler would return and leave it waiting.
        for (;;) pause();
    }
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSlow);
    pid_t ended = 0;
    while (ended == 0 && std::chrono::steady_clock::now() < deadline) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child outlived SIGTERM";
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    EXPECT_FALSE(WaitForTerminationSignal(0)) << "the parent was not asked to end";
}

}  // namespace
