#pragma once
// What the selection overlays share: the marching-ants walk and putting the frozen picture
// back under marks that moved.
//
// Marks are drawn on the form's kept image, over the pixels of its BackdropBitmap, so XOR
// marks combine with the frozen picture and a removal copies back just the rectangle the
// mark covered.

#include "platform/graphics/Geometry.h"

#include <cstdint>

class TBitmap;
class TCanvas;

namespace overlay {

// The start bit of the next ants pass: 128, 32, 8, 2, 128 ... (two pixels per step).
uint8_t NextAntsPhase(uint8_t start);

// Walks the outline a -> (b.x, a.y) -> b -> (a.x, b.y) -> a pixel by pixel (each side
// without its end point), rotating counter by one bit per pixel; a pixel is red while the
// counter has bit 32, 64 or 128, else white: 5 white, 3 red, continued across the sides.
void DrawAnts(TCanvas* canvas, const TPoint& a, const TPoint& b, uint8_t& counter);

// Copies r of backdrop onto canvas at the same place (clipped to the backdrop).
void RestoreBackdrop(TCanvas* canvas, TBitmap* backdrop, const TRect& r);
// Restores the ring from one pixel outside to one pixel inside the normalised rectangle.
void RestoreRing(TCanvas* canvas, TBitmap* backdrop, const TRect& r);

}  // namespace overlay
