#pragma once
// Regions: areas made of rectangles, polygons and their combinations, handled through the
// platform's region calls. A region handle is owned by whoever created it and freed with
// DeleteObject.

#include "platform/graphics/Geometry.h"

#include <memory>
#include <span>
#include <vector>

class TRegion {
public:
    TRegion();
    TRegion(const TRegion& other);
    TRegion& operator=(const TRegion& other);
    ~TRegion();

    bool IsEmpty() const;
    TRect Bounds() const;
    bool Contains(int x, int y) const;
    // The disjoint rectangles that make up the region, top to bottom.
    std::vector<TRect> Rects() const;
    friend bool operator==(const TRegion& a, const TRegion& b);

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

using HRGN = TRegion*;

// Polygon fill rules.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
// Combination modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
// Region kinds that the calls answer.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// Right and bottom edges are outside, as for rectangles.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const TRect& r);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(std::span<const TPoint> points, int fillMode);
// dest = a <mode> b (b unused for RGN_COPY); dest may be a or b. The kind of the result.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
bool PtInRegion(HRGN rgn, int x, int y);
bool RectInRegion(HRGN rgn, const TRect& r);
// The bounding box (empty rectangle for an empty region); the kind of the region.
int GetRgnBox(HRGN rgn, TRect* box);
int OffsetRgn(HRGN rgn, int dx, int dy);
bool EqualRgn(HRGN a, HRGN b);
bool SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
// Frees a region; true when there was one.
bool DeleteObject(HRGN rgn);
