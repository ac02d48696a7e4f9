#pragma once
// Internal: the pixels a processing operation may write (the selection rule of ImageEnProc.h),
// and the per-pixel helpers the operation files share.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IEMask.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// The box to visit (right and bottom outside, inside the bitmap) and, with a selection, the
// mask that decides inside it.
class IEProcArea {
public:
    // mask null or empty: the whole bitmap. A mask of another size than the bitmap counts as
    // unselected where it does not reach.
    IEProcArea(const TIEBitmap& bitmap, const TIEMask* mask);

    TRect box;
    bool Empty() const { return box.Right <= box.Left || box.Bottom <= box.Top; }
    // One byte per pixel of row y (index by x), null when every pixel is selected.
    const uint8_t* MaskRow(int y) const { return mask_ ? mask_->Scanline(y) : nullptr; }
    bool In(int x, int y) const {
        const uint8_t* m = MaskRow(y);
        return !m || m[x];
    }

private:
    const TIEMask* mask_ = nullptr;
    TIEMask fitted_;
};

inline uint8_t IEClampByte(int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }
// The grey level of ConvertToGray.
inline uint8_t IEGrey(int r, int g, int b) { return uint8_t((299 * r + 587 * g + 114 * b + 500) / 1000); }

// Calls f(p, x, y) with the bytes of every pixel of the area (1 or 3 of them, B, G, R).
template <class F>
void IEForEachPixel(TIEBitmap& bmp, const IEProcArea& area, F&& f) {
    const int bpp = bmp.PixelFormat() == ie8g ? 1 : 3;
    for (int y = area.box.Top; y < area.box.Bottom; ++y) {
        uint8_t* row = bmp.Scanline(y);
        const uint8_t* m = area.MaskRow(y);
        for (int x = area.box.Left; x < area.box.Right; ++x)
            if (!m || m[x]) f(row + x * bpp, x, y);
    }
}

// Calls f(TRGB&) for every pixel of the area and writes back what it leaves; 8-bit grey
// pixels come as equal channels and store the grey level of the result.
template <class F>
void IEMapPixels(TIEBitmap& bmp, const IEProcArea& area, F&& f) {
    const bool grey = bmp.PixelFormat() == ie8g;
    IEForEachPixel(bmp, area, [&](uint8_t* p, int, int) {
        TRGB c = grey ? TRGB{p[0], p[0], p[0]} : TRGB{p[0], p[1], p[2]};
        f(c);
        if (grey) p[0] = IEGrey(c.r, c.g, c.b);
        else p[0] = c.b, p[1] = c.g, p[2] = c.r;
    });
}

// Applies one lookup table to every channel of the area.
void IEMapChannels(TIEBitmap& bmp, const IEProcArea& area, const uint8_t lut[256]);
// Applies a lookup table per channel (B, G, R order).
void IEMapChannels3(TIEBitmap& bmp, const IEProcArea& area, const uint8_t* const luts[3]);

// Histogram of one channel (0 B, 1 G, 2 R; a grey bitmap answers its levels for each) or,
// with channel -1, of the grey level, over the area.
void IEHistogram(const TIEBitmap& bmp, const IEProcArea& area, int channel, uint64_t hist[256]);
// The levels below which (and above which) fraction of the counted pixels lie.
void IEHistogramTails(const uint64_t hist[256], double fraction, int& low, int& high);

// The Gaussian blur of the colour channels inside box (right and bottom outside), reading the
// whole bitmap with clamped edges: sink gets each row of the box in turn, top down, as bytes
// per pixel (1 or 3), and may overwrite that row of the bitmap before it returns.
void IEGaussianBlurRows(const TIEBitmap& bmp, const TRect& box, double sigma,
                        const std::function<void(int y, const uint8_t* row)>& sink);

// A new canvas of width x height with the old image (and its alpha) at (offX, offY), cut where
// it does not fit; the rest gets fill and fillAlpha. The bitmap has an alpha channel
// afterwards when it had one or fillAlpha is below 255. False (nothing changed) when the
// size is refused.
bool IERecanvas(TIEBitmap& bmp, int width, int height, int offX, int offY, TColorRef fill, int fillAlpha);
// Scales the bitmap and its alpha channel to width x height with filter; false (nothing
// changed) when the bitmap is empty or the size is refused.
bool IEResampleBitmap(TIEBitmap& bmp, int width, int height, TResampleFilter filter);
