#pragma once
// The page orientation and printed size of a screenshot, from the options.

#include "platform/ui/Printer.h"

// Orientation option: 0 portrait, 1 landscape, 2 landscape only for an image wider than
// high, 3 (or anything else) the printer's current setting.
TPrinterOrientation PrintOrientationFor(int option, int imageWidth, int imageHeight, TPrinterOrientation current);
// Pixels at dpi dots per inch, in inches; a resolution of 0 or less counts as 96.
double PrintLengthInches(int pixels, int dpi);
