#include "platform/imaging/IEResampleWorkers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include <sched.h>

namespace {

// A thread ends after some seconds without work.
class KeptThreads {
public:
    struct Job {
        std::function<void()> run;
        int started = 0, finished = 0;  // guarded by the pool's lock
        std::exception_ptr error;       // the first a kept thread met, raised by Run
    };

    static KeptThreads& Get() {
        // Never destroyed: an idle thread may still wait on it while the program ends.
        static KeptThreads* pool = new KeptThreads;
        return *pool;
    }

    // Runs job.run on this thread and on up to helpers threads of the pool, and returns once
    // every run that started has finished. Each run must end when nothing is left for it.
    // An exception from any run comes out here, after the others have finished.
    void Run(Job& job, int helpers) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (int i = 0; i < helpers; ++i) queue_.push_back(&job);
            // Never more threads than cores, whatever the number of callers: the callers
            // do the parts nobody takes.
            const int most = std::min(IECoreCount(), 64);
            while (threads_ - busy_ < int(queue_.size()) && threads_ < most) {
                try {
                    std::thread(&KeptThreads::Loop, this).detach();
                    ++threads_;
                } catch (const std::system_error&) {
                    break;  // fewer helpers; this thread does the rest
                }
            }
        }
        wake_.notify_all();
        std::exception_ptr error;
        try {
            job.run();
        } catch (...) {
            error = std::current_exception();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        queue_.erase(std::remove(queue_.begin(), queue_.end(), &job), queue_.end());
        done_.wait(lock, [&] { return job.finished == job.started; });
        if (!error) error = job.error;
        lock.unlock();
        if (error) std::rethrow_exception(error);
    }

private:
    void Loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (!wake_.wait_for(lock, std::chrono::seconds(5), [&] { return !queue_.empty(); })) {
                --threads_;
                return;
            }
            Job* job = queue_.front();
            queue_.pop_front();
            ++job->started;
            ++busy_;
            lock.unlock();
            std::exception_ptr error;
            try {
                job->run();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error && !job->error) job->error = error;
            --busy_;
            ++job->finished;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job*> queue_;
    int threads_ = 0, busy_ = 0;
};

}  // namespace

int IECoreCount() {
    // The cores this process may run on: a container or taskset may allow fewer than the
    // machine has, and more threads than those only take turns.
    static const int cores = [] {
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
        return int(std::max(std::thread::hardware_concurrency(), 1u));
    }();
    return cores;
}

void IERunInParts(int count, int threads, int parts, const std::function<void(int, int)>& work) {
    parts = std::clamp(parts, 1, std::max(count, 1));
    threads = std::clamp(threads, 1, parts);
    if (count <= 0) return;
    if (threads == 1) {
        work(0, count);
        return;
    }
    std::atomic<int> next{0};
    KeptThreads::Job job;
    job.run = [&] {
        for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < parts;)
            work(int(int64_t(count) * i / parts), int(int64_t(count) * (i + 1) / parts));
    };
    KeptThreads::Get().Run(job, threads - 1);
}

void IERunPixelRows(int width, int rows, const std::function<void(int, int)>& work) {
    constexpr int64_t kPixelsPerThread = 1 << 18;
    const int threads =
        int(std::clamp<int64_t>(int64_t(std::max(width, 0)) * rows / kPixelsPerThread, 1, std::min(IECoreCount(), 4)));
    IERunInParts(rows, threads, threads * 4, work);
}
