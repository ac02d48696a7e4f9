// Flood fills of the processor: colour and alpha, 4-connected, by scanlines without recursion.
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Marks the pixels 4-connected to (x, y) for which match(x, y) holds. Each popped seed grows
// into its whole run on the row; the rows above and below get one seed per run of matching
// pixels under it.
template <class Match>
std::vector<uint8_t> FloodRegion(int w, int h, int x, int y, Match match) {
    std::vector<uint8_t> done(size_t(w) * size_t(h), 0);
    auto at = [&](int px, int py) -> uint8_t& { return done[size_t(py) * size_t(w) + size_t(px)]; };
    std::vector<TPoint> seeds{Point(x, y)};
    while (!seeds.empty()) {
        const TPoint s = seeds.back();
        seeds.pop_back();
        if (at(s.x, s.y) || !match(s.x, s.y)) continue;
        int l = s.x, r = s.x;
        while (l > 0 && !at(l - 1, s.y) && match(l - 1, s.y)) --l;
        while (r < w - 1 && !at(r + 1, s.y) && match(r + 1, s.y)) ++r;
        std::fill(&at(l, s.y), &at(r, s.y) + 1, uint8_t(1));
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool inRun = false;
            for (int i = l; i <= r; ++i) {
                const bool m = !at(i, ny) && match(i, ny);
                if (m && !inRun) seeds.push_back(Point(i, ny));
                inRun = m;
            }
        }
    }
    return done;
}

}  // namespace

void TImageEnProc::CastColor(int x, int y, TColor colour, int tolerance) {
    if (x < 0 || y < 0 || x >= IEBitmap()->Width() || y >= IEBitmap()->Height()) return;
    PixelOp(IEProcCaption::Fill, [&](TIEBitmap* bmp, const IEProcArea& area) {
        tolerance = std::max(tolerance, 0);
        const TRGB start = bmp->GetPixels(x, y);
        const std::vector<uint8_t> region = FloodRegion(bmp->Width(), bmp->Height(), x, y, [&](int px, int py) {
            const TRGB p = bmp->GetPixels(px, py);
            return std::abs(p.r - start.r) <= tolerance && std::abs(p.g - start.g) <= tolerance &&
                   std::abs(p.b - start.b) <= tolerance;
        });
        const TColorRef c = ColorToRGB(colour);
        const TRGB fill{GetBValue(c), GetGValue(c), GetRValue(c)};
        const int w = bmp->Width();
        for (int py = area.box.Top; py < area.box.Bottom; ++py)
            for (int px = area.box.Left; px < area.box.Right; ++px)
                if (region[size_t(py) * size_t(w) + size_t(px)] && area.In(px, py)) bmp->SetPixels(px, py, fill);
    });
}

void TImageEnProc::CastAlpha(int x, int y, int alpha, int tolerance) {
    if (x < 0 || y < 0 || x >= IEBitmap()->Width() || y >= IEBitmap()->Height()) return;
    PixelOp(IEProcCaption::Fill, [&](TIEBitmap* bmp, const IEProcArea& area) {
        tolerance = std::max(tolerance, 0);
        const int start = bmp->GetAlpha(x, y);
        const std::vector<uint8_t> region = FloodRegion(bmp->Width(), bmp->Height(), x, y, [&](int px, int py) {
            return std::abs(bmp->GetAlpha(px, py) - start) <= tolerance;
        });
        TIEBitmap* a = bmp->AlphaChannel();
        const int w = bmp->Width();
        for (int py = area.box.Top; py < area.box.Bottom; ++py)
            for (int px = area.box.Left; px < area.box.Right; ++px)
                if (region[size_t(py) * size_t(w) + size_t(px)] && area.In(px, py))
                    a->Scanline(py)[px] = uint8_t(std::clamp(alpha, 0, 255));
        a->SyncFull();
    });
}
