#include "platform/imaging/ThumbnailLoader.h"

#include "platform/core/Streams.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IERender.h"
#include "platform/imaging/IEResampleWorkers.h"
#include "platform/imaging/codecs/Codec.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <iterator>
#include <list>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// The image fitted into the box as a pf32bit picture, alpha laid on white.
TThumbnail Reduce(const TIEBitmap& image, int boxWidth, int boxHeight)
{
    const int w = image.Width(), h = image.Height();
    const double scale = std::min({1.0, double(boxWidth) / w, double(boxHeight) / h});
    const int tw = std::max(1, int(std::lround(w * scale))), th = std::max(1, int(std::lround(h * scale)));
    const int channels = image.PixelFormat() == ie8g ? 1 : 3;

    std::vector<uint8_t> colour(size_t(tw) * size_t(th) * size_t(channels));
    IEResampleBlock(image.Scanline(0), image.RowLen(), w, h, channels, colour.data(), tw * channels, tw, th, rfTriangle);
    std::vector<uint8_t> alpha;
    if (const TIEBitmap* a = image.AlphaChannelOrNull()) {
        alpha.resize(size_t(tw) * size_t(th));
        IEResampleBlock(a->Scanline(0), a->RowLen(), w, h, 1, alpha.data(), tw, tw, th, rfTriangle);
    }

    auto out = std::make_shared<TBitmap>(tw, th, pf32bit);
    for (int y = 0; y < th; ++y) {
        uint8_t* d = out->ScanLine(y);
        const uint8_t* s = colour.data() + size_t(y) * size_t(tw) * size_t(channels);
        const uint8_t* a = alpha.empty() ? nullptr : alpha.data() + size_t(y) * size_t(tw);
        for (int x = 0; x < tw; ++x, d += 4) {
            for (int c = 0; c < 3; ++c) {
                const int v = s[x * channels + (channels == 1 ? 0 : c)];
                d[c] = a ? uint8_t((v * a[x] + 255 * (255 - a[x]) + 127) / 255) : uint8_t(v);
            }
            d[3] = 255;
        }
    }
    out->PixelsChanged();
    return out;
}

std::string CacheKey(const TThumbnailRequest& r)
{
    return r.Path.str() + '\0' + std::to_string(r.FileSize) + '\0' + std::to_string(r.WriteTime) + '\0' +
           std::to_string(r.Width) + 'x' + std::to_string(r.Height);
}

}  // namespace

TThumbnail IEMakeThumbnail(const AnsiString& path, int width, int height)
{
    if (width <= 0 || height <= 0) return nullptr;
    try {
        TFileStream file(path, fmOpenRead | fmShareDenyWrite);
        uint8_t head[ieDetectBytes];
        const int32_t n = file.Read(head, sizeof head);
        file.SetPosition(0);
        const IECodec* codec = n > 0 ? IEDetectCodec(head, size_t(n)) : nullptr;
        if (!codec || !codec->read) return nullptr;
        TIEBitmap image;
        TIOParams params;
        if (codec->type == ioJPEG) IEReadJpegReduced(file, image, params, width, height);
        else codec->read(file, image, params);
        if (image.IsEmpty()) return nullptr;
        return Reduce(image, width, height);
    } catch (const std::exception&) {
        return nullptr;  // damaged, unreadable or too large: the caller keeps its icon
    }
}

struct TIEThumbnailLoader::TState {
    struct Waiter {
        TObject* owner;
        uint64_t generation;  // the owner's cancel count when it asked
        TThumbnailReady ready;
    };
    struct Job {
        TThumbnailRequest request;
        std::string key;
        std::vector<Waiter> waiters;
    };
    struct Entry {
        TThumbnail picture;
        size_t bytes;
        std::list<std::string>::iterator age;
    };

    std::mutex m;
    std::condition_variable wake;
    bool stopping = false;
    std::list<std::shared_ptr<Job>> pending;  // the newest at the back
    // Each pending job by its key: a list scrolled through thousands of pictures asks for
    // each one, and again for those it shows again.
    std::unordered_map<std::string, std::list<std::shared_ptr<Job>>::iterator> pendingByKey;
    std::unordered_map<TObject*, uint64_t> cancels;
    std::unordered_map<std::string, Entry> cache;
    std::list<std::string> ages;  // the most recently used at the front
    size_t cacheBytes = 0;
    size_t cacheLimit;
    std::vector<std::thread> workers;

    explicit TState(size_t limit) : cacheLimit(limit) {}

    // Under m.
    bool Lookup(const std::string& key, TThumbnail& picture) {
        auto it = cache.find(key);
        if (it == cache.end()) return false;
        ages.splice(ages.begin(), ages, it->second.age);
        picture = it->second.picture;
        return true;
    }

    // Under m.
    void Store(const std::string& key, const TThumbnail& picture) {
        if (cache.count(key)) return;
        const size_t bytes = 64 + (picture ? size_t(picture->Stride()) * size_t(picture->Height()) : 0);
        ages.push_front(key);
        cache.emplace(key, Entry{picture, bytes, ages.begin()});
        cacheBytes += bytes;
        while (cacheBytes > cacheLimit && ages.size() > 1) {
            auto old = cache.find(ages.back());
            cacheBytes -= old->second.bytes;
            cache.erase(old);
            ages.pop_back();
        }
    }

    // Under m: queues the picture for every waiter that was not cancelled since it asked.
    // Always queued, also from the main thread, so no answer runs inside Request.
    static void Answer(const std::shared_ptr<TState>& self, Job& job, const TThumbnail& picture) {
        for (Waiter& w : job.waiters) {
            if (self->cancels[w.owner] != w.generation) continue;
            TObject* owner = w.owner;
            const uint64_t generation = w.generation;
            std::weak_ptr<TState> state = self;
            TThread::ForceQueue(
                nullptr,
                [state, owner, generation, ready = std::move(w.ready), picture] {
                    const std::shared_ptr<TState> s = state.lock();
                    if (!s) return;  // the loader is gone
                    {
                        std::lock_guard lock(s->m);
                        if (s->stopping || s->cancels[owner] != generation) return;
                    }
                    ready(picture);
                },
                owner);
        }
    }

    static void Work(const std::shared_ptr<TState>& self) {
        for (;;) {
            std::shared_ptr<Job> job;
            TThumbnail picture;
            {
                std::unique_lock lock(self->m);
                self->wake.wait(lock, [&] { return self->stopping || !self->pending.empty(); });
                if (self->stopping) return;
                job = self->pending.back();
                self->pending.pop_back();
                self->pendingByKey.erase(job->key);
                // Made meanwhile for an earlier request of the same picture.
                if (self->Lookup(job->key, picture)) {
                    Answer(self, *job, picture);
                    continue;
                }
            }
            try {
                picture = IEMakeThumbnail(job->request.Path, job->request.Width, job->request.Height);
            } catch (const std::bad_alloc&) {
                picture = nullptr;
            }
            std::lock_guard lock(self->m);
            self->Store(job->key, picture);
            Answer(self, *job, picture);
        }
    }
};

TIEThumbnailLoader::TIEThumbnailLoader(int threads, size_t cacheBytes) : state_(std::make_shared<TState>(cacheBytes))
{
    if (threads <= 0) threads = std::clamp(IECoreCount(), 1, 4);
    for (int i = 0; i < threads; ++i) state_->workers.emplace_back([s = state_] { TState::Work(s); });
}

TIEThumbnailLoader::~TIEThumbnailLoader()
{
    if (ThumbnailLoader() == this) SetThumbnailLoader(nullptr);
    {
        std::lock_guard lock(state_->m);
        state_->stopping = true;
        state_->pending.clear();
        state_->pendingByKey.clear();
    }
    state_->wake.notify_all();
    for (std::thread& t : state_->workers) t.join();
}

int TIEThumbnailLoader::ThreadCount() const { return int(state_->workers.size()); }

bool TIEThumbnailLoader::Find(const TThumbnailRequest& request, TThumbnail& picture)
{
    std::lock_guard lock(state_->m);
    return state_->Lookup(CacheKey(request), picture);
}

void TIEThumbnailLoader::Request(const TThumbnailRequest& request, TObject* owner, TThumbnailReady ready)
{
    std::string key = CacheKey(request);
    {
        std::lock_guard lock(state_->m);
        const TState::Waiter waiter{owner, state_->cancels[owner], std::move(ready)};
        TThumbnail picture;
        if (state_->Lookup(key, picture)) {
            TState::Job done{request, key, {waiter}};
            TState::Answer(state_, done, picture);
            return;
        }
        auto& pending = state_->pending;
        if (auto same = state_->pendingByKey.find(key); same != state_->pendingByKey.end()) {
            // Asked again: it moves up to be served next.
            (*same->second)->waiters.push_back(waiter);
            pending.splice(pending.end(), pending, same->second);
        } else {
            pending.push_back(std::make_shared<TState::Job>(TState::Job{request, key, {waiter}}));
            state_->pendingByKey.emplace(std::move(key), std::prev(pending.end()));
        }
    }
    state_->wake.notify_one();
}

void TIEThumbnailLoader::Cancel(TObject* owner)
{
    std::lock_guard lock(state_->m);
    ++state_->cancels[owner];
    auto& pending = state_->pending;
    for (auto it = pending.begin(); it != pending.end();) {
        std::erase_if((*it)->waiters, [&](const TState::Waiter& w) { return w.owner == owner; });
        if ((*it)->waiters.empty()) {
            state_->pendingByKey.erase((*it)->key);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}
