#pragma once
// The document of the multi-picture export, built in one pass on a worker thread: each file is
// read and added at once as the next frame of an animated GIF (quantized) or the next page of
// a PDF (as JPEG, sized from the file's resolution), so the work grows with the number of
// pictures, not with its square, and the window goes on answering. A file that cannot be read,
// or whose frame or page cannot be made (memory short for a large picture), is left out, and
// the outcome says which and why. Cancel stops the build before the next step (reading a
// file, or adding the one read); nothing is written then.
// RunMultiPictureBuilder shows the progress with a Cancel button while the build takes long,
// and cancels it when the program ends meanwhile.

#include "platform/core/AnsiString.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TCustomForm;

class TMultiPictureBuilder {
public:
    enum class TKind { AnimatedGif, Pdf };
    struct TLeftOut {
        AnsiString File;
        AnsiString Why;  // a sentence without its full stop: "it is damaged, or no picture"
    };
    struct TOutcome {
        int Written = 0;                // frames or pages in the document
        std::vector<TLeftOut> LeftOut;  // files that are not in it, in the order given
        AnsiString FirstWritten;        // the first file in it
        bool Cancelled = false;
        AnsiString Error;  // why the document could not be written; empty when it was
    };

    // gifDelay: of every frame, in hundredths of a second. target: the file written once
    // every picture is in (whole, or not at all).
    TMultiPictureBuilder(TKind kind, std::vector<AnsiString> files, AnsiString target, int gifDelay = 0);
    // Cancels a build still running and waits for it.
    ~TMultiPictureBuilder();
    TMultiPictureBuilder(const TMultiPictureBuilder&) = delete;
    TMultiPictureBuilder& operator=(const TMultiPictureBuilder&) = delete;

    TKind Kind() const { return kind_; }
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

    const TKind kind_;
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
// shows a window ("Saving animated GIF", "Saving PDF") with its progress and a Cancel button
// (above owner); the end of the program meanwhile (a quit, the session's end, a termination
// signal) cancels it, and givenUpAtEnd runs at once, before the worker is waited for. True
// when the end of the program gave the build up: the document is not to be written then.
bool RunMultiPictureBuilder(TMultiPictureBuilder& builder, TCustomForm* owner,
                            const std::function<void()>& givenUpAtEnd = {});
// Test seam: how long a build may take before its window shows (500 ms; a negative value
// puts the default back). Tests that drive the window set 0, the others a time no build reaches.
void SetMultiPictureQuietTime(int ms);
