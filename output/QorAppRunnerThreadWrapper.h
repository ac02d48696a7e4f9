#pragma once
// The process runner's worker object: a thread that owns the runner core and watches each
// child the start step begins, from the first start until it is told to terminate (between
// runs it checks every 100 ms, or at once when a start wakes it). It holds the busy flag and
// the six event slots.
//
// Events: OnProcessLineV2 runs on the worker; OnProcessLine, OnTick, OnProcessExits and
// OnError reach the main thread through a synchronous hand-over, and only when a handler is
// assigned (the worker waits meanwhile, so CurrentLine holds the line). OnProcessBegins and
// the errors of a failed start come on the thread that starts. Sender is the worker object.
// Handlers are not called once the component's owner is being destroyed.

#include "output/QorAppRunner.h"

#include "platform/core/Events.h"
#include "platform/core/Threads.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class TComponent;

using TQorProcessLineEvent = TClosure<void(const AnsiString& OutputString)>;

class QorAppRunnerThreadWrapper : public TThread {
public:
    // component: the runner component whose owner's destruction silences the handlers.
    explicit QorAppRunnerThreadWrapper(TComponent* component = nullptr);
    // Terminates and waits for the thread (a child is not ended); then frees the core.
    ~QorAppRunnerThreadWrapper() override;

    QorAppRunnerWrapper& Core() { return *core_; }
    const QorAppRunnerWrapper& Core() const { return *core_; }

    // The start step, on the caller's thread: false when terminating, when a run is in
    // progress (after the busy message) or when the child does not start.
    bool StartRun(const AnsiString* replacementArgs);
    // A child is watched: the busy flag is set and the child is marked running.
    bool IsBusy() const;
    // Tells the thread to terminate, stops its watch of a child (which goes on without it)
    // and wakes it when it waits between runs.
    void TerminateAndWake();

    // Shown when a start comes while a run is in progress; the component installs the
    // message box (the worker knows no user interface).
    std::function<void(const AnsiString& text)> ShowBusyMessage;
    std::atomic<bool> KillThreadOnExit{true};
    AnsiString LastLine() const;

    // The event slots: copied under the worker's mutex, so they may change between runs.
    void SetEvents(TNotifyEvent onTick, TNotifyEvent onProcessLine, TNotifyEvent onProcessExits,
                   TNotifyEvent onProcessBegins, TNotifyEvent onError, TQorProcessLineEvent onProcessLineV2);
    void ClearEvents();

    // For the core's hooks.
    void DeliverLine(const AnsiString& line);
    void RaiseProcessBegins() { Raise(&Slots::OnProcessBegins); }
    void RaiseProcessExits() { Raise(&Slots::OnProcessExits); }
    void RaiseTick() { Raise(&Slots::OnTick); }
    void RaiseError() { Raise(&Slots::OnError); }

protected:
    void Execute() override;

private:
    struct Slots {
        TNotifyEvent OnTick, OnProcessLine, OnProcessExits, OnProcessBegins, OnError;
        TQorProcessLineEvent OnProcessLineV2;
    };
    // Calls the handler on the main thread (synchronously) when one is assigned.
    void Raise(TNotifyEvent Slots::*slot);
    bool HandlersWanted() const;
    // Lets a main thread that waits for the end of the run look again.
    void WakeWaiters();

    TComponent* component_;
    std::unique_ptr<QorAppRunnerWrapper> core_;
    mutable std::mutex mutex_;  // the busy flag, the slots, the last line
    std::condition_variable idle_;
    bool busy_ = false;
    bool startPending_ = false;  // a start step runs: the busy flag stays
    bool wakeRequested_ = false;
    Slots slots_;
    AnsiString lastLine_;
};
