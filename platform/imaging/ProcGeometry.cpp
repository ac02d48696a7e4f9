// Geometry of the processor's image: flips, resampling, canvas changes and crops.
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool IERecanvas(TIEBitmap& bmp, int width, int height, int offX, int offY, TColorRef fill, int fillAlpha) {
    const TIEPixelFormat pf = bmp.PixelFormat() == ie8g ? ie8g : ie24RGB;
    const int bpp = pf == ie8g ? 1 : 3;
    fillAlpha = std::clamp(fillAlpha, 0, 255);
    TIEBitmap out;
    if (!out.Allocate(width, height, pf)) return false;
    // The overlap of the old image and the new canvas.
    const int sx = std::max(0, -offX), sy = std::max(0, -offY), dx = std::max(0, offX), dy = std::max(0, offY);
    const int n = std::min(bmp.Width() - sx, width - dx), rows = std::min(bmp.Height() - sy, height - dy);
    // A crop inside the image leaves no new area to fill.
    const bool covered = dx == 0 && dy == 0 && n == width && rows == height;
    const uint8_t r = GetRValue(fill), g = GetGValue(fill), b = GetBValue(fill);
    if (!covered) out.Fill(pf == ie8g ? int32_t(IEGrey(r, g, b)) : int32_t(fill & 0xFFFFFF));
    const TIEBitmap* srcAlpha = bmp.AlphaChannelOrNull();
    TIEBitmap* outAlpha = srcAlpha || fillAlpha < 255 ? out.AlphaChannel() : nullptr;
    if (outAlpha && !covered) outAlpha->Fill(fillAlpha);
    // Read only: a bitmap that shares its pixels with another copies nothing for it.
    const TIEBitmap& from = bmp;
    for (int y = 0; y < rows && n > 0; ++y) {
        std::memcpy(out.Scanline(dy + y) + dx * bpp, from.Scanline(sy + y) + sx * bpp, size_t(n * bpp));
        if (!outAlpha) continue;
        uint8_t* a = outAlpha->Scanline(dy + y) + dx;
        if (srcAlpha) std::memcpy(a, srcAlpha->Scanline(sy + y) + sx, size_t(n));
        else std::memset(a, 255, size_t(n));
    }
    if (outAlpha) outAlpha->SyncFull();
    bmp.TakeOver(out);
    return true;
}

void TImageEnProc::CropImage(const TRect& r) {
    WithPictureMemory(r.Width(), r.Height(), [&] { IERecanvas(*IEBitmap(), r.Width(), r.Height(), -r.Left, -r.Top, 0, 255); });
}

void TImageEnProc::Flip(bool horizontal) {
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty()) return;
    const UndoStep undo(*this, IEProcCaption::Flip);
    auto flip = [horizontal](TIEBitmap* b, int bpp) {
        const int w = b->Width(), h = b->Height();
        if (horizontal) {
            for (int y = 0; y < h; ++y) {
                uint8_t* row = b->Scanline(y);
                for (int x = 0; x < w / 2; ++x)
                    for (int k = 0; k < bpp; ++k) std::swap(row[x * bpp + k], row[(w - 1 - x) * bpp + k]);
            }
        } else {
            for (int y = 0; y < h / 2; ++y)
                std::swap_ranges(b->Scanline(y), b->Scanline(y) + w * bpp, b->Scanline(h - 1 - y));
        }
    };
    flip(bmp, bmp->PixelFormat() == ie8g ? 1 : 3);
    if (bmp->HasAlphaChannel()) flip(bmp->AlphaChannel(), 1);
    Reshaped();
}

bool IEResampleBitmap(TIEBitmap& bmp, int width, int height, TResampleFilter filter) {
    TIEBitmap out;
    // Every pixel is written below, on the threads that compute it: the new picture's pages
    // are not cleared first on this one. Only the rows' padding is.
    if (bmp.IsEmpty() || !out.Reshape(width, height, bmp.PixelFormat(), false)) return false;
    const int channels = bmp.PixelFormat() == ie8g ? 1 : 3;
    if (const int pad = out.RowLen() - width * channels; pad > 0)
        for (int y = 0; y < height; ++y) std::memset(out.Scanline(y) + width * channels, 0, size_t(pad));
    IEResampleBlock(bmp.Scanline(0), bmp.RowLen(), bmp.Width(), bmp.Height(), channels, out.Scanline(0), out.RowLen(),
                    width, height, filter);
    if (const TIEBitmap* a = bmp.AlphaChannelOrNull()) {
        TIEBitmap* oa = out.AlphaChannel();
        IEResampleBlock(a->Scanline(0), a->RowLen(), a->Width(), a->Height(), 1, oa->Scanline(0), oa->RowLen(), width,
                        height, filter);
        oa->SyncFull();
    }
    bmp.TakeOver(out);
    return true;
}

bool TImageEnProc::Resample(int width, int height, TResampleFilter filter) {
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty() || width < 1 || height < 1) return false;
    if (width == bmp->Width() && height == bmp->Height()) return true;
    if (int64_t(width) * height > IEMaxImagePixels()) return false;
    const UndoStep undo(*this, IEProcCaption::Resample);
    const int oldWidth = bmp->Width(), oldHeight = bmp->Height();
    if (!WithPictureMemory(width, height, [&] { return IEResampleBitmap(*bmp, width, height, filter); })) return false;
    Reshaped(oldWidth, oldHeight);
    return true;
}

bool TImageEnProc::ImageResize(int width, int height, TIEHAlign hAlign, TIEVAlign vAlign, int fillAlpha) {
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty() || width < 1 || height < 1) return false;
    if (width == bmp->Width() && height == bmp->Height()) return true;
    const int dw = width - bmp->Width(), dh = height - bmp->Height();
    const int x = hAlign == iehLeft ? 0 : (hAlign == iehCenter ? dw / 2 : dw);
    const int y = vAlign == ievTop ? 0 : (vAlign == ievCenter ? dh / 2 : dh);
    if (int64_t(width) * height > IEMaxImagePixels()) return false;
    const UndoStep undo(*this, IEProcCaption::ResizeCanvas);
    WithPictureMemory(width, height, [&] { IERecanvas(*bmp, width, height, x, y, FillColor(), fillAlpha); });
    Reshaped(width - dw, height - dh);
    return true;
}

bool TImageEnProc::Crop(int x1, int y1, int x2, int y2) {
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty()) return false;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x2 < 0 || y2 < 0 || x1 >= bmp->Width() || y1 >= bmp->Height()) return false;
    const TRect r = Rect(std::max(x1, 0), std::max(y1, 0), std::min(x2, bmp->Width() - 1) + 1,
                         std::min(y2, bmp->Height() - 1) + 1);
    if (r == Rect(0, 0, bmp->Width(), bmp->Height())) return true;
    const UndoStep undo(*this, IEProcCaption::Crop);
    const int oldWidth = bmp->Width(), oldHeight = bmp->Height();
    CropImage(r);
    Reshaped(oldWidth, oldHeight);
    return true;
}

bool TImageEnProc::CropSel(bool clearOutside) {
    TIEBitmap* bmp = IEBitmap();
    const TIEMask* mask = Selection();
    if (bmp->IsEmpty() || !mask) return false;
    const IEProcArea area(*bmp, mask);
    if (area.Empty()) return false;
    const UndoStep undo(*this, IEProcCaption::Crop);
    const int oldWidth = bmp->Width(), oldHeight = bmp->Height();
    // Cropped first, then cleared: the crop is the step that needs memory, and the picture
    // stays as it was when that cannot be had.
    if (area.box != Rect(0, 0, bmp->Width(), bmp->Height())) CropImage(area.box);
    if (clearOutside)
        for (int y = area.box.Top; y < area.box.Bottom; ++y)
            for (int x = area.box.Left; x < area.box.Right; ++x)
                if (!area.In(x, y)) bmp->SetAlpha(x - area.box.Left, y - area.box.Top, 0);
    Reshaped(oldWidth, oldHeight);
    return true;
}

TRect TImageEnProc::AutoCrop(int tolerance, TColor colour, bool crop) {
    TIEBitmap* bmp = IEBitmap();
    if (bmp->IsEmpty()) return Rect(0, 0, 0, 0);
    const int w = bmp->Width(), h = bmp->Height();
    const int bpp = bmp->PixelFormat() == ie8g ? 1 : 3;
    const TColorRef c = ColorToRGB(colour);
    const uint8_t bg[3] = {GetBValue(c), GetGValue(c), GetRValue(c)};
    const uint8_t greyBg = IEGrey(bg[2], bg[1], bg[0]);
    tolerance = std::clamp(tolerance, 0, 255);
    // Byte k of a pixel is background when it lies within tolerance of the colour's channel.
    uint8_t lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        const int v = bpp == 1 ? greyBg : bg[k];
        lo[k] = IEClampByte(v - tolerance), hi[k] = IEClampByte(v + tolerance);
    }
    auto isBg = [&](const uint8_t* p) {
        for (int k = 0; k < bpp; ++k)
            if (p[k] < lo[k] || p[k] > hi[k]) return false;
        return true;
    };
    auto rowIsBg = [&](int y) {
        const uint8_t* p = bmp->Scanline(y);
        for (int x = 0; x < w; ++x, p += bpp)
            if (!isBg(p)) return false;
        return true;
    };
    int top = 0;
    while (top < h && rowIsBg(top)) ++top;
    if (top == h) return Rect(0, 0, 0, 0);
    int bottom = h - 1;
    while (rowIsBg(bottom)) --bottom;
    // Each row is read from the left only up to the leftmost content found so far, and
    // likewise from the right: a border costs its own width per row.
    int left = w, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* row = bmp->Scanline(y);
        int x = 0;
        while (x < left && isBg(row + x * bpp)) ++x;
        left = std::min(left, x);
        x = w - 1;
        while (x > right && isBg(row + x * bpp)) --x;
        right = std::max(right, x);
    }
    const TRect r = Rect(left, top, right + 1, bottom + 1);
    if (crop && r != Rect(0, 0, w, h)) {
        const UndoStep undo(*this, IEProcCaption::Crop);
        CropImage(r);
        Reshaped(w, h);
    }
    return r;
}
