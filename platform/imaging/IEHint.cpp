#include "platform/imaging/IEHint.h"

#include <algorithm>

void IEDrawHint(TCanvas* canvas, int& x, int& y, const AnsiString& text, TFont* font, TBrush* brush, TBitmap* saved,
                int maxWidth, int maxHeight, TColor color1, TColor color2) {
    if (!canvas) return;
    if (font) canvas->SetFont(font);
    const TSize ext = canvas->TextExtent(text);
    const int w = ext.cx + 8, h = ext.cy + 6;
    // Below and right of the point, flipped to the other side where the area ends.
    int bx = x + 12, by = y + 12;
    if (bx + w > maxWidth) bx = x - w - 4;
    if (by + h > maxHeight) by = y - h - 4;
    bx = std::max(bx, 0), by = std::max(by, 0);
    x = bx, y = by;
    if (saved) {
        saved->SetPixelFormat(pf24bit);
        saved->SetSize(w, h);
        saved->Canvas()->CopyRect(Rect(0, 0, w, h), canvas, Rect(bx, by, bx + w, by + h));
    }
    canvas->Pen()->SetMode(pmCopy);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    if (brush) canvas->SetBrush(brush);
    canvas->Pen()->SetColor(color1);
    canvas->Rectangle(bx, by, bx + w, by + h);
    canvas->Pen()->SetColor(color2);
    canvas->MoveTo(bx + 1, by + h - 2);
    canvas->LineTo(bx + 1, by + 1);
    canvas->LineTo(bx + w - 1, by + 1);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(bx + 4, by + 3, text);
    if (brush) canvas->SetBrush(brush);
}
