#include "capture/OverlaySupport.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace overlay {

uint8_t NextAntsPhase(uint8_t start) {
    const uint8_t next = uint8_t(start >> 2);
    return next == 0 ? 128 : next;
}

namespace {

constexpr TColor kAntsRed = TColor(0x0000FF);
constexpr TColor kAntsWhite = TColor(0xFFFFFF);

// Consecutive pixels of one colour along one side, painted as one rectangle: a pixel at a
// time would schedule thousands of tiny screen updates per pass.
struct RunPainter {
    explicit RunPainter(TCanvas* c) : canvas(c) {}
    TCanvas* canvas;
    bool open = false;
    bool red = false;
    TPoint first, last;

    void Add(int x, int y, bool isRed) {
        const bool adjacent = open && isRed == red && std::abs(x - last.x) + std::abs(y - last.y) == 1 &&
                              (x == first.x || y == first.y);
        if (!adjacent) {
            Flush();
            open = true;
            red = isRed;
            first = TPoint(x, y);
        }
        last = TPoint(x, y);
    }
    void Flush() {
        if (!open) return;
        canvas->Brush()->SetColor(red ? kAntsRed : kAntsWhite);
        canvas->FillRect(TRect(std::min(first.x, last.x), std::min(first.y, last.y), std::max(first.x, last.x) + 1,
                               std::max(first.y, last.y) + 1));
        open = false;
    }
};

}  // namespace

void DrawAnts(TCanvas* canvas, const TPoint& a, const TPoint& b, uint8_t& counter) {
    canvas->Brush()->SetStyle(bsSolid);
    RunPainter runs(canvas);
    auto pixel = [&](int x, int y) {
        counter = uint8_t(counter << 1);
        if (counter == 0) counter = 1;
        runs.Add(x, y, (counter & (32 | 64 | 128)) != 0);
    };
    const TPoint corners[5] = {a, TPoint(b.x, a.y), b, TPoint(a.x, b.y), a};
    for (int i = 0; i < 4; ++i) {
        LineDDA(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y, pixel);
        runs.Flush();
    }
}

void RestoreBackdrop(TCanvas* canvas, TBitmap* backdrop, const TRect& r) {
    TRect part;
    if (!backdrop || !IntersectRect(part, r, TRect(0, 0, backdrop->Width(), backdrop->Height()))) return;
    canvas->SetCopyMode(cmSrcCopy);
    canvas->CopyRect(part, backdrop->Canvas(), part);
}

void RestoreRing(TCanvas* canvas, TBitmap* backdrop, const TRect& r) {
    const int left = std::min(r.Left, r.Right) - 1, right = std::max(r.Left, r.Right) + 2;
    const int top = std::min(r.Top, r.Bottom) - 1, bottom = std::max(r.Top, r.Bottom) + 2;
    RestoreBackdrop(canvas, backdrop, TRect(left, top, right, top + 3));
    RestoreBackdrop(canvas, backdrop, TRect(left, bottom - 3, right, bottom));
    RestoreBackdrop(canvas, backdrop, TRect(left, top, left + 3, bottom));
    RestoreBackdrop(canvas, backdrop, TRect(right - 3, top, right, bottom));
}

}  // namespace overlay
