#include "platform/ui/Timer.h"

#include "platform/ui/qt/UiState.h"

#include <QtCore/QObject>
#include <QtCore/QTimerEvent>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TTimer, TComponent)
    PICTAVO_PROP_DEFAULT(Enabled, true)
    PICTAVO_PROP_DEFAULT(Interval, 1000)
    PICTAVO_EVENT(OnTimer)
PICTAVO_END_PROPS

namespace {

// One object receives the system timers of all TTimers, so a timer freed by its own
// handler never deletes the object its event is being delivered to.
class TimerHost : public QObject {
public:
    void timerEvent(QTimerEvent* e) override {
        auto it = timers.find(e->timerId());
        if (it != timers.end()) it->second->Tick();
    }
    std::unordered_map<int, TTimer*> timers;
};

TimerHost* g_host = nullptr;

TimerHost* Host() {
    if (!g_host && App()) g_host = new TimerHost;
    return g_host;
}

}  // namespace

void ui_detail::DestroyTimerHost() {
    delete g_host;
    g_host = nullptr;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { UpdateTimer(); }

TTimer::~TTimer() {
    *alive_ = false;
    enabled_ = false;
    UpdateTimer();
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned v) {
    if (v == interval_) return;
    interval_ = v;
    UpdateTimer();
}

// The system timer runs whenever the component is enabled with an interval; a tick without
// a handler does nothing (handlers are assigned as plain fields).
void TTimer::UpdateTimer() {
    if (timerId_) {
        if (g_host) {
            g_host->killTimer(timerId_);
            g_host->timers.erase(timerId_);
        }
        timerId_ = 0;
    }
    if (!enabled_ || interval_ == 0 || IsDestroying()) return;
    TimerHost* host = Host();
    if (!host) return;
    timerId_ = host->startTimer(int(interval_), Qt::PreciseTimer);
    if (timerId_) host->timers[timerId_] = this;
}

void TTimer::Tick() {
    if (inHandler_ || !OnTimer || IsDestroying()) return;
    const std::weak_ptr<bool> alive = alive_;
    inHandler_ = true;
    // A copy runs: a handler may free the timer, and its handler field with it.
    const TNotifyEvent handler = OnTimer;
    CallProgram(this, [this, &handler] { FireEvent(this, handler, this); });
    if (!alive.expired()) inHandler_ = false;
}
