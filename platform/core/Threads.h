#pragma once
// Threads of the class library. Workers reach the main thread only through Synchronize
// (wait for the call) and Queue (do not wait); both go through one process-wide queue that
// the main thread drains with CheckSynchronize (the UI layer's event loop, ProcessMessages
// and TThread::WaitFor call it). A call can name an owner object: RemoveQueuedEvents(owner)
// drops the calls still waiting for it, so nothing reaches a freed component.

#include "platform/core/Events.h"
#include "platform/core/TObject.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class TCriticalSection : public TObject {
public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    void Acquire() { Enter(); }
    void Release() { Leave(); }
    bool TryEnter() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;  // re-entrant for its owner thread, like the system's
};

// Suspends the calling thread; 0 only yields.
void Sleep(uint32_t milliseconds);

using TThreadMethod = TClosure<void()>;

// The thread that ran static initialisation (the program's main thread).
std::thread::id MainThreadID();
bool IsMainThread();

// Runs queued calls on the main thread; true when at least one ran. With a timeout it
// first waits up to that many milliseconds for a call to arrive. Calls queued while it runs
// wait for the next drain. An exception of a Queue call propagates (the rest stay queued);
// one of a Synchronize call goes back to the waiting thread. Raises EThread when called
// from another thread.
bool CheckSynchronize(int timeoutMs = 0);

// Called (from any thread) whenever a call is queued, so the main loop can wake up and run
// CheckSynchronize. Sender is the queuing thread object, or null.
void SetWakeMainThread(TNotifyEvent handler);

// Drops the calls still queued for owner, and those bound to it as their object. Callers
// of Synchronize waiting on a dropped call return without it having run.
void RemoveQueuedEvents(TObject* owner);

class TThread : public TObject {
public:
    // Created suspended: Start() begins Execute on the new thread. (Starting from the
    // constructor would race with the construction of the derived class.)
    TThread();
    // A thread still running is terminated and waited for. Derived classes whose Execute
    // uses their own members should call Terminate() and WaitFor() in their destructor.
    ~TThread() override;

    void Start();
    // Asks Execute to stop: sets Terminated.
    void Terminate() { terminated_ = true; }
    // Waits for the end of the thread and gives ReturnValue. On the main thread it keeps
    // running queued calls meanwhile, so a worker's Synchronize cannot deadlock it. Raises
    // EThread for a FreeOnTerminate thread and from the thread itself.
    int WaitFor();

    bool Terminated() const { return terminated_; }
    bool Started() const { return started_; }
    bool Finished() const { return finished_; }
    bool FreeOnTerminate() const { return freeOnTerminate_; }
    // The object deletes itself when the thread ends; set it before Start.
    void SetFreeOnTerminate(bool v) { freeOnTerminate_ = v; }
    int ReturnValue() const { return returnValue_; }
    void SetReturnValue(int v) { returnValue_ = v; }
    std::thread::id ThreadID() const { return threadId_; }

    // What escaped Execute (null when nothing did), and its message.
    std::exception_ptr FatalException() const { return fatalException_; }
    AnsiString FatalExceptionMessage() const { return fatalMessage_; }

    // Runs on the main thread through Synchronize once Execute has ended.
    TNotifyEvent OnTerminate;

    // Call on the main thread and wait for it; directly when already there.
    static void Synchronize(TThread* thread, TThreadMethod method, TObject* owner = nullptr);
    static void Synchronize(TThread* thread, std::function<void()> method, TObject* owner = nullptr);
    // Call on the main thread without waiting; directly when already there.
    static void Queue(TThread* thread, TThreadMethod method, TObject* owner = nullptr);
    static void Queue(TThread* thread, std::function<void()> method, TObject* owner = nullptr);
    // Always queued, also on the main thread: runs at its next CheckSynchronize.
    static void ForceQueue(TThread* thread, std::function<void()> method, TObject* owner = nullptr);

protected:
    virtual void Execute() = 0;
    virtual void DoTerminate();

    void Synchronize(TThreadMethod method, TObject* owner = nullptr) { Synchronize(this, method, owner); }
    void Synchronize(std::function<void()> method, TObject* owner = nullptr)
    {
        Synchronize(this, std::move(method), owner);
    }
    void Queue(TThreadMethod method, TObject* owner = nullptr) { Queue(this, method, owner); }
    void Queue(std::function<void()> method, TObject* owner = nullptr) { Queue(this, std::move(method), owner); }

private:
    static void Run(TThread* self);
    void WaitForExit();

    std::thread thread_;
    std::mutex startGate_;  // held by Start until thread_ is set, so Run cannot outpace it
    std::thread::id threadId_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> exited_{false};
    bool freeOnTerminate_ = false;
    int returnValue_ = 0;
    std::exception_ptr fatalException_;
    AnsiString fatalMessage_;
};
