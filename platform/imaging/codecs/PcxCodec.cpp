// PCX (ZSoft run-length) and DCX, its multi-page container: a table of page offsets
// followed by complete PCX images.

#include "platform/imaging/codecs/ByteIO.h"
#include "platform/imaging/codecs/Codec.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const uint8_t kEga[48] = {0, 0, 0, 0, 0, 170, 0, 170, 0, 0, 170, 170, 170, 0, 0, 170, 0, 170, 170, 85, 0, 170, 170, 170,
                          85, 85, 85, 85, 85, 255, 85, 255, 85, 85, 255, 255, 255, 85, 85, 255, 85, 255, 255, 255, 85, 255, 255, 255};

class RleReader {
public:
    explicit RleReader(TStream& s) : s_(s) {}
    uint8_t Next()
    {
        if (run_ == 0) {
            uint8_t b = Byte();
            if ((b & 0xC0) == 0xC0) { run_ = b & 0x3F; value_ = Byte(); if (run_ == 0) return Next(); }
            else { run_ = 1; value_ = b; }
        }
        --run_;
        return value_;
    }
    // Gives back what was read ahead, so the stream stands right behind the image data.
    void Finish()
    {
        run_ = 0;
        if (len_ > pos_) s_.Seek(-int64_t(len_ - pos_), soCurrent);
        pos_ = len_ = 0;
    }

private:
    uint8_t Byte()
    {
        if (pos_ == len_) {
            int32_t n = s_.Read(buf_, int32_t(want_));
            want_ = std::min<size_t>(want_ * 2, sizeof buf_);
            if (n <= 0) IEFail("PCX: unexpected end of data");
            pos_ = 0;
            len_ = size_t(n);
        }
        return buf_[pos_++];
    }
    TStream& s_;
    uint8_t buf_[65536];
    size_t pos_ = 0, len_ = 0, want_ = 4096;
    unsigned run_ = 0;
    uint8_t value_ = 0;
};

void ReadPcx(TStream& stream, TIEBitmap& bmp, TIOParams& p)
{
    uint8_t h[128];
    IEReadExact(stream, h, 128);
    if (h[0] != 0x0A || h[2] != 1) IEFail("PCX: not a PCX image");
    int bpp = h[3], planes = h[65];
    int64_t w = int64_t(IEGet16LE(h + 8)) - IEGet16LE(h + 4) + 1, ht = int64_t(IEGet16LE(h + 10)) - IEGet16LE(h + 6) + 1;
    int bpl = IEGet16LE(h + 66);
    bool ok = (bpp == 1 && (planes == 1 || planes == 3 || planes == 4)) || (bpp == 4 && planes == 1) || (bpp == 2 && planes == 1) ||
              (bpp == 8 && (planes == 1 || planes == 3 || planes == 4));
    if (!ok) IEFail("PCX: unsupported layout");
    if (w <= 0 || ht <= 0 || int64_t(bpl) * 8 < w * bpp) IEFail("PCX: bad size");
    IECheckSize(w, ht);
    // The rows must fit in what is left of the data (two bytes give at most 63) before
    // anything is allocated at the header's size.
    if (int64_t(bpl) * planes * ht > ((stream.Size() - stream.Position()) / 2 + 1) * 63)
        IEFail("PCX: unexpected end of data");
    IEAllocate(bmp, w, ht);
    if (IEGet16LE(h + 12) > 0 && IEGet16LE(h + 14) > 0) { p.DPIX = IEGet16LE(h + 12); p.DPIY = IEGet16LE(h + 14); }
    p.BitsPerSample = bpp;
    p.SamplesPerPixel = planes == 1 && bpp == 1 ? 1 : 3;
    auto rle = std::make_unique<RleReader>(stream);
    std::vector<uint8_t> line(size_t(bpl) * size_t(planes));
    std::vector<uint8_t> indices(size_t(w) * size_t(ht));
    bool paletted = !(bpp == 8 && planes >= 3);
    for (int64_t y = 0; y < ht; ++y) {
        for (uint8_t& b : line) b = rle->Next();
        uint8_t* d = bmp.Scanline(int(y));
        for (int64_t x = 0; x < w; ++x) {
            if (!paletted) {
                d[3 * x + 2] = line[size_t(x)]; d[3 * x + 1] = line[size_t(bpl + x)]; d[3 * x] = line[size_t(2 * bpl + x)];
                continue;
            }
            unsigned idx = 0;
            if (bpp == 8) idx = line[size_t(x)];
            else if (bpp == 4) idx = (line[size_t(x / 2)] >> ((x & 1) ? 0 : 4)) & 15;
            else if (bpp == 2) idx = (line[size_t(x / 4)] >> (6 - 2 * (x & 3))) & 3;
            else
                for (int pl = 0; pl < planes; ++pl) idx |= unsigned((line[size_t(pl * bpl + x / 8)] >> (7 - (x & 7))) & 1) << pl;
            indices[size_t(y * w + x)] = uint8_t(idx);
        }
    }
    rle->Finish();
    if (!paletted) return;
    uint8_t pal[768];
    if (bpp == 8) {
        uint8_t marker = 0;
        IEReadExact(stream, &marker, 1);
        if (marker != 0x0C) IEFail("PCX: missing palette");
        IEReadExact(stream, pal, 768);
    } else if (bpp == 1 && planes == 1) {
        std::memcpy(pal, "\0\0\0\xff\xff\xff", 6);
    } else {
        std::memcpy(pal, h + 16, 48);
        if (std::all_of(pal, pal + 48, [](uint8_t v) { return v == 0; })) std::memcpy(pal, kEga, 48);
    }
    for (int64_t y = 0; y < ht; ++y) {
        uint8_t* d = bmp.Scanline(int(y));
        for (int64_t x = 0; x < w; ++x) {
            const uint8_t* c = pal + indices[size_t(y * w + x)] * 3;
            d[3 * x] = c[2]; d[3 * x + 1] = c[1]; d[3 * x + 2] = c[0];
        }
    }
}

void EncodeLine(const uint8_t* data, size_t n, IEBytes& out)
{
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && run < 63 && data[i + run] == data[i]) ++run;
        if (run > 1 || (data[i] & 0xC0) == 0xC0) out.u8(0xC0 | unsigned(run));
        out.u8(data[i]);
        i += run;
    }
}

void WritePcx(TStream& stream, const TIEBitmap& bmp, TIOParams& p)
{
    const int w = bmp.Width(), h = bmp.Height();
    if (w > 65535 || h > 65535) throw EIEException("PCX: image too large for PCX");
    const bool bilevel = IEWantsBilevel(p), grey = IEWantsGrey(p) && !bilevel;
    const int bpp = bilevel ? 1 : 8, planes = (bilevel || grey) ? 1 : 3;
    int bpl = bilevel ? (w + 7) / 8 : w;
    bpl += bpl & 1;
    IEBytes out;
    out.u8(0x0A); out.u8(5); out.u8(1); out.u8(unsigned(bpp));
    out.u16le(0); out.u16le(0); out.u16le(unsigned(w - 1)); out.u16le(unsigned(h - 1));
    out.u16le(unsigned(std::clamp(p.DPIX, 0, 65535))); out.u16le(unsigned(std::clamp(p.DPIY, 0, 65535)));
    uint8_t ega[48] = {};
    if (bilevel) std::memset(ega + 3, 255, 3);
    out.bytes(ega, 48);
    out.u8(0); out.u8(unsigned(planes)); out.u16le(unsigned(bpl)); out.u16le(grey ? 2 : 1);
    out.u16le(0); out.u16le(0);
    out.data.resize(128, 0);
    std::vector<uint8_t> line(size_t(bpl) * size_t(planes)), g(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(line.begin(), line.end(), 0);
        if (planes == 1) {
            IEGreyRow(bmp, y, g.data());
            for (int x = 0; x < w; ++x) {
                if (!bilevel) line[size_t(x)] = g[size_t(x)];
                else if (g[size_t(x)] >= 128) line[size_t(x / 8)] |= uint8_t(0x80 >> (x & 7));
            }
        } else {
            for (int x = 0; x < w; ++x) {
                TRGB c = bmp.GetPixels(x, y);
                line[size_t(x)] = c.r; line[size_t(bpl + x)] = c.g; line[size_t(2 * bpl + x)] = c.b;
            }
        }
        EncodeLine(line.data(), line.size(), out);
    }
    if (grey) {
        out.u8(0x0C);
        for (int i = 0; i < 256; ++i) { out.u8(unsigned(i)); out.u8(unsigned(i)); out.u8(unsigned(i)); }
    }
    stream.WriteBuffer(out.data.data(), int32_t(out.data.size()));
}

bool DetectPcx(const uint8_t* h, size_t n)
{
    return n >= 128 && h[0] == 0x0A && (h[1] <= 5 && h[1] != 1) && h[2] == 1 &&
           (h[3] == 1 || h[3] == 2 || h[3] == 4 || h[3] == 8) && h[64] == 0 && h[65] >= 1 && h[65] <= 4;
}

constexpr uint32_t kDcxMagic = 987654321;

std::vector<uint32_t> DcxOffsets(TStream& stream)
{
    uint8_t b[4];
    IEReadExact(stream, b, 4);
    if (IEGet32LE(b) != kDcxMagic) IEFail("DCX: not a DCX file");
    std::vector<uint32_t> offsets;
    for (int i = 0; i < 1024; ++i) {
        IEReadExact(stream, b, 4);
        uint32_t o = IEGet32LE(b);
        if (o == 0) break;
        offsets.push_back(o);
    }
    if (offsets.empty()) IEFail("DCX: no page");
    return offsets;
}

void ReadDcx(TStream& stream, TIEBitmap& bmp, TIOParams& p)
{
    int64_t start = stream.Position();
    std::vector<uint32_t> offsets = DcxOffsets(stream);
    p.ImageCount = int(offsets.size());
    int index = std::clamp(p.ImageIndex, 0, p.ImageCount - 1);
    stream.SetPosition(start + offsets[size_t(index)]);
    ReadPcx(stream, bmp, p);
}

void WriteDcxPages(TStream& out, const std::vector<std::vector<uint8_t>>& pages)
{
    if (pages.size() > 1023) throw EIEException("DCX: too many pages");
    IEBytes hdr;
    hdr.u32le(kDcxMagic);
    uint32_t at = uint32_t(4 + 4 * (pages.size() + 1));
    for (const auto& pg : pages) { hdr.u32le(at); at += uint32_t(pg.size()); }
    hdr.u32le(0);
    out.WriteBuffer(hdr.data.data(), int32_t(hdr.data.size()));
    for (const auto& pg : pages) out.WriteBuffer(pg.data(), int32_t(pg.size()));
}

std::vector<uint8_t> EncodePage(const TIEBitmap& bmp, TIOParams& p)
{
    TMemoryStream mem;
    WritePcx(mem, bmp, p);
    const uint8_t* d = static_cast<const uint8_t*>(mem.Memory());
    return {d, d + mem.Size()};
}

void WriteDcx(TStream& stream, const TIEBitmap& bmp, TIOParams& p) { WriteDcxPages(stream, {EncodePage(bmp, p)}); }

void InsertDcx(const std::vector<uint8_t>& existing, TStream& out, const TIEBitmap& bmp, TIOParams& p)
{
    std::vector<std::vector<uint8_t>> pages;
    if (!existing.empty()) {
        TMemoryStream mem;
        mem.WriteBuffer(existing.data(), int32_t(existing.size()));
        mem.SetPosition(0);
        std::vector<uint32_t> offsets = DcxOffsets(mem);
        // A page runs to the next higher offset (or the end of the file): kept byte for byte.
        for (uint32_t o : offsets) {
            if (o >= existing.size()) IEFail("DCX: page outside the file");
            uint32_t end = uint32_t(existing.size());
            for (uint32_t q : offsets)
                if (q > o && q < end) end = q;
            pages.emplace_back(existing.begin() + o, existing.begin() + end);
        }
    }
    int at = std::clamp(p.ImageIndex, 0, int(pages.size()));
    pages.insert(pages.begin() + at, EncodePage(bmp, p));
    WriteDcxPages(out, pages);
}

bool DetectDcx(const uint8_t* h, size_t n) { return n >= 8 && IEGet32LE(h) == kDcxMagic; }

}  // namespace

const IECodec kPCXCodec{ioPCX, DetectPcx, ReadPcx, WritePcx, nullptr};
const IECodec kDCXCodec{ioDCX, DetectDcx, ReadDcx, WriteDcx, InsertDcx};
