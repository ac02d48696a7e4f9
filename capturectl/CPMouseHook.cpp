#include "capturectl/CPMouseHook.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/InputHooks.h"
#include "platform/desktop/Pointer.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace desktop;

PICTAVO_BEGIN_PROPS(TCPMouseHook, TComponent)
    PICTAVO_PROP_DEFAULT(Enabled, false)
    PICTAVO_PROP_READONLY(HookLibLoaded)
    PICTAVO_PROP_READONLY(WindowHandle)
    PICTAVO_PROP_DEFAULT(UserHookMsg, WM_MOUSEHOOKMSG)
    PICTAVO_PROP_DEFAULT(DisableMouse, false)
    PICTAVO_PROP_DEFAULT(HidePointer, false)
    PICTAVO_PROP_DEFAULT(InvertPointer, false)
    PICTAVO_PROP_DEFAULT(WrapPointer, false)
    PICTAVO_PROP_DEFAULT(BlockLeftButton, false)
    PICTAVO_PROP_DEFAULT(BlockRightButton, false)
    PICTAVO_PROP_DEFAULT(BlockMiddleButton, false)
    PICTAVO_PROP_DEFAULT(BlockWheel, false)
    PICTAVO_PROP_DEFAULT(SwapButtons, false)
    PICTAVO_PROP_READONLY(ScreenMickeyX)
    PICTAVO_PROP_READONLY(ScreenMickeyY)
    PICTAVO_EVENT(OnMouse)
PICTAVO_END_PROPS

int32_t TCPMouseHook::LastX = 0;
int32_t TCPMouseHook::LastY = 0;
uint16_t TCPMouseHook::LastDX = 0;
uint16_t TCPMouseHook::LastDY = 0;

namespace {

// The library's exports, bound by the last successful load; shared by every component.
enum MouseExport { kMouseStart, kMouseStop, kMouseGetData, kMouseUpdateHook, kMouseInvertPointer, kMouseWrapPointer, kMouseExports };
static_assert(std::size(kMouseHookExports) == kMouseExports);
void* g_mouseExports[kMouseExports] = {};

template <class F>
F Export(MouseExport e) {
    return reinterpret_cast<F>(g_mouseExports[e]);
}

// Where the pointer was parked last. X carries no extra information with synthetic input,
// so the first report of the pointer there is taken as the park move itself.
struct ParkMove {
    bool Pending = false;
    TPoint At;
};
ParkMove g_park;

// Rounds to nearest, ties to even.
uint16_t RoundUnits(double v) { return uint16_t(std::clamp(std::nearbyint(v), 0.0, 65535.0)); }

// 65535 over a monitor extent.
double Mickeys(int extent) { return 65535.0 / (extent > 0 ? extent : 1); }

// The last units after a move of the program's own: off the first pixel, and at most the
// extent's units.
uint16_t ClampOwnMove(uint16_t last, int extent) {
    const double mickeys = Mickeys(extent);
    if (last < RoundUnits(mickeys)) last = RoundUnits(2 * mickeys);
    if (last > RoundUnits(mickeys * extent)) last = RoundUnits(mickeys * (extent - 1));
    return last;
}

void ParkPointer() {
    const TPoint corner = PointerUnitsToScreen(65535, 65535);
    TPoint now;
    // A pointer already there makes no report.
    if (!Desktop::Current().GetCursorPos(now) || now != corner) g_park = ParkMove{true, corner};
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 65535, 65535, 0, kOwnPointerMoveExtraInfo);
}

}  // namespace

TCPMouseHook::TCPMouseHook(TComponent* AOwner) : TComponent(AOwner) {
    window_ = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
}

TCPMouseHook::~TCPMouseHook() {
    if (library_.Loaded() && enabled_) Export<MouseHook_Stop_t>(kMouseStop)();
    enabled_ = false;
    UnloadHookLib();
    DeallocateHWnd(window_);
}

bool TCPMouseHook::LoadHookLib() {
    return library_.Load(kMouseHookLibraryFile, kMouseHookExports, kMouseExports, g_mouseExports);
}

void TCPMouseHook::UnloadHookLib() { library_.Unload(); }

void TCPMouseHook::SetHidePointer(bool v) {
    if (v == hidePointer_) return;
    hidePointer_ = v;
    ShowCursor(!v);
}

void TCPMouseHook::SetSwapButtons(bool v) {
    if (v == swapButtons_) return;
    swapButtons_ = v;
    SwapMouseButton(v);
}

double TCPMouseHook::ScreenMickeyX() const { return Mickeys(PrimaryMonitorBounds().Width()); }

double TCPMouseHook::ScreenMickeyY() const { return Mickeys(PrimaryMonitorBounds().Height()); }

uint32_t TCPMouseHook::FlagWord1() const {
    return PackMouseFlags(disableMouse_, hidePointer_, invertPointer_, wrapPointer_);
}

uint32_t TCPMouseHook::FlagWord2() const {
    return PackMouseFlags(blockLeftButton_, blockRightButton_, blockMiddleButton_, blockWheel_);
}

bool TCPMouseHook::Start_MouseHook() {
    if (enabled_ || !LoadHookLib()) return false;
    if (!Export<MouseHook_Start_t>(kMouseStart)(window_, userHookMsg_, FlagWord1(), FlagWord2(), swapButtons_)) return false;
    enabled_ = true;
    TPoint p;
    if (Desktop::Current().GetCursorPos(p)) {
        LastX = p.x;
        LastY = p.y;
    }
    const TRect primary = PrimaryMonitorBounds();
    LastDX = PixelToPointerUnits(LastX - primary.Left, primary.Width());
    LastDY = PixelToPointerUnits(LastY - primary.Top, primary.Height());
    return true;
}

bool TCPMouseHook::Stop_MouseHook() {
    bool result = false;
    if (enabled_) result = Export<MouseHook_Stop_t>(kMouseStop)();
    enabled_ = false;
    UnloadHookLib();
    return result;
}

bool TCPMouseHook::UpdateHook() {
    if (!enabled_) return false;
    return Export<MouseHook_UpdateHook_t>(kMouseUpdateHook)(FlagWord1(), FlagWord2(), swapButtons_);
}

void TCPMouseHook::WndProc(TMessage& Message) {
    if (Message.Msg != userHookMsg_) return;
    try {
        HookMsg(Message);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TCPMouseHook::HookMsg(TMessage& Message) {
    // The event is the library's newest; it is gone once the library is (a notification
    // handled after the stop).
    if (!library_.Loaded()) return;
    const uint8_t* data = Export<MouseHook_GetData_t>(kMouseGetData)();
    if (!data) return;
    const MouseLastEvent event = ReadMouseLastEvent(data);
    const TRect primary = PrimaryMonitorBounds();
    const int width = primary.Width(), height = primary.Height();

    TMouseStates states{};
    states.X = event.X;
    states.Y = event.Y;
    states.DX = PixelToPointerUnits(event.X - primary.Left, width);
    states.DY = PixelToPointerUnits(event.Y - primary.Top, height);
    states.Wnd = event.Wnd;
    states.HitTest = event.HitTest;
    states.ExtraInfo = event.ExtraInfo;
    states.Msg = uint32_t(Message.WParam);
    if (g_park.Pending && g_park.At == TPoint(states.X, states.Y)) {
        g_park.Pending = false;
        states.ExtraInfo = kOwnPointerMoveExtraInfo;
    }
    uint16_t dx = states.DX, dy = states.DY;

    if (states.ExtraInfo == kOwnPointerMoveExtraInfo) {
        LastDX = ClampOwnMove(dx, width);
        LastDY = ClampOwnMove(dy, height);
        LastX = states.X;
        LastY = states.Y;
        return;
    }
    if (hidePointer_ || disableMouse_) {
        if (dx != LastDX || dy != LastDY) {
            dx = dy = LastDX = LastDY = 65535;
            ParkPointer();
        }
    } else if (invertPointer_) {
        if (dx != LastDX || dy != LastDY)
            Export<MouseHook_InvertPointer_t>(kMouseInvertPointer)(dx != LastDX, dy != LastDY, &dx, &LastDX, &dy, &LastDY,
                                                              wrapPointer_);
    } else if (wrapPointer_) {
        const bool atEdgeX = dx < 1 || dx >= RoundUnits(Mickeys(width) * (width - 1));
        const bool atEdgeY = dy < 1 || dy >= RoundUnits(Mickeys(height) * (height - 1));
        if (atEdgeX || atEdgeY) Export<MouseHook_WrapPointer_t>(kMouseWrapPointer)(atEdgeX, atEdgeY, &dx, &dy);
    }
    LastDX = dx;
    LastDY = dy;
    LastX = states.X;
    LastY = states.Y;
    Message.Result = 1;
    if (CanFire(this) && OnMouse) OnMouse(this, states);
}
