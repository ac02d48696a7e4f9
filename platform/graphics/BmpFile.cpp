#include "platform/graphics/BmpFile.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <vector>

const uint32_t kPalette16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

namespace {

constexpr uint32_t kBiRgb = 0, kBiBitfields = 3;

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(uint32_t m) : mask(m) {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m >> shift);
        }
    }
    uint8_t Get(uint32_t v) const {
        if (!bits) return 0;
        const uint32_t x = (v & mask) >> shift;
        if (bits >= 8) return uint8_t(x >> (bits - 8));
        // Replicates the high bits so that full scale maps to 255.
        uint32_t out = 0;
        for (int filled = 0; filled < 8; filled += bits) out = (out << bits) | x;
        return uint8_t(out >> (((8 + bits - 1) / bits) * bits - 8));
    }
};

void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

void ReadBmp(const uint8_t* data, size_t size, TBitmap& bitmap) {
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') Invalid();
    const uint32_t offBits = U32(data + 10);
    const uint8_t* info = data + 14;
    const uint32_t headerSize = U32(info);
    int64_t width, height;
    int bpp;
    uint32_t compression = kBiRgb, colorsUsed = 0;
    int paletteEntrySize = 4;
    uint32_t masks[3] = {0, 0, 0};
    size_t afterHeader;
    if (headerSize == 12) {
        width = U16(info + 4);
        height = int16_t(U16(info + 6));
        bpp = U16(info + 10);
        paletteEntrySize = 3;
        afterHeader = 14 + 12;
    } else if ((headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) &&
               size >= 14 + size_t(headerSize)) {
        width = int32_t(U32(info + 4));
        height = int32_t(U32(info + 8));
        bpp = U16(info + 14);
        compression = U32(info + 16);
        colorsUsed = U32(info + 32);
        afterHeader = 14 + headerSize;
        if (compression == kBiBitfields) {
            const uint8_t* m = info + 40;
            if (headerSize == 40) {
                if (size < afterHeader + 12) Invalid();
                afterHeader += 12;
            }
            for (int i = 0; i < 3; ++i) masks[i] = U32(m + 4 * i);
        }
    } else {
        Invalid();
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > 0x7FFFFF || height > 0x7FFFFF) Invalid();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Invalid();
    if (compression != kBiRgb && !(compression == kBiBitfields && (bpp == 16 || bpp == 32))) Invalid();

    std::vector<uint32_t> palette;  // 0xRRGGBB
    if (bpp <= 8) {
        const uint32_t maxColors = 1u << bpp;
        const uint32_t count = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
        if (afterHeader + size_t(count) * paletteEntrySize > size) Invalid();
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = data + afterHeader + size_t(i) * paletteEntrySize;
            palette.push_back((uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0]);
        }
        palette.resize(maxColors, 0);
    }

    const size_t srcStride = size_t(TBitmap::BytesPerScanline(int(width), bpp));
    if (offBits >= size || srcStride * size_t(height) > size - offBits) Invalid();
    const uint8_t* pixels = data + offBits;
    auto srcRow = [&](int64_t y) { return pixels + srcStride * size_t(topDown ? y : height - 1 - y); };

    // Formats that keep the file's bytes as they are.
    TPixelFormat direct = pfCustom;
    if (bpp == 1 && palette[0] == 0 && palette[1] == 0xFFFFFF) direct = pf1bit;
    if (bpp == 4 && std::equal(palette.begin(), palette.end(), std::begin(kPalette16))) direct = pf4bit;
    if (bpp == 8) {
        bool grey = true;
        for (uint32_t i = 0; i < 256 && grey; ++i) grey = palette[i] == i * 0x010101u;
        if (grey) direct = pf8bit;
    }
    if (bpp == 16 && (compression == kBiRgb || (masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x001F)))
        direct = pf15bit;
    if (bpp == 16 && compression == kBiBitfields && masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F)
        direct = pf16bit;
    if (bpp == 24) direct = pf24bit;
    if (bpp == 32 && (compression == kBiRgb || (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF)))
        direct = pf32bit;

    TBitmap out(0, 0, direct != pfCustom ? direct : (bpp <= 8 ? pf24bit : pf32bit));
    out.SetSize(int(width), int(height));
    if (direct != pfCustom) {
        const size_t n = std::min(srcStride, size_t(out.Stride()));
        for (int64_t y = 0; y < height; ++y) std::memcpy(out.ScanLine(int(y)), srcRow(y), n);
    } else if (bpp <= 8) {
        for (int64_t y = 0; y < height; ++y) {
            const uint8_t* s = srcRow(y);
            uint8_t* d = out.ScanLine(int(y));
            for (int64_t x = 0; x < width; ++x) {
                const size_t bit = size_t(x) * bpp;
                const uint32_t index = (s[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                const uint32_t rgb = palette[index];
                d[3 * x] = uint8_t(rgb);
                d[3 * x + 1] = uint8_t(rgb >> 8);
                d[3 * x + 2] = uint8_t(rgb >> 16);
            }
        }
    } else {
        const Channel r(masks[0]), g(masks[1]), b(masks[2]);
        for (int64_t y = 0; y < height; ++y) {
            const uint8_t* s = srcRow(y);
            uint8_t* d = out.ScanLine(int(y));
            for (int64_t x = 0; x < width; ++x) {
                const uint32_t v = bpp == 16 ? U16(s + 2 * x) : U32(s + 4 * x);
                d[4 * x] = b.Get(v);
                d[4 * x + 1] = g.Get(v);
                d[4 * x + 2] = r.Get(v);
            }
        }
    }
    bitmap.Assign(&out);
}

std::string WriteBmp(const TBitmap& bitmap) {
    TPixelFormat format = bitmap.PixelFormat() == pfDevice ? pf32bit : bitmap.PixelFormat();
    const int bpp = TBitmap::BitsPerPixel(format);
    std::vector<uint32_t> palette;  // 0xRRGGBB
    if (format == pf1bit) palette = {0x000000, 0xFFFFFF};
    if (format == pf4bit) palette.assign(std::begin(kPalette16), std::end(kPalette16));
    if (format == pf8bit)
        for (uint32_t i = 0; i < 256; ++i) palette.push_back(i * 0x010101u);
    const bool bitfields = format == pf16bit;
    const uint32_t headerBytes = 14 + 40 + (bitfields ? 12 : 0) + uint32_t(palette.size()) * 4;
    const uint32_t stride = uint32_t(bitmap.Stride());
    const uint32_t imageBytes = stride * uint32_t(bitmap.Height());

    std::string out;
    out.reserve(headerBytes + imageBytes);
    out += "BM";
    Put(out, headerBytes + imageBytes, 4);
    Put(out, 0, 4);
    Put(out, headerBytes, 4);
    Put(out, 40, 4);
    Put(out, uint32_t(bitmap.Width()), 4);
    Put(out, uint32_t(bitmap.Height()), 4);
    Put(out, 1, 2);
    Put(out, uint32_t(bpp), 2);
    Put(out, bitfields ? kBiBitfields : kBiRgb, 4);
    Put(out, imageBytes, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    Put(out, uint32_t(palette.size()), 4);
    Put(out, 0, 4);
    if (bitfields) {
        Put(out, 0xF800, 4);
        Put(out, 0x07E0, 4);
        Put(out, 0x001F, 4);
    }
    for (uint32_t e : palette) Put(out, e, 4);
    for (int y = bitmap.Height() - 1; y >= 0; --y)
        out.append(reinterpret_cast<const char*>(bitmap.ScanLine(y)), stride);
    return out;
}
