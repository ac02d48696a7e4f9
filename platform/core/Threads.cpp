#include "platform/core/Threads.h"

#include "platform/core/Exceptions.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <vector>

namespace {

struct SyncCall {
    std::function<void()> fn;
    TObject* owner = nullptr;
    const void* boundTo = nullptr;  // the object of a bound closure
    TThread* thread = nullptr;
    bool synchronous = false;
    bool done = false;
    std::exception_ptr error;
    uint64_t seq = 0;
};

struct SyncQueue {
    std::mutex m;
    std::condition_variable mainCv;  // a call arrived or a thread exited
    std::condition_variable doneCv;  // a synchronous call ran or was dropped
    std::deque<std::shared_ptr<SyncCall>> calls;
    uint64_t nextSeq = 0;
    TNotifyEvent wake;
    // Thread objects in their destructor: their derived part is gone, so calls addressed to
    // them (owner or bound object) are dropped instead of queued.
    std::vector<const void*> closed;
};

bool AddressedTo(const SyncCall& call, const void* owner)
{
    return call.owner == owner || call.boundTo == owner;
}

// Never destroyed: worker threads may still queue while static destructors run.
SyncQueue& SyncQ()
{
    static SyncQueue* q = new SyncQueue;
    return *q;
}

const std::thread::id g_mainThread = std::this_thread::get_id();

void Enqueue(const std::shared_ptr<SyncCall>& call)
{
    SyncQueue& q = SyncQ();
    TNotifyEvent wake;
    {
        std::lock_guard lock(q.m);
        for (const void* gone : q.closed)
            if (AddressedTo(*call, gone)) {
                call->done = true;  // a waiting Synchronize returns without the call
                return;
            }
        call->seq = q.nextSeq++;
        q.calls.push_back(call);
        wake = q.wake;
    }
    q.mainCv.notify_all();
    if (wake) wake(call->thread);
}

std::shared_ptr<SyncCall> MakeCall(TThread* thread, std::function<void()> fn, TObject* owner, const void* boundTo,
                                   bool synchronous)
{
    auto call = std::make_shared<SyncCall>();
    call->fn = std::move(fn);
    call->owner = owner;
    call->boundTo = boundTo;
    call->thread = thread;
    call->synchronous = synchronous;
    return call;
}

void RunSynchronized(TThread* thread, std::function<void()> fn, TObject* owner, const void* boundTo)
{
    if (IsMainThread()) {
        fn();
        return;
    }
    auto call = MakeCall(thread, std::move(fn), owner, boundTo, true);
    Enqueue(call);
    SyncQueue& q = SyncQ();
    std::unique_lock lock(q.m);
    q.doneCv.wait(lock, [&] { return call->done; });
    if (call->error) std::rethrow_exception(call->error);
}

void RunQueued(TThread* thread, std::function<void()> fn, TObject* owner, const void* boundTo, bool force)
{
    if (!force && IsMainThread()) {
        fn();
        return;
    }
    Enqueue(MakeCall(thread, std::move(fn), owner, boundTo, false));
}

std::function<void()> Unbind(const TThreadMethod& method)
{
    return [method] { method(); };
}

}  // namespace

void Sleep(uint32_t milliseconds)
{
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::thread::id MainThreadID()
{
    return g_mainThread;
}

bool IsMainThread()
{
    return std::this_thread::get_id() == g_mainThread;
}

bool CheckSynchronize(int timeoutMs)
{
    if (!IsMainThread()) throw EThread("CheckSynchronize called from a thread that is not the main thread");
    SyncQueue& q = SyncQ();
    std::unique_lock lock(q.m);
    if (q.calls.empty() && timeoutMs > 0)
        q.mainCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !q.calls.empty(); });
    const uint64_t limit = q.nextSeq;
    bool ran = false;
    // One call at a time, so a call that frees a component can still drop the later calls
    // addressed to it.
    while (!q.calls.empty() && q.calls.front()->seq < limit) {
        std::shared_ptr<SyncCall> call = std::move(q.calls.front());
        q.calls.pop_front();
        lock.unlock();
        ran = true;
        if (!call->synchronous) {
            call->fn();
            lock.lock();
            continue;
        }
        try {
            call->fn();
        } catch (...) {
            call->error = std::current_exception();
        }
        lock.lock();
        call->done = true;
        q.doneCv.notify_all();
    }
    return ran;
}

void SetWakeMainThread(TNotifyEvent handler)
{
    SyncQueue& q = SyncQ();
    std::lock_guard lock(q.m);
    q.wake = std::move(handler);
}

void RemoveQueuedEvents(TObject* owner)
{
    if (!owner) return;
    SyncQueue& q = SyncQ();
    {
        std::lock_guard lock(q.m);
        std::erase_if(q.calls, [&](const std::shared_ptr<SyncCall>& call) {
            if (!AddressedTo(*call, owner)) return false;
            call->done = true;  // a waiting Synchronize returns without the call
            return true;
        });
    }
    q.doneCv.notify_all();
}

// ---------------------------------------------------------------------------------------
// TThread

TThread::TThread() = default;

TThread::~TThread()
{
    // Waiting below runs queued calls; those addressed to this object would find only its
    // TThread part.
    SyncQueue& q = SyncQ();
    {
        std::lock_guard lock(q.m);
        q.closed.push_back(this);
    }
    RemoveQueuedEvents(this);
    if (thread_.joinable()) {
        Terminate();
        WaitForExit();
    }
    std::lock_guard lock(q.m);
    std::erase(q.closed, static_cast<const void*>(this));
}

void TThread::Start()
{
    if (started_.exchange(true)) throw EThread("Cannot call Start on a running or terminated thread");
    std::lock_guard gate(startGate_);
    thread_ = std::thread(&TThread::Run, this);
    threadId_ = thread_.get_id();
}

void TThread::Run(TThread* self)
{
    { std::lock_guard gate(self->startGate_); }
    if (!self->terminated_) {
        try {
            self->Execute();
        } catch (const Exception& e) {
            self->fatalException_ = std::current_exception();
            self->fatalMessage_ = e.Message;
        } catch (const std::exception& e) {
            self->fatalException_ = std::current_exception();
            self->fatalMessage_ = e.what();
        } catch (...) {
            self->fatalException_ = std::current_exception();
            self->fatalMessage_ = "Unknown exception in thread";
        }
    }
    self->finished_ = true;
    try {
        self->DoTerminate();
    } catch (...) {
        if (!self->fatalException_) self->fatalException_ = std::current_exception();
    }
    if (self->freeOnTerminate_) {
        self->thread_.detach();
        delete self;
        return;
    }
    SyncQueue& q = SyncQ();
    {
        std::lock_guard lock(q.m);
        self->exited_ = true;
    }
    // self may be gone from here on: the waiter joins and may free it.
    q.mainCv.notify_all();
}

void TThread::DoTerminate()
{
    if (OnTerminate) Synchronize(this, std::function<void()>([this] { OnTerminate(this); }));
}

void TThread::WaitForExit()
{
    SyncQueue& q = SyncQ();
    if (IsMainThread()) {
        for (;;) {
            CheckSynchronize();
            std::unique_lock lock(q.m);
            if (exited_) break;
            q.mainCv.wait(lock, [&] { return exited_ || !q.calls.empty(); });
            if (exited_) break;
        }
    } else {
        std::unique_lock lock(q.m);
        q.mainCv.wait(lock, [&] { return bool(exited_); });
    }
    if (thread_.joinable()) thread_.join();
}

int TThread::WaitFor()
{
    if (freeOnTerminate_) throw EThread("Cannot wait for a thread that frees itself");
    if (!started_) throw EThread("Cannot wait for a thread that was not started");
    if (std::this_thread::get_id() == threadId_) throw EThread("A thread cannot wait for itself");
    WaitForExit();
    return returnValue_;
}

void TThread::Synchronize(TThread* thread, TThreadMethod method, TObject* owner)
{
    RunSynchronized(thread, Unbind(method), owner, method.Data());
}

void TThread::Synchronize(TThread* thread, std::function<void()> method, TObject* owner)
{
    RunSynchronized(thread, std::move(method), owner, nullptr);
}

void TThread::Queue(TThread* thread, TThreadMethod method, TObject* owner)
{
    RunQueued(thread, Unbind(method), owner, method.Data(), false);
}

void TThread::Queue(TThread* thread, std::function<void()> method, TObject* owner)
{
    RunQueued(thread, std::move(method), owner, nullptr, false);
}

void TThread::ForceQueue(TThread* thread, std::function<void()> method, TObject* owner)
{
    RunQueued(thread, std::move(method), owner, nullptr, true);
}
