#pragma once
// Work areas per monitor from the strips the docks reserve along the screen's edges
// (_NET_WM_STRUT_PARTIAL, or the older _NET_WM_STRUT that spans a whole edge).

#include "platform/desktop/Desktop.h"

#include <cstdint>
#include <vector>

namespace desktop {

// Widths from the screen's edges and the spans they cover (inclusive), as the property
// holds them.
struct Strut {
    uint32_t Left = 0, Right = 0, Top = 0, Bottom = 0;
    uint32_t LeftStartY = 0, LeftEndY = 0, RightStartY = 0, RightEndY = 0;
    uint32_t TopStartX = 0, TopEndX = 0, BottomStartX = 0, BottomEndX = 0;
};

// From the twelve values of _NET_WM_STRUT_PARTIAL, or the four of _NET_WM_STRUT (count 4).
// Another program wrote them: widths and spans are limited to the screen.
Strut StrutFromProperty(const uint32_t* values, int count, const TRect& screen);

// Sets each monitor's WorkArea to its Bounds less the strips that reach into it. A strip
// that runs through a whole monitor belongs to a dock on a monitor beyond it and leaves
// this one alone; docks that would leave nothing of a monitor are ignored for it.
void ApplyStruts(std::vector<MonitorInfo>& monitors, const TRect& screen, const std::vector<Strut>& struts);

}  // namespace desktop
