#pragma once
// The program's thumbnail loader (the interface is platform/ui/Thumbnails.h). A few worker
// threads decode: JPEG through the decoder's DCT scaling to the smallest size that still
// covers the thumbnail, every other format the image layer reads in full and then reduced.
// The newest request is served first. A cache keyed by path, file size, write time and box
// keeps the results, failures included, up to a byte limit (least recently used go first).
// Transparent pixels are laid on white.

#include "platform/ui/Thumbnails.h"

#include <cstddef>
#include <memory>

class TIEThumbnailLoader : public TThumbnailLoader {
public:
    // threads 0: one per processor core, at most four.
    explicit TIEThumbnailLoader(int threads = 0, size_t cacheBytes = size_t(64) << 20);
    // Uninstalls itself when installed; waits for the decodes under way.
    ~TIEThumbnailLoader() override;

    bool Find(const TThumbnailRequest& request, TThumbnail& picture) override;
    void Request(const TThumbnailRequest& request, TObject* owner, TThumbnailReady ready) override;
    void Cancel(TObject* owner) override;

    int ThreadCount() const;

private:
    struct TState;
    std::shared_ptr<TState> state_;  // shared with the answers still queued
};

// One thumbnail made now on the calling thread, as the loader's workers make it: fitted into
// width x height with the aspect kept and never enlarged. Null when the file cannot be read
// or decoded.
TThumbnail IEMakeThumbnail(const AnsiString& path, int width, int height);
