#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IEStepStop.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {
std::atomic<int64_t> gMaxPixels{int64_t(1) << 28};

inline uint8_t Luma(uint8_t b, uint8_t g, uint8_t r) { return uint8_t((r * 77 + g * 150 + b * 29 + 128) >> 8); }
inline uint8_t Div255(int v) { return uint8_t((v + 128 + ((v + 128) >> 8)) >> 8); }
}  // namespace

int64_t IEMaxImagePixels() { return gMaxPixels.load(); }
void IESetMaxImagePixels(int64_t pixels) { gMaxPixels.store(pixels); }

TIEBitmap::TIEBitmap() : bmp_(std::make_unique<TBitmap>()) {}
TIEBitmap::TIEBitmap(int width, int height, TIEPixelFormat pixelFormat) : TIEBitmap() { Allocate(width, height, pixelFormat); }
TIEBitmap::~TIEBitmap() = default;

int TIEBitmap::Width() const { return bmp_->Width(); }
int TIEBitmap::Height() const { return bmp_->Height(); }
int TIEBitmap::RowLen() const { return bmp_->Stride(); }
TIEPixelFormat TIEBitmap::PixelFormat() const
{
    if (bmp_->Empty()) return ienull;
    return bmp_->PixelFormat() == pf8bit ? ie8g : ie24RGB;
}
int TIEBitmap::BitCount() const { return PixelFormat() == ie24RGB ? 24 : (PixelFormat() == ie8g ? 8 : 0); }
// Rows are where a long step on the window's thread can give way to the end of the program.
uint8_t* TIEBitmap::Scanline(int row)
{
    if (IEStepStopDepth) IEStepStopPoint();
    return bmp_->Bits() + size_t(row) * size_t(bmp_->Stride());
}
const uint8_t* TIEBitmap::Scanline(int row) const
{
    if (IEStepStopDepth) IEStepStopPoint();
    const TBitmap& b = *bmp_;
    return b.Bits() + size_t(row) * size_t(b.Stride());
}

void TIEBitmap::Release() { bmp_->SetSize(0, 0); }

bool TIEBitmap::Reshape(int width, int height, TIEPixelFormat pixelFormat, bool clear)
{
    if (width <= 0 || height <= 0 || pixelFormat == ienull || int64_t(width) * height > IEMaxImagePixels()) {
        FreeImage();
        return false;
    }
    try {
        TPixelFormat pf = pixelFormat == ie24RGB ? pf24bit : pf8bit;
        if (bmp_->PixelFormat() != pf || bmp_->Width() != width || bmp_->Height() != height) {
            // The old pixels go first: their memory may serve the new ones.
            bmp_->SetSize(0, 0);
            bmp_->SetPixelFormat(pf);
            // Cleared below or overwritten by the caller: clearing here too would be wasted.
            bmp_->SetSizeUncleared(width, height);
        }
        if (clear) std::memset(bmp_->Bits(), 0, size_t(bmp_->Stride()) * size_t(height));
    } catch (...) {
        FreeImage();
        throw;
    }
    return true;
}

bool TIEBitmap::Allocate(int width, int height, TIEPixelFormat pixelFormat)
{
    if (!Reshape(width, height, pixelFormat, true)) return false;
    if (alpha_) {
        try {
            if (!alpha_->Allocate(width, height, ie8g)) alpha_.reset();
            else { alpha_->Fill(255); alpha_->Full = true; }
        } catch (...) {
            FreeImage();
            throw;
        }
    }
    return true;
}

void TIEBitmap::FreeImage()
{
    Release();
    alpha_.reset();
}

void TIEBitmap::SetPixelFormat(TIEPixelFormat pixelFormat)
{
    if (pixelFormat == PixelFormat() || IsEmpty() || pixelFormat == ienull) return;
    // The class-library bitmap converts colours to grey levels and back in place.
    bmp_->SetPixelFormat(pixelFormat == ie24RGB ? pf24bit : pf8bit);
}

void TIEBitmap::Resize(int width, int height, int32_t fill)
{
    TIEBitmap tmp;
    TIEPixelFormat pf = PixelFormat() == ienull ? ie24RGB : PixelFormat();
    if (!tmp.Allocate(width, height, pf)) return;
    tmp.Fill(fill);
    int w = std::min(width, Width()), h = std::min(height, Height());
    int bpp = pf == ie24RGB ? 3 : 1;
    for (int y = 0; y < h; ++y) std::memcpy(tmp.Scanline(y), Scanline(y), size_t(w * bpp));
    if (alpha_) {
        TIEBitmap* a = tmp.AlphaChannel();
        for (int y = 0; y < h; ++y) std::memcpy(a->Scanline(y), alpha_->Scanline(y), size_t(w));
        a->SyncFull();
    }
    TakeOver(tmp);
}

void TIEBitmap::SetLocation(TIEDataLocation location)
{
    location_ = location;
}

TBitmap* TIEBitmap::VclBitmap()
{
    location_ = ieTBitmap;
    return bmp_.get();
}

void TIEBitmap::CopyFromTBitmap(TBitmap* source)
{
    if (!source || source->Empty()) { FreeImage(); return; }
    if (int64_t(source->Width()) * source->Height() > IEMaxImagePixels()) {
        FreeImage();
        return;
    }
    // A 24-bit or grey bitmap has this class's layout: its pixels are shared, not copied.
    // Converted aside, so that a conversion that runs out of memory leaves this bitmap as it was.
    TBitmap copy;
    copy.Assign(source);
    if (copy.PixelFormat() != pf8bit && copy.PixelFormat() != pf24bit) copy.SetPixelFormat(pf24bit);
    bmp_->AdoptPixels(copy);
    alpha_.reset();
}

void TIEBitmap::Share(const TIEBitmap* source)
{
    if (!source || source == this) return;
    if (source->IsEmpty()) {
        FreeImage();
        return;
    }
    TBitmap pixels;
    pixels.Assign(const_cast<TBitmap*>(source->bmp_.get()));  // takes a share, writes nothing
    bmp_->AdoptPixels(pixels);
    if (!source->alpha_) {
        alpha_.reset();
        return;
    }
    if (!alpha_) alpha_ = std::make_unique<TIEBitmap>();
    alpha_->Share(source->alpha_.get());
    alpha_->Full = source->alpha_->Full;
}

void TIEBitmap::CopyToTBitmap(TBitmap* dest) const
{
    if (dest) dest->Assign(bmp_.get());
}

TRGB TIEBitmap::GetPixels(int x, int y) const
{
    const uint8_t* p = Scanline(y);
    if (PixelFormat() == ie8g) return {p[x], p[x], p[x]};
    return {p[3 * x], p[3 * x + 1], p[3 * x + 2]};
}

void TIEBitmap::SetPixels(int x, int y, TRGB v)
{
    uint8_t* p = Scanline(y);
    if (PixelFormat() == ie8g) { p[x] = Luma(v.b, v.g, v.r); return; }
    p[3 * x] = v.b; p[3 * x + 1] = v.g; p[3 * x + 2] = v.r;
}

// Read through the const alpha channel: the writing row would first copy shared pixels.
uint8_t TIEBitmap::GetAlpha(int x, int y) const { return alpha_ ? std::as_const(*alpha_).Scanline(y)[x] : 255; }

void TIEBitmap::SetAlpha(int x, int y, uint8_t value)
{
    TIEBitmap* a = AlphaChannel();
    a->Scanline(y)[x] = value;
    if (value != 255) a->Full = false;
}

void TIEBitmap::FillRect(int x1, int y1, int x2, int y2, int32_t color)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0); y1 = std::max(y1, 0);
    x2 = std::min(x2, Width() - 1); y2 = std::min(y2, Height() - 1);
    if (x1 > x2 || y1 > y2) return;
    uint8_t r = uint8_t(color), g = uint8_t(color >> 8), b = uint8_t(color >> 16);
    for (int y = y1; y <= y2; ++y) {
        uint8_t* p = Scanline(y);
        if (PixelFormat() == ie8g) { std::memset(p + x1, r, size_t(x2 - x1 + 1)); continue; }
        for (int x = x1; x <= x2; ++x) { p[3 * x] = b; p[3 * x + 1] = g; p[3 * x + 2] = r; }
    }
}

void TIEBitmap::Fill(int32_t color)
{
    FillRect(0, 0, Width() - 1, Height() - 1, color);
    if (PixelFormat() == ie8g) Full = (uint8_t(color) == 255);
}

bool TIEBitmap::IsAllBlack() const
{
    int bytes = Width() * (PixelFormat() == ie24RGB ? 3 : 1);
    for (int y = 0; y < Height(); ++y) {
        const uint8_t* p = Scanline(y);
        for (int i = 0; i < bytes; ++i)
            if (p[i]) return false;
    }
    return true;
}

TIEBitmap* TIEBitmap::AlphaChannel()
{
    if (!alpha_) {
        // Made whole before it is kept: a channel without its pixels would be read.
        auto alpha = std::make_unique<TIEBitmap>();
        if (!IsEmpty() && alpha->Allocate(Width(), Height(), ie8g)) alpha->Fill(255);
        alpha->Full = true;
        alpha_ = std::move(alpha);
    }
    return alpha_.get();
}

void TIEBitmap::RemoveAlphaChannel(bool merge, int32_t background)
{
    if (alpha_ && merge && !IsEmpty()) {
        uint8_t bg[3] = {uint8_t(background >> 16), uint8_t(background >> 8), uint8_t(background)};
        uint8_t bgGrey = Luma(bg[0], bg[1], bg[2]);
        for (int y = 0; y < Height(); ++y) {
            uint8_t* p = Scanline(y);
            const uint8_t* a = alpha_->Scanline(y);
            for (int x = 0; x < Width(); ++x) {
                int al = a[x];
                if (al == 255) continue;
                if (PixelFormat() == ie8g) p[x] = Div255(p[x] * al + bgGrey * (255 - al));
                else
                    for (int c = 0; c < 3; ++c) p[3 * x + c] = Div255(p[3 * x + c] * al + bg[c] * (255 - al));
            }
        }
    }
    alpha_.reset();
}

void TIEBitmap::SyncFull()
{
    Full = true;
    const int w = Width(), h = Height();
    for (int y = 0; y < h && Full; ++y) {
        // One AND over the row: a loop the compiler runs many bytes at a time.
        const uint8_t* p = Scanline(y);
        uint8_t all = 255;
        for (int x = 0; x < w; ++x) all &= p[x];
        Full = all == 255;
    }
}

void TIEBitmap::AssignImage(const TIEBitmap* source)
{
    if (!source || source == this) return;
    if (source->IsEmpty()) {
        Release();
        alpha_.reset();
        return;
    }
    bool sameSize = source->Width() == Width() && source->Height() == Height();
    auto alpha = sameSize ? std::move(alpha_) : nullptr;
    alpha_.reset();
    // Every byte is copied over, so the new pixels need no clearing first.
    if (!Reshape(source->Width(), source->Height(), source->PixelFormat(), false)) return;
    const int h = Height();
    const size_t bytes = size_t(RowLen());
    if (source->RowLen() == RowLen()) std::memcpy(Scanline(0), source->Scanline(0), bytes * size_t(h));
    else
        for (int y = 0; y < h; ++y) std::memcpy(Scanline(y), source->Scanline(y), std::min(bytes, size_t(source->RowLen())));
    alpha_ = std::move(alpha);
}

void TIEBitmap::Assign(const TIEBitmap* source)
{
    if (!source || source == this) return;
    AssignImage(source);
    if (source->alpha_) {
        try {
            AlphaChannel()->AssignImage(source->alpha_.get());
        } catch (...) {
            FreeImage();  // never pixels beside an alpha channel without its own
            throw;
        }
        alpha_->Full = source->alpha_->Full;
    } else {
        alpha_.reset();
    }
}

void TIEBitmap::TakeOver(TIEBitmap& source)
{
    if (&source == this) return;
    bmp_->AdoptPixels(*source.bmp_);
    if (!source.alpha_ || IsEmpty()) {
        alpha_.reset();
    } else if (alpha_) {
        alpha_->bmp_->AdoptPixels(*source.alpha_->bmp_);
        alpha_->Full = source.alpha_->Full;
    } else {
        alpha_ = std::move(source.alpha_);
    }
    source.alpha_.reset();
}

bool BitmapCompareXEx(const TIEBitmap* a, const TIEBitmap* b, bool checkAlpha)
{
    if (!a || !b) return a == b;
    if (a->Width() != b->Width() || a->Height() != b->Height() || a->PixelFormat() != b->PixelFormat()) return false;
    int bytes = a->Width() * (a->PixelFormat() == ie24RGB ? 3 : 1);
    for (int y = 0; y < a->Height(); ++y)
        if (std::memcmp(a->Scanline(y), b->Scanline(y), size_t(bytes)) != 0) return false;
    if (!checkAlpha || (!a->HasAlphaChannel() && !b->HasAlphaChannel())) return true;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            if (a->GetAlpha(x, y) != b->GetAlpha(x, y)) return false;
    return true;
}
