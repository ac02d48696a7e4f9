#include "platform/desktop/Pointer.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/InputHooks.h"

using namespace desktop;

namespace {

int g_displayCount = 0;

}  // namespace

int ShowCursor(bool bShow) {
    const int before = g_displayCount;
    g_displayCount += bShow ? 1 : -1;
    if (before == -1 && g_displayCount == 0) Desktop::Current().ShowCursor(true);
    else if (before == 0 && g_displayCount == -1) Desktop::Current().ShowCursor(false);
    return g_displayCount;
}

bool SwapMouseButton(bool fSwap) { return Desktop::Current().SwapMouseButton(fSwap); }

void mouse_event(uint32_t dwFlags, uint32_t dx, uint32_t dy, uint32_t dwData, uintptr_t /*dwExtraInfo*/) {
    IDesktop& desk = Desktop::Current();
    if (dwFlags & MOUSEEVENTF_MOVE) {
        TPoint p;
        if (dwFlags & MOUSEEVENTF_ABSOLUTE) {
            p = PointerUnitsToScreen(dx, dy);
        } else if (desk.GetCursorPos(p)) {
            p.x += int32_t(dx);
            p.y += int32_t(dy);
        }
        desk.MouseMove(p);
    }
    static constexpr struct {
        uint32_t Flag;
        MouseButton Button;
        bool Down;
    } kButtons[] = {
        {MOUSEEVENTF_LEFTDOWN, MouseButton::Left, true},     {MOUSEEVENTF_LEFTUP, MouseButton::Left, false},
        {MOUSEEVENTF_RIGHTDOWN, MouseButton::Right, true},   {MOUSEEVENTF_RIGHTUP, MouseButton::Right, false},
        {MOUSEEVENTF_MIDDLEDOWN, MouseButton::Middle, true}, {MOUSEEVENTF_MIDDLEUP, MouseButton::Middle, false},
    };
    for (const auto& b : kButtons)
        if (dwFlags & b.Flag) desk.MouseButtonEvent(b.Button, b.Down);
    if (dwFlags & MOUSEEVENTF_WHEEL) desk.MouseWheel(int32_t(dwData), false);
}

namespace desktop {

TRect PrimaryMonitorBounds() {
    IDesktop& desk = Desktop::Current();
    for (const MonitorInfo& m : desk.Monitors())
        if (m.Primary) return m.Bounds;
    return desk.ScreenRect();
}

TPoint PointerUnitsToScreen(uint32_t x, uint32_t y) {
    const TRect primary = PrimaryMonitorBounds();
    return TPoint(primary.Left + PointerUnitsToPixel(x, primary.Width()),
                  primary.Top + PointerUnitsToPixel(y, primary.Height()));
}

}  // namespace desktop
