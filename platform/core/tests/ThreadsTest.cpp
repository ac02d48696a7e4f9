#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Threads.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);

// Runs CheckSynchronize on the main thread until cond holds; false when the deadline passed.
template <class Cond>
bool PumpUntil(Cond cond)
{
    auto deadline = Clock::now() + kPatience;
    while (!cond()) {
        if (Clock::now() > deadline) return false;
        CheckSynchronize(10);
    }
    return true;
}

// Waits without running queued calls.
template <class Cond>
bool WaitUntil(Cond cond)
{
    auto deadline = Clock::now() + kPatience;
    while (!cond()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// A worker whose body is given as a function.
class Worker : public TThread {
public:
    explicit Worker(std::function<void(Worker&)> body) : body_(std::move(body)) {}
    ~Worker() override
    {
        Terminate();
        if (Started() && !FreeOnTerminate()) WaitFor();
    }
    using TThread::Queue;
    using TThread::Synchronize;
    bool IsTerminated() const { return Terminated(); }

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(Worker&)> body_;
};

struct Recorder : TObject {
    std::vector<std::string> hits;
    void Hit() { hits.push_back("bound"); }
};

TEST(Threads, SynchronizeRunsOnTheMainThreadAndReturnsErrorsToTheWorker)
{
    std::thread::id ranOn;
    std::string workerSaw;
    Worker worker([&](Worker& self) {
        self.Synchronize([&] { ranOn = std::this_thread::get_id(); });
        try {
            self.Synchronize([] { throw EConvertError("bad value"); });
        } catch (const EConvertError& e) {
            workerSaw = e.Message.str();
        }
        self.SetReturnValue(5);
    });
    worker.Start();
    EXPECT_TRUE(PumpUntil([&] { return worker.Finished(); }));
    EXPECT_EQ(worker.WaitFor(), 5);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(workerSaw, "bad value");
    EXPECT_FALSE(worker.FatalException());
}

TEST(Threads, WaitForKeepsSynchronizeFromDeadlocking)
{
    int calls = 0;
    Worker worker([&](Worker& self) {
        for (int i = 0; i < 3; ++i) self.Synchronize([&] { ++calls; });
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_EQ(calls, 3);
}

TEST(Threads, QueuedCallsRunInOrderAtTheNextCheck)
{
    std::vector<int> order;
    std::atomic<bool> queued{false};
    Worker worker([&](Worker& self) {
        for (int i = 0; i < 3; ++i) self.Queue([&order, i] { order.push_back(i); });
        queued = true;
    });
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return queued.load(); }));
    EXPECT_TRUE(order.empty());  // nothing runs before the main thread asks
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(CheckSynchronize());
    worker.WaitFor();
}

TEST(Threads, RemovedOwnersGetNoCalls)
{
    Recorder gone, kept;
    std::atomic<bool> queued{false};
    std::atomic<bool> syncReturned{false};
    std::atomic<int> wakes{0};
    SetWakeMainThread(TNotifyEvent::FromFunction([&](TObject*) { ++wakes; }));
    Worker worker([&](Worker& self) {
        self.Queue([&] { gone.hits.push_back("owned"); }, &gone);
        self.Queue(TThreadMethod(&gone, &Recorder::Hit));  // owner known through the binding
        self.Queue([&] { kept.hits.push_back("owned"); }, &kept);
        queued = true;
        self.Synchronize([&] { gone.hits.push_back("sync"); }, &gone);
        syncReturned = true;
    });
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return wakes.load() == 4; }));  // the Synchronize call is waiting
    RemoveQueuedEvents(&gone);
    ASSERT_TRUE(WaitUntil([&] { return syncReturned.load(); }));
    CheckSynchronize();
    worker.WaitFor();
    SetWakeMainThread(nullptr);
    EXPECT_TRUE(gone.hits.empty());
    EXPECT_EQ(kept.hits, (std::vector<std::string>{"owned"}));
}

struct Target : TComponent {
    explicit Target(TComponent* owner, std::vector<std::string>& log) : TComponent(owner), log_(log) {}
    void Hit() { log_.push_back("bound " + std::string(Name())); }
    std::vector<std::string>& log_;
};

// A component freed while a worker's calls for it wait in the queue: the calls go with it.
TEST(Threads, AFreedComponentGetsNoQueuedCalls)
{
    std::vector<std::string> log;
    auto* freed = new Target(nullptr, log);
    freed->SetName("freed");
    auto* owner = new Target(nullptr, log);
    auto* child = new Target(owner, log);  // goes with its owner
    child->SetName("child");
    auto* deleted = new Target(nullptr, log);  // a plain delete
    deleted->SetName("deleted");
    auto* kept = new Target(nullptr, log);
    kept->SetName("kept");
    std::atomic<bool> queued{false};
    Worker worker([&](Worker& self) {
        for (Target* t : {freed, child, deleted, kept}) {
            self.Queue([&log, t] { log.push_back("owned " + std::string(t->Name())); }, t);
            self.Queue(TThreadMethod(t, &Target::Hit));
        }
        queued = true;
    });
    worker.Start();
    ASSERT_TRUE(WaitUntil([&] { return queued.load(); }));
    freed->Free();
    owner->Free();
    delete deleted;
    CheckSynchronize();
    worker.WaitFor();
    EXPECT_EQ(log, (std::vector<std::string>{"owned kept", "bound kept"}));
    kept->Free();
}

// A thread object deleted while its worker runs, without waiting in its own destructor:
// ~TThread waits and runs queued calls meanwhile, but the derived part is gone by then.
struct UnwaitedRun {
    std::vector<std::string> log;
    std::atomic<bool> running{false};
    std::atomic<bool> go{false};
};

class UnwaitedWorker : public TThread {
public:
    explicit UnwaitedWorker(UnwaitedRun* run) : run_(run) {}
    ~UnwaitedWorker() override { run_->go = true; }

protected:
    void Execute() override
    {
        // Nothing of the derived part is touched once go is set.
        TThread* self = this;
        UnwaitedRun* run = run_;
        run->running = true;
        while (!run->go) std::this_thread::yield();
        TThread::Queue(self, [this] { run_->log.push_back("queued to the object"); }, self);
        TThread::Synchronize(self, [this] { run_->log.push_back("synchronized to the object"); }, self);
        TThread::Queue(self, [run] { run->log.push_back("queued to nobody"); });
    }

private:
    UnwaitedRun* run_;
};

// The calls addressed to a thread object in its destructor are dropped; the others run.
TEST(Threads, CallsForADestroyedThreadObjectAreDropped)
{
    UnwaitedRun run;
    auto* worker = new UnwaitedWorker(&run);
    worker->Start();
    ASSERT_TRUE(WaitUntil([&] { return run.running.load(); }));
    delete worker;
    CheckSynchronize();
    EXPECT_EQ(run.log, (std::vector<std::string>{"queued to nobody"}));
}

TEST(Threads, ExecuteFailuresAreKeptAndOnTerminateRunsOnMainThread)
{
    std::thread::id terminateRanOn;
    Worker worker([](Worker&) { throw EReadError("Stream read error"); });
    worker.OnTerminate = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, &worker);
        terminateRanOn = std::this_thread::get_id();
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_EQ(terminateRanOn, std::this_thread::get_id());
    EXPECT_EQ(worker.FatalExceptionMessage(), "Stream read error");
    EXPECT_THROW(std::rethrow_exception(worker.FatalException()), EReadError);
}

TEST(Threads, TerminateAndFreeOnTerminate)
{
    Worker looping([](Worker& self) {
        while (!self.IsTerminated()) Sleep(1);
    });
    looping.Start();
    looping.Terminate();
    looping.WaitFor();
    EXPECT_TRUE(looping.Finished());
    EXPECT_THROW(looping.Start(), EThread);

    static std::atomic<bool> freed;
    freed = false;
    struct SelfFreeing : Worker {
        using Worker::Worker;
        ~SelfFreeing() override { freed = true; }
    };
    auto* t = new SelfFreeing([](Worker&) {});
    t->SetFreeOnTerminate(true);
    EXPECT_THROW(t->WaitFor(), EThread);
    t->Start();
    EXPECT_TRUE(PumpUntil([] { return freed.load(); }));
}

TEST(Threads, MainThreadRulesForQueueAndCheck)
{
    int runs = 0;
    TThread::Queue(nullptr, [&] { ++runs; });  // on the main thread: at once
    EXPECT_EQ(runs, 1);
    TThread::ForceQueue(nullptr, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(CheckSynchronize());
    EXPECT_EQ(runs, 2);

    std::string error;
    Worker worker([&](Worker&) {
        try {
            CheckSynchronize();
        } catch (const EThread& e) {
            error = e.Message.str();
        }
    });
    worker.Start();
    worker.WaitFor();
    EXPECT_FALSE(error.empty());
}

TEST(Threads, CriticalSectionExcludesAndReenters)
{
    TCriticalSection cs;
    long counter = 0;
    std::vector<std::unique_ptr<Worker>> workers;
    for (int w = 0; w < 4; ++w) {
        workers.push_back(std::make_unique<Worker>([&](Worker&) {
            for (int i = 0; i < 20000; ++i) {
                cs.Enter();
                cs.Acquire();  // the owner may enter again
                ++counter;
                cs.Release();
                cs.Leave();
            }
        }));
        workers.back()->Start();
    }
    for (auto& w : workers) w->WaitFor();
    EXPECT_EQ(counter, 80000);
}

}  // namespace
