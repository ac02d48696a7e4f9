// The termination signals as the GUI thread meets them: a wait lasts at least its time.
#include "platform/system/TerminationSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

class TerminationSignals : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GE(InstallTerminationSignals(), 0); }
    void TearDown() override { RemoveTerminationSignals(); }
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

}  // namespace
