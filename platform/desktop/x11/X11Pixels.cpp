#include "platform/desktop/GrabTarget.h"
#include "platform/desktop/x11/ShmImage.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/graphics/Bitmap.h"

#include "platform/desktop/x11/X11Private.h"

namespace desktop {

bool X11Desktop::GrabScreen(const TRect& rect, TBitmap& bitmap) {
    TRect on;
    if (!PrepareGrabTarget(rect, ScreenRect(), bitmap, on)) return false;
    // What the program last asked of its own windows (hide, show, paint) has reached the
    // server before the pixels are read.
    if (ownSync_) ownSync_();
    // The server refuses (BadMatch) a request reaching past the root: only the part on the
    // screen is asked for. A screen made smaller since the last notification was taken in
    // refuses what lay on the old one: asked again within the new size.
    bool grabbed = IsRectEmpty(on) || shm_->Grab(root_, on, bitmap, on.Left - rect.Left, on.Top - rect.Top);
    if (!grabbed && CatchUpWithScreenSize()) {
        grabbed = PrepareGrabTarget(rect, ScreenRect(), bitmap, on) &&
                  (IsRectEmpty(on) || shm_->Grab(root_, on, bitmap, on.Left - rect.Left, on.Top - rect.Top));
    }
    if (!grabbed) {
        bitmap.SetSize(0, 0);
        return false;
    }
    bitmap.PixelsChanged();
    return true;
}

bool X11Desktop::PrintWindow(HWND wnd, TBitmap& bitmap) {
    if (printer_ && printer_(wnd, bitmap)) return true;
    if (!haveComposite_ || !connection_.Usable()) return false;
    bool inside = false;
    const uint32_t client = ClientOf(wnd, &inside);
    TRect want;
    if (!client || !GetWindowRect(inside ? wnd : client, want)) return false;
    // The compositing manager redirects top-level windows: the frame's off-screen copy
    // holds the window with its decorations.
    const uint32_t top = TopLevelOf(client);
    Display* d = connection_.get();
    XWindowAttributes a{};
    if (!top || !XGetWindowAttributes(d, top, &a) || a.map_state != IsViewable) return false;
    const TRect topRect = Bounds(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
    ErrorTrap trap(connection_);
    const unsigned long pixmap = XCompositeNameWindowPixmap(d, top);
    if (!trap.Ok()) return false;  // not redirected
    x11::PixmapOwner owner(d, pixmap);
    TRect on;
    if (!PrepareGrabTarget(want, topRect, bitmap, on) || IsRectEmpty(on)) return false;
    TRect source = on;
    OffsetRect(source, -topRect.Left, -topRect.Top);
    if (!shm_->GrabPlain(uint32_t(pixmap), source, uint32_t(a.visual->red_mask), uint32_t(a.visual->green_mask),
                         uint32_t(a.visual->blue_mask), bitmap, on.Left - want.Left, on.Top - want.Top)) {
        bitmap.SetSize(0, 0);
        return false;
    }
    bitmap.PixelsChanged();
    return true;
}

bool X11Desktop::GetCursorImage(CursorImage& image) {
    if (!haveFixes_ || !connection_.Usable()) return false;
    x11::XPtr<XFixesCursorImage> cursor(XFixesGetCursorImage(connection_.get()));
    if (!cursor || !cursor->pixels || cursor->width == 0 || cursor->height == 0) return false;
    image.Width = cursor->width;
    image.Height = cursor->height;
    image.HotX = cursor->xhot;
    image.HotY = cursor->yhot;
    const size_t count = size_t(cursor->width) * size_t(cursor->height);
    image.Pixels.resize(count);
    // One premultiplied ARGB pixel in the low 32 bits of each unsigned long.
    for (size_t i = 0; i < count; ++i) image.Pixels[i] = uint32_t(cursor->pixels[i]);
    return true;
}

}  // namespace desktop
