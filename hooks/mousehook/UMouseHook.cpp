// UMouseHook, the mouse hook library: reports every pointer move, button and wheel notch
// of the X display to one window of the program, and swallows the pointer or single
// buttons. A record context watches the pointer events of all clients; MouseProc handles
// each on the library's thread. A pointer grab swallows everything while DisableMouse is
// set, passive button grabs on the root window swallow the blocked buttons. Two exports
// move the pointer for the mirrored and wrap-around pointer modes; the hook marks those
// moves as its own.

#include "hooks/common/HookHost.h"
#include "hooks/common/HookSession.h"
#include "hooks/common/InputGrabs.h"
#include "hooks/common/XConnection.h"
#include "hooks/mousehook/MouseMessages.h"
#include "hooks/mousehook/UMouseHook.h"
#include "hooks/mousehook/PointerMath.h"
#include "platform/desktop/InputHooks.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>

#include "hooks/common/X11Private.h"

namespace vthooks {
namespace {

using namespace desktop;
using Clock = std::chrono::steady_clock;

// A move of ours that the server did not report by then (it may not move the pointer at
// all) is forgotten.
constexpr auto kOwnMoveLifetime = std::chrono::seconds(1);

struct RootPoint {
    int X, Y;
};

// Absolute pointer units cover the primary monitor, which need not start at the origin.
RootPoint UnitsToRootPixels(Display* d, uint16_t x, uint16_t y) {
    int left = 0, top = 0;
    int width = DisplayWidth(d, DefaultScreen(d));
    int height = DisplayHeight(d, DefaultScreen(d));
    int event = 0, error = 0;
    if (XRRQueryExtension(d, &event, &error)) {
        int count = 0;
        if (XRRMonitorInfo* monitors = XRRGetMonitors(d, DefaultRootWindow(d), True, &count)) {
            int chosen = 0;
            for (int i = 0; i < count; ++i)
                if (monitors[i].primary) chosen = i;
            if (count > 0 && monitors[chosen].width > 0 && monitors[chosen].height > 0) {
                left = monitors[chosen].x;
                top = monitors[chosen].y;
                width = monitors[chosen].width;
                height = monitors[chosen].height;
            }
            XRRFreeMonitors(monitors);
        }
    }
    return {left + PointerUnitsToPixel(x, width), top + PointerUnitsToPixel(y, height)};
}

class MouseHookHandler final : public HookSession::Handler {
public:
    explicit MouseHookHandler(MouseHookSharedData* record) : record_(record) {}

    void FlagsChanged(HookSession& session) {
        const MouseHookSharedData& r = *record_;
        grabs_.Want(MouseGrabsFor(r.DisableMouse, r.BlockLeftButton, r.BlockRightButton, r.BlockMiddleButton,
                                  r.BlockWheel));
        grabs_.Apply(session.Control());
    }

    // Moves the pointer and remembers the move, so that its report carries our mark.
    void MoveTo(HookSession& session, uint16_t x, uint16_t y) {
        Display* d = session.Control();
        const RootPoint p = UnitsToRootPixels(d, x, y);
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned mask = 0;
        const bool there = XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &winX, &winY, &mask) &&
                           rootX == p.X && rootY == p.Y;
        if (!there) ownMoves_.push_back(OwnMove{p, Clock::now() + kOwnMoveLifetime});
        XTestFakeMotionEvent(d, -1, p.X, p.Y, CurrentTime);
        // The server queues synthesised input and may process it only with a later request.
        XSync(d, False);
    }

    bool OnStart(HookSession& session) override {
        FlagsChanged(session);
        return true;
    }

    void OnInput(HookSession& session, const RecordedInput& input) override { MouseProc(session, input); }

    void OnControlEvent(HookSession&, XEvent&) override {}  // grabbed pointer events: swallowed
    void OnRawEvent(HookSession&, XEvent&) override {}      // they only make the server send the data

    void OnIdle(HookSession& session) override { grabs_.Retry(session.Control()); }

    int IdleTimeout() const override { return grabs_.RetryTimeout(); }

    void OnStop(HookSession& session) override { grabs_.ReleaseAll(session.Control()); }

private:
    struct OwnMove {
        RootPoint At;
        Clock::time_point Expires;
    };

    // One recorded pointer event: kept as the last event, then reported with its mouse
    // message and the address of that copy. Swallowing is the grabs' work.
    void MouseProc(HookSession& session, const RecordedInput& input) {
        const uint32_t message = MouseMessageFor(input.Type, input.Detail);
        if (!message) return;
        MouseLastEvent event;
        event.X = input.RootX;
        event.Y = input.RootY;
        if (input.Type == kMotionNotify && TakeOwnMove(input.RootX, input.RootY))
            event.ExtraInfo = kOwnPointerMoveExtraInfo;
        WindowAt(session.Control(), input.RootX, input.RootY, event);
        WriteMouseLastEvent(record_->LastEvent, event);
        session.Notify(record_->WindowHandle, WindowMessage{record_->UserHookMsg, message,
                                                            uint64_t(reinterpret_cast<uintptr_t>(record_->LastEvent))});
    }

    bool TakeOwnMove(int x, int y) {
        const auto now = Clock::now();
        while (!ownMoves_.empty() && ownMoves_.front().Expires < now) ownMoves_.pop_front();
        for (auto it = ownMoves_.begin(); it != ownMoves_.end(); ++it)
            if (it->At.X == x && it->At.Y == y) {
                ownMoves_.erase(ownMoves_.begin(), it + 1);
                return true;
            }
        return false;
    }

    // The deepest window at the point: the one a click there goes to.
    static void WindowAt(Display* d, int x, int y, MouseLastEvent& event) {
        const Window root = DefaultRootWindow(d);
        Window window = root;
        for (int depth = 0; depth < 64; ++depth) {
            Window child = 0;
            int cx = 0, cy = 0;
            if (!XTranslateCoordinates(d, root, window, x, y, &cx, &cy, &child) || !child) break;
            window = child;
        }
        event.Wnd = uint32_t(window);
        event.HitTest = window == root ? HTNOWHERE : HTCLIENT;
    }

    MouseHookSharedData* const record_;
    InputGrabs grabs_;
    std::deque<OwnMove> ownMoves_;
};

// Destroyed when the library is unloaded or the process ends: stops a running hook.
HookHost<MouseHookHandler> g_host;

bool StartHook(uint32_t window, uint32_t msg, uint32_t flags1, uint32_t flags2, uint8_t swapButtons) {
    std::lock_guard lock(g_host.Mutex);
    if (g_host.Held()) return false;
    auto* record =
        reinterpret_cast<MouseHookSharedData*>(g_host.CreateRecord(kMouseHookRecordName, sizeof(MouseHookSharedData)));
    if (!record) return false;
    record->WindowHandle = window;
    record->UserHookMsg = msg;
    record->SetFlags(flags1, flags2, swapButtons);
    return g_host.Launch(std::make_unique<MouseHookHandler>(record), kButtonPress, kMotionNotify, record);
}

// Unmaps; only when that succeeded clears the view and closes the handle. True when both
// succeeded.
bool StopHook() {
    std::lock_guard lock(g_host.Mutex);
    if (!g_host.View) return false;
    g_host.EndSession();
    if (!UnMapMMF(g_host.View)) return false;
    g_host.View = nullptr;
    const bool closed = CloseMMF(g_host.Handle);
    g_host.Handle = nullptr;
    return closed;
}

bool UpdateHook(uint32_t flags1, uint32_t flags2, uint8_t swapButtons) {
    std::lock_guard lock(g_host.Mutex);
    if (!g_host.Held()) return false;
    auto* record = reinterpret_cast<MouseHookSharedData*>(g_host.View);
    g_host.Change([&] { record->SetFlags(flags1, flags2, swapButtons); },
                  [](HookSession& session) { g_host.Hook->FlagsChanged(session); });
    return true;
}

// Works with and without a running hook; only a running one can mark the move.
bool MovePointer(uint16_t x, uint16_t y) {
    std::lock_guard lock(g_host.Mutex);
    if (g_host.Session && g_host.Session->Call([&] { g_host.Hook->MoveTo(*g_host.Session, x, y); })) return true;
    XConnection connection;
    if (!connection.Open()) return false;
    const RootPoint p = UnitsToRootPixels(connection.get(), x, y);
    XTestFakeMotionEvent(connection.get(), -1, p.X, p.Y, CurrentTime);
    XSync(connection.get(), False);
    return true;
}

}  // namespace
}  // namespace vthooks

using namespace vthooks;

VTHOOK_EXPORT uint8_t MouseHook_Start(uint32_t window, uint32_t msg, uint32_t flags1, uint32_t flags2,
                                      uint8_t swapButtons) {
    return Guarded([&] { return uint8_t(StartHook(window, msg, flags1, flags2, swapButtons)); }, uint8_t(0));
}

VTHOOK_EXPORT uint8_t MouseHook_Stop() {
    return Guarded([&] { return uint8_t(StopHook()); }, uint8_t(0));
}

VTHOOK_EXPORT const uint8_t* MouseHook_GetData() {
    return Guarded([] { return g_host.Data(offsetof(MouseHookSharedData, LastEvent)); },
                   static_cast<const uint8_t*>(nullptr));
}

VTHOOK_EXPORT uint8_t MouseHook_UpdateHook(uint32_t flags1, uint32_t flags2, uint8_t swapButtons) {
    return Guarded([&] { return uint8_t(UpdateHook(flags1, flags2, swapButtons)); }, uint8_t(0));
}

VTHOOK_EXPORT void MouseHook_InvertPointer(uint8_t doX, uint8_t doY, uint16_t* x, const uint16_t* prevX, uint16_t* y,
                                           const uint16_t* prevY, uint8_t noClamp) {
    if (!x || !prevX || !y || !prevY) return;
    const PointerUnits p = InvertPointer(doX, doY, *x, *prevX, *y, *prevY, noClamp);
    *x = p.X;
    *y = p.Y;
    if (p.Move) Guarded([&] { return MovePointer(p.X, p.Y); }, false);
}

VTHOOK_EXPORT void MouseHook_WrapPointer(uint8_t atEdgeX, uint8_t atEdgeY, uint16_t* x, uint16_t* y) {
    if (!x || !y) return;
    const PointerUnits p = WrapPointer(atEdgeX, atEdgeY, *x, *y);
    *x = p.X;
    *y = p.Y;
    if (p.Move) Guarded([&] { return MovePointer(p.X, p.Y); }, false);
}
