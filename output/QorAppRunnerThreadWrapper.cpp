#include "output/QorAppRunnerThreadWrapper.h"

#include "platform/core/Component.h"

#include <chrono>
#include <exception>

namespace {

constexpr auto kIdleCheck = std::chrono::milliseconds(100);

}  // namespace

QorAppRunnerThreadWrapper::QorAppRunnerThreadWrapper(TComponent* component)
    : component_(component), core_(std::make_unique<QorAppRunnerWrapper>(this))
{
}

QorAppRunnerThreadWrapper::~QorAppRunnerThreadWrapper()
{
    if (Started()) {
        TerminateAndWake();
        WaitFor();
    }
    core_.reset();
}

void QorAppRunnerThreadWrapper::TerminateAndWake()
{
    Terminate();
    // A child being watched is let go at once: the end of the thread (and of the program)
    // does not wait for a child that may never end.
    core_->RequestStop(KillThreadOnExit);
    {
        std::lock_guard lock(mutex_);
        wakeRequested_ = true;
    }
    idle_.notify_all();
}

bool QorAppRunnerThreadWrapper::IsBusy() const
{
    std::lock_guard lock(mutex_);
    return busy_ && core_->Running();
}

AnsiString QorAppRunnerThreadWrapper::LastLine() const
{
    std::lock_guard lock(mutex_);
    return lastLine_;
}

void QorAppRunnerThreadWrapper::SetEvents(TNotifyEvent onTick, TNotifyEvent onProcessLine,
                                          TNotifyEvent onProcessExits, TNotifyEvent onProcessBegins,
                                          TNotifyEvent onError, TQorProcessLineEvent onProcessLineV2)
{
    std::lock_guard lock(mutex_);
    slots_ = Slots{std::move(onTick), std::move(onProcessLine), std::move(onProcessExits),
                   std::move(onProcessBegins), std::move(onError), std::move(onProcessLineV2)};
}

void QorAppRunnerThreadWrapper::ClearEvents()
{
    std::lock_guard lock(mutex_);
    slots_ = Slots{};
}

// ---- the start step (the caller's thread) ------------------------------------------------------

bool QorAppRunnerThreadWrapper::StartRun(const AnsiString* replacementArgs)
{
    if (!core_->PipesCreated()) core_->CreatePipes();  // a failure is reported by the start below
    if (Terminated()) return false;
    if (IsBusy()) {
        if (ShowBusyMessage) ShowBusyMessage("Not allowed to execute a new thread until current one is stopped.");
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        busy_ = true;
        startPending_ = true;
    }
    const bool started = core_->StartProcess(replacementArgs);
    {
        std::lock_guard lock(mutex_);
        startPending_ = false;
        if (!started && !core_->Running()) busy_ = false;
        wakeRequested_ = started;
    }
    if (!started) return false;
    idle_.notify_all();
    // A child that ended before the start marked its begin was watched to its end without
    // the end event, which comes from here then.
    if (core_->TakeExitOwedAfterEnd()) RaiseProcessExits();
    return true;
}

// ---- the watch loop (the worker) ----------------------------------------------------------------

void QorAppRunnerThreadWrapper::Execute()
{
    while (!Terminated()) {
        if (core_->Running()) {
            {
                std::lock_guard lock(mutex_);
                busy_ = true;
            }
            core_->WatchUntilExit();
            core_->StopProcess();
            {
                // A start that came meanwhile keeps the flag for its own run.
                std::lock_guard lock(mutex_);
                if (!core_->Running() && !startPending_) busy_ = false;
            }
            WakeWaiters();
        } else {
            std::unique_lock lock(mutex_);
            idle_.wait_for(lock, kIdleCheck, [&] { return wakeRequested_; });
            wakeRequested_ = false;
        }
    }
    ClearEvents();
    core_->RequestStop(KillThreadOnExit);
    std::lock_guard lock(mutex_);
    busy_ = false;
}

void QorAppRunnerThreadWrapper::WakeWaiters()
{
    // An empty call: it wakes a main loop that waits for events, which then looks again.
    Queue(std::function<void()>([] {}), this);
}

// ---- events -------------------------------------------------------------------------------------

bool QorAppRunnerThreadWrapper::HandlersWanted() const
{
    // The handlers live on the component's owner (a form): once that is being destroyed,
    // nothing may reach them.
    return !component_ || !component_->Owner() || CanFire(component_->Owner());
}

void QorAppRunnerThreadWrapper::Raise(TNotifyEvent Slots::*slot)
{
    TNotifyEvent handler;
    {
        std::lock_guard lock(mutex_);
        handler = slots_.*slot;
    }
    if (!handler) return;  // nothing is handed over
    try {
        Synchronize(std::function<void()>([this, handler] {
            if (HandlersWanted()) CallEvent(this, handler, this);
        }));
    } catch (...) {
        // The main thread's exception handler has seen it; the watch goes on.
    }
}

void QorAppRunnerThreadWrapper::DeliverLine(const AnsiString& line)
{
    if (Terminated()) return;
    TQorProcessLineEvent lineV2;
    bool lineHandler;
    {
        std::lock_guard lock(mutex_);
        lastLine_ = line;
        lineV2 = slots_.OnProcessLineV2;
        lineHandler = bool(slots_.OnProcessLine);
    }
    if (lineV2) {
        try {
            lineV2(line);
        } catch (...) {
            // Not on the main thread: the main loop hands it to the exception handler.
            const std::exception_ptr error = std::current_exception();
            Queue(std::function<void()>([error] { std::rethrow_exception(error); }), this);
        }
    }
    if (lineHandler) Raise(&Slots::OnProcessLine);
}
