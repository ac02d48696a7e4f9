#pragma once
// The process's sources of time. Now/Date/Time and the tick counts read them, so tests can
// pin the wall clock and the tick count without sleeping.

#include <cstdint>

using TDateTime = double;  // days since 1899-12-30; the fraction is the time of day

// Local wall time as TDateTime (the test clock when one is set).
TDateTime ClockNow();

// Milliseconds from a monotonic source (steady_clock); the 32-bit form wraps after ~49.7 days.
uint32_t GetTickCount();
uint64_t GetTickCount64();

// Pin the wall time; the tick count is left alone.
void SetTestClock(TDateTime now);
// Pin the tick count (milliseconds); advance it with AdvanceTestTicks.
void SetTestTicks(uint64_t ticks);
void AdvanceTestTicks(uint64_t ms);
// Back to the real clocks (wall time and ticks).
void ClearTestClock();
