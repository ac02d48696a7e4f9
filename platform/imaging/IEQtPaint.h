#pragma once
// Internal to the image layer: painting with QPainter on whatever a class-library canvas draws
// on (a bitmap or a control's kept image), within the canvas's clip rectangle.

#include "platform/graphics/Canvas.h"

#include <functional>
#include <initializer_list>

class QPainter;

// Runs paint with a painter on canvas's target; changed is the area the caller may have
// touched (the target learns it), untouched a part of it that paint leaves alone (the inside
// of a frame). Nothing happens without a target.
void IEPaintOnCanvas(TCanvas* canvas, const TRect& changed, const std::function<void(QPainter&)>& paint,
                     const TRect& untouched = TRect());

// Fills the rectangles (right and bottom edges outside, none overlapping another) with an
// opaque colour straight in the target's pixels, within the canvas's clip. False, with
// nothing drawn, when the target has no 24- or 32-bit pixels to write.
bool IEFillOpaqueRects(TCanvas* canvas, std::initializer_list<TRect> rects, TColor colour);
