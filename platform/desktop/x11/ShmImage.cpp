#include "platform/desktop/x11/ShmImage.h"

#include "platform/desktop/GrabTarget.h"
#include "platform/desktop/x11/XConnection.h"
#include "platform/graphics/Bitmap.h"

#include <bit>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include "platform/desktop/x11/X11Private.h"

namespace desktop {

namespace {

#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;  // Linux 5.14
#endif

// A channel of a TrueColor pixel scaled to 8 bits.
struct Channel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;
    explicit Channel(uint32_t mask) : Mask(mask) {
        if (!mask) return;
        Shift = std::countr_zero(mask);
        Max = mask >> Shift;
    }
    uint8_t Of(unsigned long pixel) const {
        if (!Max) return 0;
        const uint32_t v = (uint32_t(pixel) & Mask) >> Shift;
        return uint8_t((v * 255 + Max / 2) / Max);
    }
};

}  // namespace

void CopyXImage(const _XImage* image, uint32_t redMask, uint32_t greenMask, uint32_t blueMask, TBitmap& bitmap,
                int x, int y) {
    XImage* im = const_cast<XImage*>(image);
    if (!redMask && !greenMask && !blueMask) {
        redMask = uint32_t(im->red_mask);
        greenMask = uint32_t(im->green_mask);
        blueMask = uint32_t(im->blue_mask);
    }
    if (im->bits_per_pixel == 32 && im->byte_order == LSBFirst && redMask == 0xFF0000 && greenMask == 0xFF00 &&
        blueMask == 0xFF) {
        CopyPixelRows(reinterpret_cast<const uint8_t*>(im->data), im->bytes_per_line, im->width, im->height, bitmap,
                      x, y);
        return;
    }
    // Other TrueColor layouts (16-bit, 24-bit packed, other byte orders): pixel by pixel.
    const Channel r(redMask), g(greenMask), b(blueMask);
    for (int row = 0; row < im->height; ++row) {
        uint8_t* d = bitmap.ScanLine(y + row) + size_t(x) * 4;
        for (int col = 0; col < im->width; ++col, d += 4) {
            const unsigned long p = XGetPixel(im, col, row);
            d[0] = b.Of(p);
            d[1] = g.Of(p);
            d[2] = r.Of(p);
            d[3] = 0;
        }
    }
}

ShmImage::ShmImage(XConnection& connection, bool haveShm) : connection_(connection), haveShm_(haveShm) {}

ShmImage::~ShmImage() { Release(); }

void ShmImage::Release() {
    if (attached_ && connection_.Usable()) {
        XShmSegmentInfo info{};
        info.shmseg = segment_;
        info.shmid = shmId_;
        info.shmaddr = static_cast<char*>(address_);
        XShmDetach(connection_.get(), &info);
        XSync(connection_.get(), x11::kFalse);
    }
    if (address_) shmdt(address_);
    attached_ = false;
    address_ = nullptr;
    shmId_ = -1;
    size_ = 0;
    segment_ = 0;
}

bool ShmImage::Ensure(size_t bytes) {
    if (attached_ && size_ >= bytes) return true;
    Release();
    if (!haveShm_ || !connection_.Usable() || bytes == 0) return false;
    shmId_ = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shmId_ < 0) {
        haveShm_ = false;
        return false;
    }
    address_ = shmat(shmId_, nullptr, 0);
    if (address_ == reinterpret_cast<void*>(-1)) {
        address_ = nullptr;
        shmctl(shmId_, IPC_RMID, nullptr);
        shmId_ = -1;
        haveShm_ = false;
        return false;
    }
    // Its pages at once, in one call, instead of one fault for each as the server writes the
    // first grab and the copy out of it reads them (a kernel before 5.14 says no: no harm).
    madvise(address_, bytes, kPopulateWrite);
    XShmSegmentInfo info{};
    info.shmid = shmId_;
    info.shmaddr = static_cast<char*>(address_);
    info.readOnly = x11::kFalse;
    ErrorTrap trap(connection_);
    XShmAttach(connection_.get(), &info);
    const bool ok = trap.Ok();  // after this round trip the server holds the segment
    shmctl(shmId_, IPC_RMID, nullptr);  // so it goes away with its last user, even after a crash
    if (!ok) {  // a remote display: no shared memory from now on
        shmdt(address_);
        address_ = nullptr;
        shmId_ = -1;
        haveShm_ = false;
        return false;
    }
    segment_ = info.shmseg;
    size_ = bytes;
    attached_ = true;
    return true;
}

bool ShmImage::Grab(uint32_t drawable, const TRect& rect, TBitmap& bitmap, int x, int y) {
    if (!connection_.Usable() || IsRectEmpty(rect)) return false;
    Display* d = connection_.get();
    if (haveShm_) {
        const int screen = DefaultScreen(d);
        XShmSegmentInfo info{};
        x11::ImagePtr image(XShmCreateImage(d, DefaultVisual(d, screen), unsigned(DefaultDepth(d, screen)), ZPixmap,
                                            nullptr, &info, unsigned(rect.Width()), unsigned(rect.Height())));
        if (image && Ensure(size_t(image->bytes_per_line) * size_t(rect.Height()))) {
            info.shmseg = segment_;
            info.shmid = shmId_;
            info.shmaddr = static_cast<char*>(address_);
            image->obdata = reinterpret_cast<char*>(&info);
            image->data = info.shmaddr;
            const bool ok = XShmGetImage(d, drawable, image.get(), rect.Left, rect.Top, AllPlanes);
            if (ok) CopyXImage(image.get(), 0, 0, 0, bitmap, x, y);
            image->data = nullptr;  // the segment is ours, not the image's
            image->obdata = nullptr;
            idle_.Restart();
            if (ok) return true;
        }
    }
    return GrabPlain(drawable, rect, 0, 0, 0, bitmap, x, y);
}

bool ShmImage::GrabPlain(uint32_t drawable, const TRect& rect, uint32_t redMask, uint32_t greenMask,
                         uint32_t blueMask, TBitmap& bitmap, int x, int y) {
    if (!connection_.Usable() || IsRectEmpty(rect)) return false;
    x11::ImagePtr image(XGetImage(connection_.get(), drawable, rect.Left, rect.Top, unsigned(rect.Width()),
                                  unsigned(rect.Height()), AllPlanes, ZPixmap));
    if (!image) return false;
    CopyXImage(image.get(), redMask, greenMask, blueMask, bitmap, x, y);
    return true;
}

}  // namespace desktop
