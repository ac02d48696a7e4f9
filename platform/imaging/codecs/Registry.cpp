#include "platform/imaging/codecs/Codec.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
// Detection order: strong signatures first, the weak ones (TGA, WBMP) last.
const IECodec* const kCodecs[] = {
    &kJPEGCodec, &kPNGCodec, &kTIFFCodec, &kGIFCodec, &kBMPCodec, &kDCXCodec, &kPCXCodec, &kJP2Codec,
    &kJ2KCodec, &kPXMCodec, &kPDFCodec, &kPSCodec, &kEMFCodec, &kWMFCodec, &kICOCodec, &kCURCodec, &kTGACodec,
    &kWBMPCodec,
};
}  // namespace

const IECodec* IEFindCodec(TIOFileType type)
{
    for (const IECodec* c : kCodecs)
        if (c->type == type) return c;
    return nullptr;
}

const IECodec* IEDetectCodec(const uint8_t* head, size_t size)
{
    for (const IECodec* c : kCodecs)
        if (c->detect && c->detect(head, size)) return c;
    return nullptr;
}

void IEFail(const char* format, const char* detail)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, format, detail);
    throw EIEException(buf);
}

void IECheckSize(int64_t width, int64_t height)
{
    if (width > 0 && height > 0 && width <= 0x7fffffff && height <= 0x7fffffff && width * height > IEMaxImagePixels())
        throw EPictureTooLarge(width, height, IEMaxImagePixels());
}

void IEAllocate(TIEBitmap& bitmap, int64_t width, int64_t height, TIEPixelFormat pf)
{
    if (width <= 0 || height <= 0 || width > 0x7fffffff || height > 0x7fffffff)
        IEFail("invalid image size");
    IECheckSize(width, height);
    if (!bitmap.Allocate(int(width), int(height), pf)) IEFail("invalid image size");
}

bool IEHasTransparency(const TIEBitmap& bitmap)
{
    const TIEBitmap* a = bitmap.AlphaChannelOrNull();
    if (!a) return false;
    const int w = a->Width(), h = a->Height();
    for (int y = 0; y < h; ++y) {
        // One AND over the row: a loop the compiler runs many bytes at a time.
        const uint8_t* p = a->Scanline(y);
        uint8_t all = 255;
        for (int x = 0; x < w; ++x) all &= p[x];
        if (all != 255) return true;
    }
    return false;
}

void IEReadExact(TStream& stream, void* buffer, size_t count)
{
    uint8_t* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        int32_t chunk = int32_t(count > (1u << 30) ? (1u << 30) : count);
        int32_t n = stream.Read(p, chunk);
        if (n <= 0) IEFail("unexpected end of data");
        p += n;
        count -= size_t(n);
    }
}

std::vector<uint8_t> IEReadRest(TStream& stream)
{
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    for (;;) {
        int32_t n = stream.Read(buf, sizeof buf);
        if (n <= 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

void IEGreyRow(const TIEBitmap& bitmap, int y, uint8_t* out)
{
    IEGreyRow(bitmap.Scanline(y), bitmap.PixelFormat(), bitmap.Width(), out);
}

void IEGreyRow(const uint8_t* p, TIEPixelFormat format, int width, uint8_t* out)
{
    if (format == ie8g) { std::memcpy(out, p, size_t(width)); return; }
    for (int x = 0; x < width; ++x)
        out[x] = uint8_t((p[3 * x + 2] * 77 + p[3 * x + 1] * 150 + p[3 * x] * 29 + 128) >> 8);
}

namespace {
// A band a reader asks for at a time, at most: a plain bitmap's is free, a made one's is
// bounded by its source.
constexpr size_t kReaderBandBytes = size_t(8) << 20;
}  // namespace

IERowReader::IERowReader(TIERowSource& rows, bool bottomUp) : rows_(rows), bottomUp_(bottomUp)
{
    const size_t rowBytes = size_t(std::max(rows.Width(), 1)) * (rows.PixelFormat() == ie8g ? 1 : 3);
    bandRows_ = int(std::clamp<size_t>(kReaderBandBytes / rowBytes, 1, size_t(std::max(rows.BandRows(), 1))));
}

void IERowReader::Reach(int y)
{
    if (y >= top_ && y < bottom_) return;
    const int h = rows_.Height();
    if (bottomUp_) {
        bottom_ = y + 1;
        top_ = std::max(0, bottom_ - bandRows_);
    } else {
        top_ = y;
        bottom_ = std::min(h, top_ + bandRows_);
    }
    rows_.Band(top_, bottom_);
}

const uint8_t* IERowReader::Row(int y)
{
    Reach(y);
    return rows_.Row(y);
}

const uint8_t* IERowReader::AlphaRow(int y)
{
    Reach(y);
    return rows_.AlphaRow(y);
}

AnsiString IELatin1ToUtf8(const std::string& latin1)
{
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) out += char(c);
        else { out += char(0xC0 | (c >> 6)); out += char(0x80 | (c & 0x3F)); }
    }
    return AnsiString(out);
}

bool IEUtf8ToLatin1(const AnsiString& utf8, std::string& latin1)
{
    latin1.clear();
    const std::string& s = utf8.str();
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { latin1 += char(c); continue; }
        if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
            latin1 += char(((c & 0x03) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F));
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

std::vector<AnsiString> IESplitLines(const AnsiString& text)
{
    std::vector<AnsiString> out;
    const std::string& s = text.str();
    size_t start = 0;
    while (start <= s.size()) {
        size_t nl = s.find('\n', start);
        std::string line = s.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.emplace_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}
