#pragma once
// Running a test's step where memory really runs out: the step goes into a child process
// (gtest's EXPECT_EXIT), which limits its own address space to what it maps already plus some
// headroom, so that the next large request fails as it would on a full machine. Sanitizers
// reserve terabytes of address space up front: there such limits cannot work, and tests skip
// (they inject the failure through the layer's picture-memory budget instead).

#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimitsWork = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kAddressSpaceLimitsWork = false;
#else
inline constexpr bool kAddressSpaceLimitsWork = true;
#endif
#else
inline constexpr bool kAddressSpaceLimitsWork = true;
#endif

inline constexpr const char* kNoAddressSpaceLimits =
    "address-space limits do not work under the sanitizers (they reserve their shadow memory up front)";

// The process's mapped bytes now.
inline size_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * size_t(sysconf(_SC_PAGESIZE));
}

// From now on this process may map headroom bytes more than it does: for a child process only.
inline bool LimitAddressSpace(size_t headroom) {
    const rlimit limit{MappedBytes() + headroom, MappedBytes() + headroom};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

}  // namespace testsupport
