// BMP files from outside: the reader either loads a bitmap whose rows it can walk and write
// back, or raises EInvalidGraphic; nothing else may happen.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBitmap bitmap;
    try {
        ReadBmp(data, size, bitmap);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    volatile uint32_t sum = 0;
    for (int y = 0; y < bitmap.Height(); ++y) sum = sum + bitmap.PixelRGB(bitmap.Width() - 1, y);
    const std::string written = WriteBmp(bitmap);
    TBitmap again;
    ReadBmp(reinterpret_cast<const uint8_t*>(written.data()), written.size(), again);
    if (again.Width() != bitmap.Width() || again.Height() != bitmap.Height()) __builtin_trap();
    return 0;
}
