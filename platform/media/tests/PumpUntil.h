#pragma once
// Runs the calls queued for the GUI thread until pred holds or the time is up.

#include "platform/core/Threads.h"

#include <chrono>
#include <functional>

[[nodiscard]] inline bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 8000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        CheckSynchronize(10);
    }
    return true;
}
