// PostScript output (level 2): one page with the image, run-length or JPEG compressed,
// ASCII85 encoded.

#include "platform/imaging/codecs/Codec.h"

#include <string>

namespace {

std::vector<uint8_t> RunLength(const std::vector<uint8_t>& in)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < in.size();) {
        size_t run = 1;
        while (i + run < in.size() && run < 128 && in[i + run] == in[i]) ++run;
        if (run > 1) {
            out.push_back(uint8_t(257 - run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        size_t lit = 1;
        while (i + lit < in.size() && lit < 128 && !(i + lit + 1 < in.size() && in[i + lit] == in[i + lit + 1])) ++lit;
        out.push_back(uint8_t(lit - 1));
        out.insert(out.end(), in.begin() + int64_t(i), in.begin() + int64_t(i + lit));
        i += lit;
    }
    out.push_back(128);
    return out;
}

std::string Ascii85(const std::vector<uint8_t>& in)
{
    std::string out;
    size_t col = 0;
    auto emit = [&](char c) { out += c; if (++col == 75) { out += '\n'; col = 0; } };
    for (size_t i = 0; i < in.size(); i += 4) {
        size_t n = std::min<size_t>(4, in.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = (v << 8) | (k < n ? in[i + k] : 0);
        if (v == 0 && n == 4) { emit('z'); continue; }
        char c[5];
        for (int k = 4; k >= 0; --k) { c[k] = char('!' + v % 85); v /= 85; }
        for (size_t k = 0; k < n + 1; ++k) emit(c[k]);
    }
    return out + "~>\n";
}

void Write(TStream& stream, const TIEBitmap& bmp, TIOParams& p)
{
    bool grey = IEWantsGrey(p);
    double wPt, hPt;
    IEPageSize(bmp, p, wPt, hPt);
    const int w = bmp.Width(), h = bmp.Height();
    bool jpeg = p.PS_Compression == ioPS_JPEG;
    std::vector<uint8_t> data = jpeg ? IEDocumentJpeg(bmp, p, grey) : RunLength(IEDocumentSamples(bmp, grey));
    char size[96];
    std::snprintf(size, sizeof size, "%.2f %.2f", wPt, hPt);
    std::string bw = std::to_string(int(wPt + 0.999)), bh = std::to_string(int(hPt + 0.999));
    std::string ps = "%!PS-Adobe-3.0\n%%Creator: Pictavo\n%%BoundingBox: 0 0 " + bw + " " + bh +
                     "\n%%LanguageLevel: 2\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n<< /PageSize [" + size +
                     "] >> setpagedevice\ngsave\n" + size + " scale\n" + (grey ? "/DeviceGray" : "/DeviceRGB") +
                     " setcolorspace\n<< /ImageType 1 /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                     " /BitsPerComponent 8 /Decode [" + (grey ? "0 1" : "0 1 0 1 0 1") + "] /ImageMatrix [" +
                     std::to_string(w) + " 0 0 -" + std::to_string(h) + " 0 " + std::to_string(h) +
                     "]\n /DataSource currentfile /ASCII85Decode filter " + (jpeg ? "/DCTDecode" : "/RunLengthDecode") +
                     " filter >> image\n";
    ps += Ascii85(data);
    ps += "grestore\nshowpage\n%%Trailer\n%%EOF\n";
    stream.WriteBuffer(ps.data(), int32_t(ps.size()));
}

bool Detect(const uint8_t* h, size_t n) { return n >= 2 && h[0] == '%' && h[1] == '!'; }

}  // namespace

// Written when a user names a ".ps" file; never read.
const IECodec kPSCodec{ioPS, Detect, nullptr, Write, nullptr};
