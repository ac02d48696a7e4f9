// Windows metafiles: recognised by their header (placeable or plain, in memory or on disk),
// but not drawn: no packaged Linux library renders them cleanly, so a load fails like a
// damaged file, as for enhanced metafiles.

#include "platform/imaging/codecs/Codec.h"

namespace {
bool Detect(const uint8_t* h, size_t n) {
    if (n >= 4 && h[0] == 0xD7 && h[1] == 0xCD && h[2] == 0xC6 && h[3] == 0x9A) return true;
    // Plain header: type 1 or 2, header size 9 words, version 0x0100 or 0x0300.
    return n >= 6 && (h[0] == 1 || h[0] == 2) && h[1] == 0 && h[2] == 9 && h[3] == 0 && h[4] == 0 &&
           (h[5] == 1 || h[5] == 3);
}
}  // namespace

const IECodec kWMFCodec{ioWMF, Detect, nullptr, nullptr, nullptr};
