#include "platform/imaging/IESnapshot.h"

#include "platform/imaging/ImageEnView.h"
#include "platform/imaging/codecs/DeflateLibrary.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Rows per band: small enough that the band buffer stays in the cache, large enough that
// deflate finds the repeats between rows.
constexpr int kSnapshotBandRows = 16;

// Null when libdeflate cannot be loaded: snapshots then keep every band raw, which costs
// memory but loses nothing.
const TDeflateApi* DeflateOrNull() {
    try {
        return &LazyTable<TDeflateApi>();
    } catch (const ELibraryMissing&) {
        return nullptr;
    }
}

struct SnapshotCodec {
    struct FreeCompressor {
        void operator()(libdeflate_compressor* c) const { LazyTable<TDeflateApi>().free_compressor(c); }
    };
    struct FreeDecompressor {
        void operator()(libdeflate_decompressor* d) const { LazyTable<TDeflateApi>().free_decompressor(d); }
    };
    const TDeflateApi* deflate = DeflateOrNull();
    std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor{deflate ? deflate->alloc_compressor(1) : nullptr};
    std::unique_ptr<libdeflate_decompressor, FreeDecompressor> decompressor{
        deflate ? deflate->alloc_decompressor() : nullptr};
    std::vector<uint8_t> band, packed;
};

SnapshotCodec& ThreadSnapshotCodec() {
    thread_local SnapshotCodec codec;
    if (codec.deflate && (!codec.compressor || !codec.decompressor)) throw std::bad_alloc();
    return codec;
}

}  // namespace

// ---- rows -----------------------------------------------------------------------------------

void IEPackedRows::Pack(int rowBytes, int rows, int pixelBytes, const std::function<const uint8_t*(int)>& row) {
    rowBytes_ = std::max(rowBytes, 0), rows_ = std::max(rows, 0), pixelBytes_ = std::max(pixelBytes, 1);
    data_.clear();
    ends_.clear();
    if (rowBytes_ == 0 || rows_ == 0) return;
    SnapshotCodec& c = ThreadSnapshotCodec();
    const size_t bandBytes = size_t(rowBytes_) * kSnapshotBandRows;
    c.band.resize(bandBytes);
    c.packed.resize(bandBytes);
    for (int y0 = 0; y0 < rows_; y0 += kSnapshotBandRows) {
        const int n = std::min(kSnapshotBandRows, rows_ - y0);
        const size_t raw = size_t(rowBytes_) * size_t(n);
        for (int i = 0; i < n; ++i) {
            // Each byte less its neighbour one pixel to the left: smooth pictures and grain
            // shrink to small numbers, which deflate codes in fewer bits.
            const uint8_t* src = row(y0 + i);
            uint8_t* dst = c.band.data() + size_t(i) * size_t(rowBytes_);
            const int k = std::min(pixelBytes_, rowBytes_);
            std::memcpy(dst, src, size_t(k));
            for (int x = k; x < rowBytes_; ++x) dst[x] = uint8_t(src[x] - src[x - k]);
        }
        // Less room than the raw band: a band that does not shrink is kept raw, and a band
        // whose size equals its raw size is known to be raw.
        size_t out =
            c.deflate ? c.deflate->deflate_compress(c.compressor.get(), c.band.data(), raw, c.packed.data(), raw - 1) : 0;
        const uint8_t* from = out ? c.packed.data() : c.band.data();
        if (!out) out = raw;
        data_.insert(data_.end(), from, from + out);
        ends_.push_back(uint32_t(data_.size()));
    }
    data_.shrink_to_fit();
    ends_.shrink_to_fit();
}

bool IEPackedRows::Unpack(const std::function<uint8_t*(int)>& row) const {
    if (rowBytes_ == 0 || rows_ == 0) return true;
    SnapshotCodec& c = ThreadSnapshotCodec();
    c.band.resize(size_t(rowBytes_) * kSnapshotBandRows);
    size_t start = 0;
    for (size_t b = 0; b < ends_.size(); ++b) {
        const int y0 = int(b) * kSnapshotBandRows, n = std::min(kSnapshotBandRows, rows_ - y0);
        const size_t raw = size_t(rowBytes_) * size_t(n), size = ends_[b] - start;
        const uint8_t* from = data_.data() + start;
        if (size != raw) {
            if (!c.deflate ||
                c.deflate->deflate_decompress(c.decompressor.get(), from, size, c.band.data(), raw, nullptr) !=
                    LIBDEFLATE_SUCCESS)
                return false;
            from = c.band.data();
        }
        const int k = std::min(pixelBytes_, rowBytes_);
        for (int i = 0; i < n; ++i) {
            const uint8_t* src = from + size_t(i) * size_t(rowBytes_);
            uint8_t* dst = row(y0 + i);
            std::memcpy(dst, src, size_t(k));
            for (int x = k; x < rowBytes_; ++x) dst[x] = uint8_t(src[x] + dst[x - k]);
        }
        start = ends_[b];
    }
    return true;
}

// ---- bitmaps --------------------------------------------------------------------------------

IEPackedBitmap::IEPackedBitmap(const TIEBitmap& source) {
    if (source.IsEmpty()) return;
    width_ = source.Width(), height_ = source.Height(), format_ = source.PixelFormat();
    const int bpp = format_ == ie8g ? 1 : 3;
    colour_.Pack(width_ * bpp, height_, bpp, [&](int y) { return source.Scanline(y); });
    const TIEBitmap* a = source.AlphaChannelOrNull();
    if (!a) return;
    alphaKind_ = a->Full ? opaqueAlpha : storedAlpha;
    if (alphaKind_ == storedAlpha) alpha_.Pack(width_, height_, 1, [&](int y) { return a->Scanline(y); });
}

void IEPackedBitmap::Restore(TIEBitmap& dest) const {
    if (format_ == ienull) {
        dest.FreeImage();
        return;
    }
    // Every buffer is had before a pixel is written; a picture of another size is unpacked
    // aside and moved over: memory that cannot be had leaves dest as it was.
    const bool inPlace = dest.Width() == width_ && dest.Height() == height_ && dest.PixelFormat() == format_;
    TIEBitmap aside;
    TIEBitmap& out = inPlace ? dest : aside;
    if (!inPlace && !out.Allocate(width_, height_, format_)) {
        dest.FreeImage();
        return;
    }
    TIEBitmap* a = alphaKind_ == noAlpha ? nullptr : out.AlphaChannel();
    colour_.Unpack([&](int y) { return out.Scanline(y); });
    if (!a) {
        out.RemoveAlphaChannel();
    } else if (alphaKind_ == opaqueAlpha) {
        a->Fill(255);
        a->Full = true;
    } else {
        alpha_.Unpack([&](int y) { return a->Scanline(y); });
        a->Full = false;
    }
    if (!inPlace) dest.TakeOver(aside);
}

// ---- layers ---------------------------------------------------------------------------------

IEPackedLayers::IEPackedLayers(TImageEnView& view) : current_(view.LayersCurrent()) {
    layers_.reserve(size_t(view.LayersCount()));
    for (int i = 0; i < view.LayersCount(); ++i) {
        const TIELayer* l = view.Layers(i);
        layers_.push_back(Layer{l->PosX, l->PosY, l->IsResized() ? l->Width() : -1, l->IsResized() ? l->Height() : -1,
                                l->Visible, l->Selectable, l->Locked, l->Transparency, l->Operation,
                                l->ResampleFilter, l->Name, l->UserData, IEPackedBitmap(*l->Bitmap())});
    }
}

void IEPackedLayers::Restore(TImageEnView& view) const {
    view.LayersClear();
    for (size_t i = 0; i < layers_.size(); ++i) {
        const Layer& s = layers_[i];
        TIELayer* l;
        if (i == 0) {
            l = view.Layers(0);
            s.bitmap.Restore(*l->Bitmap());
        } else {
            auto* bitmap = new TIEBitmap;
            s.bitmap.Restore(*bitmap);
            l = view.Layers(view.LayersAdd(bitmap));
        }
        l->PosX = s.posX, l->PosY = s.posY;
        l->SetWidth(s.width), l->SetHeight(s.height);
        l->Visible = s.visible, l->Selectable = s.selectable, l->Locked = s.locked;
        l->Transparency = s.transparency, l->Operation = s.operation, l->ResampleFilter = s.resampleFilter;
        l->Name = s.name, l->UserData = s.userData;
    }
    view.SetLayersCurrent(current_);
    view.DeSelect();
    view.ImageChange();
}

size_t IEPackedLayers::Bytes() const {
    size_t n = 0;
    for (const Layer& l : layers_) n += sizeof(Layer) + l.bitmap.Bytes();
    return n;
}

// ---- masks ----------------------------------------------------------------------------------

IEPackedMask::IEPackedMask(const TIEMask& source)
    : width_(source.Width()), height_(source.Height()), bitsPerPixel_(source.BitsPerPixel()) {
    rows_.Pack(width_, height_, 1, [&](int y) { return source.Scanline(y); });
}

void IEPackedMask::Restore(TIEMask& dest) const {
    dest.AllocateBits(width_, height_, bitsPerPixel_);
    if (width_ <= 0 || height_ <= 0) return;
    rows_.Unpack([&](int y) { return dest.Scanline(y); });
    dest.SyncRect();
}
