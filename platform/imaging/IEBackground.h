#pragma once
// Internal to the image view: the fill of the area around the image.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"

// Fills r (right and bottom outside, inside the 24-bit bitmap) in style with colour; the
// hatch and the gradient (toward endColour at the bitmap's last row) follow the bitmap's
// coordinates, so adjacent fills join up. What lies in hole is left as it is.
void IEFillBackground(TIEBitmap* bitmap, const TRect& r, TColorRef colour, TIEBackgroundStyle style,
                      TColorRef endColour = 0, const TRect& hole = TRect());
