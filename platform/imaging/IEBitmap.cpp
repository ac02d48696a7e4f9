#include "platform/imaging/IEBitmap.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace {
std::atomic<int64_t> gMaxPixels{int64_t(1) << 28};

inline uint8_t Luma(uint8_t b, uint8_t g, uint8_t r) { return uint8_t((r * 77 + g * 150 + b * 29 + 128) >> 8); }
inline uint8_t Div255(int v) { return uint8_t((v + 128 + ((v + 128) >> 8)) >> 8); }
}  // namespace

int64_t IEMaxImagePixels() { return gMaxPixels.load(); }
void IESetMaxImagePixels(int64_t pixels) { gMaxPixels.store(pixels); }

struct TIEBitmap::Storage {
    std::unique_ptr<uint8_t[]> buffer;
};

TIEBitmap::TIEBitmap() = default;
TIEBitmap::TIEBitmap(int width, int height, TIEPixelFormat pixelFormat) { Allocate(width, height, pixelFormat); }
TIEBitmap::~TIEBitmap() = default;

void TIEBitmap::Release()
{
    storage_.reset();
    mem_ = nullptr;
    width_ = height_ = stride_ = 0;
    pf_ = ienull;
}

bool TIEBitmap::Allocate(int width, int height, TIEPixelFormat pixelFormat)
{
    if (width <= 0 || height <= 0 || pixelFormat == ienull || int64_t(width) * height > IEMaxImagePixels()) {
        FreeImage();
        return false;
    }
    int bpp = pixelFormat == ie24RGB ? 3 : 1;
    int64_t stride = (int64_t(width) * bpp + 3) & ~int64_t(3);
    auto st = std::make_unique<Storage>();
    st->buffer.reset(new (std::nothrow) uint8_t[size_t(stride * height)]);
    if (!st->buffer) {
        FreeImage();
        return false;
    }
    std::memset(st->buffer.get(), 0, size_t(stride * height));
    storage_ = std::move(st);
    mem_ = storage_->buffer.get();
    width_ = width;
    height_ = height;
    stride_ = int(stride);
    pf_ = pixelFormat;
    if (alpha_) {
        if (!alpha_->Allocate(width, height, ie8g)) alpha_.reset();
        else { alpha_->Fill(255); alpha_->Full = true; }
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
    if (pixelFormat == pf_ || IsEmpty() || pixelFormat == ienull) return;
    TIEBitmap tmp;
    if (!tmp.Allocate(width_, height_, pixelFormat)) return;
    for (int y = 0; y < height_; ++y) {
        const uint8_t* s = Scanline(y);
        uint8_t* d = tmp.Scanline(y);
        if (pixelFormat == ie8g)
            for (int x = 0; x < width_; ++x) d[x] = Luma(s[3 * x], s[3 * x + 1], s[3 * x + 2]);
        else
            for (int x = 0; x < width_; ++x) d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = s[x];
    }
    auto alpha = std::move(alpha_);
    TIEDataLocation loc = location_;
    storage_ = std::move(tmp.storage_);
    mem_ = tmp.mem_;
    stride_ = tmp.stride_;
    pf_ = pixelFormat;
    tmp.mem_ = nullptr;
    alpha_ = std::move(alpha);
    location_ = ieMemory;
    if (loc == ieTBitmap) SetLocation(ieTBitmap);
}

void TIEBitmap::Resize(int width, int height, int32_t fill)
{
    TIEBitmap tmp;
    TIEPixelFormat pf = pf_ == ienull ? ie24RGB : pf_;
    if (!tmp.Allocate(width, height, pf)) return;
    tmp.Fill(fill);
    int w = std::min(width, width_), h = std::min(height, height_);
    int bpp = pf == ie24RGB ? 3 : 1;
    for (int y = 0; y < h; ++y) std::memcpy(tmp.Scanline(y), Scanline(y), size_t(w * bpp));
    if (alpha_) {
        TIEBitmap* a = tmp.AlphaChannel();
        for (int y = 0; y < h; ++y) std::memcpy(a->Scanline(y), alpha_->Scanline(y), size_t(w));
        a->SyncFull();
    }
    Assign(&tmp);
}

void TIEBitmap::SetLocation(TIEDataLocation location)
{
    location_ = location;
}

TRGB TIEBitmap::GetPixels(int x, int y) const
{
    const uint8_t* p = Scanline(y);
    if (pf_ == ie8g) return {p[x], p[x], p[x]};
    return {p[3 * x], p[3 * x + 1], p[3 * x + 2]};
}

void TIEBitmap::SetPixels(int x, int y, TRGB v)
{
    uint8_t* p = Scanline(y);
    if (pf_ == ie8g) { p[x] = Luma(v.b, v.g, v.r); return; }
    p[3 * x] = v.b; p[3 * x + 1] = v.g; p[3 * x + 2] = v.r;
}

uint8_t TIEBitmap::GetAlpha(int x, int y) const { return alpha_ ? alpha_->Scanline(y)[x] : 255; }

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
    x2 = std::min(x2, width_ - 1); y2 = std::min(y2, height_ - 1);
    if (x1 > x2 || y1 > y2) return;
    uint8_t r = uint8_t(color), g = uint8_t(color >> 8), b = uint8_t(color >> 16);
    for (int y = y1; y <= y2; ++y) {
        uint8_t* p = Scanline(y);
        if (pf_ == ie8g) { std::memset(p + x1, r, size_t(x2 - x1 + 1)); continue; }
        for (int x = x1; x <= x2; ++x) { p[3 * x] = b; p[3 * x + 1] = g; p[3 * x + 2] = r; }
    }
}

void TIEBitmap::Fill(int32_t color)
{
    FillRect(0, 0, width_ - 1, height_ - 1, color);
    if (pf_ == ie8g) Full = (uint8_t(color) == 255);
}

bool TIEBitmap::IsAllBlack() const
{
    int bytes = width_ * (pf_ == ie24RGB ? 3 : 1);
    for (int y = 0; y < height_; ++y) {
        const uint8_t* p = Scanline(y);
        for (int i = 0; i < bytes; ++i)
            if (p[i]) return false;
    }
    return true;
}

TIEBitmap* TIEBitmap::AlphaChannel()
{
    if (!alpha_) {
        alpha_ = std::make_unique<TIEBitmap>();
        if (!IsEmpty() && alpha_->Allocate(width_, height_, ie8g)) alpha_->Fill(255);
        alpha_->Full = true;
    }
    return alpha_.get();
}

void TIEBitmap::RemoveAlphaChannel(bool merge, int32_t background)
{
    if (alpha_ && merge && !IsEmpty()) {
        uint8_t bg[3] = {uint8_t(background >> 16), uint8_t(background >> 8), uint8_t(background)};
        uint8_t bgGrey = Luma(bg[0], bg[1], bg[2]);
        for (int y = 0; y < height_; ++y) {
            uint8_t* p = Scanline(y);
            const uint8_t* a = alpha_->Scanline(y);
            for (int x = 0; x < width_; ++x) {
                int al = a[x];
                if (al == 255) continue;
                if (pf_ == ie8g) p[x] = Div255(p[x] * al + bgGrey * (255 - al));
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
    for (int y = 0; y < height_ && Full; ++y) {
        const uint8_t* p = Scanline(y);
        for (int x = 0; x < width_; ++x)
            if (p[x] != 255) { Full = false; break; }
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
    bool sameSize = source->width_ == width_ && source->height_ == height_;
    auto alpha = sameSize ? std::move(alpha_) : nullptr;
    alpha_.reset();
    TIEDataLocation loc = location_;
    if (!(sameSize && pf_ == source->pf_ && mem_)) {
        if (!Allocate(source->width_, source->height_, source->pf_)) return;
    }
    int bytes = width_ * (pf_ == ie24RGB ? 3 : 1);
    for (int y = 0; y < height_; ++y) std::memcpy(Scanline(y), source->Scanline(y), size_t(bytes));
    alpha_ = std::move(alpha);
    if (loc == ieTBitmap && location_ != ieTBitmap) SetLocation(ieTBitmap);
}

void TIEBitmap::Assign(const TIEBitmap* source)
{
    if (!source || source == this) return;
    AssignImage(source);
    if (source->alpha_) {
        AlphaChannel()->AssignImage(source->alpha_.get());
        alpha_->Full = source->alpha_->Full;
    } else {
        alpha_.reset();
    }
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
