// The processor's shadow and alpha channel, and the view's alpha switch.
#include "platform/imaging/IESoftShadow.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"

#include <cmath>
#include <cstdlib>

void TImageEnProc::AddSoftShadow(double radius, int offX, int offY, bool growCanvas, TColor colour, int intensity) {
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty() || !std::isfinite(radius)) return;
    // A radius past the picture's larger side (or a million pixels of growth) adds nothing
    // but time.
    radius = std::clamp(radius, 0.0, growCanvas ? 1e6 : double(std::max(bmp->Width(), bmp->Height())));
    offX = std::clamp(offX, -1000000, 1000000), offY = std::clamp(offY, -1000000, 1000000);
    const int gx = int(radius) + std::abs(offX), gy = int(radius) + std::abs(offY);
    if (growCanvas && (int64_t(bmp->Width()) + 2 * gx) * (int64_t(bmp->Height()) + 2 * gy) > IEMaxImagePixels()) return;
    StoreUndo(IEProcCaption::Shadow);
    const int oldWidth = bmp->Width(), oldHeight = bmp->Height();
    // The new area starts transparent, so the shadow silhouette is the image's alpha (the
    // whole rectangle when it had none).
    if (growCanvas) IERecanvas(*bmp, bmp->Width() + 2 * gx, bmp->Height() + 2 * gy, gx, gy, 0, 0);
    else bmp->AlphaChannel();
    const TColorRef c = ColorToRGB(colour);
    IEAddSoftShadow(bmp, radius, offX, offY, intensity, TRGB{GetBValue(c), GetGValue(c), GetRValue(c)});
    if (growCanvas) Reshaped(oldWidth, oldHeight);
    else Changed();
}

void TImageEnProc::RemoveAlphaChannel(bool merge) {
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty() || !bmp->HasAlphaChannel()) return;
    StoreUndo(IEProcCaption::MergeTransparency);
    bmp->RemoveAlphaChannel(merge, int32_t(FillColor()));
    Changed();
}

bool TImageEnView::EnableAlphaChannel() { return IEBitmap()->HasAlphaChannel(); }

void TImageEnView::SetEnableAlphaChannel(bool v) {
    if (v == EnableAlphaChannel()) return;
    if (v) IEBitmap()->AlphaChannel();
    else IEBitmap()->RemoveAlphaChannel(false);
    Update();
}
