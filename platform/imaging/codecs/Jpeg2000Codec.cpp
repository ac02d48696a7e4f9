// JPEG 2000 (JP2 files and J2K code streams) through OpenJPEG. The rate is the fraction of
// the uncompressed size: OpenJPEG gets 1/rate as its compression ratio, and 1.0 takes the
// reversible (lossless) path.

#include "platform/imaging/codecs/ByteIO.h"
#include "platform/imaging/codecs/Codec.h"

#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Loaded with the first JPEG 2000 file, not at start-up.
struct OpenjpegApi {
    TLazyLibrary lib{"libopenjp2", {"libopenjp2.so.7"}};
    PICTAVO_LAZY_FUNCTION(lib, create_compress, opj_create_compress);
    PICTAVO_LAZY_FUNCTION(lib, create_decompress, opj_create_decompress);
    PICTAVO_LAZY_FUNCTION(lib, decode, opj_decode);
    PICTAVO_LAZY_FUNCTION(lib, destroy_codec, opj_destroy_codec);
    PICTAVO_LAZY_FUNCTION(lib, encode, opj_encode);
    PICTAVO_LAZY_FUNCTION(lib, end_compress, opj_end_compress);
    PICTAVO_LAZY_FUNCTION(lib, end_decompress, opj_end_decompress);
    PICTAVO_LAZY_FUNCTION(lib, image_create, opj_image_create);
    PICTAVO_LAZY_FUNCTION(lib, image_destroy, opj_image_destroy);
    PICTAVO_LAZY_FUNCTION(lib, read_header, opj_read_header);
    PICTAVO_LAZY_FUNCTION(lib, set_default_decoder_parameters, opj_set_default_decoder_parameters);
    PICTAVO_LAZY_FUNCTION(lib, set_default_encoder_parameters, opj_set_default_encoder_parameters);
    PICTAVO_LAZY_FUNCTION(lib, set_error_handler, opj_set_error_handler);
    PICTAVO_LAZY_FUNCTION(lib, set_info_handler, opj_set_info_handler);
    PICTAVO_LAZY_FUNCTION(lib, set_warning_handler, opj_set_warning_handler);
    PICTAVO_LAZY_FUNCTION(lib, setup_decoder, opj_setup_decoder);
    PICTAVO_LAZY_FUNCTION(lib, setup_encoder, opj_setup_encoder);
    PICTAVO_LAZY_FUNCTION(lib, start_compress, opj_start_compress);
    PICTAVO_LAZY_FUNCTION(lib, stream_create, opj_stream_create);
    PICTAVO_LAZY_FUNCTION(lib, stream_destroy, opj_stream_destroy);
    PICTAVO_LAZY_FUNCTION(lib, stream_set_read_function, opj_stream_set_read_function);
    PICTAVO_LAZY_FUNCTION(lib, stream_set_seek_function, opj_stream_set_seek_function);
    PICTAVO_LAZY_FUNCTION(lib, stream_set_skip_function, opj_stream_set_skip_function);
    PICTAVO_LAZY_FUNCTION(lib, stream_set_user_data, opj_stream_set_user_data);
    PICTAVO_LAZY_FUNCTION(lib, stream_set_user_data_length, opj_stream_set_user_data_length);
    PICTAVO_LAZY_FUNCTION(lib, stream_set_write_function, opj_stream_set_write_function);
};

const OpenjpegApi& Openjpeg() { return IELibrary<OpenjpegApi>(); }

struct Io {
    TStream* stream;
    int64_t base;
};

OPJ_SIZE_T ReadFn(void* buf, OPJ_SIZE_T n, void* user) noexcept
{
    try {
        auto* io = static_cast<Io*>(user);
        OPJ_SIZE_T got = 0;
        while (got < n) {
            int32_t r = io->stream->Read(static_cast<uint8_t*>(buf) + got, int32_t(std::min<OPJ_SIZE_T>(n - got, 1 << 30)));
            if (r <= 0) break;
            got += OPJ_SIZE_T(r);
        }
        return got ? got : OPJ_SIZE_T(-1);
    } catch (...) {
        return OPJ_SIZE_T(-1);
    }
}
OPJ_SIZE_T WriteFn(void* buf, OPJ_SIZE_T n, void* user) noexcept
{
    try {
        static_cast<Io*>(user)->stream->WriteBuffer(buf, int32_t(n));
        return n;
    } catch (...) {
        return OPJ_SIZE_T(-1);
    }
}
OPJ_OFF_T SkipFn(OPJ_OFF_T n, void* user) noexcept
{
    try {
        auto* io = static_cast<Io*>(user);
        int64_t before = io->stream->Position();
        int64_t target = before + n;
        if (target > io->stream->Size() && n > 0) {
            // Writers skip forward over space they fill later.
            io->stream->Seek(0, soEnd);
            std::vector<uint8_t> zeros(size_t(target - io->stream->Position()));
            io->stream->WriteBuffer(zeros.data(), int32_t(zeros.size()));
        } else {
            io->stream->Seek(target, soBeginning);
        }
        return n;
    } catch (...) {
        return -1;
    }
}
OPJ_BOOL SeekFn(OPJ_OFF_T n, void* user) noexcept
{
    try {
        auto* io = static_cast<Io*>(user);
        io->stream->Seek(io->base + n, soBeginning);
        return OPJ_TRUE;
    } catch (...) {
        return OPJ_FALSE;
    }
}

thread_local char tMessage[200];
void ErrorCb(const char* msg, void*)
{
    if (!tMessage[0]) std::snprintf(tMessage, sizeof tMessage, "%s", msg);
    size_t n = std::strlen(tMessage);
    if (n && tMessage[n - 1] == '\n') tMessage[n - 1] = 0;
}
void QuietCb(const char*, void*) {}

struct Handles {
    opj_stream_t* stream = nullptr;
    opj_codec_t* codec = nullptr;
    opj_image_t* image = nullptr;
    ~Handles()
    {
        if (image) Openjpeg().image_destroy(image);
        if (codec) Openjpeg().destroy_codec(codec);
        if (stream) Openjpeg().stream_destroy(stream);
    }
};

opj_stream_t* MakeStream(Io& io, bool input)
{
    opj_stream_t* s = Openjpeg().stream_create(1 << 16, input ? OPJ_TRUE : OPJ_FALSE);
    Openjpeg().stream_set_user_data(s, &io, nullptr);
    if (input) {
        Openjpeg().stream_set_user_data_length(s, OPJ_UINT64(std::max<int64_t>(io.stream->Size() - io.base, 0)));
        Openjpeg().stream_set_read_function(s, ReadFn);
    } else {
        Openjpeg().stream_set_write_function(s, WriteFn);
    }
    Openjpeg().stream_set_skip_function(s, SkipFn);
    Openjpeg().stream_set_seek_function(s, SeekFn);
    return s;
}

void Quiet(opj_codec_t* c)
{
    tMessage[0] = 0;
    Openjpeg().set_error_handler(c, ErrorCb, nullptr);
    Openjpeg().set_warning_handler(c, QuietCb, nullptr);
    Openjpeg().set_info_handler(c, QuietCb, nullptr);
}

[[noreturn]] void Fail(const char* what) { IEFail("JPEG 2000: %s", tMessage[0] ? tMessage : what); }

// The decoder sets up every tile and component the size marker declares while it reads the
// header. Every tile has at least one part in the data (14 bytes of markers) and a picture
// has at most 4 components: a header declaring more fails before that. The marker is found
// at the start of a code stream, or of the code stream box of a JP2 file; when it is not
// there, the decoder reports the damage.
void CheckDeclaredSize(TStream& stream, int64_t base, OPJ_CODEC_FORMAT format)
{
    const int64_t end = stream.Size();
    uint8_t b[42];
    auto readAt = [&](int64_t at, int32_t n) { return at >= 0 && at + n <= end && (stream.SetPosition(at), stream.Read(b, n) == n); };
    int64_t at = base;
    for (int box = 0; format == OPJ_CODEC_JP2; ++box) {
        if (box == 64 || !readAt(at, 16)) return;
        uint64_t length = IEGet32BE(b), header = 8;
        if (length == 1) length = uint64_t(IEGet32BE(b + 8)) << 32 | IEGet32BE(b + 12), header = 16;
        if (std::memcmp(b + 4, "jp2c", 4) == 0) {
            at += int64_t(header);
            break;
        }
        if (length < header || length > uint64_t(end - at)) return;
        at += int64_t(length);
    }
    if (!readAt(at, 42) || IEGet16BE(b) != 0xFF4F || IEGet16BE(b + 2) != 0xFF51) return;
    const uint64_t x = IEGet32BE(b + 8), y = IEGet32BE(b + 12), tw = IEGet32BE(b + 24), th = IEGet32BE(b + 28);
    const uint64_t tx = IEGet32BE(b + 32), ty = IEGet32BE(b + 36), comps = IEGet16BE(b + 40);
    if (comps > 4) IEFail("JPEG 2000: unsupported image");
    if (!tw || !th || x <= tx || y <= ty) return;
    const uint64_t tiles = ((x - tx + tw - 1) / tw) * ((y - ty + th - 1) / th);
    if (tiles > uint64_t(end - base) / 14 + 1) IEFail("JPEG 2000: more tiles than the data holds");
}

void Decode(TStream& stream, TIEBitmap& bmp, TIOParams& p, OPJ_CODEC_FORMAT format)
{
    Io io{&stream, stream.Position()};
    CheckDeclaredSize(stream, io.base, format);
    stream.SetPosition(io.base);
    Handles h;
    h.stream = MakeStream(io, true);
    h.codec = Openjpeg().create_decompress(format);
    Quiet(h.codec);
    opj_dparameters_t params;
    Openjpeg().set_default_decoder_parameters(&params);
    if (!Openjpeg().setup_decoder(h.codec, &params)) Fail("cannot start the decoder");
    if (!Openjpeg().read_header(h.stream, h.codec, &h.image) || !h.image) Fail("damaged header");
    opj_image_t* im = h.image;
    int64_t w = int64_t(im->x1) - im->x0, ht = int64_t(im->y1) - im->y0;
    if (w <= 0 || ht <= 0 || im->numcomps == 0 || im->numcomps > 4) Fail("unsupported image");
    if (w * ht > IEMaxImagePixels()) throw EPictureTooLarge(w, ht, IEMaxImagePixels());
    if (!Openjpeg().decode(h.codec, h.stream, im) || !Openjpeg().end_decompress(h.codec, h.stream)) Fail("damaged image data");
    IEAllocate(bmp, w, ht);
    unsigned nc = im->numcomps;
    for (unsigned c = 0; c < nc; ++c)
        if (!im->comps[c].data || im->comps[c].w == 0 || im->comps[c].h == 0 || im->comps[c].prec == 0 ||
            im->comps[c].prec > 31 || im->comps[c].dx == 0 || im->comps[c].dy == 0)
            Fail("unsupported component");
    bool grey = nc <= 2;
    bool alpha = nc == 2 || nc == 4;
    bool ycc = im->color_space == OPJ_CLRSPC_SYCC && nc >= 3;
    p.BitsPerSample = int(im->comps[0].prec);
    p.SamplesPerPixel = int(nc);
    TIEBitmap* a = alpha ? bmp.AlphaChannel() : nullptr;
    auto sample = [&](unsigned c, int64_t x, int64_t y) {
        const opj_image_comp_t& cp = im->comps[c];
        int64_t cx = std::clamp<int64_t>(x / cp.dx, 0, int64_t(cp.w) - 1);
        int64_t cy = std::clamp<int64_t>(y / cp.dy, 0, int64_t(cp.h) - 1);
        int64_t v = cp.data[cy * cp.w + cx];
        if (cp.sgnd) v += int64_t(1) << (cp.prec - 1);
        int64_t maxv = (int64_t(1) << cp.prec) - 1;
        v = std::clamp<int64_t>(v, 0, maxv);
        return int(cp.prec == 8 ? v : v * 255 / maxv);
    };
    for (int64_t y = 0; y < ht; ++y) {
        uint8_t* d = bmp.Scanline(int(y));
        for (int64_t x = 0; x < w; ++x) {
            int r, g, b;
            if (grey) r = g = b = sample(0, x, y);
            else {
                r = sample(0, x, y); g = sample(1, x, y); b = sample(2, x, y);
                if (ycc) {
                    double Y = r, cb = g - 128.0, cr = b - 128.0;
                    r = int(std::lround(Y + 1.402 * cr));
                    g = int(std::lround(Y - 0.344136 * cb - 0.714136 * cr));
                    b = int(std::lround(Y + 1.772 * cb));
                }
            }
            d[3 * x] = uint8_t(std::clamp(b, 0, 255)); d[3 * x + 1] = uint8_t(std::clamp(g, 0, 255)); d[3 * x + 2] = uint8_t(std::clamp(r, 0, 255));
            if (a) a->Scanline(int(y))[x] = uint8_t(sample(nc - 1, x, y));
        }
    }
    if (a) { a->SyncFull(); if (a->Full) bmp.RemoveAlphaChannel(); }
}

void Encode(TStream& stream, const TIEBitmap& bmp, TIOParams& p, OPJ_CODEC_FORMAT format)
{
    const int w = bmp.Width(), ht = bmp.Height();
    const bool alpha = IEHasTransparency(bmp);
    const bool grey = IEWantsGrey(p);
    const unsigned nc = (grey ? 1 : 3) + (alpha ? 1 : 0);
    opj_image_cmptparm_t cp[4];
    std::memset(cp, 0, sizeof cp);
    for (unsigned c = 0; c < nc; ++c) {
        cp[c].dx = cp[c].dy = 1;
        cp[c].w = OPJ_UINT32(w);
        cp[c].h = OPJ_UINT32(ht);
        cp[c].prec = 8;
        cp[c].sgnd = 0;
    }
    Handles h;
    h.image = Openjpeg().image_create(nc, cp, grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    if (!h.image) IEFail("JPEG 2000: out of memory");
    opj_image_t* im = h.image;
    im->x0 = im->y0 = 0;
    im->x1 = OPJ_UINT32(w);
    im->y1 = OPJ_UINT32(ht);
    if (alpha) im->comps[nc - 1].alpha = 1;
    std::vector<uint8_t> g(static_cast<size_t>(w));
    const TIEBitmap* a = bmp.AlphaChannelOrNull();
    for (int y = 0; y < ht; ++y) {
        if (grey) IEGreyRow(bmp, y, g.data());
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            if (grey) im->comps[0].data[i] = g[size_t(x)];
            else {
                TRGB c = bmp.GetPixels(x, y);
                im->comps[0].data[i] = c.r; im->comps[1].data[i] = c.g; im->comps[2].data[i] = c.b;
            }
            if (alpha) im->comps[nc - 1].data[i] = a->Scanline(y)[x];
        }
    }
    opj_cparameters_t params;
    Openjpeg().set_default_encoder_parameters(&params);
    params.tcp_numlayers = 1;
    params.cp_disto_alloc = 1;
    double rate = p.J2000_Rate;
    if (!(rate > 0) || rate >= 1.0) {
        params.irreversible = 0;
        params.tcp_rates[0] = 0;  // lossless
    } else {
        params.irreversible = 1;
        params.tcp_rates[0] = float(1.0 / rate);
    }
    int smallest = std::min(w, ht), levels = 1;
    while (levels < 6 && (smallest >> levels) > 0) ++levels;
    params.numresolution = levels;
    params.tcp_mct = (!grey && nc >= 3) ? 1 : 0;
    Io io{&stream, stream.Position()};
    h.codec = Openjpeg().create_compress(format);
    Quiet(h.codec);
    if (!Openjpeg().setup_encoder(h.codec, &params, im)) Fail("cannot start the encoder");
    h.stream = MakeStream(io, false);
    if (!Openjpeg().start_compress(h.codec, im, h.stream) || !Openjpeg().encode(h.codec, h.stream) || !Openjpeg().end_compress(h.codec, h.stream))
        Fail("cannot write the image");
    stream.Seek(0, soEnd);
}

void ReadJp2(TStream& s, TIEBitmap& b, TIOParams& p) { Decode(s, b, p, OPJ_CODEC_JP2); }
void ReadJ2k(TStream& s, TIEBitmap& b, TIOParams& p) { Decode(s, b, p, OPJ_CODEC_J2K); }
void WriteJp2(TStream& s, const TIEBitmap& b, TIOParams& p) { Encode(s, b, p, OPJ_CODEC_JP2); }
void WriteJ2k(TStream& s, const TIEBitmap& b, TIOParams& p) { Encode(s, b, p, OPJ_CODEC_J2K); }

bool DetectJp2(const uint8_t* h, size_t n)
{
    static const uint8_t sig[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
    return n >= 12 && std::memcmp(h, sig, 12) == 0;
}
bool DetectJ2k(const uint8_t* h, size_t n) { return n >= 4 && h[0] == 0xFF && h[1] == 0x4F && h[2] == 0xFF && h[3] == 0x51; }

}  // namespace

const IECodec kJP2Codec{ioJP2, DetectJp2, ReadJp2, WriteJp2, nullptr};
const IECodec kJ2KCodec{ioJ2K, DetectJ2k, ReadJ2k, WriteJ2k, nullptr};
