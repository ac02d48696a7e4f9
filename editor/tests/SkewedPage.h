#pragma once
// A scanned page for the skew tests: white, with lines of dark "words" (2 pixels high, 12
// wide, 4 apart) every 14 pixels, all turned by degrees around the page's middle.

#include "platform/imaging/IEBitmap.h"

#include <cmath>

inline void DrawSkewedPage(TIEBitmap* page, int width, int height, double degrees) {
    page->Allocate(width, height);
    page->Fill(0xFFFFFF);
    const double slope = std::tan(degrees * 3.14159265358979 / 180);
    for (int line = 14; line < height - 14; line += 14)
        for (int x = 10; x < width - 10; ++x) {
            if ((x - 10) % 16 >= 12) continue;
            const int y = int(std::lround(line - (x - width / 2) * slope));
            for (int dy = 0; dy < 2; ++dy)
                if (y + dy >= 0 && y + dy < height) page->SetPixels(x, y + dy, TRGB{30, 30, 30});
        }
}
