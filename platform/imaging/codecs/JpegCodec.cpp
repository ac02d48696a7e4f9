// JPEG through libjpeg-turbo (BGR rows straight in and out), EXIF and IPTC in their APP
// markers; no comment marker is written or read. Lossless transforms through TurboJPEG.

#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/SafeFile.h"
#include "platform/imaging/codecs/Codec.h"
#include "platform/imaging/codecs/Metadata.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

// libjpeg and TurboJPEG are loaded with the first JPEG read or written, not at start-up.
struct JpegApi {
    TLazyLibrary lib{"libjpeg", {"libjpeg.so.62"}};
    PICTAVO_LAZY_FUNCTION(lib, CreateCompress, jpeg_CreateCompress);
    PICTAVO_LAZY_FUNCTION(lib, CreateDecompress, jpeg_CreateDecompress);
    PICTAVO_LAZY_FUNCTION(lib, destroy_compress, jpeg_destroy_compress);
    PICTAVO_LAZY_FUNCTION(lib, destroy_decompress, jpeg_destroy_decompress);
    PICTAVO_LAZY_FUNCTION(lib, finish_compress, jpeg_finish_compress);
    PICTAVO_LAZY_FUNCTION(lib, finish_decompress, jpeg_finish_decompress);
    PICTAVO_LAZY_FUNCTION(lib, read_header, jpeg_read_header);
    PICTAVO_LAZY_FUNCTION(lib, read_scanlines, jpeg_read_scanlines);
    PICTAVO_LAZY_FUNCTION(lib, resync_to_restart, jpeg_resync_to_restart);
    PICTAVO_LAZY_FUNCTION(lib, save_markers, jpeg_save_markers);
    PICTAVO_LAZY_FUNCTION(lib, set_colorspace, jpeg_set_colorspace);
    PICTAVO_LAZY_FUNCTION(lib, set_defaults, jpeg_set_defaults);
    PICTAVO_LAZY_FUNCTION(lib, set_quality, jpeg_set_quality);
    PICTAVO_LAZY_FUNCTION(lib, start_compress, jpeg_start_compress);
    PICTAVO_LAZY_FUNCTION(lib, start_decompress, jpeg_start_decompress);
    PICTAVO_LAZY_FUNCTION(lib, std_error, jpeg_std_error);
    PICTAVO_LAZY_FUNCTION(lib, write_marker, jpeg_write_marker);
    PICTAVO_LAZY_FUNCTION(lib, write_scanlines, jpeg_write_scanlines);
};

struct TurboJpegApi {
    TLazyLibrary lib{"libturbojpeg", {"libturbojpeg.so.0"}};
    PICTAVO_LAZY_FUNCTION(lib, Destroy, tjDestroy);
    PICTAVO_LAZY_FUNCTION(lib, Free, tjFree);
    PICTAVO_LAZY_FUNCTION(lib, GetErrorStr2, tjGetErrorStr2);
    PICTAVO_LAZY_FUNCTION(lib, InitTransform, tjInitTransform);
    PICTAVO_LAZY_FUNCTION(lib, Transform, tjTransform);
};

const JpegApi& Jpeg() { return IELibrary<JpegApi>(); }
const TurboJpegApi& TurboJpeg() { return IELibrary<TurboJpegApi>(); }

constexpr size_t kBufferSize = 65536;

struct ErrorMgr {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

void OutputMessage(j_common_ptr) {}

jpeg_error_mgr* InitErrors(ErrorMgr& err)
{
    jpeg_error_mgr* pub = Jpeg().std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    return pub;
}

struct Source {
    jpeg_source_mgr pub;
    TStream* stream;
    uint8_t buffer[kBufferSize];
    bool atEnd;
};

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo) noexcept
{
    auto* src = reinterpret_cast<Source*>(cinfo->src);
    int32_t n = 0;
    try {
        n = src->stream->Read(src->buffer, int32_t(kBufferSize));
    } catch (...) {
        n = 0;
    }
    if (n <= 0) {
        // A truncated file is damaged, not an image with a grey bottom.
        src->atEnd = true;
        ERREXIT(cinfo, JERR_INPUT_EOF);
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(n);
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count)
{
    auto* src = reinterpret_cast<Source*>(cinfo->src);
    while (count > 0) {
        if (long(src->pub.bytes_in_buffer) >= count) {
            src->pub.next_input_byte += count;
            src->pub.bytes_in_buffer -= size_t(count);
            return;
        }
        count -= long(src->pub.bytes_in_buffer);
        src->pub.bytes_in_buffer = 0;
        FillInput(cinfo);
        if (src->atEnd) return;
    }
}

void TermSource(j_decompress_ptr) {}

struct ReadState {
    TIEBitmap* bitmap;
    TIOParams* params;
    std::vector<uint8_t>* row;
    int warnings;
    int boxWidth;  // with boxHeight, the box a reduced read must still cover; 0: full size
    int boxHeight;
    int64_t width = 0, height = 0;  // set when the size is refused
};

// The smallest of libjpeg-turbo's DCT scales (m/8) whose picture still covers the image
// fitted into the box: the decoder then skips most of the work a reduction would throw away.
void ChooseReducedScale(jpeg_decompress_struct& cinfo, int boxWidth, int boxHeight)
{
    const double fit = std::min({1.0, double(boxWidth) / cinfo.image_width, double(boxHeight) / cinfo.image_height});
    cinfo.scale_num = 8;
    cinfo.scale_denom = 8;
    for (unsigned m = 1; m < 8; ++m) {
        if (m / 8.0 >= fit) {
            cinfo.scale_num = m;
            break;
        }
    }
    // The picture is reduced further anyway: the fast paths lose nothing that shows.
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
}

// The luminance table of the JPEG standard (Annex K), which writers scale by the quality.
constexpr int kStandardLuminance[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// The quality the file's luminance table was scaled for (libjpeg's scaling: 5000 / q percent
// below 50, 200 - 2q from 50); 0 when the file has no such table.
int EstimateQuality(const jpeg_decompress_struct& cinfo)
{
    const JQUANT_TBL* table = cinfo.quant_tbl_ptrs[0];
    if (!table) return 0;
    long sum = 0, standard = 0;
    for (int i = 0; i < 64; ++i) {
        sum += table->quantval[i];
        standard += kStandardLuminance[i];
    }
    const double scale = 100.0 * double(sum) / double(standard);
    const double quality = scale <= 100 ? (200 - scale) / 2 : 5000 / scale;
    return std::clamp(int(std::lround(quality)), 1, 100);
}

bool Decode(jpeg_decompress_struct& cinfo, ErrorMgr& err)
{
    if (setjmp(err.jump)) return false;
    Jpeg().CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    return true;
}

bool DecodeBody(jpeg_decompress_struct& cinfo, ErrorMgr& err, Source& src, ReadState& st)
{
    if (setjmp(err.jump)) return false;
    cinfo.src = &src.pub;
    Jpeg().save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    Jpeg().save_markers(&cinfo, JPEG_APP0 + 13, 0xFFFF);
    Jpeg().read_header(&cinfo, TRUE);
    if (int64_t(cinfo.image_width) * cinfo.image_height > IEMaxImagePixels()) {
        st.width = cinfo.image_width, st.height = cinfo.image_height;
        return false;
    }
    TIOParams& p = *st.params;
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    p.BitsPerSample = 8;
    p.SamplesPerPixel = cinfo.num_components;
    p.JPEG_ColorSpace = cinfo.jpeg_color_space == JCS_GRAYSCALE ? ioJPEG_GRAYLEV
                        : cinfo.jpeg_color_space == JCS_RGB ? ioJPEG_RGB : ioJPEG_YCbCr;
    if (const int quality = EstimateQuality(cinfo)) p.JPEG_Quality = quality;
    if (cinfo.saw_JFIF_marker && cinfo.X_density > 0 && cinfo.Y_density > 0) {
        if (cinfo.density_unit == 1) { p.DPIX = cinfo.X_density; p.DPIY = cinfo.Y_density; }
        else if (cinfo.density_unit == 2) {
            p.DPIX = int(std::lround(cinfo.X_density * 2.54));
            p.DPIY = int(std::lround(cinfo.Y_density * 2.54));
        }
    }
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) IEParseExifApp1(m->data, m->data_length, p);
        else if (m->marker == JPEG_APP0 + 13) IEParseIptcApp13(m->data, m->data_length, p);
    }
    if (st.boxWidth > 0 && st.boxHeight > 0) ChooseReducedScale(cinfo, st.boxWidth, st.boxHeight);
    Jpeg().start_decompress(&cinfo);
    TIEBitmap& bmp = *st.bitmap;
    if (!bmp.Allocate(int(cinfo.output_width), int(cinfo.output_height), ie24RGB)) {
        std::snprintf(err.message, sizeof err.message, "invalid image size");
        return false;
    }
    if (cmyk) st.row->resize(size_t(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = int(cinfo.output_scanline);
        JSAMPROW r = cmyk ? st.row->data() : bmp.Scanline(y);
        Jpeg().read_scanlines(&cinfo, &r, 1);
        if (cmyk) {
            // Adobe writes CMYK inverted; the product of inverted values is the colour.
            uint8_t* d = bmp.Scanline(y);
            const uint8_t* s = st.row->data();
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
                int k = s[4 * x + 3];
                d[3 * x] = uint8_t(s[4 * x + 2] * k / 255);
                d[3 * x + 1] = uint8_t(s[4 * x + 1] * k / 255);
                d[3 * x + 2] = uint8_t(s[4 * x] * k / 255);
            }
        }
    }
    Jpeg().finish_decompress(&cinfo);
    st.warnings = int(cinfo.err->num_warnings);
    return true;
}

void ReadScaled(TStream& stream, TIEBitmap& bitmap, TIOParams& params, int boxWidth, int boxHeight)
{
    jpeg_decompress_struct cinfo{};
    ErrorMgr err{};
    cinfo.err = InitErrors(err);
    auto src = std::make_unique<Source>();
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInput;
    src->pub.skip_input_data = SkipInput;
    src->pub.resync_to_restart = Jpeg().resync_to_restart;
    src->pub.term_source = TermSource;
    src->stream = &stream;
    std::vector<uint8_t> row;
    ReadState st{&bitmap, &params, &row, 0, boxWidth, boxHeight};
    if (!Decode(cinfo, err)) IEFail("JPEG: %s", err.message);
    bool ok = false;
    try {
        ok = DecodeBody(cinfo, err, *src, st);
    } catch (...) {  // memory for the picture: the library's state goes all the same
        Jpeg().destroy_decompress(&cinfo);
        throw;
    }
    size_t unread = src->atEnd ? 0 : src->pub.bytes_in_buffer;
    Jpeg().destroy_decompress(&cinfo);
    if (st.width) throw EPictureTooLarge(st.width, st.height, IEMaxImagePixels());
    if (!ok) IEFail("JPEG: %s", err.message[0] ? err.message : "damaged file");
    // Give back what the decoder read ahead, so the stream stands right behind EOI.
    if (unread) stream.Seek(-int64_t(unread), soCurrent);
}

void Read(TStream& stream, TIEBitmap& bitmap, TIOParams& params) { ReadScaled(stream, bitmap, params, 0, 0); }

struct Dest {
    jpeg_destination_mgr pub;
    TStream* stream;
    uint8_t buffer[kBufferSize];
    bool failed;
};

void InitDest(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<Dest*>(cinfo->dest);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = kBufferSize;
}

bool Flush(Dest* d, size_t n) noexcept
{
    try {
        d->stream->WriteBuffer(d->buffer, int32_t(n));
        return true;
    } catch (...) {
        d->failed = true;
        return false;
    }
}

boolean EmptyOutput(j_compress_ptr cinfo) noexcept
{
    auto* d = reinterpret_cast<Dest*>(cinfo->dest);
    if (!Flush(d, kBufferSize)) ERREXIT(cinfo, JERR_FILE_WRITE);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = kBufferSize;
    return TRUE;
}

void TermDest(j_compress_ptr cinfo) noexcept
{
    auto* d = reinterpret_cast<Dest*>(cinfo->dest);
    if (!Flush(d, kBufferSize - d->pub.free_in_buffer)) ERREXIT(cinfo, JERR_FILE_WRITE);
}

struct WriteState {
    TIERowSource* rows;
    const TIOParams* params;
    std::vector<uint8_t>* exif;
    std::vector<uint8_t>* iptc;
    std::vector<uint8_t>* grey;
    IERowReader* reader;
};

bool Encode(jpeg_compress_struct& cinfo, ErrorMgr& err, Dest& dest, WriteState& st)
{
    if (setjmp(err.jump)) return false;
    Jpeg().CreateCompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    cinfo.dest = &dest.pub;
    const TIERowSource& src = *st.rows;
    const TIOParams& p = *st.params;
    bool grey = IEWantsGrey(p) || p.JPEG_ColorSpace == ioJPEG_GRAYLEV || src.PixelFormat() == ie8g;
    cinfo.image_width = JDIMENSION(src.Width());
    cinfo.image_height = JDIMENSION(src.Height());
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    Jpeg().set_defaults(&cinfo);
    if (!grey && p.JPEG_ColorSpace == ioJPEG_RGB) Jpeg().set_colorspace(&cinfo, JCS_RGB);
    Jpeg().set_quality(&cinfo, std::clamp(p.JPEG_Quality, 1, 100), TRUE);
    if (p.DPIX > 0 && p.DPIY > 0) {
        cinfo.density_unit = 1;
        cinfo.X_density = UINT16(std::min(p.DPIX, 65535));
        cinfo.Y_density = UINT16(std::min(p.DPIY, 65535));
    }
    Jpeg().start_compress(&cinfo, TRUE);
    if (!st.exif->empty()) Jpeg().write_marker(&cinfo, JPEG_APP0 + 1, st.exif->data(), unsigned(st.exif->size()));
    if (!st.iptc->empty()) Jpeg().write_marker(&cinfo, JPEG_APP0 + 13, st.iptc->data(), unsigned(st.iptc->size()));
    const int h = src.Height();
    if (grey) st.grey->resize(size_t(src.Width()));
    // A row at a time: the library keeps the rows its sampling needs itself. Making a band
    // may raise (memory, a stop): that leaves through the caller, the library's state is
    // destroyed there.
    for (int y = 0; y < h; ++y) {
        JSAMPROW r = const_cast<uint8_t*>(st.reader->Row(y));
        if (grey) {
            IEGreyRow(r, src.PixelFormat(), src.Width(), st.grey->data());
            r = st.grey->data();
        }
        Jpeg().write_scanlines(&cinfo, &r, 1);
    }
    Jpeg().finish_compress(&cinfo);
    return true;
}

void WriteRows(TStream& stream, TIERowSource& rows, TIOParams& params)
{
    if (rows.Width() > 65500 || rows.Height() > 65500) throw EIEException("JPEG: image too large for JPEG");
    std::vector<uint8_t> exif = IEBuildExifApp1(params), iptc = IEBuildIptcApp13(params), grey;
    IERowReader reader(rows);
    jpeg_compress_struct cinfo{};
    ErrorMgr err{};
    cinfo.err = InitErrors(err);
    auto dest = std::make_unique<Dest>();
    dest->pub.init_destination = InitDest;
    dest->pub.empty_output_buffer = EmptyOutput;
    dest->pub.term_destination = TermDest;
    dest->stream = &stream;
    WriteState st{&rows, &params, &exif, &iptc, &grey, &reader};
    bool ok = false;
    try {
        ok = Encode(cinfo, err, *dest, st);
    } catch (...) {
        Jpeg().destroy_compress(&cinfo);
        throw;
    }
    Jpeg().destroy_compress(&cinfo);
    if (!ok) throw EIEException(dest->failed ? AnsiString("Stream write error") : AnsiString("JPEG: ") + err.message);
}

void Write(TStream& stream, const TIEBitmap& bitmap, TIOParams& params)
{
    TIEBitmapRows rows(bitmap);
    WriteRows(stream, rows, params);
}

bool Detect(const uint8_t* h, size_t n) { return n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF; }

}  // namespace

const IECodec kJPEGCodec{ioJPEG, Detect, Read, Write, nullptr, WriteRows};

void JpegLosslessTransform(const AnsiString& sourceFile, const AnsiString& destFile, TIEJpegTransform transform)
{
    static const int ops[] = {TJXOP_NONE, TJXOP_HFLIP, TJXOP_VFLIP, TJXOP_TRANSPOSE,
                              TJXOP_TRANSVERSE, TJXOP_ROT90, TJXOP_ROT180, TJXOP_ROT270};
    std::vector<uint8_t> src;
    {
        TFileStream in(sourceFile, fmOpenRead | fmShareDenyWrite);
        src = IEReadRest(in);
    }
    if (src.size() < 3 || !Detect(src.data(), src.size())) throw EIEException("Not a JPEG file: \"" + sourceFile + "\"");
    tjhandle h = TurboJpeg().InitTransform();
    if (!h) throw EIEException("JPEG: cannot start the transform");
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    tjtransform xf{};
    xf.op = ops[transform <= jtRotate270 ? transform : 0];
    // Perfect when the size allows it; otherwise drop the partial edge blocks.
    xf.options = TJXOPT_PERFECT;
    int rc = TurboJpeg().Transform(h, src.data(), src.size(), 1, &out, &outSize, &xf, 0);
    if (rc != 0) {
        if (out) { TurboJpeg().Free(out); out = nullptr; }
        xf.options = TJXOPT_TRIM;
        rc = TurboJpeg().Transform(h, src.data(), src.size(), 1, &out, &outSize, &xf, 0);
    }
    if (rc != 0) {
        AnsiString msg = AnsiString("JPEG: ") + TurboJpeg().GetErrorStr2(h);
        if (out) TurboJpeg().Free(out);
        TurboJpeg().Destroy(h);
        throw EIEException(msg);
    }
    std::vector<uint8_t> result(out, out + outSize);
    TurboJpeg().Free(out);
    TurboJpeg().Destroy(h);
    IESafeWriteFile(destFile, [&](TStream& s) { s.WriteBuffer(result.data(), int32_t(result.size())); });
}

void IEReadJpegReduced(TStream& stream, TIEBitmap& bitmap, TIOParams& params, int boxWidth, int boxHeight)
{
    ReadScaled(stream, bitmap, params, std::max(boxWidth, 1), std::max(boxHeight, 1));
}
