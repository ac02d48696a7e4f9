#pragma once
// The animated GIF of the multi-picture export, built in one pass on a worker thread: each
// file is read, quantized and added as the next frame at once, so the work grows with the
// number of frames, not with its square, and the window goes on answering. A file that cannot
// be read is left out. Cancel stops the build before the next frame; nothing is written then.
// RunAnimatedGifBuilder shows the progress with a Cancel button while the build takes long,
// and cancels it when the program ends meanwhile.

#include "platform/core/AnsiString.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TCustomForm;

class TAnimatedGifBuilder {
public:
    struct TOutcome {
        int Written = 0;      // frames in the file
        int Skipped = 0;      // files that could not be read
        bool Cancelled = false;
        AnsiString Error;     // why the file could not be written; empty when it was
    };

    // delay: of every frame, in hundredths of a second. target: the file written once all
    // frames are in (whole, or not at all).
    TAnimatedGifBuilder(std::vector<AnsiString> files, AnsiString target, int delay);
    // Cancels a build still running and waits for it.
    ~TAnimatedGifBuilder();
    TAnimatedGifBuilder(const TAnimatedGifBuilder&) = delete;
    TAnimatedGifBuilder& operator=(const TAnimatedGifBuilder&) = delete;

    void Start();
    void Cancel() { cancel_ = true; }
    bool Cancelling() const { return cancel_; }
    // True once the worker has ended; waits up to ms milliseconds for that.
    bool WaitFor(int ms);
    bool Finished() const { return finished_; }
    // Files handled so far, and the one being handled (empty before the first).
    int Done() const { return done_; }
    int Count() const { return int(files_.size()); }
    AnsiString Current() const;
    // Read once Finished.
    const TOutcome& Outcome() const { return outcome_; }

    // Runs on the worker before each file: lets a test hold the build.
    static void SetFrameHook(std::function<void()> hook);

private:
    void Run();

    const std::vector<AnsiString> files_;
    const AnsiString target_;
    const int delay_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> done_{0};
    TOutcome outcome_;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    std::thread thread_;
};

// Starts the build and returns once it has ended. A build that is not done within a moment
// shows a window "Saving animated GIF" with its progress and a Cancel button (above owner);
// the end of the program meanwhile (a quit, the session's end, a termination signal)
// cancels it.
void RunAnimatedGifBuilder(TAnimatedGifBuilder& builder, TCustomForm* owner);
