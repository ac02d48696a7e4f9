// Truevision TGA: colour-mapped, true-colour and grey images, raw or run-length encoded.

#include "platform/imaging/codecs/ByteIO.h"
#include "platform/imaging/codecs/Codec.h"

#include <algorithm>
#include <cstring>

namespace {

bool ValidHeader(const uint8_t* h)
{
    int cmType = h[1], type = h[2], depth = h[16];
    if (cmType > 1) return false;
    int base = type & ~8;
    if (type != base && type != (base | 8)) return false;
    if (base != 1 && base != 2 && base != 3) return false;
    if (IEGet16LE(h + 12) == 0 || IEGet16LE(h + 14) == 0) return false;
    if (base == 1) return cmType == 1 && depth == 8 && (h[7] == 15 || h[7] == 16 || h[7] == 24 || h[7] == 32);
    if (base == 2) return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return depth == 8 || depth == 16;
}

void Read(TStream& stream, TIEBitmap& bmp, TIOParams& p)
{
    uint8_t h[18];
    IEReadExact(stream, h, 18);
    if (!ValidHeader(h)) IEFail("TGA: not a TGA image");
    int type = h[2], depth = h[16], desc = h[17];
    int w = IEGet16LE(h + 12), ht = IEGet16LE(h + 14);
    std::vector<uint8_t> skip(h[0]);
    if (h[0]) IEReadExact(stream, skip.data(), skip.size());
    // Colour map.
    std::vector<uint8_t> map;  // B, G, R, A per entry
    int cmFirst = IEGet16LE(h + 3), cmLen = IEGet16LE(h + 5), cmDepth = h[7];
    if (h[1] == 1) {
        if (cmDepth != 15 && cmDepth != 16 && cmDepth != 24 && cmDepth != 32) IEFail("TGA: bad colour map");
        int eb = (cmDepth + 7) / 8;
        if (int64_t(cmLen) * eb > stream.Size() - stream.Position()) IEFail("TGA: unexpected end of data");
        std::vector<uint8_t> raw(size_t(cmLen) * size_t(eb));
        IEReadExact(stream, raw.data(), raw.size());
        map.resize(size_t(cmLen) * 4);
        for (int i = 0; i < cmLen; ++i) {
            const uint8_t* s = &raw[size_t(i) * size_t(eb)];
            uint8_t* d = &map[size_t(i) * 4];
            if (eb == 2) {
                unsigned v = IEGet16LE(s);
                d[0] = uint8_t((v & 31) * 255 / 31); d[1] = uint8_t(((v >> 5) & 31) * 255 / 31); d[2] = uint8_t(((v >> 10) & 31) * 255 / 31); d[3] = 255;
            } else {
                d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = eb == 4 ? s[3] : 255;
            }
        }
    }
    IECheckSize(w, ht);
    const int bytes = (depth + 7) / 8;
    // The pixels must fit in what is left of the data (a run packet of 1 + bytes bytes gives
    // at most 128 of them) before anything is allocated at the header's size.
    const int64_t left = stream.Size() - stream.Position();
    const int64_t most = type & 8 ? (left + bytes) / (1 + bytes) * 128 : left / bytes;
    if (int64_t(w) * ht > most) IEFail("TGA: unexpected end of data");
    IEAllocate(bmp, w, ht);
    const int base = type & ~8;
    const bool alphaBits = (desc & 15) > 0 && (depth == 32 || (depth == 16 && base == 3) || (base == 1 && cmDepth == 32));
    TIEBitmap* a = alphaBits ? bmp.AlphaChannel() : nullptr;
    p.BitsPerSample = 8;
    p.SamplesPerPixel = base == 3 ? 1 : (alphaBits ? 4 : 3);
    p.TGA_Compressed = (type & 8) != 0;
    std::vector<uint8_t> px(size_t(w) * size_t(ht) * size_t(bytes));
    if (type & 8) {
        size_t i = 0;
        while (i < px.size()) {
            uint8_t c;
            IEReadExact(stream, &c, 1);
            size_t n = size_t(c & 127) + 1;
            if (n * size_t(bytes) > px.size() - i) n = (px.size() - i) / size_t(bytes);
            if (c & 128) {
                uint8_t v[4];
                IEReadExact(stream, v, size_t(bytes));
                for (size_t k = 0; k < n; ++k, i += size_t(bytes)) std::memcpy(&px[i], v, size_t(bytes));
            } else {
                IEReadExact(stream, &px[i], n * size_t(bytes));
                i += n * size_t(bytes);
            }
            if (n == 0) break;
        }
    } else {
        IEReadExact(stream, px.data(), px.size());
    }
    // A footer without extension areas belongs to the image: step over it.
    {
        int64_t end = stream.Position();
        uint8_t foot[26];
        int32_t got = stream.Read(foot, 26);
        if (!(got == 26 && IEGet32LE(foot) == 0 && IEGet32LE(foot + 4) == 0 && std::memcmp(foot + 8, "TRUEVISION-XFILE.", 18) == 0))
            stream.SetPosition(end);
    }
    const bool top = desc & 0x20, right = desc & 0x10;
    for (int y = 0; y < ht; ++y) {
        int ty = top ? y : ht - 1 - y;
        uint8_t* d = bmp.Scanline(ty);
        for (int x = 0; x < w; ++x) {
            int tx = right ? w - 1 - x : x;
            const uint8_t* s = &px[(size_t(y) * size_t(w) + size_t(x)) * size_t(bytes)];
            uint8_t b, g, r, al = 255;
            if (base == 1) {
                int idx = int(s[0]) - cmFirst;
                const uint8_t* m = (idx >= 0 && idx < cmLen) ? &map[size_t(idx) * 4] : nullptr;
                b = m ? m[0] : 0; g = m ? m[1] : 0; r = m ? m[2] : 0; al = m ? m[3] : 255;
            } else if (base == 3) {
                b = g = r = s[0];
                if (bytes == 2) al = s[1];
            } else if (bytes == 2) {
                unsigned v = IEGet16LE(s);
                b = uint8_t((v & 31) * 255 / 31); g = uint8_t(((v >> 5) & 31) * 255 / 31); r = uint8_t(((v >> 10) & 31) * 255 / 31);
            } else {
                b = s[0]; g = s[1]; r = s[2];
                if (bytes == 4) al = s[3];
            }
            d[3 * tx] = b; d[3 * tx + 1] = g; d[3 * tx + 2] = r;
            if (a) a->Scanline(ty)[tx] = al;
        }
    }
    if (a) {
        // Many writers leave the attribute bits at zero: that is no transparency.
        bool allZero = true;
        for (int y = 0; y < ht && allZero; ++y)
            for (int x = 0; x < w; ++x)
                if (a->Scanline(y)[x]) { allZero = false; break; }
        a->SyncFull();
        if (allZero || a->Full) bmp.RemoveAlphaChannel();
    }
}

void WriteRows(TStream& stream, TIERowSource& bmp, TIOParams& p)
{
    const int w = bmp.Width(), h = bmp.Height();
    if (w > 65535 || h > 65535) throw EIEException("TGA: image too large for TGA");
    const bool alpha = bmp.Transparent();
    const bool grey = IEWantsGrey(p) && !alpha;
    const int bytes = grey ? 1 : (alpha ? 4 : 3);
    IEBytes out;
    out.u8(0); out.u8(0); out.u8(unsigned((grey ? 3 : 2) | (p.TGA_Compressed ? 8 : 0)));
    out.u16le(0); out.u16le(0); out.u8(0);
    out.u16le(0); out.u16le(0); out.u16le(unsigned(w)); out.u16le(unsigned(h));
    out.u8(unsigned(bytes * 8)); out.u8(0x20 | (alpha ? 8 : 0));
    std::vector<uint8_t> row(size_t(w) * size_t(bytes)), g(static_cast<size_t>(w));
    IERowReader rows(bmp);
    const bool g8 = bmp.PixelFormat() == ie8g;
    // Written as it grows, so that a large picture's file is never held whole.
    constexpr size_t kFlushBytes = size_t(1) << 20;
    for (int y = 0; y < h; ++y) {
        if (out.data.size() >= kFlushBytes) {
            stream.WriteBuffer(out.data.data(), int32_t(out.data.size()));
            out.data.clear();
        }
        const uint8_t* s = rows.Row(y);
        const uint8_t* a = alpha ? rows.AlphaRow(y) : nullptr;
        if (grey) IEGreyRow(s, bmp.PixelFormat(), w, g.data());
        for (int x = 0; x < w; ++x) {
            uint8_t* d = &row[size_t(x) * size_t(bytes)];
            if (grey) { d[0] = g[size_t(x)]; continue; }
            if (g8) d[0] = d[1] = d[2] = s[x];
            else { d[0] = s[3 * x]; d[1] = s[3 * x + 1]; d[2] = s[3 * x + 2]; }
            if (alpha) d[3] = a[x];
        }
        if (!p.TGA_Compressed) { out.bytes(row.data(), row.size()); continue; }
        // Packets never cross rows, as the format recommends.
        for (int x = 0; x < w;) {
            auto same = [&](int i, int j) { return std::memcmp(&row[size_t(i) * size_t(bytes)], &row[size_t(j) * size_t(bytes)], size_t(bytes)) == 0; };
            int run = 1;
            while (x + run < w && run < 128 && same(x, x + run)) ++run;
            if (run > 1) {
                out.u8(unsigned(0x80 | (run - 1)));
                out.bytes(&row[size_t(x) * size_t(bytes)], size_t(bytes));
                x += run;
                continue;
            }
            int lit = 1;
            while (x + lit < w && lit < 128 && !(x + lit + 1 < w && same(x + lit, x + lit + 1))) ++lit;
            out.u8(unsigned(lit - 1));
            out.bytes(&row[size_t(x) * size_t(bytes)], size_t(lit) * size_t(bytes));
            x += lit;
        }
    }
    static const char footer[] = "TRUEVISION-XFILE.";
    for (int i = 0; i < 8; ++i) out.u8(0);
    out.bytes(footer, sizeof footer);
    stream.WriteBuffer(out.data.data(), int32_t(out.data.size()));
}

void Write(TStream& stream, const TIEBitmap& bitmap, TIOParams& params)
{
    TIEBitmapRows rows(bitmap);
    WriteRows(stream, rows, params);
}

bool Detect(const uint8_t* h, size_t n) { return n >= 18 && ValidHeader(h); }

}  // namespace

const IECodec kTGACodec{ioTGA, Detect, Read, Write, nullptr, WriteRows};
