#include "platform/imaging/IEEncodePreview.h"

#include "platform/core/Streams.h"
#include "platform/core/Threads.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/codecs/Codec.h"
#include "platform/graphics/PictureMemory.h"

#include <algorithm>
#include <cmath>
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
    if (result.Bytes > 0)
        return result.Reduced ? "File size: about " + IEByteSizeText(result.Bytes) + " (estimated)"
                              : "File size: " + IEByteSizeText(result.Bytes);
    // Memory the preview could not have says nothing of what the save can write.
    if (result.OutOfMemory) return "No preview: " + result.Error;
    return result.Error.IsEmpty() ? AnsiString("No preview") : "Cannot be written: " + result.Error;
}

int64_t IEPreviewPixelsFor(TIOFileType type) {
    return type == ioJP2 || type == ioJ2K ? kIEPreviewPixelsJpeg2000 : kIEPreviewPixels;
}

void IEReduceForPreview(const TIEBitmap& image, TIEBitmap& reduced, int64_t most) {
    const int64_t pixels = int64_t(image.Width()) * image.Height();
    if (pixels <= most || most < 1) {
        reduced.Assign(&image);
        return;
    }
    const double scale = std::sqrt(double(most) / double(pixels));
    const int width = std::max(1, int(image.Width() * scale)), height = std::max(1, int(image.Height() * scale));
    const int sampledWidth = std::min(image.Width(), 2 * width), sampledHeight = std::min(image.Height(), 2 * height);
    TIEBitmap sampled;
    sampled.Allocate(sampledWidth, sampledHeight, image.PixelFormat());
    if (image.HasAlphaChannel()) sampled.AlphaChannel();
    image.StretchRectTo(&sampled, 0, 0, sampledWidth, sampledHeight, 0, 0, image.Width(), image.Height(), rfNone);
    reduced.Allocate(width, height, image.PixelFormat());
    if (image.HasAlphaChannel()) reduced.AlphaChannel();
    sampled.StretchRectTo(&reduced, 0, 0, width, height, 0, 0, sampledWidth, sampledHeight, rfTriangle);
    if (reduced.HasAlphaChannel()) reduced.AlphaChannel()->SyncFull();
}

struct TIEEncodePreview::TState {
    struct Job {
        TIEBitmap image;
        TIOParams params;
        TIOFileType type = ioUnknown;
        int64_t standsFor = 0;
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
            TIEEncodeResult result = Encode(job->image, job->params, job->type, 0, job->standsFor);
            const uint64_t generation = job->generation;
            job.reset();  // the shared pixels go back before the answer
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

void TIEEncodePreview::Request(const TIEBitmap& image, const TIOParams& params, TIOFileType type,
                               int64_t standsFor) {
    auto job = std::make_unique<TState::Job>();
    // Shared, not copied: a large picture is reduced on the worker. The calling thread writes
    // it only after a copy of its own (the pixels are copied on write).
    job->image.Share(&image);
    job->params.Assign(params);
    job->type = type;
    job->standsFor = standsFor;
    job->generation = ++state_->requested;
    {
        std::lock_guard lock(state_->m);
        state_->waiting = std::move(job);
        if (!state_->worker.joinable()) state_->worker = std::thread([s = state_.get(), this] { s->Work(this); });
    }
    state_->wake.notify_one();
}

bool TIEEncodePreview::Busy() const { return state_->answered != state_->requested; }

TIEEncodeResult TIEEncodePreview::Encode(const TIEBitmap& image, const TIOParams& params, TIOFileType type,
                                         int64_t most, int64_t standsFor) {
    TIEEncodeResult r;
    r.FileType = type;
    if (type == ioUnknown || image.IsEmpty()) return r;
    if (most <= 0) most = IEPreviewPixelsFor(type);
    try {
        const int64_t pixels = int64_t(image.Width()) * image.Height();
        auto encoded = std::make_shared<TIEBitmap>();
        // A reduced copy made by the caller stands for its picture as much as one made here.
        const int64_t whole = std::max(pixels, standsFor);
        if (pixels > most) {
            IEReduceForPreview(image, *encoded, most);
            r.Reduced = true;
        } else {
            encoded->Share(&image);
        }
        r.Encoded = encoded;
        // The writers only read the bitmap.
        TImageEnIO io(encoded.get());
        io.Params.Assign(params);
        TMemoryStream stream;
        io.SaveToStream(&stream, type);
        r.Bytes = stream.Size();
        if (whole > pixels) r.Reduced = true;
        if (r.Reduced)
            r.Bytes = int64_t(double(r.Bytes) * double(whole) / (double(encoded->Width()) * encoded->Height()));
        const IECodec* codec = IEFindCodec(type);
        if (codec && codec->read) {
            stream.SetPosition(0);
            auto decoded = std::make_shared<TIEBitmap>();
            TImageEnIO back(decoded.get());
            if (back.LoadFromStreamFormat(&stream, type)) r.Decoded = std::move(decoded);
        }
    } catch (const EPictureMemory&) {
        r = TIEEncodeResult{type, 0, nullptr, nullptr, false, "not enough memory", true};
    } catch (const std::bad_alloc&) {
        r = TIEEncodeResult{type, 0, nullptr, nullptr, false, "not enough memory", true};
    } catch (const std::exception& e) {
        r = TIEEncodeResult{type, 0, nullptr, nullptr, false, e.what(), false};
    }
    return r;
}
