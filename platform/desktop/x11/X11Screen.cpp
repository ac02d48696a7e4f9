#include "platform/desktop/ServerResources.h"
#include "platform/desktop/WorkAreas.h"
#include "platform/desktop/x11/X11Desktop.h"

#include <algorithm>
#include <string>

#include "platform/desktop/x11/X11Private.h"

namespace desktop {


// Xlib keeps the size it was told at the start until a notification updates it.
TRect X11Desktop::ScreenRect() {
    if (!connection_.Usable()) return TRect();
    Display* d = connection_.get();
    return TRect(0, 0, DisplayWidth(d, screen_), DisplayHeight(d, screen_));
}

bool X11Desktop::CatchUpWithScreenSize() {
    if (!connection_.Usable() || randrEvent_ < 0) return false;
    Display* d = connection_.get();
    const TRect before = ScreenRect();
    XSync(d, x11::kFalse);
    XEvent e{};
    while (XCheckTypedEvent(d, randrEvent_ + RRScreenChangeNotify, &e)) {
        XRRUpdateConfiguration(&e);
        screenSizeChanged_ = true;
        screenChange_ = Desktop::NewScreenChangeStamp();
    }
    return ScreenRect() != before;
}

uint32_t X11Desktop::ScreenChangeStamp() {
    CatchUpWithScreenSize();
    return screenChange_;
}

std::vector<MonitorInfo> X11Desktop::MonitorsWithout(HWND wnd) {
    std::vector<MonitorInfo> monitors;
    if (!connection_.Usable()) return monitors;
    Display* d = connection_.get();
    const TRect screen = ScreenRect();
    if (haveRandr_) {
        int count = 0;
        x11::MonitorsPtr list(XRRGetMonitors(d, root_, x11::kTrue, &count));
        for (int i = 0; list && i < count; ++i) {
            const XRRMonitorInfo& m = list.get()[i];
            MonitorInfo info;
            info.Bounds = Bounds(m.x, m.y, m.width, m.height);
            info.Primary = m.primary;
            if (m.name) {
                x11::XPtr<char> name(XGetAtomName(d, m.name));
                if (name) info.Name = name.get();
            }
            if (!IsRectEmpty(info.Bounds)) monitors.push_back(info);
        }
    }
    if (monitors.empty()) monitors.push_back(MonitorInfo{screen, screen, true, "screen"});
    bool primary = false;
    for (MonitorInfo& m : monitors) {
        if (primary) m.Primary = false;  // exactly one
        primary = primary || m.Primary;
    }
    if (!primary) monitors.front().Primary = true;

    // Every dock's reserved strips.
    std::vector<Strut> struts;
    for (uint32_t client : ClientsOrTopLevels()) {
        if (wnd && client == wnd) continue;
        auto values = Property32(client, atoms_._NET_WM_STRUT_PARTIAL, XA_CARDINAL, 12);
        if (values.size() < 12) values = Property32(client, atoms_._NET_WM_STRUT, XA_CARDINAL, 4);
        if (values.size() >= 4) struts.push_back(StrutFromProperty(values.data(), int(values.size()), screen));
    }
    ApplyStruts(monitors, screen, struts);
    return monitors;
}

TRect X11Desktop::WorkArea() {
    const auto areas = Property32(root_, atoms_._NET_WORKAREA, XA_CARDINAL);
    const auto current = Property32(root_, atoms_._NET_CURRENT_DESKTOP, XA_CARDINAL, 1);
    const size_t desk = current.empty() ? 0 : current[0];
    if (areas.size() >= 4 * (desk + 1)) {
        // Written by the window manager, limited to what X coordinates can be.
        const uint32_t* a = areas.data() + 4 * desk;
        auto coordinate = [](uint32_t v) { return int(std::min<uint32_t>(v, 0x7FFF)); };
        auto extent = [](uint32_t v) { return int(std::min<uint32_t>(v, 0xFFFF)); };
        return Bounds(coordinate(a[0]), coordinate(a[1]), extent(a[2]), extent(a[3]));
    }
    return ScreenRect();
}

int X11Desktop::ScreenDpi() {
    // Read live: the resources may change after the connection opened.
    std::string resources;
    Property8(root_, XA_RESOURCE_MANAGER, XA_STRING, resources);
    const int dpi = XftDpiFromResources(resources);
    return dpi > 0 ? dpi : 96;
}

bool X11Desktop::IsCompositionEnabled() {
    if (!connection_.Usable()) return false;
    return XGetSelectionOwner(connection_.get(), atoms_.CompositingManager) != x11::kNone;
}

}  // namespace desktop
