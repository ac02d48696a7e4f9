#pragma once
// Outlines of pixel regions: selection masks to polygons, and the magic-wand region around a
// pixel.

#include "platform/graphics/Geometry.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IEMask.h"

#include <vector>

// Begins each polygon of IEVectorize's result.
inline constexpr int IEPOLYGONMARK = 2147483647;

// The outlines of the set regions of mask inside rect (inclusive corners), each as a marker
// entry (x == IEPOLYGONMARK) followed by its vertices in mask pixels, traced along pixel
// corners (outer outlines clockwise on screen, holes outlined too) and thinned: collinear
// vertices go, and so do vertices nearer than minSegment pixels in both directions to the
// last one kept (the first stays; a polygon that would drop below three keeps them all).
std::vector<TPoint> IEVectorize(const TIEMask& mask, const TRect& rect, int minSegment = 4);

// The pixels 4-connected to (x, y) whose colour differs from it by at most tolerance per
// channel; maxFilter widens the region by one pixel. Writes them into mask (resized to the
// bitmap) and answers the region's outer outline (vertices only, not closed), empty when
// (x, y) is outside.
// The magic wand's pixels into mask (resized to the bitmap): with global every pixel whose
// colour differs from (x, y)'s by at most tolerance per channel, else only those 4-connected
// to it; maxFilter widens the result by one pixel. False when (x, y) is outside.
bool MakeMagicWandMask(const TIEBitmap* bitmap, int x, int y, bool maxFilter, int tolerance, bool global,
                       TIEMask* mask);
std::vector<TPoint> MakeMagicWandPoints(const TIEBitmap* bitmap, int x, int y, bool maxFilter, int tolerance,
                                        TIEMask* mask = nullptr);
