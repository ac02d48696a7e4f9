// The view's layer stream: "IELYR" and a version byte, int32 layer count and current layer,
// then per layer int32 PosX, PosY, shown width and height (-1: the bitmap's), bytes Visible,
// Selectable, Locked, int32 Transparency, byte Operation, int32 UserData, int32 name length
// and the name, byte pixel format of the image file, int32 length and the image file (its
// alpha travels inside when the format has it), int32 length and a PNG of the alpha channel
// (0: none or inside the image).
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/IELayerStream.h"
#include "platform/imaging/ImageEnView.h"

#include <cstring>
#include <vector>

namespace {

constexpr char kMagic[5] = {'I', 'E', 'L', 'Y', 'R'};
constexpr uint8_t kVersion = 1;
constexpr int32_t kMaxLayers = 4096;

void PutI32(TStream* s, int32_t v) { s->WriteBuffer(&v, 4); }
void PutU8(TStream* s, uint8_t v) { s->WriteBuffer(&v, 1); }
void PutBlock(TStream* s, TMemoryStream& m) {
    PutI32(s, int32_t(m.Size()));
    if (m.Size() > 0) s->WriteBuffer(m.Memory(), int32_t(m.Size()));
}

struct Reader {
    TStream* s;
    int64_t end;
    bool ok = true;
    bool Bytes(void* p, int64_t n) {
        if (!ok || n < 0 || s->Position() + n > end || s->Read(p, int32_t(n)) != n) ok = false;
        return ok;
    }
    int32_t I32() {
        int32_t v = 0;
        Bytes(&v, 4);
        return v;
    }
    uint8_t U8() {
        uint8_t v = 0;
        Bytes(&v, 1);
        return v;
    }
    // A length-prefixed block, refused when it would reach past the stream.
    bool Block(TMemoryStream& m) {
        const int32_t n = I32();
        if (!ok || n < 0 || s->Position() + n > end) return ok = false;
        m.SetSize(n);
        return n == 0 || Bytes(m.Memory(), n);
    }
};

bool IsTransparent(const TIEBitmap* b) {
    const TIEBitmap* a = b->AlphaChannelOrNull();
    return a && !a->Full;
}

}  // namespace

bool IETryLYR(TStream* stream) {
    if (!stream) return false;
    const int64_t pos = stream->Position();
    char magic[6] = {};
    const bool ok = stream->Read(magic, 6) == 6 && std::memcmp(magic, kMagic, 5) == 0 && uint8_t(magic[5]) == kVersion;
    stream->SetPosition(pos);
    return ok;
}

void TImageEnView::LayersSaveToStream(TStream* stream, int format) {
    const TIOFileType type = format <= ioUnknown || format > ioEMF ? ioPNG : TIOFileType(format);
    stream->WriteBuffer(kMagic, 5);
    PutU8(stream, kVersion);
    PutI32(stream, LayersCount());
    PutI32(stream, layersCurrent_);
    for (const auto& l : layers_) {
        PutI32(stream, l->PosX);
        PutI32(stream, l->PosY);
        PutI32(stream, l->IsResized() ? l->Width() : -1);
        PutI32(stream, l->IsResized() ? l->Height() : -1);
        PutU8(stream, l->Visible);
        PutU8(stream, l->Selectable);
        PutU8(stream, l->Locked);
        PutI32(stream, l->Transparency);
        PutU8(stream, l->Operation);
        PutI32(stream, l->UserData);
        PutI32(stream, l->Name.Length());
        if (l->Name.Length() > 0) stream->WriteBuffer(l->Name.c_str(), l->Name.Length());
        TMemoryStream image, alpha;
        if (!l->Bitmap()->IsEmpty()) {
            TImageEnIO io(l->Bitmap());
            io.SaveToStream(&image, type);
            if (type != ioPNG && IsTransparent(l->Bitmap())) {
                TImageEnIO aio(l->Bitmap()->AlphaChannel());
                aio.SaveToStream(&alpha, ioPNG);
            }
        }
        PutU8(stream, uint8_t(type));
        PutBlock(stream, image);
        PutBlock(stream, alpha);
    }
}

bool IEReadLayerStream(TStream* stream, TImageEnView* owner, std::vector<std::unique_ptr<TIELayer>>& layers,
                       int& current) {
    if (!IETryLYR(stream)) return false;
    Reader r{stream, stream->Size()};
    char magic[6];
    r.Bytes(magic, 6);
    const int32_t count = r.I32();
    current = r.I32();
    if (!r.ok || count < 1 || count > kMaxLayers) return false;
    std::vector<std::unique_ptr<TIELayer>> loaded;
    for (int32_t i = 0; i < count; ++i) {
        auto l = std::make_unique<TIELayer>(owner);
        l->PosX = r.I32();
        l->PosY = r.I32();
        const int32_t w = r.I32(), h = r.I32();
        l->Visible = r.U8() != 0;
        l->Selectable = r.U8() != 0;
        l->Locked = r.U8() != 0;
        l->Transparency = std::clamp(r.I32(), 0, 255);
        const uint8_t op = r.U8();
        l->Operation = op < ieRenderOperationCount ? TIERenderOperation(op) : ielNormal;
        l->UserData = r.I32();
        const int32_t nameLen = r.I32();
        if (!r.ok || nameLen < 0 || nameLen > 1 << 20) return false;
        std::string name(size_t(nameLen), '\0');
        if (nameLen > 0 && !r.Bytes(name.data(), nameLen)) return false;
        l->Name = AnsiString(name.c_str(), nameLen);
        const uint8_t type = r.U8();
        TMemoryStream image, alpha;
        if (!r.Block(image) || !r.Block(alpha)) return false;
        if (type <= ioUnknown || type > ioEMF) return false;
        if (image.Size() > 0) {
            TImageEnIO io(l->Bitmap());
            image.SetPosition(0);
            if (!io.LoadFromStreamFormat(&image, TIOFileType(type))) return false;
            if (alpha.Size() > 0) {
                TIEBitmap a;
                TImageEnIO aio(&a);
                alpha.SetPosition(0);
                if (!aio.LoadFromStreamFormat(&alpha, ioPNG) || a.Width() != l->Bitmap()->Width() ||
                    a.Height() != l->Bitmap()->Height())
                    return false;
                a.SetPixelFormat(ie8g);
                TIEBitmap* dst = l->Bitmap()->AlphaChannel();
                for (int y = 0; y < a.Height(); ++y) std::memcpy(dst->Scanline(y), a.Scanline(y), size_t(a.Width()));
                dst->SyncFull();
            }
        }
        if (w >= 0 && h >= 0) l->SetWidth(w), l->SetHeight(h);
        loaded.push_back(std::move(l));
    }
    layers = std::move(loaded);
    if (current < 0 || current >= int(layers.size())) current = 0;
    return true;
}

bool TImageEnView::LayersLoadFromStream(TStream* stream) {
    std::vector<std::unique_ptr<TIELayer>> loaded;
    int current = 0;
    if (!IEReadLayerStream(stream, this, loaded, current)) return false;
    layers_ = std::move(loaded);
    layers_[0]->Bitmap()->SetLocation(ieTBitmap);
    layersCurrent_ = current;
    io_->AttachIEBitmap(IEBitmap());
    DeSelect();
    ViewChange(ievcLayers);
    ImageChange();
    return true;
}

void TImageEnView::LayersSaveToFile(const AnsiString& fileName, int format) {
    TMemoryStream m;
    LayersSaveToStream(&m, format);
    m.SaveToFile(fileName);
}

bool TImageEnView::LayersLoadFromFile(const AnsiString& fileName) {
    TMemoryStream m;
    try {
        m.LoadFromFile(fileName);
    } catch (const Exception&) {
        return false;
    }
    m.SetPosition(0);
    return LayersLoadFromStream(&m);
}
