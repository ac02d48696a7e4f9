#pragma once
// How a caption is laid out: how many lines its text takes on an image of a width and at what
// font size, and how the canvas grows for its band. Pure rules; the text's width comes from a
// measure the caller gives (a font of the size on a canvas). Positions and sizes are pixels.

#include "platform/core/AnsiString.h"

#include <functional>
#include <vector>

namespace caption {

// What to do with a line that is too long: nothing, more lines, or a smaller font (and more
// lines when the smallest is still too wide).
enum TWrapMode { cwNothing = 0, cwExpand = 1, cwShrink = 2 };

// The smallest size the shrinking goes to.
inline constexpr int kSmallestShrinkSize = 8;

// One shrink step from size: by 3 while it is above 40 and more than 10 above the smallest,
// else by 1.
int ShrinkStep(int size);

struct TLineFit {
    int Lines = 0;     // the text's lines, with those that long lines add
    int FontSize = 0;  // after shrinking
};

// Measures the width of a line at a font size.
using TMeasureLine = std::function<int(int fontSize, const AnsiString& line)>;

// The lines (each already trimmed) on an image imageWidth wide. A line's estimated width is
// 0.7 of its measured width, truncated, against imageWidth - 30; images of 110 pixels or less
// are never fitted. A lowered size stays for the following lines.
TLineFit FitLines(const std::vector<AnsiString>& lines, int imageWidth, int fontSize, int wrapMode,
                  const TMeasureLine& measure);

// Where the old picture goes in the grown canvas.
enum TPlace { cpStart = 0, cpCentre = 1, cpEnd = 2 };

struct TGrowth {
    bool Grows = false;                              // border option 3 leaves the canvas alone
    int Width = 0, Height = 0;                       // the new canvas
    int Horizontal = cpCentre, Vertical = cpCentre;  // the old picture's place
    int ShiftX = 0, ShiftY = 0;                      // pixels added left of and above the old picture
    int Top = 0;                                     // the caption band's top in the new canvas
};

// The canvas for a band of strip pixels: border option 0 all around, 1 top and bottom, 2 only
// the caption's band, 3 none; the band at the top or the bottom.
TGrowth Grow(int width, int height, int strip, int borderOption, bool atTop);

}  // namespace caption
