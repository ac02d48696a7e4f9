#pragma once
// Plane geometry shared by the view and the objects drawn over it. Screen convention: y grows
// downward, and "counter-clockwise" is as the user sees it.

#include "platform/graphics/Geometry.h"

#include <span>

// The unsigned angle at (x1, y1) between the rays toward (x2, y2) and (x3, y3), 0..pi
// radians; 0 when a ray has no length.
double IEAngle(int x1, int y1, int x2, int y2, int x3, int y3);
// The direction of the line from (x1, y1) toward (x2, y2), counter-clockwise from the
// positive x axis, 0 up to 2 pi radians (0 for a point).
double IEAngle2(int x1, int y1, int x2, int y2);
// The angle at vertex (x2, y2) turning counter-clockwise from the ray toward (x1, y1) to the
// ray toward (x3, y3), 0 up to 2 pi radians.
double IEAngle3(int x1, int y1, int x2, int y2, int x3, int y3);

double IEDistPoint2Point(double x1, double y1, double x2, double y2);
// Distance to the segment (x1, y1)-(x2, y2).
double IEDistPoint2Seg(double x, double y, double x1, double y1, double x2, double y2);
// Distance to the outline of the rectangle with inclusive corners (x1, y1)-(x2, y2) drawn
// penWidth pixels wide inward; 0 on the outline, and inside when filled.
double IEDistPoint2Rect(double x, double y, int x1, int y1, int x2, int y2, int penWidth, bool filled);
// The same for the ellipse inscribed in the rectangle.
double IEDistPoint2Ellipse(double x, double y, int x1, int y1, int x2, int y2, int penWidth, bool filled);
// Distance to the polyline (and its closing segment when closed), less half the pen width
// (never below 0).
double IEDistPoint2Polyline(double x, double y, std::span<const TPoint> points, bool closed, int penWidth);
// Even-odd rule.
bool IEPointInPolygon(std::span<const TPoint> points, double x, double y);

// Ctrl-constrained drawing: moves (x, y) onto the horizontal, vertical or diagonal through
// the anchor (ax, ay), whichever the point is nearest to (a 30-pixel band around each axis).
void CastPolySelCC(int ax, int ay, int& x, int& y);
