// PDF output: one image per page, as JPEG (DCTDecode), deflate (FlateDecode) or raw samples,
// with the subject in the document information.

#include "platform/core/ZStreams.h"
#include "platform/imaging/codecs/Codec.h"

#include <cstdio>
#include <string>

std::vector<uint8_t> IEDocumentSamples(const TIEBitmap& bmp, bool grey)
{
    TIEBitmap flat;
    flat.Assign(&bmp);
    flat.RemoveAlphaChannel(true, 0xFFFFFF);
    const int w = flat.Width(), h = flat.Height();
    std::vector<uint8_t> out;
    out.reserve(size_t(w) * size_t(h) * (grey ? 1 : 3));
    std::vector<uint8_t> g(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        if (grey) {
            IEGreyRow(flat, y, g.data());
            out.insert(out.end(), g.begin(), g.end());
            continue;
        }
        for (int x = 0; x < w; ++x) {
            TRGB c = flat.GetPixels(x, y);
            out.insert(out.end(), {c.r, c.g, c.b});
        }
    }
    return out;
}

std::vector<uint8_t> IEDocumentJpeg(const TIEBitmap& bmp, const TIOParams& params, bool grey)
{
    TIEBitmap flat;
    flat.Assign(&bmp);
    flat.RemoveAlphaChannel(true, 0xFFFFFF);
    TIOParams p;
    p.JPEG_Quality = params.JPEG_Quality;
    p.SamplesPerPixel = grey ? 1 : 3;
    TMemoryStream mem;
    kJPEGCodec.write(mem, flat, p);
    const uint8_t* d = static_cast<const uint8_t*>(mem.Memory());
    return {d, d + mem.Size()};
}

void IEPageSize(const TIEBitmap& bmp, const TIOParams& p, double& width, double& height)
{
    double dx = p.DPIX > 0 ? p.DPIX : 72, dy = p.DPIY > 0 ? p.DPIY : 72;
    width = bmp.Width() * 72.0 / dx;
    height = bmp.Height() * 72.0 / dy;
}

void IEPdfAddPage(IEPdfPages& doc, const TIEBitmap& bmp, const TIOParams& p)
{
    IEPdfPages::Page page;
    bool grey = IEWantsGrey(p);
    page.pixelWidth = bmp.Width();
    page.pixelHeight = bmp.Height();
    page.components = grey ? 1 : 3;
    if (p.PDF_PaperWidth > 0 && p.PDF_PaperHeight > 0) {
        page.width = p.PDF_PaperWidth;
        page.height = p.PDF_PaperHeight;
    } else {
        IEPageSize(bmp, p, page.width, page.height);
    }
    if (p.PDF_Compression == ioPDF_JPEG) {
        page.data = IEDocumentJpeg(bmp, p, grey);
        page.filter = "DCTDecode";
    } else {
        page.data = IEDocumentSamples(bmp, grey);
        page.filter = "";
        if (p.PDF_Compression == ioPDF_ZIP) {
            page.data = ZCompressBuf(page.data.data(), page.data.size());
            page.filter = "FlateDecode";
        }
    }
    doc.pages.push_back(std::move(page));
}

namespace {

std::string Num(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);  // C locale: the numbers are part of the format
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// A text string: PDFDocEncoding for plain ASCII, else UTF-16BE with its byte-order mark.
std::string PdfText(const AnsiString& text)
{
    const std::string& s = text.str();
    bool ascii = true;
    for (unsigned char c : s) ascii = ascii && c >= 32 && c < 127;
    if (ascii) {
        std::string out = "(";
        for (char c : s) {
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            out += c;
        }
        return out + ")";
    }
    std::u32string cps;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n && i + size_t(k) < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        cps.push_back(cp);
        i += size_t(n);
    }
    static const char* hex = "0123456789ABCDEF";
    std::string out = "<FEFF";
    auto unit = [&](unsigned u) { for (int sh = 12; sh >= 0; sh -= 4) out += hex[(u >> sh) & 15]; };
    for (char32_t cp : cps) {
        if (cp >= 0x10000) { cp -= 0x10000; unit(0xD800 + unsigned(cp >> 10)); unit(0xDC00 + unsigned(cp & 0x3FF)); }
        else unit(unsigned(cp));
    }
    return out + ">";
}

}  // namespace

void IEPdfWrite(TStream& out, const IEPdfPages& doc, const TIOParams& params)
{
    std::vector<int64_t> offsets;  // of objects 1..n
    int64_t written = 0;
    auto put = [&](const std::string& s) { out.WriteBuffer(s.data(), int32_t(s.size())); written += int64_t(s.size()); };
    auto object = [&](int id) { if (int(offsets.size()) < id) offsets.resize(size_t(id)); offsets[size_t(id - 1)] = written; put(std::to_string(id) + " 0 obj\n"); };
    const int n = int(doc.pages.size());
    // Objects: 1 catalog, 2 pages, 3 info, then per page: page, contents, image.
    put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    object(1);
    put("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    object(2);
    std::string kids;
    for (int i = 0; i < n; ++i) kids += std::to_string(4 + 3 * i) + " 0 R ";
    put("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>\nendobj\n");
    object(3);
    std::string info = "<< /Producer (Pictavo)";
    if (!params.PDF_Subject.IsEmpty()) info += " /Subject " + PdfText(params.PDF_Subject);
    put(info + " >>\nendobj\n");
    for (int i = 0; i < n; ++i) {
        const IEPdfPages::Page& pg = doc.pages[size_t(i)];
        int pageId = 4 + 3 * i, contentId = pageId + 1, imageId = pageId + 2;
        object(pageId);
        put("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(pg.width) + " " + Num(pg.height) +
            "] /Resources << /XObject << /Im0 " + std::to_string(imageId) + " 0 R >> >> /Contents " +
            std::to_string(contentId) + " 0 R >>\nendobj\n");
        std::string content = "q " + Num(pg.width) + " 0 0 " + Num(pg.height) + " 0 0 cm /Im0 Do Q\n";
        object(contentId);
        put("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream\nendobj\n");
        object(imageId);
        std::string dict = "<< /Type /XObject /Subtype /Image /Width " + std::to_string(pg.pixelWidth) + " /Height " +
                           std::to_string(pg.pixelHeight) + " /ColorSpace " +
                           (pg.components == 1 ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent 8";
        if (pg.filter[0]) dict += std::string(" /Filter /") + pg.filter;
        put(dict + " /Length " + std::to_string(pg.data.size()) + " >>\nstream\n");
        out.WriteBuffer(pg.data.data(), int32_t(pg.data.size()));
        written += int64_t(pg.data.size());
        put("\nendstream\nendobj\n");
    }
    int64_t xref = written;
    std::string table = "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (int64_t o : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(o));
        table += line;
    }
    put(table + "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
        std::to_string(xref) + "\n%%EOF\n");
}

namespace {
void Write(TStream& stream, const TIEBitmap& bmp, TIOParams& p)
{
    IEPdfPages doc;
    IEPdfAddPage(doc, bmp, p);
    IEPdfWrite(stream, doc, p);
}
bool Detect(const uint8_t* h, size_t n) { return n >= 5 && std::string(reinterpret_cast<const char*>(h), 5) == "%PDF-"; }
}  // namespace

// Written, never read: a PDF is shown by an outside viewer.
const IECodec kPDFCodec{ioPDF, Detect, nullptr, Write, nullptr};
