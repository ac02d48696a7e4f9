#pragma once
// The class library's bevelled frames: lines of two colours just inside a rectangle.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

class TCanvas;

// Draws Width frames inside Rect, the top and left edges in TopColor, the bottom and right
// edges in BottomColor; Rect shrinks by Width on every side.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);
