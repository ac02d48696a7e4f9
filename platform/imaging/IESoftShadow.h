#pragma once
// Soft shadows: the alpha channel of a picture, blurred, tinted and moved, laid beneath it.

#include "platform/core/TObject.h"
#include "platform/graphics/Geometry.h"
#include "platform/imaging/IEBitmap.h"

// One object's shadow settings.
class TIEVSoftShadow : public TObject {
public:
    bool Enabled = false;
    double Radius = 3.0;
    int OffsetX = 0, OffsetY = 0;
    int Intensity = 100;  // percent of the shadow's full opacity
    TRGB ShadowColor{0, 0, 0};
    void Assign(const TIEVSoftShadow* source);
};

// Puts a shadow of the pixels in rect (their alpha channel; the bitmap gets one when it has
// none) beneath them: the shadow is the alpha blurred with a Gaussian of the given radius,
// scaled by intensity percent, in colour, moved by (offsetX, offsetY). The result stays in
// place with the colours composited over the shadow and the alpha their union. Answers the
// margin by which the shadow may reach past rect on every side (what the caller widens its
// composite region by).
int IEAddSoftShadowRect(TIEBitmap* bitmap, double radius, int offsetX, int offsetY, int intensity, TRGB color,
                        const TRect& rect);
// The same over the whole bitmap.
int IEAddSoftShadow(TIEBitmap* bitmap, double radius, int offsetX, int offsetY, int intensity, TRGB color);
