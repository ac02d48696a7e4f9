#include "platform/desktop/x11/X11Desktop.h"
#include "platform/desktop/x11/WindowProcess.h"

#include <chrono>
#include <thread>

#include "platform/desktop/x11/X11Private.h"

namespace desktop {

namespace {

constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;
// EWMH source indication of a pager: managers follow it without focus-stealing checks.
constexpr long kSourcePager = 2;

using Clock = std::chrono::steady_clock;
constexpr auto kSettleLimit = std::chrono::milliseconds(250);
constexpr auto kPollStep = std::chrono::milliseconds(2);
// One frame of a compositing manager at 60 Hz, rounded up.
constexpr auto kCompositorFrame = std::chrono::milliseconds(20);

// Polls until done() holds or the limit passes; the last answer.
template <class F>
bool PollUntil(F done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

}  // namespace

bool X11Desktop::IsWindow(HWND wnd) {
    if (!connection_.Usable() || !wnd) return false;
    XWindowAttributes a{};
    return XGetWindowAttributes(connection_.get(), wnd, &a) != 0;
}

bool X11Desktop::Unmanaged(uint32_t topLevel) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(connection_.get(), topLevel, &a)) return false;
    return a.override_redirect || !WindowManagerRunning();
}

uint32_t X11Desktop::ClientOf(uint32_t wnd, bool* inside) {
    if (inside) *inside = false;
    if (!connection_.Usable() || !wnd || wnd == root_) return 0;
    uint32_t current = wnd;
    for (int depth = 0; depth < 64; ++depth) {
        if (HasWmState(current)) {
            if (inside) *inside = current != wnd;
            return current;
        }
        const uint32_t parent = XParent(current);
        if (!parent) return 0;
        if (parent == root_) {
            // A top-level without WM_STATE: a manager's frame (wnd is the frame or one of
            // its decorations), or a window no manager looks after.
            if (const uint32_t client = ClientBelow(current)) return client;
            if (!Unmanaged(current)) return 0;
            if (inside) *inside = current != wnd;
            return current;
        }
        current = parent;
    }
    return 0;
}

HWND X11Desktop::GetClientWindow(HWND wnd) { return ClientOf(wnd, nullptr); }

HWND X11Desktop::GetParent(HWND wnd) {
    bool inside = false;
    const uint32_t client = ClientOf(wnd, &inside);
    if (!client) return 0;
    if (inside) return XParent(wnd);
    ::Window owner = 0;
    if (!XGetTransientForHint(connection_.get(), client, &owner)) return 0;
    // ICCCM lets the root stand for "the whole group": no owner window.
    if (!owner || owner == root_ || !IsWindow(uint32_t(owner))) return 0;
    return uint32_t(owner);
}

HWND X11Desktop::WindowFromPoint(const TPoint& p) {
    if (!connection_.Usable()) return 0;
    Display* d = connection_.get();
    ::Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root_, &rootReturn, &parent, &children, &count)) return 0;
    x11::XPtr<::Window> owned(children);
    const std::vector<uint32_t> tops(children, children + count);
    const std::vector<WindowFacts> facts = FactsOf(tops.data(), tops.size());
    const bool managed = WindowManagerRunning();
    for (size_t i = tops.size(); i-- > 0;) {  // top of the stacking order first
        const uint32_t top = tops[i];
        const WindowFacts& a = facts[i];
        if (!a.Ok || !a.Viewable || a.InputOnlyWindow) continue;
        if (!PtInRect(Bounds(a.X, a.Y, a.Width + 2 * a.Border, a.Height + 2 * a.Border), p)) continue;
        uint32_t client = HasWmState(top) ? top : ClientBelow(top);
        if (!client && (a.OverrideRedirect || !managed)) client = top;
        if (!client || overlays_.count(client)) continue;
        return DeepestAt(client, p);
    }
    return 0;
}

uint32_t X11Desktop::DeepestAt(uint32_t client, const TPoint& p) {
    TRect area;
    if (!RootGeometry(client, area) || !PtInRect(area, p)) return client;  // on the decorations
    uint32_t current = client;
    TPoint origin = area.TopLeft();
    for (int depth = 0; depth < 64; ++depth) {
        const std::vector<uint32_t> children = ChildrenOf({current});
        const std::vector<WindowFacts> facts = FactsOf(children.data(), children.size());
        uint32_t next = 0;
        for (size_t i = children.size(); i-- > 0 && !next;) {
            const WindowFacts& a = facts[i];
            if (!a.Ok || !a.Viewable || a.InputOnlyWindow) continue;
            const TRect r = Bounds(origin.x + a.X, origin.y + a.Y, a.Width + 2 * a.Border, a.Height + 2 * a.Border);
            if (!PtInRect(r, p)) continue;
            next = children[i];
            origin = TPoint(r.Left + a.Border, r.Top + a.Border);
        }
        if (!next) return current;
        current = next;
    }
    return current;
}

bool X11Desktop::IsWindowVisible(HWND wnd) {
    if (!connection_.Usable() || !wnd) return false;
    Display* d = connection_.get();
    bool inside = false;
    const uint32_t client = ClientOf(wnd, &inside);
    XWindowAttributes a{};
    if (!client) return XGetWindowAttributes(d, wnd, &a) && a.map_state == IsViewable;
    bool visible = false;
    const auto state = Property32(client, atoms_.WM_STATE, atoms_.WM_STATE, 2);
    if (!state.empty())
        visible = state[0] == kIconicState ||  // minimised windows count as visible
                  // A normal client that unmapped itself is being withdrawn: the window
                  // manager has not said so yet.
                  (state[0] == kNormalState && XGetWindowAttributes(d, client, &a) && a.map_state != IsUnmapped);
    else
        visible = XGetWindowAttributes(d, client, &a) && a.map_state != IsUnmapped;
    for (uint32_t w = wnd; visible && inside && w && w != client; w = XParent(w))
        visible = XGetWindowAttributes(d, w, &a) && a.map_state != IsUnmapped;
    return visible;
}

bool X11Desktop::IsIconic(HWND wnd) {
    bool inside = false;
    const uint32_t client = ClientOf(wnd, &inside);
    if (!client || inside) return false;
    const auto state = Property32(client, atoms_.WM_STATE, atoms_.WM_STATE, 2);
    if (!state.empty() && state[0] == kIconicState) return true;
    for (uint32_t s : Property32(client, atoms_._NET_WM_STATE, XA_ATOM))
        if (s == atoms_._NET_WM_STATE_HIDDEN) return true;
    return false;
}

bool X11Desktop::IsZoomed(HWND wnd) {
    bool inside = false;
    const uint32_t client = ClientOf(wnd, &inside);
    if (!client || inside) return false;
    bool vertical = false, horizontal = false;
    for (uint32_t s : Property32(client, atoms_._NET_WM_STATE, XA_ATOM)) {
        vertical = vertical || s == atoms_._NET_WM_STATE_MAXIMIZED_VERT;
        horizontal = horizontal || s == atoms_._NET_WM_STATE_MAXIMIZED_HORZ;
    }
    return vertical && horizontal;
}

AnsiString X11Desktop::GetClassName(HWND wnd) {
    if (!connection_.Usable() || !wnd) return AnsiString();
    XClassHint hint{};
    if (!XGetClassHint(connection_.get(), wnd, &hint)) return AnsiString();
    x11::XPtr<char> name(hint.res_name), cls(hint.res_class);
    return cls ? AnsiString(cls.get()) : AnsiString();
}

AnsiString X11Desktop::GetWindowText(HWND wnd) {
    if (!connection_.Usable() || !wnd) return AnsiString();
    std::string text;
    if (Property8(wnd, atoms_._NET_WM_NAME, atoms_.UTF8_STRING, text)) return AnsiString(std::move(text));
    XTextProperty property{};
    if (!XGetWMName(connection_.get(), wnd, &property)) return AnsiString();
    x11::XPtr<unsigned char> value(property.value);
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(connection_.get(), &property, &list, &count) < x11::kSuccess) return AnsiString();
    x11::TextListPtr owned(list);
    return count > 0 && list[0] ? AnsiString(list[0]) : AnsiString();
}

bool X11Desktop::GetWindowRect(HWND wnd, TRect& rect) {
    bool inside = false;
    const uint32_t client = ClientOf(wnd, &inside);
    if (!client || inside) return RootGeometry(wnd, rect);
    if (!RootGeometry(client, rect)) return false;
    const TRect frame = ExtentsProperty(client, atoms_._NET_FRAME_EXTENTS);
    rect = TRect(rect.Left - frame.Left, rect.Top - frame.Top, rect.Right + frame.Right, rect.Bottom + frame.Bottom);
    return true;
}

bool X11Desktop::GetExtendedFrameBounds(HWND wnd, TRect& rect) {
    bool inside = false;
    const uint32_t client = ClientOf(wnd, &inside);
    if (!client || inside || !GetWindowRect(client, rect)) return false;
    const TRect shadow = ExtentsProperty(client, atoms_._GTK_FRAME_EXTENTS);
    rect = TRect(rect.Left + shadow.Left, rect.Top + shadow.Top, rect.Right - shadow.Right,
                 rect.Bottom - shadow.Bottom);
    return true;
}

bool X11Desktop::GetClientRect(HWND wnd, TRect& rect) {
    if (!connection_.Usable() || !wnd) return false;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(connection_.get(), wnd, &a)) return false;
    rect = TRect(0, 0, a.width, a.height);
    return true;
}

bool X11Desktop::ClientToScreen(HWND wnd, TPoint& p) {
    if (!connection_.Usable() || !wnd) return false;
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(connection_.get(), wnd, root_, p.x, p.y, &x, &y, &child)) return false;
    p = TPoint(x, y);
    return true;
}

bool X11Desktop::IsDesktopWindow(HWND wnd) {
    for (uint32_t type : Property32(wnd, atoms_._NET_WM_WINDOW_TYPE, XA_ATOM))
        if (type == atoms_._NET_WM_WINDOW_TYPE_DESKTOP) return true;
    return false;
}

bool X11Desktop::IsDockWindow(HWND wnd) {
    for (uint32_t type : Property32(wnd, atoms_._NET_WM_WINDOW_TYPE, XA_ATOM))
        if (type == atoms_._NET_WM_WINDOW_TYPE_DOCK) return true;
    return false;
}

bool X11Desktop::IsFullScreen(HWND wnd) {
    for (uint32_t state : Property32(wnd, atoms_._NET_WM_STATE, XA_ATOM))
        if (state == atoms_._NET_WM_STATE_FULLSCREEN) return true;
    return false;
}

HWND X11Desktop::GetWindow(HWND wnd, UINT cmd) {
    if (cmd != GW_CHILD && cmd != GW_HWNDNEXT) return 0;
    bool inside = false;
    const uint32_t client = ClientOf(wnd, &inside);
    if (!client || (!inside && client != wnd)) return 0;  // the root, a frame or its decorations
    if (cmd == GW_HWNDNEXT && !inside) return 0;
    const uint32_t parent = cmd == GW_CHILD ? wnd : XParent(wnd);
    if (!parent) return 0;
    ::Window rootReturn = 0, parentReturn = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(connection_.get(), parent, &rootReturn, &parentReturn, &children, &count)) return 0;
    x11::XPtr<::Window> owned(children);
    // XQueryTree lists the bottom of the stacking order first.
    if (cmd == GW_CHILD) return count > 0 ? uint32_t(children[count - 1]) : 0;
    for (unsigned int i = count; i-- > 0;)
        if (uint32_t(children[i]) == wnd) return i > 0 ? uint32_t(children[i - 1]) : 0;
    return 0;
}

uint32_t X11Desktop::GetWindowProcessId(HWND wnd) { return WindowProcessId(*this, GetClientWindow(wnd)); }

bool X11Desktop::MoveWindowDeluxe(HWND wnd, int left, int top) {
    bool inside = false;
    const uint32_t client = ClientOf(wnd, &inside);
    if (!client || inside) return false;
    Display* d = connection_.get();
    bool sent = false;
    if (WindowManagerRunning()) {
        if (Supported(atoms_._NET_MOVERESIZE_WINDOW)) {
            // North-west gravity: (left, top) is where the frame's outer corner goes.
            const long flags = NorthWestGravity | (1L << 8) | (1L << 9) | (kSourcePager << 12);
            sent = SendRootMessage(client, atoms_._NET_MOVERESIZE_WINDOW, {flags, left, top, 0, 0});
        } else {
            ErrorTrap trap(connection_);
            XMoveWindow(d, client, left, top);  // the manager places the frame's corner there
            sent = trap.Ok();
        }
        if (Supported(atoms_._NET_RESTACK_WINDOW)) {
            SendRootMessage(client, atoms_._NET_RESTACK_WINDOW, {kSourcePager, 0, Above, 0, 0});
        } else {
            ErrorTrap trap(connection_);
            XRaiseWindow(d, client);
            trap.Ok();
        }
    } else {
        ErrorTrap trap(connection_);
        XMoveWindow(d, client, left, top);
        XRaiseWindow(d, client);
        sent = trap.Ok();
    }
    if (!sent) return false;
    return PollUntil(
        [&] {
            TRect r;
            return GetWindowRect(client, r) && r.Left == left && r.Top == top;
        },
        kSettleLimit);
}

HWND X11Desktop::GetForegroundWindow() {
    if (!connection_.Usable()) return 0;
    if (WindowManagerRunning()) {
        const auto active = Property32(root_, atoms_._NET_ACTIVE_WINDOW, XA_WINDOW, 1);
        if (!active.empty()) return active[0] && IsWindow(active[0]) ? active[0] : 0;
    }
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(connection_.get(), &focus, &revert);
    if (focus == x11::kNone || focus == PointerRoot) return 0;
    return GetClientWindow(uint32_t(focus));
}

bool X11Desktop::SetForegroundWindow(HWND wnd) {
    const uint32_t client = GetClientWindow(wnd);
    if (!client) return false;
    if (WindowManagerRunning() && Supported(atoms_._NET_ACTIVE_WINDOW)) {
        const long current = long(GetForegroundWindow());
        if (!SendRootMessage(client, atoms_._NET_ACTIVE_WINDOW, {kSourcePager, x11::kCurrentTime, current, 0, 0}))
            return false;
    } else {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(connection_.get(), client, &a) || a.map_state != IsViewable) return false;
        ErrorTrap trap(connection_);
        XRaiseWindow(connection_.get(), client);
        XSetInputFocus(connection_.get(), client, RevertToParent, x11::kCurrentTime);
        if (!trap.Ok()) return false;
    }
    return PollUntil([&] { return GetForegroundWindow() == client; }, kSettleLimit);
}

bool X11Desktop::RaiseAboveAll(HWND wnd) {
    if (ownSync_) ownSync_();  // a window of the program's own is mapped by now
    const uint32_t top = TopLevelOf(wnd);
    if (!top) return false;
    Display* d = connection_.get();
    ErrorTrap trap(connection_);
    XRaiseWindow(d, top);
    if (!trap.Ok()) return false;
    if (Unmanaged(top)) return true;
    // The manager restacks its frames below the windows it does not look after (and a
    // frame's raise goes to the manager): the program's overlays above the frame come down
    // to just below it instead.
    ::Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, root_, &rootReturn, &parent, &children, &count)) return false;
    x11::XPtr<::Window> owned(children);
    bool above = false;
    for (unsigned int i = 0; i < count; ++i) {
        const uint32_t child = uint32_t(children[i]);
        if (child == top) {
            above = true;
            continue;
        }
        if (!above) continue;
        bool overlay = false;
        for (HWND o : overlays_)
            if (o == child || TopLevelOf(o) == child) overlay = true;
        if (!overlay) continue;
        XWindowChanges changes{};
        changes.sibling = top;
        changes.stack_mode = Below;
        XConfigureWindow(d, child, CWSibling | CWStackMode, &changes);
    }
    return trap.Ok();
}

bool X11Desktop::Unmapped(uint32_t window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(connection_.get(), window, &a)) return true;  // gone
    if (a.map_state == IsViewable) return false;
    const uint32_t frame = TopLevelOf(window);
    if (frame && frame != window && XGetWindowAttributes(connection_.get(), frame, &a) && a.map_state == IsViewable)
        return false;
    return true;
}

bool X11Desktop::WaitUntilUnmapped(const std::vector<HWND>& windows, int timeoutMs) {
    if (ownSync_) ownSync_();  // the unmap requests have reached the server
    if (!connection_.Usable()) return false;
    const bool done = PollUntil(
        [&] {
            for (HWND w : windows)
                if (!Unmapped(w)) return false;
            return true;
        },
        std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0));
    // A compositing manager shows the change one frame later.
    if (done && IsCompositionEnabled()) std::this_thread::sleep_for(kCompositorFrame);
    return done;
}

}  // namespace desktop
