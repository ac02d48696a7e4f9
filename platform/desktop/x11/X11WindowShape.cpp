// A window's own shape (the SHAPE extension's bounding region) as a region.
#include "platform/desktop/x11/X11Desktop.h"

#include "platform/graphics/Region.h"

#include "platform/desktop/x11/X11Private.h"

namespace desktop {

int X11Desktop::GetWindowRgn(HWND wnd, HRGN rgn) {
    if (!rgn || !wnd || !connection_.Usable()) return ERROR;
    bool inside = false;
    const uint32_t client = ClientOf(wnd, &inside);
    // A frame stands for its client; the client's shape then moves by the frame's left and
    // top widths, since the window rectangle includes them.
    const uint32_t shaped = client && !inside ? client : wnd;
    const TRect frame = client && !inside ? ExtentsProperty(client, atoms_._NET_FRAME_EXTENTS) : TRect();

    Display* d = connection_.get();
    ErrorTrap trap(connection_);
    int boundingShaped = 0, clipShaped = 0, x = 0, y = 0;
    unsigned int w = 0, h = 0;
    // Every window has a bounding region; only one set by its program is a shape of its own.
    if (!XShapeQueryExtents(d, shaped, &boundingShaped, &x, &y, &w, &h, &clipShaped, &x, &y, &w, &h) ||
        !trap.OkSoFar() || !boundingShaped)
        return ERROR;
    int count = 0, ordering = 0;
    x11::XPtr<XRectangle> rects(XShapeGetRectangles(d, shaped, ShapeBounding, &count, &ordering));
    if (!trap.OkSoFar()) return ERROR;

    SetRectRgn(rgn, 0, 0, 0, 0);
    TRegion part;
    for (int i = 0; i < count; ++i) {
        const XRectangle& r = rects.get()[i];
        const int left = r.x + frame.Left, top = r.y + frame.Top;
        SetRectRgn(&part, left, top, left + r.width, top + r.height);
        CombineRgn(rgn, rgn, &part, RGN_OR);
    }
    return GetRgnBox(rgn, nullptr);
}

}  // namespace desktop
