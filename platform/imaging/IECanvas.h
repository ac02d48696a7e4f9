#pragma once
// Anti-aliased drawing over a class-library canvas (a bitmap's or a control's): pens with
// fractional widths, joins and transparency, brushes with transparency, rotated text. The
// calls take the canvas's coordinates and follow its conventions: shapes exclude their right
// and bottom edges, so Rectangle(0, 0, 4, 4) covers pixels 0..3. Pen modes pmNot and pmXor
// act on the pixels (drawing twice restores them) and are never smoothed.

#include "platform/core/AnsiString.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"

#include <memory>
#include <span>

// While one lives, the canvases drawn on this thread hold one band of a taller picture: row 0
// of each is row top of the picture, which has pictureHeight rows. Shapes are drawn as on the
// whole picture (a thin line is cut at the picture's edges, not the band's), so that bands
// drawn one after another hold what the picture drawn at once holds.
class TIEPaintBand {
public:
    TIEPaintBand(int top, int pictureHeight);
    ~TIEPaintBand();
    TIEPaintBand(const TIEPaintBand&) = delete;
    TIEPaintBand& operator=(const TIEPaintBand&) = delete;

private:
    int top_, height_;
};

enum TIELineJoin { ieljMiter, ieljRound, ieljBevel };
enum TIELineCap { ielcFlat, ielcRound, ielcSquare };
// Where TextOut's point sits on the text: its top-left, or the middle of its baseline.
enum TIETextAlign { ietaTopLeft, ietaBaselineCenter };

struct TIEPenSettings {
    TColor Color = clBlack;  // clNone draws no outline
    double Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    int Transparency = 255;  // 0 invisible .. 255 opaque
    TIELineJoin LineJoin = ieljRound;
    TIELineCap LineCap = ielcRound;
};

struct TIEBrushSettings {
    TColor Color = clWhite;  // clNone fills nothing
    TBrushStyle Style = bsSolid;
    int Transparency = 255;
};

class TIECanvas {
public:
    explicit TIECanvas(TCanvas* canvas, bool antialias = true);
    ~TIECanvas();
    TIECanvas(const TIECanvas&) = delete;
    TIECanvas& operator=(const TIECanvas&) = delete;

    TCanvas* Canvas() const { return canvas_; }
    bool Antialias = true;
    TIEPenSettings Pen;
    TIEBrushSettings Brush;
    // Face, pixel height, style and colour of text; the angle turns it counter-clockwise.
    TFont* Font() const { return font_.get(); }
    double FontAngle = 0;  // degrees
    TIETextAlign TextAlign = ietaTopLeft;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);  // draws the end point too, as a smoothed line does
    void Line(double x1, double y1, double x2, double y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    void Ellipse(int x1, int y1, int x2, int y2);
    // Counter-clockwise from the ray toward (x3, y3) to the ray toward (x4, y4), as TCanvas.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Polygon(std::span<const TPoint> points);
    void Polyline(std::span<const TPoint> points);
    void FillRect(const TRect& r);  // brush only

    void TextOut(int x, int y, const AnsiString& text);
    // Text clipped to r, first drawn at (x, y).
    void TextRect(const TRect& r, int x, int y, const AnsiString& text);
    TSize TextExtent(const AnsiString& text) const;
    int TextWidth(const AnsiString& text) const { return TextExtent(text).cx; }
    int TextHeight(const AnsiString& text) const { return TextExtent(text).cy; }

private:
    TCanvas* canvas_;
    std::unique_ptr<TFont> font_;
    TPoint penPos_;
};
