#pragma once
// Nested one-pixel frames drawn with the class library's canvas on a copy of a view's image in
// a scratch view, which is then copied back whole: the inside border and the frames of the
// selection effects.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

class TImageEnView;

// count frames in colour, the first along outer (right and bottom exclusive), each next one
// pixel further in. The scratch view's image is freed afterwards.
void DrawNestedFrames(TImageEnView* view, TImageEnView* scratch, const TRect& outer, int count, TColor colour);
