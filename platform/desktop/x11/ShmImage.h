#pragma once
// Screen pixels through one MIT-SHM segment kept between grabs (mode 0600, marked for
// removal as soon as the server attached it, detached once grabs paused for the idle period
// and before the connection closes),
// with XGetImage where shared memory cannot be had (a remote display).

#include "platform/desktop/IdleRelease.h"
#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <cstdint>

class TBitmap;
struct _XImage;

namespace desktop {

class XConnection;

class ShmImage {
public:
    ShmImage(XConnection& connection, bool haveShm);
    ShmImage(const ShmImage&) = delete;
    ShmImage& operator=(const ShmImage&) = delete;
    ~ShmImage();

    // Copies rect of the drawable (which must lie inside it) into bitmap at (x, y), pixels
    // as B,G,R,0.
    bool Grab(uint32_t drawable, const TRect& rect, TBitmap& bitmap, int x, int y);
    // Without shared memory, for drawables of another visual (masks as the visual's).
    bool GrabPlain(uint32_t drawable, const TRect& rect, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                   TBitmap& bitmap, int x, int y);
    bool UsesSharedMemory() const { return attached_; }

private:
    bool Ensure(size_t bytes);
    void Release();

    XConnection& connection_;
    bool haveShm_;
    bool attached_ = false;
    int shmId_ = -1;
    void* address_ = nullptr;
    size_t size_ = 0;
    unsigned long segment_ = 0;  // the server's id of the attached segment
    IdleRelease idle_{[this] { Release(); }};
};

// An image's pixels into bitmap at (x, y) as B,G,R,0; masks of 0 take the image's own.
void CopyXImage(const _XImage* image, uint32_t redMask, uint32_t greenMask, uint32_t blueMask, TBitmap& bitmap,
                int x, int y);

}  // namespace desktop
