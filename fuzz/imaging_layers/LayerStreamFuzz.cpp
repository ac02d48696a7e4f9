// Layer streams from outside (layer files, the layer part of object containers): a damaged
// or hostile stream is refused without crashing, and an accepted one gives consistent layers.
#include "platform/core/Streams.h"
#include "platform/imaging/IELayerStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = [] { IESetMaxImagePixels(1 << 20); return true; }();
    (void)once;
    TMemoryStream s;
    if (size) s.WriteBuffer(data, int32_t(size));
    s.SetPosition(0);
    std::vector<std::unique_ptr<TIELayer>> layers;
    int current = -1;
    const bool ok = IEReadLayerStream(&s, nullptr, layers, current);
    if (ok != !layers.empty()) __builtin_trap();
    if (ok && (current < 0 || current >= int(layers.size()))) __builtin_trap();
    for (const auto& l : layers) {
        const TIEBitmap* b = l->Bitmap();
        if (l->Transparency < 0 || l->Transparency > 255) __builtin_trap();
        if (b->HasAlphaChannel() && (b->AlphaChannelOrNull()->Width() != b->Width() ||
                                     b->AlphaChannelOrNull()->Height() != b->Height()))
            __builtin_trap();
    }
    return 0;
}
