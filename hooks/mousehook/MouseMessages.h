#pragma once
// The mouse messages X11 pointer events stand for. Wheel notches are presses of buttons
// 4 and 5 (6 and 7 sideways): one message per notch, nothing for their release.

#include "hooks/common/InputGrabs.h"
#include "hooks/common/RecordedInput.h"
#include "platform/desktop/InputHooks.h"

#include <cstdint>

namespace vthooks {

// 0 when the event stands for no message.
inline uint32_t MouseMessageFor(uint8_t type, uint8_t button) {
    using namespace desktop;
    if (type == kMotionNotify) return WM_MOUSEMOVE;
    const bool press = type == kButtonPress;
    if (!press && type != kButtonRelease) return 0;
    switch (button) {
        case 1: return press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case 2: return press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        case 3: return press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case 4:
        case 5: return press ? WM_MOUSEWHEEL : 0;
        case 6:
        case 7: return press ? WM_MOUSEHWHEEL : 0;
        case 8:
        case 9: return press ? WM_XBUTTONDOWN : WM_XBUTTONUP;
        default: return 0;
    }
}

// The grabs that swallow what the flags block.
inline GrabSet MouseGrabsFor(bool disable, bool blockLeft, bool blockRight, bool blockMiddle, bool blockWheel) {
    GrabSet g;
    g.Pointer = disable;
    if (blockLeft) g.Buttons |= 1u << 0;
    if (blockMiddle) g.Buttons |= 1u << 1;
    if (blockRight) g.Buttons |= 1u << 2;
    if (blockWheel) g.Buttons |= 0x03u << 3;  // buttons 4 and 5: the sideways wheel (6, 7) is another message
    return g;
}

}  // namespace vthooks
