#pragma once
// A timer component on the GUI thread. OnTimer runs every Interval milliseconds while the
// timer is enabled and has a handler; a tick that falls due while the handler still runs
// (inside a nested loop) is skipped. Exceptions go to the application's handler.

#include "platform/core/Component.h"

#include <memory>

class TTimer : public TComponent {
    PICTAVO_CLASS(TTimer)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    // Milliseconds; 0 stops the timer.
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned v);
    // Runs the handler as a tick would: the way tests drive timer logic.
    void Tick();
    // True while the underlying system timer runs.
    bool Running() const { return timerId_ != 0; }

    TNotifyEvent OnTimer;

private:
    void UpdateTimer();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    int timerId_ = 0;
    bool inHandler_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
