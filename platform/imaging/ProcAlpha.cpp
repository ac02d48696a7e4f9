// The processor's shadow and alpha channel, and the view's alpha switch.
#include "platform/imaging/IESoftShadow.h"
#include "platform/graphics/PictureMemory.h"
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
    const UndoStep undo(*this, IEProcCaption::Shadow);
    const int oldWidth = bmp->Width(), oldHeight = bmp->Height();
    const TColorRef c = ColorToRGB(colour);
    const TRGB tint{GetBValue(c), GetGValue(c), GetRValue(c)};
    WithPictureMemory(oldWidth + 2 * int64_t(gx), oldHeight + 2 * int64_t(gy), [&] {
        if (!growCanvas) {
            // The shadow asks for its memory before it writes a pixel.
            bmp->AlphaChannel();
            IEAddSoftShadow(bmp, radius, offX, offY, intensity, tint);
            return;
        }
        // The new area starts transparent, so the shadow silhouette is the image's alpha (the
        // whole rectangle when it had none). Grown aside, and taken over once the shadow is
        // there: the picture stays as it was when memory for either cannot be had.
        TIEBitmap grown;
        grown.Share(bmp);
        IERecanvas(grown, oldWidth + 2 * gx, oldHeight + 2 * gy, gx, gy, 0, 0);
        IEAddSoftShadow(&grown, radius, offX, offY, intensity, tint);
        bmp->TakeOver(grown);
    });
    if (growCanvas) Reshaped(oldWidth, oldHeight);
    else Changed();
}

void TImageEnProc::RemoveAlphaChannel(bool merge) {
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty() || !bmp->HasAlphaChannel()) return;
    const UndoStep undo(*this, IEProcCaption::MergeTransparency);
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
