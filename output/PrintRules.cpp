#include "output/PrintRules.h"

TPrinterOrientation PrintOrientationFor(int option, int imageWidth, int imageHeight, TPrinterOrientation current) {
    switch (option) {
    case 0: return poPortrait;
    case 1: return poLandscape;
    case 2: return imageWidth > imageHeight ? poLandscape : poPortrait;
    default: return current;
    }
}

double PrintLengthInches(int pixels, int dpi) { return double(pixels) / (dpi > 0 ? dpi : 96); }
