#pragma once
// A selection mask: one value per pixel, 1 bit (0 or 1) or 8 bits (0..255 coverage), with the
// bounding box of the set pixels kept up to date by the writers.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <vector>

class TIEMask {
public:
    TIEMask() = default;

    // New size and depth (1 or 8 bits per pixel), every pixel 0.
    void AllocateBits(int width, int height, int bitsPerPixel = 1);
    void Assign(const TIEMask* source);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    // No pixel set (also true for a mask without pixels).
    bool IsEmpty() const { return x2_ < x1_; }

    // Bounding box of the set pixels, inclusive; X1 > X2 when empty.
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    // Recomputes the bounding box from the pixels (after bulk writes through Scanline).
    void SyncRect();

    // 0 outside the mask.
    int GetPixel(int x, int y) const;
    // Values above 1 store 1 in a 1-bit mask. Grows the box; clearing a pixel does not shrink it.
    void SetPixel(int x, int y, int value);
    void Fill(int value);
    void Empty() { Fill(0); }
    // One byte per pixel, whatever the depth.
    uint8_t* Scanline(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
    const uint8_t* Scanline(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }

    // Sets (value != 0) or clears the pixels inside the polygon (even-odd rule, pixel centres).
    void DrawPolygon(int value, const std::vector<TPoint>& points);
    // Rectangle with inclusive corners, clipped.
    void FillRect(int x1, int y1, int x2, int y2, int value);
    // Pixel-wise: value where both masks are set; a missing pixel counts as 0.
    void Intersect(const TIEMask& other);
    void Invert();

private:
    int width_ = 0, height_ = 0, bitsPerPixel_ = 1;
    int x1_ = 0, y1_ = 0, x2_ = -1, y2_ = -1;
    std::vector<uint8_t> pixels_;
};
