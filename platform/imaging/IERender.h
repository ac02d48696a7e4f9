#pragma once
// Resample filters and render (blend) operations shared by every compositing routine of the
// image layer. The ordinals are stored in files and settings: never reorder.

#include <cstdint>

enum TResampleFilter : uint8_t {
    rfNone, rfTriangle, rfHermite, rfBell, rfBSpline, rfLanczos3, rfMitchell, rfNearest,
    rfLinear, rfFastLinear, rfBilinear, rfBicubic, rfProjectBW, rfProjectWB
};

// The 38 operations the editor offers by name, in that order; ordinals 38 to 43 are
// reserved and combine like ielNormal until they get their own meaning.
enum TIERenderOperation : uint8_t {
    ielNormal, ielAdd, ielSub, ielDiv, ielMul, ielOR, ielAND, ielXOR, ielMAX, ielMIN,
    ielAverage, ielScreen, ielNegation, ielExclusion, ielOverlay, ielHardLight, ielSoftLight,
    ielXFader, ielColorEdge, ielColorBurn, ielInverseDodge, ielInverseBurn, ielSoftDodge,
    ielSoftBurn, ielReflect, ielGlow, ielFreeze, ielEat, ielSubtractive, ielInterpolation,
    ielStamp, ielRed, ielGreen, ielBlue, ielHue, ielSaturation, ielColor, ielLuminosity
};
inline constexpr int ieRenderOperationCount = 44;

// Blends source pixel s over destination pixel d (both B, G, R bytes) with operation op and
// writes the blended colour (before any opacity) to out. Out may alias d.
void IEBlendPixel(TIERenderOperation op, const uint8_t* s, const uint8_t* d, uint8_t* out);

// Resamples the srcWidth x srcHeight block at src (channels bytes per pixel, rows srcStride
// bytes apart) to dstWidth x dstHeight pixels at dst. rfNone and rfNearest pick pixels;
// rfProjectBW and rfProjectWB keep the darkest or lightest pixel of each covered area, so thin
// lines survive a reduction; the other filters weigh neighbours with their kernels.
void IEResampleBlock(const uint8_t* src, int srcStride, int srcWidth, int srcHeight, int channels,
                     uint8_t* dst, int dstStride, int dstWidth, int dstHeight, TResampleFilter filter);
