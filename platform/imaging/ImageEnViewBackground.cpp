// The view's background: the colour and the hatch drawn around the image. The hatch is drawn
// into the back buffer directly; no brush of the drawing library outlives a paint.
#include "platform/imaging/IEBackground.h"

#include <algorithm>
#include <cstring>
#include <vector>

void TImageEnView::SetBackgroundStyle(TIEBackgroundStyle v) {
    if (backgroundStyle_ == v) return;
    backgroundStyle_ = v;
    Invalidate();
}

void TImageEnView::SetGradientEndColor(TColor v) {
    if (gradientEndColor_ == v) return;
    gradientEndColor_ = v;
    Invalidate();
}

namespace {
constexpr int kHatchStep = 8;

// Whether pixel (x, y) lies on a line of the hatch.
bool OnHatch(TIEBackgroundStyle style, int x, int y) {
    const int mx = x & (kHatchStep - 1), my = y & (kHatchStep - 1);
    if (style == iebsCrossHatch) return mx == 0 || my == 0;
    return mx == my || mx == (kHatchStep - my) % kHatchStep;
}
}  // namespace

void IEFillBackground(TIEBitmap* b, const TRect& r, TColorRef colour, TIEBackgroundStyle style, TColorRef endColour) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    if (style == iebsGradient) {
        const int last = std::max(1, b->Height() - 1);
        auto mix = [&](int from, int to, int y) { return uint8_t(from + (to - from) * y / last); };
        for (int y = r.Top; y < r.Bottom; ++y) {
            const TColorRef c = RGB(mix(GetRValue(colour), GetRValue(endColour), y),
                                    mix(GetGValue(colour), GetGValue(endColour), y),
                                    mix(GetBValue(colour), GetBValue(endColour), y));
            IEFillBackground(b, Rect(r.Left, y, r.Right, y + 1), c, iebsSolid);
        }
        return;
    }
    const uint8_t plain[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    const uint8_t line[3] = {uint8_t(plain[0] * 3 / 4), uint8_t(plain[1] * 3 / 4), uint8_t(plain[2] * 3 / 4)};
    const size_t n = size_t(r.Width()) * 3;
    if (style == iebsSolid) {
        // One row built, the others copied.
        uint8_t* first = b->Scanline(r.Top) + r.Left * 3;
        for (int x = 0; x < r.Width(); ++x) std::memcpy(first + x * 3, plain, 3);
        for (int y = r.Top + 1; y < r.Bottom; ++y) std::memcpy(b->Scanline(y) + r.Left * 3, first, n);
        return;
    }
    // The pattern repeats every kHatchStep rows: each of those rows is built once.
    std::vector<uint8_t> rows(n * kHatchStep);
    for (int k = 0; k < kHatchStep; ++k)
        for (int x = r.Left; x < r.Right; ++x)
            std::memcpy(&rows[n * size_t(k) + size_t(x - r.Left) * 3], OnHatch(style, x, k) ? line : plain, 3);
    for (int y = r.Top; y < r.Bottom; ++y)
        std::memcpy(b->Scanline(y) + r.Left * 3, &rows[n * size_t(y & (kHatchStep - 1))], n);
}
