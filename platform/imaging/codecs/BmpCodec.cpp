// Windows and OS/2 bitmaps. A read ends at the start plus the file header's size field, which
// is where containers that store a BMP (older object streams) continue.

#include "platform/imaging/codecs/ByteIO.h"
#include "platform/imaging/codecs/Codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int MaskShift(uint32_t m) { int s = 0; while (m && !(m & 1)) { m >>= 1; ++s; } return s; }
int MaskBits(uint32_t m) { m >>= MaskShift(m); int b = 0; while (m & 1) { m >>= 1; ++b; } return b; }
uint8_t Expand(uint32_t v, uint32_t mask)
{
    if (!mask) return 0;
    int bits = MaskBits(mask);
    v = (v & mask) >> MaskShift(mask);
    if (bits >= 8) return uint8_t(v >> (bits - 8));
    return bits ? uint8_t(v * 255 / ((1u << bits) - 1)) : 0;
}

void Read(TStream& stream, TIEBitmap& bitmap, TIOParams& params)
{
    int64_t start = stream.Position();
    uint8_t fh[14];
    IEReadExact(stream, fh, 14);
    if (fh[0] != 'B' || fh[1] != 'M') IEFail("BMP: not a bitmap");
    uint32_t fileSize = IEGet32LE(fh + 2), offBits = IEGet32LE(fh + 10);
    uint8_t ih[124] = {};
    IEReadExact(stream, ih, 4);
    uint32_t ihSize = IEGet32LE(ih);
    if (ihSize != 12 && ihSize != 16 && ihSize != 40 && ihSize != 52 && ihSize != 56 && ihSize != 64 &&
        ihSize != 108 && ihSize != 124)
        IEFail("BMP: unknown header");
    IEReadExact(stream, ih + 4, ihSize - 4);
    int64_t width, height;
    int bpp, compression = 0;
    uint32_t colorsUsed = 0, rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    bool core = ihSize == 12;
    if (core) {
        width = IEGet16LE(ih + 4);
        height = int16_t(IEGet16LE(ih + 6));
        bpp = IEGet16LE(ih + 10);
    } else {
        width = int32_t(IEGet32LE(ih + 4));
        height = int32_t(IEGet32LE(ih + 8));
        bpp = IEGet16LE(ih + 14);
        if (ihSize >= 20) compression = int(IEGet32LE(ih + 16));
        if (ihSize >= 32) {
            int32_t xppm = int32_t(IEGet32LE(ih + 24)), yppm = int32_t(IEGet32LE(ih + 28));
            if (xppm > 0 && yppm > 0) {
                params.DPIX = int(std::lround(xppm * 0.0254));
                params.DPIY = int(std::lround(yppm * 0.0254));
            }
        }
        if (ihSize >= 36) colorsUsed = IEGet32LE(ih + 32);
        if (ihSize >= 52) { rMask = IEGet32LE(ih + 40); gMask = IEGet32LE(ih + 44); bMask = IEGet32LE(ih + 48); }
        if (ihSize >= 56) aMask = IEGet32LE(ih + 52);
        if (ihSize == 64) compression = compression == 3 ? 99 : compression;  // OS/2 v2: 3 is Huffman
    }
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (compression == 3 || compression == 6) {
        if (ihSize == 40) {  // masks follow the header
            uint8_t m[16] = {};
            IEReadExact(stream, m, compression == 6 ? 16 : 12);
            rMask = IEGet32LE(m); gMask = IEGet32LE(m + 4); bMask = IEGet32LE(m + 8);
            if (compression == 6) aMask = IEGet32LE(m + 12);
        }
    } else if (compression != 0 && compression != 1 && compression != 2) {
        IEFail("BMP: unsupported compression");
    } else if (bpp == 16) {
        rMask = 0x7C00; gMask = 0x03E0; bMask = 0x001F; aMask = 0;
    } else if (bpp == 32 && compression == 0) {
        rMask = 0xFF0000; gMask = 0xFF00; bMask = 0xFF;  // the fourth byte is not alpha here
        aMask = 0;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) IEFail("BMP: unsupported bit count");
    if ((compression == 1 && bpp != 8) || (compression == 2 && bpp != 4)) IEFail("BMP: bad compression");
    // Palette.
    std::vector<uint8_t> pal;
    if (bpp <= 8) {
        uint32_t n = colorsUsed ? colorsUsed : (1u << bpp);
        if (n > 256) IEFail("BMP: bad palette");
        int entry = core ? 3 : 4;
        int64_t palStart = start + 14 + ihSize;
        int64_t palBytes = int64_t(n) * entry;
        if (offBits >= 14 + ihSize && palStart + palBytes > start + offBits)
            n = uint32_t((offBits - 14 - ihSize) / uint32_t(entry));
        std::vector<uint8_t> raw(size_t(n) * size_t(entry));
        IEReadExact(stream, raw.data(), raw.size());
        pal.assign(256 * 3, 0);
        for (uint32_t i = 0; i < n; ++i) std::memcpy(&pal[i * 3], &raw[i * size_t(entry)], 3);
    }
    IECheckSize(width, height);
    if (compression != 1 && compression != 2 && width > 0 && height > 0) {
        // Uncompressed rows must fit in what is left of the data before anything is allocated
        // at the header's size (run-length data may skip rows, so it has no such bound).
        int64_t from = std::max<int64_t>(stream.Position(), offBits ? start + int64_t(offBits) : 0);
        int64_t rowBytes = (int64_t(width) * bpp + 31) / 32 * 4;
        int64_t left = stream.Size() - from;
        if (left >= 0 && height > left / rowBytes) IEFail("BMP: unexpected end of data");
    }
    IEAllocate(bitmap, width, height);
    int w = int(width), h = int(height);
    int64_t here = stream.Position();
    if (offBits && start + offBits > here) {
        if (start + int64_t(offBits) > stream.Size()) IEFail("BMP: pixel data outside the file");
        stream.SetPosition(start + offBits);
    }
    auto rowOf = [&](int y) { return bitmap.Scanline(topDown ? y : h - 1 - y); };
    auto putIndex = [&](uint8_t* row, int x, unsigned idx) {
        std::memcpy(row + 3 * x, &pal[std::min(idx, 255u) * 3], 3);
    };
    if (compression == 1 || compression == 2) {
        // Run-length data: read what the file header says, or the rest.
        int64_t avail = fileSize > offBits ? int64_t(fileSize - offBits) : -1;
        std::vector<uint8_t> data;
        if (avail > stream.Size() - stream.Position()) IEFail("BMP: pixel data outside the file");
        if (avail > 0) { data.resize(size_t(avail)); IEReadExact(stream, data.data(), data.size()); }
        else data = IEReadRest(stream);
        size_t i = 0;
        int x = 0, y = 0;
        bool four = compression == 2;
        while (i + 1 < data.size() && y < h) {
            unsigned n = data[i], v = data[i + 1];
            i += 2;
            if (n) {
                for (unsigned k = 0; k < n && x < w; ++k, ++x)
                    putIndex(rowOf(y), x, four ? ((k & 1) ? (v & 15) : (v >> 4)) : v);
            } else if (v == 0) { x = 0; ++y; }
            else if (v == 1) break;
            else if (v == 2) { if (i + 1 >= data.size()) break; x += data[i]; y += data[i + 1]; i += 2; }
            else {
                size_t bytes = four ? (v + 1) / 2 : v;
                if (i + bytes > data.size()) break;
                for (unsigned k = 0; k < v && x < w; ++k, ++x)
                    putIndex(rowOf(y), x, four ? ((k & 1) ? (data[i + k / 2] & 15) : (data[i + k / 2] >> 4)) : data[i + k]);
                i += (bytes + 1) & ~size_t(1);
            }
        }
    } else {
        size_t rowBytes = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
        std::vector<uint8_t> row(rowBytes);
        bool alpha = aMask != 0;
        TIEBitmap* a = alpha ? bitmap.AlphaChannel() : nullptr;
        for (int y = 0; y < h; ++y) {
            IEReadExact(stream, row.data(), rowBytes);
            int ty = topDown ? y : h - 1 - y;
            uint8_t* d = bitmap.Scanline(ty);
            for (int x = 0; x < w; ++x) {
                switch (bpp) {
                case 1: putIndex(d, x, (row[size_t(x) >> 3] >> (7 - (x & 7))) & 1); break;
                case 4: putIndex(d, x, (x & 1) ? (row[size_t(x) >> 1] & 15) : (row[size_t(x) >> 1] >> 4)); break;
                case 8: putIndex(d, x, row[size_t(x)]); break;
                case 24: std::memcpy(d + 3 * x, &row[size_t(x) * 3], 3); break;
                default: {
                    uint32_t v = bpp == 16 ? IEGet16LE(&row[size_t(x) * 2]) : IEGet32LE(&row[size_t(x) * 4]);
                    d[3 * x] = Expand(v, bMask); d[3 * x + 1] = Expand(v, gMask); d[3 * x + 2] = Expand(v, rMask);
                    if (a) a->Scanline(ty)[x] = Expand(v, aMask);
                }
                }
            }
        }
        if (a) {
            a->SyncFull();
            if (a->Full) bitmap.RemoveAlphaChannel();
        }
    }
    params.BitsPerSample = bpp <= 8 ? bpp : 8;
    params.SamplesPerPixel = bpp == 1 ? 1 : (aMask ? 4 : 3);
    if (fileSize) stream.SetPosition(std::min<int64_t>(start + fileSize, stream.Size()));
}

void WriteRows(TStream& stream, TIERowSource& bitmap, TIOParams& params)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    const bool os2 = params.BMP_Version == ioBMP_BMOS2V1;
    const bool bilevel = IEWantsBilevel(params);
    const bool grey = IEWantsGrey(params) && !bilevel;
    const int bpp = bilevel ? 1 : (grey ? 8 : 24);
    if (os2 && (w > 0xFFFF || h > 0xFFFF)) throw EIEException("BMP: image too large for an OS/2 bitmap");
    const int palCount = bilevel ? 2 : (grey ? 256 : 0);
    const uint32_t ihSize = os2 ? 12 : 40;
    const uint32_t palBytes = uint32_t(palCount * (os2 ? 3 : 4));
    const size_t rowBytes = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
    const uint64_t total = 14 + ihSize + palBytes + uint64_t(rowBytes) * uint64_t(h);
    if (total > 0xFFFFFFFFu) throw EIEException("BMP: image too large");
    IEBytes hdr;
    hdr.u8('B'); hdr.u8('M'); hdr.u32le(uint32_t(total)); hdr.u32le(0); hdr.u32le(14 + ihSize + palBytes);
    hdr.u32le(ihSize);
    if (os2) {
        hdr.u16le(unsigned(w)); hdr.u16le(unsigned(h)); hdr.u16le(1); hdr.u16le(unsigned(bpp));
    } else {
        hdr.u32le(uint32_t(w)); hdr.u32le(uint32_t(h)); hdr.u16le(1); hdr.u16le(unsigned(bpp)); hdr.u32le(0);
        hdr.u32le(uint32_t(rowBytes * size_t(h)));
        hdr.u32le(params.DPIX > 0 ? uint32_t(std::lround(params.DPIX / 0.0254)) : 0);
        hdr.u32le(params.DPIY > 0 ? uint32_t(std::lround(params.DPIY / 0.0254)) : 0);
        hdr.u32le(uint32_t(palCount)); hdr.u32le(0);
    }
    for (int i = 0; i < palCount; ++i) {
        unsigned v = bilevel ? unsigned(i * 255) : unsigned(i);
        hdr.u8(v); hdr.u8(v); hdr.u8(v);
        if (!os2) hdr.u8(0);
    }
    stream.WriteBuffer(hdr.data.data(), int32_t(hdr.data.size()));
    std::vector<uint8_t> row(rowBytes), g(static_cast<size_t>(w));
    // The file holds the bottom row first.
    IERowReader rows(bitmap, true);
    for (int y = h - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), 0);
        if (bpp == 24 && bitmap.PixelFormat() == ie24RGB) {
            std::memcpy(row.data(), rows.Row(y), size_t(w) * 3);
        } else {
            IEGreyRow(rows.Row(y), bitmap.PixelFormat(), w, g.data());
            for (int x = 0; x < w; ++x) {
                if (bpp == 24) row[size_t(x) * 3] = row[size_t(x) * 3 + 1] = row[size_t(x) * 3 + 2] = g[size_t(x)];
                else if (bpp == 8) row[size_t(x)] = g[size_t(x)];
                else if (g[size_t(x)] >= 128) row[size_t(x) >> 3] |= uint8_t(0x80 >> (x & 7));
            }
        }
        stream.WriteBuffer(row.data(), int32_t(rowBytes));
    }
}

void Write(TStream& stream, const TIEBitmap& bitmap, TIOParams& params)
{
    TIEBitmapRows rows(bitmap);
    WriteRows(stream, rows, params);
}

bool Detect(const uint8_t* h, size_t n)
{
    if (n < 18 || h[0] != 'B' || h[1] != 'M') return false;
    uint32_t ih = IEGet32LE(h + 14);
    return ih == 12 || ih == 16 || ih == 40 || ih == 52 || ih == 56 || ih == 64 || ih == 108 || ih == 124;
}

}  // namespace

const IECodec kBMPCodec{ioBMP, Detect, Read, Write, nullptr, WriteRows};
