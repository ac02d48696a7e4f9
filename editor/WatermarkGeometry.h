#pragma once
// Where a watermark goes on an image and at what size. The watermark is scaled to a percentage
// of the image less its margins (10 pixels, none on an image of 30 pixels or less in either
// direction), keeping its aspect ratio, and never beyond the largest scale; then it takes one
// of ten positions: "Upper Left", "Upper Right", "Lower Left", "Lower Right", "Left", "Top",
// "Right", "Bottom", "Center" and "Tile" (copies from the margin on, margin apart, column by
// column while they start inside the image). Pure arithmetic, no image touched.

#include "platform/graphics/Geometry.h"

#include <vector>

struct WatermarkPlacement {
    int Width = 0, Height = 0;     // the scaled watermark
    std::vector<TPoint> Positions;  // top-left corners; empty when nothing can be placed
};

// Nothing is placed for a watermark or a scaled size below one pixel, or an unknown position.
WatermarkPlacement PlaceWatermark(int imageWidth, int imageHeight, int markWidth, int markHeight, int percentSize,
                                  int maxScalePercent, int position);
