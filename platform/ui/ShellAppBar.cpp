#include "platform/ui/ShellAppBar.h"

#include "platform/desktop/Desktop.h"
#include "platform/ui/Control.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/x11/XcbWindow.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct Bar {
    UINT Callback = 0;
    int Watch = 0;
    std::vector<desktop::MonitorInfo> Others;  // the monitors as the other docks leave them
    bool FullScreenSeen = false;
    bool Reserving = false;
    uint32_t Struts[12] = {};
};

std::map<HWND, Bar>& Bars() {
    static std::map<HWND, Bar> bars;
    return bars;
}

Bar* Find(HWND h) {
    auto it = Bars().find(h);
    return it == Bars().end() ? nullptr : &it->second;
}

// The monitor that holds most of the rectangle (else the nearest): the layer's list, in
// the desktop's order.
TMonitor* MonitorOf(const TRect& r) { return Screen ? Screen->MonitorFromRect(r) : nullptr; }

// Struts reach from the root's edges: a strip counts only along a monitor edge on them.
bool StrutsFor(UINT edge, const TRect& rc, uint32_t (&s)[12]) {
    const TRect screen = desktop::Desktop::Current().ScreenRect();
    const TMonitor* m = MonitorOf(rc);
    if (!m || IsRectEmpty(rc)) return false;
    const TRect bounds = m->BoundsRect();
    std::fill(std::begin(s), std::end(s), 0u);
    auto extent = [](int v) { return uint32_t(std::max(0, v)); };
    switch (edge) {
        case ABE_LEFT:
            if (bounds.Left != screen.Left) return false;
            s[0] = extent(rc.Right - screen.Left);
            s[4] = extent(rc.Top);
            s[5] = extent(rc.Bottom - 1);
            return true;
        case ABE_RIGHT:
            if (bounds.Right != screen.Right) return false;
            s[1] = extent(screen.Right - rc.Left);
            s[6] = extent(rc.Top);
            s[7] = extent(rc.Bottom - 1);
            return true;
        case ABE_TOP:
            if (bounds.Top != screen.Top) return false;
            s[2] = extent(rc.Bottom - screen.Top);
            s[8] = extent(rc.Left);
            s[9] = extent(rc.Right - 1);
            return true;
        case ABE_BOTTOM:
            if (bounds.Bottom != screen.Bottom) return false;
            s[3] = extent(screen.Bottom - rc.Top);
            s[10] = extent(rc.Left);
            s[11] = extent(rc.Right - 1);
            return true;
        default: return false;
    }
}

void Reserve(HWND h, Bar& bar, UINT edge, const TRect& rc) {
    uint32_t s[12];
    const bool reserve = StrutsFor(edge, rc, s);
    if (reserve) {
        if (bar.Reserving && std::equal(std::begin(s), std::end(s), bar.Struts)) return;
        std::copy(std::begin(s), std::end(s), bar.Struts);
        ui_x11::SetStruts(h, bar.Struts);
    } else if (bar.Reserving) {
        ui_x11::SetStruts(h, nullptr);
    }
    bar.Reserving = reserve;
}

// The active window covers the bar's monitor in the full-screen state.
bool FullScreenOnMonitorOf(HWND h) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const HWND active = desk.GetForegroundWindow();
    TWinControl* own = FindControl(h);
    TRect activeRect;
    if (!active || active == h || !own || !desk.IsFullScreen(active) || !desk.GetWindowRect(active, activeRect))
        return false;
    return MonitorOf(activeRect) == MonitorOf(own->BoundsRect());
}

void DesktopChanged(HWND h, const desktop::DesktopChange& change) {
    Bar* bar = Find(h);
    if (!bar) return;
    using K = desktop::DesktopChange;
    if (change.What == K::ActiveWindow || change.What == K::WindowState) {
        const bool fullScreen = FullScreenOnMonitorOf(h);
        if (fullScreen == bar->FullScreenSeen) return;
        bar->FullScreenSeen = fullScreen;
        PostMessage(h, bar->Callback, ABN_FULLSCREENAPP, fullScreen ? 1 : 0);
        return;
    }
    if (change.What == K::Struts && change.Window == h) return;
    std::vector<desktop::MonitorInfo> now = desktop::Desktop::Current().MonitorsWithout(h);
    if (now == bar->Others) return;
    bar->Others = std::move(now);
    if (Screen) Screen->RefreshMonitors();
    PostMessage(h, bar->Callback, ABN_POSCHANGED, 0);
}

}  // namespace

uintptr_t SHAppBarMessage(UINT dwMessage, APPBARDATA* pData) {
    if (!pData) return 0;
    const HWND h = pData->hWnd;
    desktop::IDesktop& desk = desktop::Desktop::Current();
    switch (dwMessage) {
        case ABM_NEW: {
            if (!h || Find(h)) return 0;
            Bar& bar = Bars()[h];
            bar.Callback = pData->uCallbackMessage;
            bar.Others = desk.MonitorsWithout(h);
            bar.Watch = desk.WatchDesktop([h](const desktop::DesktopChange& c) { DesktopChanged(h, c); });
            return 1;
        }
        case ABM_REMOVE: {
            Bar* bar = Find(h);
            if (!bar) return 0;
            if (bar->Reserving) ui_x11::SetStruts(h, nullptr);
            desk.UnwatchDesktop(bar->Watch);
            Bars().erase(h);
            return 1;
        }
        case ABM_QUERYPOS: {
            if (!Find(h)) return 0;
            const std::vector<desktop::MonitorInfo> monitors = desk.MonitorsWithout(h);
            const TMonitor* m = MonitorOf(pData->rc);
            TRect in;
            if (m && size_t(m->MonitorNum()) < monitors.size() &&
                IntersectRect(in, pData->rc, monitors[size_t(m->MonitorNum())].WorkArea))
                pData->rc = in;
            return 1;
        }
        case ABM_SETPOS: {
            Bar* bar = Find(h);
            if (!bar) return 0;
            Reserve(h, *bar, pData->uEdge, pData->rc);
            return 1;
        }
        case ABM_GETAUTOHIDEBAR: return 0;
        case ABM_SETAUTOHIDEBAR:
        case ABM_ACTIVATE:
        case ABM_WINDOWPOSCHANGED: return 1;
        default: return 0;
    }
}

bool AppBarStruts(HWND hWnd, uint32_t (&struts)[12]) {
    const Bar* bar = Find(hWnd);
    if (!bar || !bar->Reserving) return false;
    std::copy(std::begin(bar->Struts), std::end(bar->Struts), struts);
    return true;
}
