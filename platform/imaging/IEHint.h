#pragma once
// A small hint box drawn straight onto a canvas, saving what it covers so that the caller can
// put it back (draw the saved bitmap at the returned position).

#include "platform/core/AnsiString.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"

// Draws text in a box whose top-left is near (x, y), kept inside maxWidth x maxHeight; x and
// y return where the box went. The box has a one-pixel frame in color1 and a highlight line
// in color2, the brush as fill, the font for the text. saved receives the covered pixels
// (pf24bit, the box's size).
void IEDrawHint(TCanvas* canvas, int& x, int& y, const AnsiString& text, TFont* font, TBrush* brush, TBitmap* saved,
                int maxWidth, int maxHeight, TColor color1, TColor color2);
