#pragma once
// Pointer arithmetic of the mirrored and wrap-around pointer modes, in absolute pointer
// units (0..65535 across the primary monitor) with 16-bit wrap-around.

#include <cstdint>

namespace vthooks {

// Mirrors value about previous. Unless noClamp, a result that wrapped around or left
// 1..65534 on the far side is clamped: to 1 when moving left or up, 65534 otherwise.
inline uint16_t InvertAxis(uint16_t value, uint16_t previous, bool noClamp) {
    if (value > previous) {
        const uint16_t mirrored = uint16_t(value - 2 * (value - previous));
        if (!noClamp && (mirrored < 1 || mirrored > previous)) return 1;
        return mirrored;
    }
    const uint16_t mirrored = uint16_t(value + 2 * (previous - value));
    if (!noClamp && (mirrored > 65534 || mirrored < previous)) return 65534;
    return mirrored;
}

// A pointer at the left or top edge goes to the far edge; one anywhere else to the near one.
inline uint16_t WrapAxis(uint16_t value) { return value < 1 ? 65534 : 1; }

struct PointerUnits {
    uint16_t X, Y;
    bool Move;  // whether the pointer is to be moved
};

inline PointerUnits InvertPointer(bool doX, bool doY, uint16_t x, uint16_t prevX, uint16_t y, uint16_t prevY,
                                  bool noClamp) {
    if (doX) x = InvertAxis(x, prevX, noClamp);
    if (y != prevY) y = InvertAxis(y, prevY, noClamp);
    return {x, y, doX || doY};
}

inline PointerUnits WrapPointer(bool atEdgeX, bool atEdgeY, uint16_t x, uint16_t y) {
    if (atEdgeX) x = WrapAxis(x);
    if (atEdgeY) y = WrapAxis(y);
    return {x, y, atEdgeX || atEdgeY};
}

}  // namespace vthooks
