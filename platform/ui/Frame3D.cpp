#include "platform/ui/Frame3D.h"

#include "platform/graphics/Canvas.h"

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    if (!Canvas) return;
    TPen* pen = Canvas->Pen();
    const TColor oldColor = pen->Color();
    const int oldWidth = pen->Width();
    const TPenStyle oldStyle = pen->Style();
    const TPenMode oldMode = pen->Mode();
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    pen->SetMode(pmCopy);
    for (int i = 0; i < Width; ++i) {
        const int l = Rect.Left, t = Rect.Top, r = Rect.Right - 1, b = Rect.Bottom - 1;
        if (r < l || b < t) break;
        pen->SetColor(TopColor);
        const TPoint topLeft[] = {Point(l, b), Point(l, t), Point(r, t)};
        Canvas->Polyline(topLeft);
        pen->SetColor(BottomColor);
        const TPoint bottomRight[] = {Point(r, t), Point(r, b), Point(l - 1, b)};
        Canvas->Polyline(bottomRight);
        InflateRect(Rect, -1, -1);
    }
    pen->SetColor(oldColor);
    pen->SetWidth(oldWidth);
    pen->SetStyle(oldStyle);
    pen->SetMode(oldMode);
}
