#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace {

std::atomic<bool> g_wallPinned{false};
std::atomic<double> g_wallNow{0.0};
std::atomic<bool> g_ticksPinned{false};
std::atomic<uint64_t> g_ticks{0};

constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 as TDateTime

}  // namespace

TDateTime ClockNow()
{
    if (g_wallPinned.load(std::memory_order_acquire))
        return g_wallNow.load(std::memory_order_relaxed);
    using namespace std::chrono;
    auto now = system_clock::now();
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = std::time_t(ms / 1000);
    long millis = long(ms % 1000);
    if (millis < 0) {
        millis += 1000;
        --secs;
    }
    std::tm local{};
    localtime_r(&secs, &local);
    // Local wall time = UTC + the zone's offset at that instant (DST included).
    double localSecs = double(secs) + double(local.tm_gmtoff);
    double days = kUnixEpochDays + localSecs / 86400.0;
    return days + double(millis) / 86400000.0;
}

uint64_t GetTickCount64()
{
    if (g_ticksPinned.load(std::memory_order_acquire))
        return g_ticks.load(std::memory_order_relaxed);
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t GetTickCount()
{
    return uint32_t(GetTickCount64());
}

void SetTestClock(TDateTime now)
{
    g_wallNow.store(now, std::memory_order_relaxed);
    g_wallPinned.store(true, std::memory_order_release);
}

void SetTestTicks(uint64_t ticks)
{
    g_ticks.store(ticks, std::memory_order_relaxed);
    g_ticksPinned.store(true, std::memory_order_release);
}

void AdvanceTestTicks(uint64_t ms)
{
    g_ticks.fetch_add(ms, std::memory_order_relaxed);
}

void ClearTestClock()
{
    g_wallPinned.store(false, std::memory_order_release);
    g_ticksPinned.store(false, std::memory_order_release);
}
