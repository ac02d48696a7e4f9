#pragma once
// Whether the program's own handling of the termination signals still holds, tried with the
// real signals where they would not end the test: a SIGTERM reaches the program's pipe, and a
// write to a closed pipe fails with EPIPE instead of ending the process.

#include "platform/system/TerminationSignals.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace testsupport {

inline sighandler_t Disposition(int sig) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    return now.sa_handler;
}

// handler: the program's own for SIGTERM; waitMs: how long a SIGTERM may take to arrive.
inline void ExpectTheRealSignalsHandled(sighandler_t handler, int waitMs) {
    if (Disposition(SIGTERM) == handler) {
        ASSERT_EQ(kill(getpid(), SIGTERM), 0);
        EXPECT_TRUE(WaitForTerminationSignal(waitMs));
        EXPECT_EQ(DrainTerminationSignals(), 1);
    }
    if (Disposition(SIGPIPE) == SIG_IGN) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        close(ends[0]);
        const char byte = 0;
        EXPECT_EQ(write(ends[1], &byte, 1), -1);
        EXPECT_EQ(errno, EPIPE);
        close(ends[1]);
    }
}

}  // namespace testsupport
