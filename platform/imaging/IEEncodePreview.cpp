#include "platform/imaging/IEEncodePreview.h"

#include "platform/core/Streams.h"
#include "platform/core/Threads.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/codecs/Codec.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <thread>

AnsiString IEByteSizeText(int64_t bytes) {
    if (bytes < 1024) return AnsiString(std::to_string(bytes) + " bytes");
    const char* unit = "KB";
    int64_t scale = 1024;
    if (bytes >= 1024 * 1024) unit = "MB", scale = 1024 * 1024;
    const int64_t tenths = (bytes * 10 + scale / 2) / scale;
    return AnsiString(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + unit);
}

AnsiString IEEncodeResultText(const TIEEncodeResult& result) {
    if (result.Bytes > 0) return "File size: " + IEByteSizeText(result.Bytes);
    return result.Error.IsEmpty() ? AnsiString("No preview") : "Cannot be written: " + result.Error;
}

struct TIEEncodePreview::TState {
    struct Job {
        TIEBitmap image;
        TIOParams params;
        TIOFileType type = ioUnknown;
        uint64_t generation = 0;
    };

    std::mutex m;
    std::condition_variable wake;
    std::unique_ptr<Job> waiting;  // the newest request not yet taken
    bool stopping = false;
    uint64_t requested = 0;  // main thread only
    uint64_t answered = 0;   // main thread only
    std::thread worker;
    TReady ready;

    void Work(TIEEncodePreview* owner) {
        for (;;) {
            std::unique_ptr<Job> job;
            {
                std::unique_lock lock(m);
                wake.wait(lock, [&] { return stopping || waiting; });
                if (stopping) return;
                job = std::move(waiting);
            }
            TIEEncodeResult result = Encode(job->image, job->params, job->type);
            const uint64_t generation = job->generation;
            TThread::ForceQueue(
                nullptr, [this, generation, result = std::move(result)] { Answer(generation, result); }, owner);
        }
    }

    // Main thread: only the newest request's answer is shown; older ones were overtaken.
    void Answer(uint64_t generation, const TIEEncodeResult& result) {
        if (generation != requested) return;
        answered = generation;
        if (ready) ready(result);
    }
};

TIEEncodePreview::TIEEncodePreview(TReady ready) : state_(std::make_shared<TState>()) {
    state_->ready = std::move(ready);
}

TIEEncodePreview::~TIEEncodePreview() {
    {
        std::lock_guard lock(state_->m);
        state_->stopping = true;
        state_->waiting.reset();
    }
    state_->wake.notify_all();
    if (state_->worker.joinable()) state_->worker.join();
    RemoveQueuedEvents(this);
}

void TIEEncodePreview::Request(const TIEBitmap& image, const TIOParams& params, TIOFileType type) {
    auto job = std::make_unique<TState::Job>();
    job->image.Assign(&image);
    job->params.Assign(params);
    job->type = type;
    job->generation = ++state_->requested;
    {
        std::lock_guard lock(state_->m);
        state_->waiting = std::move(job);
        if (!state_->worker.joinable()) state_->worker = std::thread([s = state_.get(), this] { s->Work(this); });
    }
    state_->wake.notify_one();
}

bool TIEEncodePreview::Busy() const { return state_->answered != state_->requested; }

TIEEncodeResult TIEEncodePreview::Encode(const TIEBitmap& image, const TIOParams& params, TIOFileType type) {
    TIEEncodeResult r;
    r.FileType = type;
    if (type == ioUnknown || image.IsEmpty()) return r;
    try {
        // The writers only read the bitmap.
        TImageEnIO io(const_cast<TIEBitmap*>(&image));
        io.Params.Assign(params);
        TMemoryStream encoded;
        io.SaveToStream(&encoded, type);
        r.Bytes = encoded.Size();
        const IECodec* codec = IEFindCodec(type);
        if (codec && codec->read) {
            encoded.SetPosition(0);
            auto decoded = std::make_shared<TIEBitmap>();
            TImageEnIO back(decoded.get());
            if (back.LoadFromStreamFormat(&encoded, type)) r.Decoded = std::move(decoded);
        }
    } catch (const std::bad_alloc&) {
        r = TIEEncodeResult{type, 0, nullptr, "not enough memory"};
    } catch (const std::exception& e) {
        r = TIEEncodeResult{type, 0, nullptr, e.what()};
    }
    return r;
}
