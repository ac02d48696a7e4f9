#include "platform/graphics/Bitmap.h"

#include "platform/core/Streams.h"
#include "platform/graphics/BmpFile.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasTarget.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>

PICTAVO_CLASS_INFO(TBitmap, TGraphic)

namespace {

uint8_t Grey(uint32_t rgb) {
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return uint8_t((r * 77 + g * 150 + b * 29 + 128) >> 8);
}

int Nearest16(uint32_t rgb) {
    int best = 0;
    long bestDist = std::numeric_limits<long>::max();
    for (int i = 0; i < 16; ++i) {
        const long dr = long((rgb >> 16) & 0xFF) - long((kPalette16[i] >> 16) & 0xFF);
        const long dg = long((rgb >> 8) & 0xFF) - long((kPalette16[i] >> 8) & 0xFF);
        const long db = long(rgb & 0xFF) - long(kPalette16[i] & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

// Pixel x of a row as 0xRRGGBB.
uint32_t ReadRGB(const uint8_t* row, int x, TPixelFormat f) {
    switch (f) {
    case pf1bit: return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFF : 0;
    case pf4bit: return kPalette16[(x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4];
    case pf8bit: return uint32_t(row[x]) * 0x010101u;
    case pf15bit: {
        const uint32_t w = row[2 * x] | (uint32_t(row[2 * x + 1]) << 8);
        return (Expand5((w >> 10) & 31) << 16) | (Expand5((w >> 5) & 31) << 8) | Expand5(w & 31);
    }
    case pf16bit: {
        const uint32_t w = row[2 * x] | (uint32_t(row[2 * x + 1]) << 8);
        return (Expand5((w >> 11) & 31) << 16) | (Expand6((w >> 5) & 63) << 8) | Expand5(w & 31);
    }
    case pf24bit: return row[3 * x] | (uint32_t(row[3 * x + 1]) << 8) | (uint32_t(row[3 * x + 2]) << 16);
    default: return row[4 * x] | (uint32_t(row[4 * x + 1]) << 8) | (uint32_t(row[4 * x + 2]) << 16);
    }
}

void WriteRGB(uint8_t* row, int x, TPixelFormat f, uint32_t rgb) {
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    switch (f) {
    case pf1bit: {
        const uint8_t bit = uint8_t(0x80 >> (x & 7));
        if (Grey(rgb) >= 128) row[x >> 3] |= bit;
        else row[x >> 3] &= uint8_t(~bit);
        break;
    }
    case pf4bit: {
        const uint8_t i = uint8_t(Nearest16(rgb));
        uint8_t& byte = row[x >> 1];
        byte = (x & 1) ? uint8_t((byte & 0xF0) | i) : uint8_t((byte & 0x0F) | (i << 4));
        break;
    }
    case pf8bit: row[x] = Grey(rgb); break;
    case pf15bit: {
        const uint32_t w = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        row[2 * x] = uint8_t(w);
        row[2 * x + 1] = uint8_t(w >> 8);
        break;
    }
    case pf16bit: {
        const uint32_t w = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        row[2 * x] = uint8_t(w);
        row[2 * x + 1] = uint8_t(w >> 8);
        break;
    }
    case pf24bit:
        row[3 * x] = uint8_t(b);
        row[3 * x + 1] = uint8_t(g);
        row[3 * x + 2] = uint8_t(r);
        break;
    default:
        row[4 * x] = uint8_t(b);
        row[4 * x + 1] = uint8_t(g);
        row[4 * x + 2] = uint8_t(r);
        break;
    }
}

TPixelFormat Storage(TPixelFormat f) { return f == pfDevice ? pf32bit : f; }

// Screen-sized blocks are mapped from the system directly rather than taken from malloc: freed
// malloc blocks of that size stay resident once malloc has raised its own mapping threshold
// past them (it does so after the first such block is freed), while an unmapped block is gone.
constexpr size_t kMappedBlock = size_t(1) << 20;

uint8_t* NewBlock(size_t bytes) {
    if (bytes < kMappedBlock) return new (std::nothrow) uint8_t[bytes];
    // Populated at once: a new bitmap's pixels are all written next, and one call costs far
    // less than a fault on the first touch of every page.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

void FreeBlock(uint8_t* p, size_t bytes) {
    if (!p) return;
    if (bytes < kMappedBlock) delete[] p;
    else munmap(p, bytes);
}

// Freed screen-sized buffers wait here for the next bitmap or kept image of about their
// size. A capture empties its working bitmap on every grab, an overlay freezes the screen
// into a bitmap and shows it through its window's image, and memory new from the system
// costs a page fault on every first touch, more than a pass over the pixels. A buffer nobody
// took for the idle period goes back to the system: between captures the program holds no
// screen-sized memory that no picture uses.
class SpareBuffers {
public:
    static SpareBuffers& Get() {
        static auto* spares = new SpareBuffers;  // never destroyed: bitmaps may outlive statics
        return *spares;
    }

    // A kept buffer of at least bytes (and not wastefully larger), or null.
    uint8_t* Take(size_t bytes, size_t& size) {
        if (bytes < kSmallest) return nullptr;
        std::lock_guard lock(mutex_);
        Block* best = nullptr;
        for (Block& b : kept_)
            if (b.p && b.bytes >= bytes && b.bytes / 2 <= bytes && (!best || b.bytes < best->bytes)) best = &b;
        if (!best) return nullptr;
        size = best->bytes;
        return std::exchange(best->p, nullptr);
    }

    void Give(uint8_t* p, size_t bytes) {
        if (!p) return;
        if (bytes >= kSmallest) {
            std::lock_guard lock(mutex_);
            Block* slot = &kept_[0];
            for (Block& b : kept_) {
                if (!b.p) {
                    slot = &b;
                    break;
                }
                if (b.age < slot->age) slot = &b;
            }
            // The block a full store lets go of leaves with its own size.
            std::swap(slot->p, p);
            std::swap(slot->bytes, bytes);
            slot->age = ++clock_;
            slot->given = std::chrono::steady_clock::now();
            if (!sweeping_) {
                sweeping_ = true;
                std::thread([this] { Sweep(); }).detach();  // lives as long as the process, like this object
            }
            wake_.notify_one();
        }
        FreeBlock(p, bytes);
    }

    size_t KeptBytes() {
        std::lock_guard lock(mutex_);
        size_t total = 0;
        for (const Block& b : kept_)
            if (b.p) total += b.bytes;
        return total;
    }

    void SetIdle(std::chrono::milliseconds idle) {
        std::lock_guard lock(mutex_);
        idle_ = idle;
        wake_.notify_one();
    }

    static constexpr size_t kSmallest = kMappedBlock;

private:
    struct Block {
        uint8_t* p = nullptr;
        size_t bytes = 0;
        uint64_t age = 0;
        std::chrono::steady_clock::time_point given;
    };

    void Sweep() {
        std::unique_lock lock(mutex_);
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            std::vector<std::pair<uint8_t*, size_t>> expired;
            auto next = std::chrono::steady_clock::time_point::max();
            for (Block& b : kept_) {
                if (!b.p) continue;
                if (b.given + idle_ <= now) expired.emplace_back(std::exchange(b.p, nullptr), b.bytes);
                else next = std::min(next, b.given + idle_);
            }
            if (!expired.empty()) {
                lock.unlock();
                for (const auto& [p, bytes] : expired) FreeBlock(p, bytes);
                lock.lock();
                continue;
            }
            if (next == std::chrono::steady_clock::time_point::max()) wake_.wait(lock);
            else wake_.wait_until(lock, next);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    // A capture's working bitmap, an overlay's frozen picture and its window's image; an
    // image writer's rows and packed data.
    std::array<Block, 5> kept_{};
    uint64_t clock_ = 0;
    // Shorter than the pause between two captures taken by hand; long enough for the steps of
    // one capture (grab, overlay, write) to pass their buffers on.
    std::chrono::milliseconds idle_{2000};
    bool sweeping_ = false;  // the one thread that frees expired buffers runs
};

}  // namespace

size_t KeptSpareBytes() { return SpareBuffers::Get().KeptBytes(); }

void SetSpareIdlePeriod(std::chrono::milliseconds idle) { SpareBuffers::Get().SetIdle(idle); }

namespace {
thread_local int g_pixelsToSystem = 0;
}  // namespace

TPixelsToSystem::TPixelsToSystem() { ++g_pixelsToSystem; }
TPixelsToSystem::~TPixelsToSystem() { --g_pixelsToSystem; }

void TBitmap::PixelRelease::operator()(uint8_t* p) const {
    if (g_pixelsToSystem > 0) FreeBlock(p, bytes);
    else SpareBuffers::Get().Give(p, bytes);
}

namespace {

struct KeptBlock {
    uint8_t* p;
    size_t bytes;
};

void GiveBackKeptBlock(void* info) {
    auto* block = static_cast<KeptBlock*>(info);
    SpareBuffers::Get().Give(block->p, block->bytes);
    delete block;
}

}  // namespace

QImage KeptImage(int width, int height, QImage::Format format) {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0) return QImage(width, height, format);
    const qsizetype stride = ((qsizetype(width) * depth + 31) / 32) * 4;
    const size_t bytes = size_t(stride) * size_t(height);
    size_t size = bytes;
    uint8_t* p = SpareBuffers::Get().Take(bytes, size);
    if (!p && bytes >= SpareBuffers::kSmallest) p = NewBlock(bytes);
    if (!p) return QImage(width, height, format);
    auto* block = new (std::nothrow) KeptBlock{p, size};
    if (!block) {
        SpareBuffers::Get().Give(p, size);
        return QImage(width, height, format);
    }
    return QImage(p, width, height, stride, format, &GiveBackKeptBlock, block);
}

std::shared_ptr<uint8_t[]> KeptBuffer(size_t bytes, int width, int height) {
    return TBitmap::TakePixels(bytes, width, height);
}

std::shared_ptr<uint8_t[]> TBitmap::TakePixels(size_t bytes, int width, int height) {
    PictureMemoryClaim(bytes, width, height);
    size_t size = bytes;
    uint8_t* p = SpareBuffers::Get().Take(bytes, size);
    if (!p) p = NewBlock(bytes);
    if (!p) throw EPictureMemory(width, height, bytes);
    try {
        return std::shared_ptr<uint8_t[]>(p, PixelRelease(size));
    } catch (const std::bad_alloc&) {  // the deleter has run
        throw EPictureMemory(width, height, bytes);
    }
}

void TBitmap::Unshare() {
    // A bitmap is used by one thread at a time: no copy of it is made while this runs. A
    // count that another thread lowers meanwhile costs one needless copy, nothing more.
    if (!bits_ || bits_.use_count() == 1) return;
    const size_t bytes = size_t(stride_) * size_t(height_);
    std::shared_ptr<uint8_t[]> own = TakePixels(bytes, width_, height_);
    std::memcpy(own.get(), bits_.get(), bytes);
    bits_ = std::move(own);
}

// Draws straight into the pixels where Qt shares the layout; pf1bit and pf4bit go through
// an RGB32 copy that is written back when the call ends.
struct TBitmap::CanvasTarget : TCanvasTarget {
    explicit CanvasTarget(TBitmap* b) : bitmap(b) {}
    QImage* BeginDraw() override {
        if (bitmap->Empty()) return nullptr;
        QImage view = BitmapView(*bitmap);
        converted = view.isNull();
        image = converted ? BitmapToQImage(*bitmap) : view;
        return &*image;
    }
    void EndDraw(const TRect& changed) override {
        if (converted && !IsRectEmpty(changed)) {
            const QImage& img = *image;
            for (int y = std::max(changed.Top, 0); y < std::min(changed.Bottom, bitmap->height_); ++y) {
                const auto* src = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
                uint8_t* row = bitmap->ScanLine(y);
                for (int x = std::max(changed.Left, 0); x < std::min(changed.Right, bitmap->width_); ++x)
                    WriteRGB(row, x, bitmap->format_, src[x] & 0xFFFFFF);
            }
        }
        image.reset();
    }
    TBitmap* bitmap;
    std::optional<QImage> image;
    bool converted = false;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat format) : format_(format) {
    if (format == pfCustom) throw EInvalidGraphicOperation("Invalid pixel format");
    SetSize(width, height);
}

TBitmap::~TBitmap() { delete canvas_; }

int TBitmap::BitsPerPixel(TPixelFormat format) {
    switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pfDevice:
    case pf32bit: return 32;
    default: throw EInvalidGraphicOperation("Invalid pixel format");
    }
}

void TBitmap::Allocate(int width, int height, TPixelFormat format, Fill fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int bpp = BitsPerPixel(format);
    if (width > (std::numeric_limits<int>::max() - 31) / bpp) throw EPictureMemory(width, height);
    const int stride = BytesPerScanline(width, bpp);
    const size_t bytes = size_t(stride) * size_t(height);
    if (fill != Fill::Keep) {
        // Nothing to keep: the own buffer may serve the new size.
        bits_.reset();
        width_ = height_ = stride_ = 0;
    }
    std::shared_ptr<uint8_t[]> bits;
    if (bytes > 0) {
        bits = TakePixels(bytes, width, height);
        if (fill != Fill::None) std::memset(bits.get(), 0, bytes);
    }
    if (fill == Fill::Keep && bits_ && bits) {
        const int w = std::min(width, width_), h = std::min(height, height_);
        const TPixelFormat from = Storage(format_), to = Storage(format);
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = bits_.get() + size_t(y) * stride_;
            uint8_t* dst = bits.get() + size_t(y) * stride;
            if (from == to && bpp % 8 == 0) {
                std::memcpy(dst, src, size_t(w) * (bpp / 8));
            } else if (from == pf32bit && to == pf24bit) {
                for (int x = 0; x < w; ++x) std::memcpy(dst + 3 * x, src + 4 * x, 3);
            } else {
                for (int x = 0; x < w; ++x) WriteRGB(dst, x, to, ReadRGB(src, x, from));
            }
        }
    }
    bits_ = std::move(bits);
    width_ = width;
    height_ = height;
    stride_ = stride;
    format_ = format;
}

void TBitmap::SetWidth(int v) { SetSize(v, height_); }
void TBitmap::SetHeight(int v) { SetSize(width_, v); }

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    Allocate(width, height, format_, Fill::Keep);
    Changed();
}

void TBitmap::SetSizeUncleared(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    Allocate(width, height, format_, Fill::None);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat v) {
    if (v == format_) return;
    if (v == pfCustom) throw EInvalidGraphicOperation("Invalid pixel format");
    Allocate(width_, height_, v, Fill::Keep);
    Changed();
}

uint8_t* TBitmap::ScanLine(int y) {
    if (y < 0 || y >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
    Unshare();
    return bits_.get() + size_t(y) * stride_;
}

const uint8_t* TBitmap::ScanLine(int y) const {
    if (y < 0 || y >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
    return bits_.get() + size_t(y) * stride_;
}

uint32_t TBitmap::PixelRGB(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return ReadRGB(bits_.get() + size_t(y) * stride_, x, Storage(format_));
}

TColor TBitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    const uint32_t rgb = PixelRGB(x, y);
    return TColor(RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)));
}

void TBitmap::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Unshare();
    const TColorRef c = ColorToRGB(color);
    WriteRGB(bits_.get() + size_t(y) * stride_, x, Storage(format_),
             (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c));
    Changed();
}

TCanvas* TBitmap::Canvas() {
    if (!canvas_) {
        target_ = std::make_unique<CanvasTarget>(this);
        canvas_ = new TCanvas(target_.get());
        canvas_->OnChange = TNotifyEvent(this, &TBitmap::CanvasChanged);
    }
    return canvas_;
}

void TBitmap::CanvasChanged(TObject*) { Changed(); }

TColor TBitmap::TransparentColor() const {
    if (transparentMode_ == tmFixed) return transparentColor_;
    if (Empty()) return clDefault;
    return GetPixel(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor v) {
    transparentColor_ = v;
    transparentMode_ = v == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode v) {
    if (v == transparentMode_) return;
    if (v == tmAuto) {
        SetTransparentColor(clDefault);
    } else {
        transparentColor_ = TransparentColor();
        transparentMode_ = tmFixed;
        Changed();
    }
}

void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        Allocate(0, 0, format_, Fill::None);
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        if (b == this) return;
        bits_ = b->bits_;
        width_ = b->width_;
        height_ = b->height_;
        stride_ = b->stride_;
        format_ = b->format_;
        transparentColor_ = b->transparentColor_;
        transparentMode_ = b->transparentMode_;
        alphaFormat_ = b->alphaFormat_;
        SetTransparent(b->Transparent());
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TBitmap::AdoptPixels(TBitmap& source) {
    if (&source == this) return;
    bits_ = std::move(source.bits_);
    width_ = source.width_;
    height_ = source.height_;
    stride_ = source.stride_;
    format_ = source.format_;
    source.Allocate(0, 0, source.format_, Fill::None);
    source.Changed();
    Changed();
}

void TBitmap::LoadFromStream(TStream* stream) {
    const int64_t size = stream->Size() - stream->Position();
    if (size <= 0 || size > std::numeric_limits<int32_t>::max()) throw EInvalidGraphic("Bitmap image is not valid");
    std::string data(size_t(size), '\0');
    stream->ReadBuffer(data.data(), int32_t(size));
    TBitmap loaded;
    ReadBmp(reinterpret_cast<const uint8_t*>(data.data()), data.size(), loaded);
    Allocate(0, 0, loaded.format_, Fill::None);
    bits_ = std::move(loaded.bits_);
    width_ = loaded.width_;
    height_ = loaded.height_;
    stride_ = loaded.stride_;
    Changed();
}

void TBitmap::SaveToStream(TStream* stream) {
    const std::string data = WriteBmp(*this);
    stream->WriteBuffer(data.data(), int32_t(data.size()));
}
