// Portable bitmap, graymap and pixmap (P1 to P6) with their "#" comment lines, and WBMP.

#include "platform/imaging/codecs/Codec.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

class HeaderReader {
public:
    HeaderReader(TStream& s, TIOParams& p) : s_(s), p_(p) {}
    int Byte()
    {
        uint8_t c;
        return s_.Read(&c, 1) == 1 ? c : -1;
    }
    // The next decimal number; comments on the way go to the parameters.
    int64_t Number()
    {
        int c = Byte();
        for (;;) {
            if (c == '#') {
                std::string line;
                while ((c = Byte()) >= 0 && c != '\n' && c != '\r') line += char(c);
                if (!line.empty() && line[0] == ' ') line.erase(0, 1);
                p_.PXM_Comments.Add(AnsiString(line));
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') { c = Byte(); continue; }
            break;
        }
        if (c < '0' || c > '9') IEFail("PNM: bad header");
        int64_t v = 0;
        while (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            if (v > 0x7fffffff) IEFail("PNM: bad header");
            c = Byte();
        }
        last_ = c;  // the single whitespace that ends the number
        return v;
    }
    int last_ = 0;

private:
    TStream& s_;
    TIOParams& p_;
};

void Read(TStream& stream, TIEBitmap& bmp, TIOParams& p)
{
    uint8_t magic[2];
    IEReadExact(stream, magic, 2);
    if (magic[0] != 'P' || magic[1] < '1' || magic[1] > '6') IEFail("PNM: not a portable bitmap");
    int kind = magic[1] - '0';
    HeaderReader hr(stream, p);
    int64_t w = hr.Number(), h = hr.Number();
    int64_t maxval = (kind == 1 || kind == 4) ? 1 : hr.Number();
    if (maxval <= 0 || maxval > 65535) IEFail("PNM: bad maximum value");
    IEAllocate(bmp, w, h);
    const bool bits = kind == 1 || kind == 4, grey = kind == 2 || kind == 5, ascii = kind <= 3;
    const int channels = grey || bits ? 1 : 3;
    p.BitsPerSample = bits ? 1 : (maxval > 255 ? 16 : 8);
    p.SamplesPerPixel = channels;
    auto scale = [&](int64_t v) { return uint8_t(std::min<int64_t>(v, maxval) * 255 / maxval); };
    std::vector<uint8_t> row;
    const size_t sampleBytes = maxval > 255 ? 2 : 1;
    for (int64_t y = 0; y < h; ++y) {
        uint8_t* d = bmp.Scanline(int(y));
        if (ascii) {
            for (int64_t x = 0; x < w; ++x) {
                uint8_t v[3];
                for (int c = 0; c < channels; ++c) {
                    int64_t n;
                    if (bits) {  // P1 digits need no separators
                        int ch;
                        do ch = hr.Byte(); while (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r');
                        if (ch != '0' && ch != '1') IEFail("PNM: bad pixel data");
                        n = ch == '1' ? 0 : 1;  // 1 is black
                    } else {
                        n = hr.Number();
                    }
                    v[c] = scale(n);
                }
                if (channels == 1) d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v[0];
                else { d[3 * x] = v[2]; d[3 * x + 1] = v[1]; d[3 * x + 2] = v[0]; }
            }
            continue;
        }
        size_t n = bits ? size_t((w + 7) / 8) : size_t(w) * size_t(channels) * sampleBytes;
        row.resize(n);
        IEReadExact(stream, row.data(), n);
        for (int64_t x = 0; x < w; ++x) {
            if (bits) {
                uint8_t v = (row[size_t(x / 8)] >> (7 - (x & 7))) & 1 ? 0 : 255;
                d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v;
                continue;
            }
            uint8_t v[3];
            for (int c = 0; c < channels; ++c) {
                size_t at = (size_t(x) * size_t(channels) + size_t(c)) * sampleBytes;
                v[c] = scale(sampleBytes == 2 ? (row[at] << 8) | row[at + 1] : row[at]);
            }
            if (channels == 1) d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v[0];
            else { d[3 * x] = v[2]; d[3 * x + 1] = v[1]; d[3 * x + 2] = v[0]; }
        }
    }
}

void WriteRows(TStream& stream, TIERowSource& bmp, TIOParams& p)
{
    const int w = bmp.Width(), h = bmp.Height();
    const bool bits = IEWantsBilevel(p), grey = IEWantsGrey(p) && !bits;
    std::string hdr = bits ? "P4\n" : (grey ? "P5\n" : "P6\n");
    for (int i = 0; i < p.PXM_Comments.Count(); ++i)
        for (const AnsiString& line : IESplitLines(p.PXM_Comments[i])) hdr += "# " + line.str() + "\n";
    hdr += std::to_string(w) + " " + std::to_string(h) + "\n";
    if (!bits) hdr += "255\n";
    stream.WriteBuffer(hdr.data(), int32_t(hdr.size()));
    std::vector<uint8_t> row(bits ? size_t((w + 7) / 8) : size_t(w) * (grey ? 1 : 3)), g(static_cast<size_t>(w));
    IERowReader rows(bmp);
    const bool g8 = bmp.PixelFormat() == ie8g;
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        const uint8_t* s = rows.Row(y);
        if (bits || grey) IEGreyRow(s, bmp.PixelFormat(), w, g.data());
        for (int x = 0; x < w; ++x) {
            if (bits) { if (g[size_t(x)] < 128) row[size_t(x / 8)] |= uint8_t(0x80 >> (x & 7)); }
            else if (grey) row[size_t(x)] = g[size_t(x)];
            else if (g8) row[size_t(x) * 3] = row[size_t(x) * 3 + 1] = row[size_t(x) * 3 + 2] = s[x];
            else { row[size_t(x) * 3] = s[3 * x + 2]; row[size_t(x) * 3 + 1] = s[3 * x + 1]; row[size_t(x) * 3 + 2] = s[3 * x]; }
        }
        stream.WriteBuffer(row.data(), int32_t(row.size()));
    }
}

void Write(TStream& stream, const TIEBitmap& bitmap, TIOParams& params)
{
    TIEBitmapRows rows(bitmap);
    WriteRows(stream, rows, params);
}

bool Detect(const uint8_t* h, size_t n)
{
    return n >= 3 && h[0] == 'P' && h[1] >= '1' && h[1] <= '6' && (h[2] == ' ' || h[2] == '\n' || h[2] == '\r' || h[2] == '\t' || h[2] == '#');
}

// WBMP type 0: multi-byte integers, one bit per pixel, 1 is white.
bool ReadMbi(const uint8_t* h, size_t n, size_t& at, uint32_t& v)
{
    v = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= n) return false;
        uint8_t b = h[at++];
        v = (v << 7) | (b & 127);
        if (!(b & 128)) return true;
    }
    return false;
}

void ReadWbmp(TStream& stream, TIEBitmap& bmp, TIOParams& p)
{
    uint8_t head[10];
    size_t n = 0;
    // The header is at most 10 bytes; read it byte by byte to stop exactly at the pixels.
    auto next = [&]() { IEReadExact(stream, &head[n], 1); return head[n++]; };
    if (next() != 0 || next() != 0) IEFail("WBMP: not a WBMP image");
    uint32_t dims[2];
    for (uint32_t& d : dims) {
        d = 0;
        for (int i = 0;; ++i) {
            if (i == 4) IEFail("WBMP: bad size");
            uint8_t b = next();
            d = (d << 7) | (b & 127);
            if (!(b & 128)) break;
        }
    }
    IEAllocate(bmp, dims[0], dims[1]);
    p.BitsPerSample = 1;
    p.SamplesPerPixel = 1;
    const size_t rowBytes = (dims[0] + 7) / 8;
    std::vector<uint8_t> row(rowBytes);
    for (uint32_t y = 0; y < dims[1]; ++y) {
        IEReadExact(stream, row.data(), rowBytes);
        uint8_t* d = bmp.Scanline(int(y));
        for (uint32_t x = 0; x < dims[0]; ++x) {
            uint8_t v = (row[x / 8] >> (7 - (x & 7))) & 1 ? 255 : 0;
            d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v;
        }
    }
}

void WriteWbmp(TStream& stream, const TIEBitmap& bmp, TIOParams&)
{
    std::vector<uint8_t> out{0, 0};
    for (uint32_t v : {uint32_t(bmp.Width()), uint32_t(bmp.Height())}) {
        uint8_t tmp[5];
        int k = 0;
        do { tmp[k++] = uint8_t(v & 127); v >>= 7; } while (v);
        while (k--) out.push_back(uint8_t(tmp[k] | (k ? 128 : 0)));
    }
    stream.WriteBuffer(out.data(), int32_t(out.size()));
    const int w = bmp.Width();
    std::vector<uint8_t> row(size_t((w + 7) / 8)), g(static_cast<size_t>(w));
    for (int y = 0; y < bmp.Height(); ++y) {
        std::fill(row.begin(), row.end(), 0);
        IEGreyRow(bmp, y, g.data());
        for (int x = 0; x < w; ++x)
            if (g[size_t(x)] >= 128) row[size_t(x / 8)] |= uint8_t(0x80 >> (x & 7));
        stream.WriteBuffer(row.data(), int32_t(row.size()));
    }
}

bool DetectWbmp(const uint8_t* h, size_t n)
{
    size_t at = 2;
    uint32_t w, ht;
    return n >= 4 && h[0] == 0 && h[1] == 0 && ReadMbi(h, n, at, w) && ReadMbi(h, n, at, ht) && w > 0 && ht > 0 &&
           w <= 65535 && ht <= 65535;
}

}  // namespace

const IECodec kPXMCodec{ioPXM, Detect, Read, Write, nullptr, WriteRows};
const IECodec kWBMPCodec{ioWBMP, DetectWbmp, ReadWbmp, WriteWbmp, nullptr};
