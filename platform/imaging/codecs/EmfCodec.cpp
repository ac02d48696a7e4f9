// Enhanced metafiles: recognised by their signature, but no packaged Linux library draws
// them, so a load fails like a damaged file and the program offers an outside viewer.

#include "platform/imaging/codecs/Codec.h"

#include <cstring>

namespace {
bool Detect(const uint8_t* h, size_t n) { return n >= 44 && h[0] == 1 && h[1] == 0 && h[2] == 0 && h[3] == 0 && std::memcmp(h + 40, " EMF", 4) == 0; }
}  // namespace

const IECodec kEMFCodec{ioEMF, Detect, nullptr, nullptr, nullptr};
