#pragma once
// Calls a function on the GUI thread once a period went by without Restart: what is kept for
// the next use goes back when nobody used it for a while. Without an event loop on the calling
// thread nothing is ever called (what is kept stays until its owner goes).

#include <chrono>
#include <functional>
#include <memory>

namespace desktop {

class IdleRelease {
public:
    explicit IdleRelease(std::function<void()> release);
    IdleRelease(const IdleRelease&) = delete;
    IdleRelease& operator=(const IdleRelease&) = delete;
    ~IdleRelease();
    void Restart();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// How long screen grabs keep their shared memory unused (2 s unless set).
void SetGrabMemoryIdlePeriod(std::chrono::milliseconds idle);
std::chrono::milliseconds GrabMemoryIdlePeriod();

}  // namespace desktop
