#pragma once
// The size arithmetic of the thumbnail maker, apart from the dialog and the editor so it can be
// checked on its own. Sizes are pixels; a box side of 0 means no limit on that side.

#include <algorithm>
#include <cmath>

namespace thumbrules {

struct TFitOptions {
    bool PreserveAspect = true;
    bool EnlargeSmaller = false;
    double StretchUpTo = 10;  // a side ending this close to the box side is set to it
};

// The size a width x height image is resampled to for a boxWidth x boxHeight box; false when
// the image stays as it is. Sides are truncated toward zero but never below one pixel, so a
// very long and thin image still becomes a thumbnail.
inline bool FitToBox(double width, double height, double boxWidth, double boxHeight, const TFitOptions& o,
                     int& newWidth, int& newHeight) {
    if (width == 0 || height == 0) return false;
    const double ratio = width / height;
    const bool reachesBox = (boxWidth != 0 && width >= boxWidth) || (boxHeight != 0 && height >= boxHeight);
    if (!reachesBox && !o.EnlargeSmaller) return false;
    if ((boxWidth == 0 || width == boxWidth) && (boxHeight == 0 || height == boxHeight)) return false;

    double w = width, h = height;
    if ((width > boxWidth || o.EnlargeSmaller) && boxWidth > 0) {
        w = boxWidth;
        if (o.PreserveAspect) h = boxWidth / ratio;
    }
    if ((height > boxHeight || h > boxHeight || o.EnlargeSmaller) && boxHeight > 0) {
        if (!o.PreserveAspect) {
            h = boxHeight;
        } else if (boxWidth == 0 || boxHeight * ratio < boxWidth) {
            // A box without a width limit is limited by its height alone.
            h = boxHeight;
            w = boxHeight * ratio;
        }
    }
    if (boxHeight != 0 && std::fabs(h - boxHeight) <= o.StretchUpTo) h = boxHeight;
    if (boxWidth != 0 && std::fabs(w - boxWidth) <= o.StretchUpTo) w = boxWidth;

    newWidth = std::max(1, int(w));
    newHeight = std::max(1, int(h));
    return true;
}

// A box side less what border and shadow added: no limit stays no limit, and a side they
// would use up entirely still leaves one pixel.
inline double ReducedLimit(double limit, double added) {
    if (limit == 0) return 0;
    return std::max(1.0, limit - added);
}

}  // namespace thumbrules
