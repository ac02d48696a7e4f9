// The kept threads: every index of the range done exactly once whatever the threads and
// parts, calls from several threads at once, and an exception from any part reaching the
// caller after the other parts have ended.
#include "platform/imaging/IEResampleWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(KeptThreads, EveryIndexOnceFromSeveralCallers) {
    struct Case {
        int count, threads, parts;
    };
    const Case cases[] = {{0, 4, 8}, {1, 8, 8}, {7, 3, 1}, {33, 4, 100}, {1000, 8, 48}, {1000, 1, 10}};
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> hits(size_t(c.count) * 3);
        std::vector<std::thread> callers;
        for (int k = 0; k < 3; ++k)
            callers.emplace_back([&, k] {
                IERunInParts(c.count, c.threads, c.parts, [&](int begin, int end) {
                    ASSERT_LE(0, begin);
                    ASSERT_LE(begin, end);
                    ASSERT_LE(end, c.count);
                    for (int i = begin; i < end; ++i) ++hits[size_t(k * c.count + i)];
                });
            });
        for (std::thread& t : callers) t.join();
        for (size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].load(), 1) << c.count << " index " << i;
    }
}

TEST(KeptThreads, AnExceptionReachesTheCallerAfterTheOtherParts) {
    std::atomic<int> running{0}, ended{0};
    EXPECT_THROW(IERunInParts(64, 4, 64,
                              [&](int begin, int) {
                                  ++running;
                                  if (begin == 10) throw std::runtime_error("part failed");
                                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                  --running;
                                  ++ended;
                              }),
                 std::runtime_error);
    // No part still running once the call is over (the failed one never counted itself out).
    EXPECT_EQ(running.load(), 1);
    EXPECT_LE(ended.load(), 63);
}

}  // namespace
