#include "platform/imaging/ProcArea.h"

#include <cstring>

IEProcArea::IEProcArea(const TIEBitmap& bitmap, const TIEMask* mask) {
    const int w = bitmap.IsEmpty() ? 0 : bitmap.Width(), h = bitmap.IsEmpty() ? 0 : bitmap.Height();
    box = Rect(0, 0, w, h);
    if (!mask || mask->IsEmpty()) return;
    if (mask->Width() != w || mask->Height() != h) {
        fitted_.AllocateBits(w, h, 8);
        const int cw = std::min(w, mask->Width()), ch = std::min(h, mask->Height());
        for (int y = 0; y < ch; ++y) std::memcpy(fitted_.Scanline(y), mask->Scanline(y), size_t(std::max(cw, 0)));
        fitted_.SyncRect();
        mask = &fitted_;
    }
    mask_ = mask;
    if (mask->IsEmpty()) box = Rect(0, 0, 0, 0);
    else
        box = Rect(std::max(mask->X1(), 0), std::max(mask->Y1(), 0), std::min(mask->X2() + 1, w),
                   std::min(mask->Y2() + 1, h));
}

void IEMapChannels(TIEBitmap& bmp, const IEProcArea& area, const uint8_t lut[256]) {
    const uint8_t* luts[3] = {lut, lut, lut};
    IEMapChannels3(bmp, area, luts);
}

void IEMapChannels3(TIEBitmap& bmp, const IEProcArea& area, const uint8_t* const luts[3]) {
    const bool grey = bmp.PixelFormat() == ie8g;
    if (grey) {
        // Equal channels stay equal only when the tables agree; otherwise the grey level of
        // the mapped channels.
        const bool same = std::memcmp(luts[0], luts[1], 256) == 0 && std::memcmp(luts[1], luts[2], 256) == 0;
        IEMapPixels(bmp, area, [&](TRGB& c) {
            if (same) c.r = c.g = c.b = luts[0][c.b];
            else c = TRGB{luts[0][c.b], luts[1][c.g], luts[2][c.r]};
        });
        return;
    }
    IEForEachPixel(bmp, area, [&](uint8_t* p, int, int) {
        p[0] = luts[0][p[0]];
        p[1] = luts[1][p[1]];
        p[2] = luts[2][p[2]];
    });
}

void IEHistogram(const TIEBitmap& bmp, const IEProcArea& area, int channel, uint64_t hist[256]) {
    std::fill(hist, hist + 256, 0);
    const bool grey = bmp.PixelFormat() == ie8g;
    for (int y = area.box.Top; y < area.box.Bottom; ++y) {
        const uint8_t* p = bmp.Scanline(y);
        const uint8_t* m = area.MaskRow(y);
        for (int x = area.box.Left; x < area.box.Right; ++x) {
            if (m && !m[x]) continue;
            if (grey) ++hist[p[x]];
            else if (channel < 0) ++hist[IEGrey(p[3 * x + 2], p[3 * x + 1], p[3 * x])];
            else ++hist[p[3 * x + channel]];
        }
    }
}

void IEHistogramTails(const uint64_t hist[256], double fraction, int& low, int& high) {
    uint64_t total = 0;
    for (int i = 0; i < 256; ++i) total += hist[i];
    low = 0, high = 255;
    if (!total) return;
    const auto cut = uint64_t(double(total) * std::clamp(fraction, 0.0, 0.5));
    uint64_t acc = 0;
    for (low = 0; low < 255; ++low) {
        acc += hist[low];
        if (acc > cut) break;
    }
    acc = 0;
    for (high = 255; high > 0; --high) {
        acc += hist[high];
        if (acc > cut) break;
    }
    if (high < low) high = low;
}
