#include "platform/imaging/IEMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void TIEMask::AllocateBits(int width, int height, int bitsPerPixel) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    bitsPerPixel_ = bitsPerPixel == 8 ? 8 : 1;
    pixels_.assign(size_t(width_) * size_t(height_), 0);
    x1_ = y1_ = 0;
    x2_ = y2_ = -1;
}

void TIEMask::Assign(const TIEMask* source) {
    if (!source) {
        AllocateBits(0, 0);
        return;
    }
    width_ = source->width_, height_ = source->height_, bitsPerPixel_ = source->bitsPerPixel_;
    x1_ = source->x1_, y1_ = source->y1_, x2_ = source->x2_, y2_ = source->y2_;
    pixels_ = source->pixels_;
}

void TIEMask::SyncRect() {
    x1_ = width_, y1_ = height_, x2_ = -1, y2_ = -1;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = Scanline(y);
        // Empty stretches eight bytes at a time.
        int first = 0;
        for (uint64_t v; first + 8 <= width_ && (std::memcpy(&v, row + first, 8), v == 0);) first += 8;
        while (first < width_ && !row[first]) ++first;
        if (first == width_) continue;
        int last = width_ - 1;
        while (!row[last]) --last;
        x1_ = std::min(x1_, first), x2_ = std::max(x2_, last);
        y1_ = std::min(y1_, y), y2_ = y;
    }
    if (x2_ < 0) x1_ = y1_ = 0;
}

int TIEMask::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Scanline(y)[x];
}

void TIEMask::SetPixel(int x, int y, int value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const int v = bitsPerPixel_ == 1 ? (value ? 1 : 0) : std::clamp(value, 0, 255);
    Scanline(y)[x] = uint8_t(v);
    if (!v) return;
    if (IsEmpty()) {
        x1_ = x2_ = x;
        y1_ = y2_ = y;
        return;
    }
    x1_ = std::min(x1_, x), x2_ = std::max(x2_, x);
    y1_ = std::min(y1_, y), y2_ = std::max(y2_, y);
}

void TIEMask::Fill(int value) {
    const int v = bitsPerPixel_ == 1 ? (value ? 1 : 0) : std::clamp(value, 0, 255);
    std::fill(pixels_.begin(), pixels_.end(), uint8_t(v));
    if (v && width_ > 0 && height_ > 0) {
        x1_ = y1_ = 0, x2_ = width_ - 1, y2_ = height_ - 1;
    } else {
        x1_ = y1_ = 0, x2_ = y2_ = -1;
    }
}

void TIEMask::FillRect(int x1, int y1, int x2, int y2, int value) {
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, width_ - 1), y2 = std::min(y2, height_ - 1);
    if (x2 < x1 || y2 < y1) return;
    const int v = bitsPerPixel_ == 1 ? (value ? 1 : 0) : std::clamp(value, 0, 255);
    for (int y = y1; y <= y2; ++y) std::fill(Scanline(y) + x1, Scanline(y) + x2 + 1, uint8_t(v));
    if (v) {
        SetPixel(x1, y1, v);
        SetPixel(x2, y2, v);
    }
}

void TIEMask::DrawPolygon(int value, const std::vector<TPoint>& points) {
    if (points.size() < 3 || width_ <= 0 || height_ <= 0) return;
    const int v = bitsPerPixel_ == 1 ? (value ? 1 : 0) : std::clamp(value, 0, 255);
    int minY = height_, maxY = -1;
    for (const TPoint& p : points) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    minY = std::max(minY, 0), maxY = std::min(maxY, height_ - 1);
    std::vector<double> xs;
    const size_t n = points.size();
    // Pixel (x, y) is inside when its centre is; scanlines run through the centres.
    for (int y = minY; y <= maxY; ++y) {
        const double cy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            const TPoint& a = points[i];
            const TPoint& b = points[(i + 1) % n];
            if ((a.y <= cy) == (b.y <= cy)) continue;
            xs.push_back(a.x + (cy - a.y) * double(b.x - a.x) / double(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int from = std::max(0, int(std::ceil(xs[i] - 0.5)));
            const int to = std::min(width_ - 1, int(std::ceil(xs[i + 1] - 0.5)) - 1);
            if (to < from) continue;
            std::fill(Scanline(y) + from, Scanline(y) + to + 1, uint8_t(v));
            if (v) {
                SetPixel(from, y, v);
                SetPixel(to, y, v);
            }
        }
    }
}

void TIEMask::Intersect(const TIEMask& other) {
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = Scanline(y);
        for (int x = 0; x < width_; ++x)
            if (row[x] && !other.GetPixel(x, y)) row[x] = 0;
    }
    SyncRect();
}

void TIEMask::Invert() {
    const uint8_t full = bitsPerPixel_ == 1 ? 1 : 255;
    for (uint8_t& p : pixels_) p = uint8_t(full - p);
    SyncRect();
}
