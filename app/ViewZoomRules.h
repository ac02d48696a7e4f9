#pragma once
// The arithmetic of the view and zoom commands, apart from the controls so it can be checked
// on its own. Zooms are in percent.

#include "platform/core/Strings.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace zoomrules {

inline constexpr double kMinZoom = 0.01;
inline constexpr double kMaxZoom = 10000;

// A relative step of factor x zoom, kept within the limits; a step that crosses 100 % in
// either direction stops at exactly 100 %.
inline double StepZoom(double zoom, double factor) {
    double n = zoom + factor * zoom;
    if (n <= 0) n = kMinZoom;
    if (n >= kMaxZoom) n = kMaxZoom;
    if (n > 100 && zoom < 100)
        n = 100;
    else if (n < 100 && zoom > 100)
        n = 100;
    return n;
}

// After fitting, a fitted zoom strictly between 5 and 100 loses 5 points, so the image has a
// margin.
inline double AfterFit(double zoom) { return zoom > 5 && zoom < 100 ? zoom - 5 : zoom; }

// After stretching, a zoom above 5 shrinks by 5 % of the stretched size.
inline double AfterStretch(double zoom) { return zoom > 5 ? zoom / 1.05 : zoom; }

// After zooming to a selection, 5 % less so its edges stay in sight.
inline double AfterSelectionZoom(double zoom) { return zoom - zoom * 0.05; }

// The track bar's position is the zoom in whole percent; position 0 means the smallest zoom,
// never a zoom of 0, at which the view's coordinate conversions would divide by zero.
inline double ZoomOfBarPosition(int position) { return position > 0 ? double(position) : kMinZoom; }

// The bar position for a mouse at y over a panel of height (y may leave the panel during a
// drag), truncated toward zero.
inline int DragPosition(int barMax, int y, int height) {
    if (height <= 0) return 0;
    return int(int64_t(barMax) * y / height);
}

// The label's top beside the bar: n + a x (position / max) - labelHeight / 2, with a the
// panel height less the margin m, rounded to the nearest integer.
inline int ZoomLabelTop(int position, int barMax, int panelHeight, int labelHeight, int m, int n) {
    const double f = barMax > 0 ? double(position) / barMax : 0;
    return int(std::lround(n + (panelHeight - m) * f - labelHeight * 0.5));
}

// "#RRGGBB" in upper-case hexadecimal, then "  (alpha)" for a pixel that is not opaque.
inline AnsiString PixelText(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "#";
    for (const uint8_t v : {r, g, b}) {
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    if (alpha != 255) s += "  (" + std::to_string(alpha) + ")";
    return AnsiString(s);
}

}  // namespace zoomrules
