#pragma once
// Thumbnails of image files for the layer's file lists and grids. One loader serves the whole
// program: the image layer's (platform/imaging/ThumbnailLoader.h), installed at start-up.
// It decodes on worker threads, never on the main thread, and hands every result to the main
// thread. Until a loader is installed, lists show file icons only.

#include "platform/core/AnsiString.h"

#include <cstdint>
#include <functional>
#include <memory>

class TBitmap;
class TObject;

struct TThumbnailRequest {
    AnsiString Path;
    // With the path and the box, these tell a changed file from the one a cached picture
    // was made of.
    uint64_t FileSize = 0;
    uint64_t WriteTime = 0;  // a file time (100 ns units)
    // The box the picture is fitted into, aspect kept; small pictures are not enlarged.
    int Width = 0;
    int Height = 0;
};

// A pf32bit picture; null when the file could not be decoded.
using TThumbnail = std::shared_ptr<const TBitmap>;
using TThumbnailReady = std::function<void(const TThumbnail& picture)>;

class TThumbnailLoader {
public:
    virtual ~TThumbnailLoader() = default;
    // The cached result: true when the request was answered before (picture null when the
    // file failed then).
    virtual bool Find(const TThumbnailRequest& request, TThumbnail& picture) = 0;
    // Decodes on a worker thread; ready runs later on the main thread (queued for owner, see
    // TThread::Queue). The newest requests are served first, so what a list shows now comes
    // before what it showed a moment ago.
    virtual void Request(const TThumbnailRequest& request, TObject* owner, TThumbnailReady ready) = 0;
    // Forgets the requests of owner: once it returns, none of their ready calls runs.
    virtual void Cancel(TObject* owner) = 0;
};

// The installed loader (not owned); null when none.
TThumbnailLoader* ThumbnailLoader();
void SetThumbnailLoader(TThumbnailLoader* loader);
