#include "platform/desktop/IdleRelease.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace desktop {

namespace {
std::atomic<long long> g_grabIdleMs{2000};
}  // namespace

void SetGrabMemoryIdlePeriod(std::chrono::milliseconds idle) { g_grabIdleMs = idle.count(); }
std::chrono::milliseconds GrabMemoryIdlePeriod() { return std::chrono::milliseconds(g_grabIdleMs.load()); }

struct IdleRelease::Impl {
    std::function<void()> release;
    std::unique_ptr<QTimer> timer;
};

IdleRelease::IdleRelease(std::function<void()> release) : impl_(std::make_unique<Impl>()) {
    impl_->release = std::move(release);
}

IdleRelease::~IdleRelease() = default;

void IdleRelease::Restart() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    if (!impl_->timer) {
        impl_->timer = std::make_unique<QTimer>();
        impl_->timer->setSingleShot(true);
        QObject::connect(impl_->timer.get(), &QTimer::timeout, [impl = impl_.get()] { impl->release(); });
    }
    impl_->timer->start(int(GrabMemoryIdlePeriod().count()));
}

}  // namespace desktop
