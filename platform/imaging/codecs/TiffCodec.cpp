// TIFF through libtiff: multi-page read and write, LZW, deflate, PackBits and JPEG
// compression, alpha as an unassociated extra sample, and the private objects tag 40101
// (BYTE values with a 32-bit count) kept when pages are rewritten.

#include "platform/imaging/TIFFHandler.h"
#include "platform/imaging/codecs/Codec.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Loaded with the first TIFF file, not at start-up: libtiff brings several codec libraries.
struct TiffApi {
    TLazyLibrary lib{"libtiff", {"libtiff.so.6"}};
    PICTAVO_LAZY_FUNCTION(lib, ClientOpen, TIFFClientOpen);
    PICTAVO_LAZY_FUNCTION(lib, Close, TIFFClose);
    PICTAVO_LAZY_FUNCTION(lib, DefaultStripSize, TIFFDefaultStripSize);
    PICTAVO_LAZY_FUNCTION(lib, GetField, TIFFGetField);
    PICTAVO_LAZY_FUNCTION(lib, GetFieldDefaulted, TIFFGetFieldDefaulted);
    PICTAVO_LAZY_FUNCTION(lib, IsTiled, TIFFIsTiled);
    PICTAVO_LAZY_FUNCTION(lib, MergeFieldInfo, TIFFMergeFieldInfo);
    PICTAVO_LAZY_FUNCTION(lib, NumberOfDirectories, TIFFNumberOfDirectories);
    PICTAVO_LAZY_FUNCTION(lib, ReadRGBAImageOriented, TIFFReadRGBAImageOriented);
    PICTAVO_LAZY_FUNCTION(lib, ReadScanline, TIFFReadScanline);
    PICTAVO_LAZY_FUNCTION(lib, ScanlineSize, TIFFScanlineSize);
    PICTAVO_LAZY_FUNCTION(lib, SetDirectory, TIFFSetDirectory);
    PICTAVO_LAZY_FUNCTION(lib, SetErrorHandler, TIFFSetErrorHandler);
    PICTAVO_LAZY_FUNCTION(lib, SetField, TIFFSetField);
    PICTAVO_LAZY_FUNCTION(lib, SetTagExtender, TIFFSetTagExtender);
    PICTAVO_LAZY_FUNCTION(lib, SetWarningHandler, TIFFSetWarningHandler);
    PICTAVO_LAZY_FUNCTION(lib, WriteDirectory, TIFFWriteDirectory);
    PICTAVO_LAZY_FUNCTION(lib, WriteScanline, TIFFWriteScanline);
};

const TiffApi& Tiff() { return IELibrary<TiffApi>(); }

thread_local char tError[256];

void ErrorHandler(const char*, const char* fmt, va_list ap)
{
    if (!tError[0]) std::vsnprintf(tError, sizeof tError, fmt, ap);
}
void WarningHandler(const char*, const char*, va_list) {}

TIFFExtendProc gParentExtender = nullptr;
void TagExtender(TIFF* tif)
{
    static const TIFFFieldInfo info[] = {
        {ttag_t(iegObjectsTIFFTag), TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_BYTE, FIELD_CUSTOM, 1, 1,
         const_cast<char*>("AnnotationObjects")},
    };
    Tiff().MergeFieldInfo(tif, info, 1);
    if (gParentExtender) gParentExtender(tif);
}

void Setup()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Tiff().SetErrorHandler(ErrorHandler);
        Tiff().SetWarningHandler(WarningHandler);
        gParentExtender = Tiff().SetTagExtender(TagExtender);
    });
    tError[0] = 0;
}

struct Client {
    TStream* stream;
    int64_t base;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t size) noexcept
{
    try {
        auto* c = static_cast<Client*>(h);
        tmsize_t got = 0;
        while (got < size) {
            int32_t n = c->stream->Read(static_cast<uint8_t*>(buf) + got, int32_t(std::min<tmsize_t>(size - got, 1 << 30)));
            if (n <= 0) break;
            got += n;
        }
        return got;
    } catch (...) {
        return -1;
    }
}
tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t size) noexcept
{
    try {
        static_cast<Client*>(h)->stream->WriteBuffer(buf, int32_t(size));
        return size;
    } catch (...) {
        return -1;
    }
}
toff_t SeekProc(thandle_t h, toff_t off, int whence) noexcept
{
    try {
        auto* c = static_cast<Client*>(h);
        int64_t o = int64_t(off);
        if (whence == SEEK_SET) return toff_t(c->stream->Seek(c->base + o, soBeginning) - c->base);
        if (whence == SEEK_CUR) return toff_t(c->stream->Seek(o, soCurrent) - c->base);
        return toff_t(c->stream->Seek(o, soEnd) - c->base);
    } catch (...) {
        return toff_t(-1);
    }
}
int CloseProc(thandle_t) noexcept { return 0; }
toff_t SizeProc(thandle_t h) noexcept
{
    try {
        auto* c = static_cast<Client*>(h);
        return toff_t(c->stream->Size() - c->base);
    } catch (...) {
        return 0;
    }
}
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

struct TiffHandle {
    TIFF* tif = nullptr;
    ~TiffHandle() { if (tif) Tiff().Close(tif); }
};

TIFF* Open(Client& c, const char* mode)
{
    Setup();
    c.stream->Seek(c.base, soBeginning);  // libtiff reads the header from where the stream stands
    return Tiff().ClientOpen("stream", mode, &c, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc, UnmapProc);
}

[[noreturn]] void Fail(const char* fallback)
{
    IEFail("TIFF: %s", tError[0] ? tError : fallback);
}

struct Page {
    TIEBitmap bitmap;
    TIOParams params;
    std::vector<uint8_t> objects;  // raw tag 40101
    bool hasObjects = false;
};

void ReadPage(TIFF* tif, TIEBitmap& bmp, TIOParams& p)
{
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG, compression = 1;
    Tiff().GetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    Tiff().GetField(tif, TIFFTAG_IMAGELENGTH, &h);
    Tiff().GetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    Tiff().GetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    Tiff().GetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    Tiff().GetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    Tiff().GetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (w == 0 || h == 0) IEFail("TIFF: invalid image size");
    if (int64_t(w) * h > IEMaxImagePixels()) throw EPictureTooLarge(w, h, IEMaxImagePixels());
    if (spp == 0 || spp > 16) IEFail("TIFF: unsupported number of samples");
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    Tiff().GetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    bool alpha = extraCount > 0 && extra && (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA);
    bool assoc = alpha && extra[0] == EXTRASAMPLE_ASSOCALPHA;
    p.BitsPerSample = bps;
    p.SamplesPerPixel = spp;
    float xr = 0, yr = 0;
    uint16_t unit = RESUNIT_INCH;
    Tiff().GetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (Tiff().GetField(tif, TIFFTAG_XRESOLUTION, &xr) && Tiff().GetField(tif, TIFFTAG_YRESOLUTION, &yr) && xr > 0 && yr > 0 &&
        xr < 1e6 && yr < 1e6) {
        double f = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        if (unit != RESUNIT_NONE) { p.DPIX = int(std::lround(xr * f)); p.DPIY = int(std::lround(yr * f)); }
    }
    char* desc = nullptr;
    if (Tiff().GetField(tif, TIFFTAG_IMAGEDESCRIPTION, &desc) && desc) p.TIFF_ImageDescription = desc;
    switch (compression) {
    case COMPRESSION_NONE: p.TIFF_Compression = ioTIFF_UNCOMPRESSED; break;
    case COMPRESSION_LZW: p.TIFF_Compression = ioTIFF_LZW; break;
    case COMPRESSION_JPEG: p.TIFF_Compression = ioTIFF_JPEG; break;
    case COMPRESSION_ADOBE_DEFLATE: case COMPRESSION_DEFLATE: p.TIFF_Compression = ioTIFF_ZIP; break;
    case COMPRESSION_PACKBITS: p.TIFF_Compression = ioTIFF_PACKBITS; break;
    default: break;
    }
    IEAllocate(bmp, w, h);
    bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    if (alpha && spp <= (grey ? 1 : 3)) alpha = assoc = false;  // an extra sample that is not there
    TIEBitmap* a = alpha ? bmp.AlphaChannel() : nullptr;
    bool simple = bps == 8 && planar == PLANARCONFIG_CONTIG && !Tiff().IsTiled(tif) &&
                  ((photometric == PHOTOMETRIC_RGB && spp >= 3) || (grey && spp >= 1) ||
                   (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG));
    if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG) {
        Tiff().SetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        spp = 3;
    }
    if (simple) {
        // Exact values, alpha unassociated as stored.
        tmsize_t sl = Tiff().ScanlineSize(tif);
        int colors = grey ? 1 : 3;
        if (sl < tmsize_t(w) * spp) Fail("bad scanline size");
        std::vector<uint8_t> row(static_cast<size_t>(sl));
        for (uint32_t y = 0; y < h; ++y) {
            if (Tiff().ReadScanline(tif, row.data(), y, 0) < 0) Fail("damaged image data");
            uint8_t* d = bmp.Scanline(int(y));
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* s = &row[size_t(x) * spp];
                if (grey) {
                    uint8_t v = photometric == PHOTOMETRIC_MINISWHITE ? uint8_t(255 - s[0]) : s[0];
                    d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = v;
                } else {
                    d[3 * x] = s[2]; d[3 * x + 1] = s[1]; d[3 * x + 2] = s[0];
                }
                if (a) {
                    uint8_t av = s[colors];
                    a->Scanline(int(y))[x] = av;
                    if (assoc && av && av < 255)
                        for (int c = 0; c < 3; ++c) d[3 * x + c] = uint8_t(std::min(255, d[3 * x + c] * 255 / av));
                }
            }
        }
    } else {
        std::vector<uint32_t> raster(size_t(w) * h);
        if (!Tiff().ReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) Fail("unsupported or damaged image");
        for (uint32_t y = 0; y < h; ++y) {
            uint8_t* d = bmp.Scanline(int(y));
            for (uint32_t x = 0; x < w; ++x) {
                uint32_t v = raster[size_t(y) * w + x];
                uint8_t av = uint8_t(TIFFGetA(v));
                uint8_t rgb[3] = {uint8_t(TIFFGetB(v)), uint8_t(TIFFGetG(v)), uint8_t(TIFFGetR(v))};
                // The RGBA interface premultiplies; undo it.
                if (a && av && av < 255)
                    for (uint8_t& c : rgb) c = uint8_t(std::min(255, c * 255 / av));
                std::memcpy(d + 3 * x, rgb, 3);
                if (a) a->Scanline(int(y))[x] = av;
            }
        }
    }
    if (a) a->SyncFull();
}

int CountPages(TIFF* tif)
{
    tdir_t n = Tiff().NumberOfDirectories(tif);
    return n > 0 ? int(n) : 1;
}

void Read(TStream& stream, TIEBitmap& bitmap, TIOParams& params)
{
    Client c{&stream, stream.Position()};
    TiffHandle t;
    t.tif = Open(c, "rm");
    if (!t.tif) Fail("not a TIFF file");
    params.ImageCount = CountPages(t.tif);
    int index = std::clamp(params.ImageIndex, 0, params.ImageCount - 1);
    if (index > 0 && !Tiff().SetDirectory(t.tif, tdir_t(index))) Fail("page not found");
    ReadPage(t.tif, bitmap, params);
    // A TIFF file has no end mark: it takes the rest of the stream.
    stream.Seek(0, soEnd);
}

void WritePage(TIFF* tif, TIERowSource& bmp, const TIOParams& p, int page, int pages,
               const std::vector<uint8_t>* objects)
{
    const int w = bmp.Width(), h = bmp.Height();
    const bool alpha = bmp.Transparent();
    const bool bilevel = IEWantsBilevel(p) && !alpha;
    const bool grey = IEWantsGrey(p);
    uint16_t compression = COMPRESSION_LZW;
    switch (p.TIFF_Compression) {
    case ioTIFF_UNCOMPRESSED: compression = COMPRESSION_NONE; break;
    case ioTIFF_JPEG: compression = bilevel ? COMPRESSION_LZW : COMPRESSION_JPEG; break;
    case ioTIFF_ZIP: compression = COMPRESSION_ADOBE_DEFLATE; break;
    case ioTIFF_PACKBITS: compression = COMPRESSION_PACKBITS; break;
    default: break;
    }
    const int colors = grey ? 1 : 3;
    const int spp = bilevel ? 1 : colors + (alpha ? 1 : 0);
    Tiff().SetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    Tiff().SetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
    Tiff().SetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bilevel ? 1 : 8));
    Tiff().SetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(spp));
    Tiff().SetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    Tiff().SetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    Tiff().SetField(tif, TIFFTAG_COMPRESSION, compression);
    bool ycbcr = compression == COMPRESSION_JPEG && !grey && !alpha;
    Tiff().SetField(tif, TIFFTAG_PHOTOMETRIC, grey || bilevel ? PHOTOMETRIC_MINISBLACK : (ycbcr ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_RGB));
    if (alpha && !bilevel) {
        uint16_t es = EXTRASAMPLE_UNASSALPHA;
        Tiff().SetField(tif, TIFFTAG_EXTRASAMPLES, 1, &es);
    }
    if (compression == COMPRESSION_JPEG) {
        Tiff().SetField(tif, TIFFTAG_JPEGQUALITY, std::clamp(p.TIFF_JPEGQuality, 1, 100));
        if (ycbcr) Tiff().SetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    if (compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE)
        Tiff().SetField(tif, TIFFTAG_PREDICTOR, bilevel ? PREDICTOR_NONE : PREDICTOR_HORIZONTAL);
    if (p.DPIX > 0 && p.DPIY > 0) {
        Tiff().SetField(tif, TIFFTAG_XRESOLUTION, float(p.DPIX));
        Tiff().SetField(tif, TIFFTAG_YRESOLUTION, float(p.DPIY));
        Tiff().SetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    if (!p.TIFF_ImageDescription.IsEmpty()) Tiff().SetField(tif, TIFFTAG_IMAGEDESCRIPTION, p.TIFF_ImageDescription.c_str());
    if (pages > 1) {
        Tiff().SetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        Tiff().SetField(tif, TIFFTAG_PAGENUMBER, uint16_t(page), uint16_t(pages));
    }
    if (objects && !objects->empty())
        Tiff().SetField(tif, ttag_t(iegObjectsTIFFTag), uint32_t(objects->size()), objects->data());
    // JPEG strips hold whole 16-row blocks (YCbCr subsampling).
    uint32_t rps = compression == COMPRESSION_JPEG ? 64 : Tiff().DefaultStripSize(tif, 0);
    Tiff().SetField(tif, TIFFTAG_ROWSPERSTRIP, rps);
    std::vector<uint8_t> row(std::max<size_t>(size_t(Tiff().ScanlineSize(tif)), size_t(w) * 4)), g(static_cast<size_t>(w));
    IERowReader rows(bmp);
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), 0);
        const uint8_t* s = rows.Row(y);
        const uint8_t* a = alpha ? rows.AlphaRow(y) : nullptr;
        if (grey || bilevel) IEGreyRow(s, bmp.PixelFormat(), w, g.data());
        for (int x = 0; x < w; ++x) {
            if (bilevel) {
                if (g[size_t(x)] >= 128) row[size_t(x) >> 3] |= uint8_t(0x80 >> (x & 7));
                continue;
            }
            uint8_t* d = &row[size_t(x) * size_t(spp)];
            if (grey) d[0] = g[size_t(x)];
            else if (bmp.PixelFormat() == ie8g) d[0] = d[1] = d[2] = s[x];
            else { d[0] = s[3 * x + 2]; d[1] = s[3 * x + 1]; d[2] = s[3 * x]; }
            if (alpha) d[colors] = a[x];
        }
        if (Tiff().WriteScanline(tif, row.data(), uint32_t(y), 0) < 0) Fail("cannot write the image");
    }
    if (!Tiff().WriteDirectory(tif)) Fail("cannot write the image");
}

void WritePage(TIFF* tif, const TIEBitmap& bmp, const TIOParams& p, int page, int pages,
               const std::vector<uint8_t>* objects)
{
    TIEBitmapRows rows(bmp);
    WritePage(tif, rows, p, page, pages, objects);
}

void WriteRows(TStream& stream, TIERowSource& rows, TIOParams& params)
{
    Client c{&stream, stream.Position()};
    TiffHandle t;
    t.tif = Open(c, "w");
    if (!t.tif) Fail("cannot create the file");
    WritePage(t.tif, rows, params, 0, 1, nullptr);
    Tiff().Close(t.tif);
    t.tif = nullptr;
    if (tError[0]) Fail("cannot write the image");
}

void Write(TStream& stream, const TIEBitmap& bitmap, TIOParams& params)
{
    TIEBitmapRows rows(bitmap);
    WriteRows(stream, rows, params);
}

void Insert(const std::vector<uint8_t>& existing, TStream& out, const TIEBitmap& bitmap, TIOParams& params)
{
    if (existing.empty()) { Write(out, bitmap, params); return; }
    TMemoryStream mem;
    mem.WriteBuffer(existing.data(), int32_t(existing.size()));
    mem.SetPosition(0);
    Client c{&mem, 0};
    int count;
    {
        TiffHandle t;
        t.tif = Open(c, "rm");
        if (!t.tif) Fail("the existing file is no TIFF file");
        count = CountPages(t.tif);
    }
    if (params.ImageIndex >= count) {
        // Appending leaves every stored page untouched.
        TiffHandle t;
        t.tif = Open(c, "a");
        if (!t.tif) Fail("cannot append to the file");
        WritePage(t.tif, bitmap, params, count, count + 1, nullptr);
        Tiff().Close(t.tif);
        t.tif = nullptr;
    } else {
        // Inserting before a page: every page is decoded and written again in order.
        std::vector<std::unique_ptr<Page>> pages;
        {
            TiffHandle t;
            t.tif = Open(c, "rm");
            for (int i = 0; i < count; ++i) {
                if (!Tiff().SetDirectory(t.tif, tdir_t(i))) Fail("page not found");
                auto pg = std::make_unique<Page>();
                ReadPage(t.tif, pg->bitmap, pg->params);
                uint32_t n = 0;
                uint8_t* data = nullptr;
                if (Tiff().GetField(t.tif, ttag_t(iegObjectsTIFFTag), &n, &data) && data) pg->objects.assign(data, data + n);
                pages.push_back(std::move(pg));
            }
        }
        TMemoryStream rebuilt;
        Client wc{&rebuilt, 0};
        TiffHandle t;
        t.tif = Open(wc, "w");
        int total = count + 1, at = std::max(params.ImageIndex, 0), page = 0;
        for (int i = 0; i <= count; ++i) {
            if (i == at) WritePage(t.tif, bitmap, params, page++, total, nullptr);
            if (i < count) {
                WritePage(t.tif, pages[size_t(i)]->bitmap, pages[size_t(i)]->params, page++, total, &pages[size_t(i)]->objects);
            }
        }
        Tiff().Close(t.tif);
        t.tif = nullptr;
        rebuilt.SetPosition(0);
        out.CopyFrom(&rebuilt, 0);
        return;
    }
    mem.SetPosition(0);
    out.CopyFrom(&mem, 0);
}

bool Detect(const uint8_t* h, size_t n)
{
    return n >= 4 && ((h[0] == 'I' && h[1] == 'I' && h[2] == 42 && h[3] == 0) || (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && h[3] == 42));
}

}  // namespace

const IECodec kTIFFCodec{ioTIFF, Detect, Read, Write, Insert, WriteRows};
