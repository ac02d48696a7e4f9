// The view's background: the colour and the hatch drawn around the image. The hatch is drawn
// into the back buffer directly; no brush of the drawing library outlives a paint.
#include "platform/imaging/IEBackground.h"
#include "platform/imaging/IEResampleWorkers.h"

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

void IEFillBackground(TIEBitmap* b, const TRect& r, TColorRef colour, TIEBackgroundStyle style, TColorRef endColour,
                      const TRect& hole) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    TRect skip;
    if (!IntersectRect(skip, hole, r)) skip = TRect();
    const size_t n = size_t(r.Width()) * 3;
    // A row's pattern: the gradient's changes every row, the hatch's every kHatchStep rows
    // (each of those built once), the solid one never.
    const bool gradient = style == iebsGradient;
    const int kinds = gradient ? 0 : style == iebsSolid ? 1 : kHatchStep;
    const uint8_t plain[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    const uint8_t line[3] = {uint8_t(plain[0] * 3 / 4), uint8_t(plain[1] * 3 / 4), uint8_t(plain[2] * 3 / 4)};
    std::vector<uint8_t> rows(n * size_t(kinds));
    for (int k = 0; k < kinds; ++k)
        for (int x = r.Left; x < r.Right; ++x)
            std::memcpy(&rows[n * size_t(k) + size_t(x - r.Left) * 3],
                        style != iebsSolid && OnHatch(style, x, k) ? line : plain, 3);
    const int last = std::max(1, b->Height() - 1);
    auto mix = [&](int from, int to, int y) { return uint8_t(from + (to - from) * y / last); };
    uint8_t* const origin = b->Scanline(0);
    const size_t pitch = size_t(b->RowLen());
    // Rows go to a few threads together: a window-sized fill waits on memory.
    IERunPixelRows(r.Width(), r.Height(), [&](int y0, int y1) {
        std::vector<uint8_t> shade(gradient ? n : 0);
        for (int y = r.Top + y0; y < r.Top + y1; ++y) {
            const uint8_t* from;
            if (gradient) {
                const uint8_t c[3] = {mix(GetBValue(colour), GetBValue(endColour), y),
                                      mix(GetGValue(colour), GetGValue(endColour), y),
                                      mix(GetRValue(colour), GetRValue(endColour), y)};
                for (size_t x = 0; x < n; x += 3) std::memcpy(&shade[x], c, 3);
                from = shade.data();
            } else {
                from = &rows[n * size_t(y & (kinds - 1))];
            }
            uint8_t* row = origin + size_t(y) * pitch + size_t(r.Left) * 3;
            if (IsRectEmpty(skip) || y < skip.Top || y >= skip.Bottom) {
                std::memcpy(row, from, n);
                continue;
            }
            const size_t left = size_t(skip.Left - r.Left) * 3, right = size_t(skip.Right - r.Left) * 3;
            std::memcpy(row, from, left);
            std::memcpy(row + right, from + right, n - right);
        }
    });
}
