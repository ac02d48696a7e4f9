// PNG through libpng. Reads stop right behind the IEND chunk's CRC (libpng asks the stream
// for exactly the bytes of each chunk); writes choose one row filter for the whole image.

#include "platform/imaging/codecs/Codec.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct IoContext {
    TStream* stream;
    bool failed = false;
    char message[200] = "";
};

void ErrorFn(png_structp png, png_const_charp msg)
{
    auto* ctx = static_cast<IoContext*>(png_get_error_ptr(png));
    if (ctx && !ctx->message[0]) std::snprintf(ctx->message, sizeof ctx->message, "%s", msg);
    png_longjmp(png, 1);
}

void WarningFn(png_structp, png_const_charp) {}

void ReadFn(png_structp png, png_bytep data, size_t length) noexcept
{
    auto* ctx = static_cast<IoContext*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        size_t got = 0;
        while (got < length) {
            int32_t n = ctx->stream->Read(data + got, int32_t(std::min<size_t>(length - got, 1u << 30)));
            if (n <= 0) break;
            got += size_t(n);
        }
        ok = got == length;
    } catch (...) {
        ok = false;
    }
    if (!ok) png_error(png, "unexpected end of data");
}

void WriteFn(png_structp png, png_bytep data, size_t length) noexcept
{
    auto* ctx = static_cast<IoContext*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        ctx->stream->WriteBuffer(data, int32_t(length));
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        ctx->failed = true;
        png_error(png, "Stream write error");
    }
}

void FlushFn(png_structp) noexcept {}

struct ReadState {
    TIEBitmap* bitmap;
    TIOParams* params;
    std::vector<uint8_t>* rgba;  // whole image when there is alpha
    std::vector<png_bytep>* rows;
};

void CollectText(png_structp png, png_infop info, TIOParams& p)
{
    png_textp text = nullptr;
    int n = png_get_text(png, info, &text, nullptr);
    for (int i = 0; i < n; ++i) {
        AnsiString key = IELatin1ToUtf8(text[i].key ? text[i].key : "");
        std::string raw(text[i].text ? text[i].text : "", text[i].text_length ? text[i].text_length
                                                                            : (text[i].text ? std::strlen(text[i].text) : 0));
        if (text[i].compression == PNG_ITXT_COMPRESSION_NONE || text[i].compression == PNG_ITXT_COMPRESSION_zTXt) {
            raw.assign(text[i].text ? text[i].text : "", text[i].itxt_length);
            p.PNG_TextKeys.Add(key);
            p.PNG_TextValues.Add(AnsiString(raw));
        } else {
            p.PNG_TextKeys.Add(key);
            p.PNG_TextValues.Add(IELatin1ToUtf8(raw));
        }
    }
}

// Runs under setjmp: only plain data and objects owned by the caller live here.
bool ReadPng(png_structp png, png_infop info, png_infop endInfo, ReadState& st)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    if (int64_t(w) * h > IEMaxImagePixels()) png_error(png, "image too large");
    TIOParams& p = *st.params;
    bool grey = !(colorType & PNG_COLOR_MASK_COLOR) && colorType != PNG_COLOR_TYPE_PALETTE;
    p.BitsPerSample = colorType == PNG_COLOR_TYPE_PALETTE ? 8 : depth;
    p.SamplesPerPixel = (grey ? 1 : 3) + ((colorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0);
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    if (png_get_valid(png, info, PNG_INFO_tRNS) && !(colorType & PNG_COLOR_MASK_ALPHA)) p.SamplesPerPixel += 1;
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
        p.DPIX = int(std::lround(resX * 0.0254));
        p.DPIY = int(std::lround(resY * 0.0254));
    }
    png_set_scale_16(png);
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_tRNS_to_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    size_t channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4) png_error(png, "unsupported layout");
    if (!st.bitmap->Allocate(int(w), int(h), ie24RGB)) png_error(png, "not enough memory for the image");
    st.rows->resize(h);
    if (channels == 4) {
        st.rgba->resize(size_t(w) * 4 * h);
        for (png_uint_32 y = 0; y < h; ++y) (*st.rows)[y] = st.rgba->data() + size_t(y) * w * 4;
    } else {
        for (png_uint_32 y = 0; y < h; ++y) (*st.rows)[y] = st.bitmap->Scanline(int(y));
    }
    png_read_image(png, st.rows->data());
    png_read_end(png, endInfo);
    CollectText(png, info, p);
    CollectText(png, endInfo, p);
    if (channels == 4 || alpha) {
        TIEBitmap* a = st.bitmap->AlphaChannel();
        for (png_uint_32 y = 0; y < h; ++y) {
            const uint8_t* s = st.rgba->data() + size_t(y) * w * 4;
            uint8_t* d = st.bitmap->Scanline(int(y));
            uint8_t* ad = a->Scanline(int(y));
            for (png_uint_32 x = 0; x < w; ++x) {
                d[3 * x] = s[4 * x]; d[3 * x + 1] = s[4 * x + 1]; d[3 * x + 2] = s[4 * x + 2];
                ad[x] = s[4 * x + 3];
            }
        }
        a->SyncFull();
    }
    return true;
}

void Read(TStream& stream, TIEBitmap& bitmap, TIOParams& params)
{
    IoContext ctx{&stream};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, ErrorFn, WarningFn);
    if (!png) IEFail("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    png_infop endInfo = png_create_info_struct(png);
    png_set_read_fn(png, &ctx, ReadFn);
    png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    ReadState st{&bitmap, &params, &rgba, &rows};
    bool ok = info && endInfo && ReadPng(png, info, endInfo, st);
    png_destroy_read_struct(&png, &info, &endInfo);
    if (!ok) IEFail("PNG: %s", ctx.message[0] ? ctx.message : "damaged file");
}

// Cost of one filter on one row: bytes that are not zero, then their spread. Flat interface
// pixels filter to long runs of zeros that deflate finds at once; libpng's sum of absolute
// values prefers filters that scatter small non-zero values over such runs.
constexpr size_t kBandRows = 16;
constexpr size_t kSamplesPerBand = 2;

int Paeth(int a, int b, int c)
{
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

void FilterRow(int type, const uint8_t* row, const uint8_t* prev, size_t n, size_t bpp, uint8_t* out)
{
    for (size_t i = 0; i < n; ++i) {
        int a = i >= bpp ? row[i - bpp] : 0, b = prev ? prev[i] : 0, c = (prev && i >= bpp) ? prev[i - bpp] : 0;
        int v = row[i];
        switch (type) {
        case 1: v -= a; break;
        case 2: v -= b; break;
        case 3: v -= (a + b) / 2; break;
        case 4: v -= Paeth(a, b, c); break;
        default: break;
        }
        out[i] = uint8_t(v);
    }
}

// The filter for a band of rows, judged on a sample of its rows.
int ChooseFilter(const std::vector<png_bytep>& rows, size_t first, size_t count, size_t rowBytes, size_t bpp,
                 std::vector<uint8_t>& scratch)
{
    const int flags[5] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};
    int64_t cost[5] = {0, 0, 0, 0, 0};
    scratch.resize(rowBytes);
    size_t step = std::max<size_t>(1, count / kSamplesPerBand);
    for (size_t y = first; y < first + count; y += step) {
        const uint8_t* prev = y ? rows[y - 1] : nullptr;
        for (int f = 0; f < 5; ++f) {
            if (!prev && f >= 2) { cost[f] = INT64_MAX; continue; }
            FilterRow(f, rows[y], prev, rowBytes, bpp, scratch.data());
            int64_t nz = 0, mag = 0;
            for (size_t i = 0; i < rowBytes; ++i) {
                int v = int8_t(scratch[i]);
                nz += v != 0;
                mag += std::abs(v);
            }
            if (cost[f] != INT64_MAX) cost[f] += nz * 8 + mag;
        }
    }
    int best = 0;
    for (int f = 1; f < 5; ++f)
        if (cost[f] < cost[best]) best = f;
    return flags[best];
}

// Pictures whose best filter still leaves mostly non-zero bytes (photographs) compress
// better with zlib's filtered strategy; flat interface pixels with the default one.
bool LooksLikePhoto(const std::vector<png_bytep>& rows, size_t rowBytes, size_t bpp, std::vector<uint8_t>& scratch)
{
    size_t h = rows.size(), step = std::max<size_t>(1, h / 32);
    int64_t zeros = 0, total = 0;
    for (size_t y = 1; y < h; y += step) {
        int f = ChooseFilter(rows, y, 1, rowBytes, bpp, scratch);
        int type = f == PNG_FILTER_SUB ? 1 : f == PNG_FILTER_UP ? 2 : f == PNG_FILTER_AVG ? 3 : f == PNG_FILTER_PAETH ? 4 : 0;
        FilterRow(type, rows[y], rows[y - 1], rowBytes, bpp, scratch.data());
        for (size_t i = 0; i < rowBytes; ++i) zeros += scratch[i] == 0;
        total += int64_t(rowBytes);
    }
    return total > 0 && zeros * 2 < total;
}

struct WriteState {
    const TIEBitmap* bitmap;
    TIOParams* params;
    std::vector<png_bytep>* rows;
    std::vector<uint8_t>* buffer;
    std::vector<std::string>* texts;  // key, text pairs, already in their chunk's encoding
    std::vector<int>* itxt;
};

bool WritePng(png_structp png, png_infop info, WriteState& st)
{
    if (setjmp(png_jmpbuf(png))) return false;
    const TIEBitmap& bmp = *st.bitmap;
    const TIOParams& p = *st.params;
    int w = bmp.Width(), h = bmp.Height();
    bool alpha = IEHasTransparency(bmp);
    bool grey = IEWantsGrey(p);
    bool bilevel = IEWantsBilevel(p) && !alpha;
    int colorType = grey ? (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                         : (alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), bilevel ? 1 : 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (p.DPIX > 0 && p.DPIY > 0)
        png_set_pHYs(png, info, png_uint_32(std::lround(p.DPIX / 0.0254)), png_uint_32(std::lround(p.DPIY / 0.0254)),
                     PNG_RESOLUTION_METER);
    std::vector<png_text> text(st.texts->size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        png_text& t = text[i];
        std::memset(&t, 0, sizeof t);
        t.key = (*st.texts)[2 * i].data();
        t.text = (*st.texts)[2 * i + 1].data();
        if ((*st.itxt)[i]) {
            t.compression = PNG_ITXT_COMPRESSION_NONE;
            t.itxt_length = (*st.texts)[2 * i + 1].size();
            t.lang = nullptr;
        } else {
            t.compression = PNG_TEXT_COMPRESSION_NONE;
            t.text_length = (*st.texts)[2 * i + 1].size();
        }
    }
    if (!text.empty()) png_set_text(png, info, text.data(), int(text.size()));
    png_set_compression_level(png, std::clamp(p.PNG_Compression, 0, 9));
    // Rows as the file stores them.
    int channels = (grey ? 1 : 3) + (alpha ? 1 : 0);
    size_t rowBytes = bilevel ? size_t((w + 7) / 8) : size_t(w) * size_t(channels);
    st.rows->resize(size_t(h));
    bool direct = !grey && !alpha && bmp.PixelFormat() == ie24RGB;
    if (!direct) st.buffer->resize(rowBytes * size_t(h));
    std::vector<uint8_t> greyRow(grey ? size_t(w) : 0);
    const TIEBitmap* a = bmp.AlphaChannelOrNull();
    for (int y = 0; y < h; ++y) {
        if (direct) { (*st.rows)[size_t(y)] = const_cast<uint8_t*>(bmp.Scanline(y)); continue; }
        uint8_t* d = st.buffer->data() + size_t(y) * rowBytes;
        (*st.rows)[size_t(y)] = d;
        const uint8_t* s = bmp.Scanline(y);
        if (grey) {
            IEGreyRow(bmp, y, greyRow.data());
            if (bilevel) {
                std::memset(d, 0, rowBytes);
                for (int x = 0; x < w; ++x)
                    if (greyRow[size_t(x)] >= 128) d[x >> 3] |= uint8_t(0x80 >> (x & 7));
            } else {
                for (int x = 0; x < w; ++x) {
                    d[x * channels] = greyRow[size_t(x)];
                    if (alpha) d[x * channels + 1] = a->Scanline(y)[x];
                }
            }
            continue;
        }
        bool g8 = bmp.PixelFormat() == ie8g;
        for (int x = 0; x < w; ++x) {
            uint8_t* o = d + x * channels;
            if (g8) o[0] = o[1] = o[2] = s[x];
            else { o[0] = s[3 * x]; o[1] = s[3 * x + 1]; o[2] = s[3 * x + 2]; }
            if (alpha) o[3] = a->Scanline(y)[x];
        }
    }
    // Every filter is allowed at the start, so libpng keeps the previous row; each band of
    // rows then gets the one filter that suits it.
    png_set_filter(png, 0, bilevel ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    std::vector<uint8_t> scratch;
    const size_t bpp = bilevel ? 1 : size_t(channels);
    png_set_compression_strategy(png, !bilevel && LooksLikePhoto(*st.rows, rowBytes, bpp, scratch) ? 1 : 0);  // Z_FILTERED : Z_DEFAULT_STRATEGY
    png_set_compression_mem_level(png, 9);
    png_set_compression_buffer_size(png, 1 << 16);
    png_write_info(png, info);
    if (!grey) png_set_bgr(png);
    for (size_t y = 0; y < size_t(h); ++y) {
        // The first row goes out before any choice: libpng sets up its row buffers with it.
        if (!bilevel && (y == 1 || (y > 0 && y % kBandRows == 0)))
            png_set_filter(png, 0, ChooseFilter(*st.rows, y, std::min(kBandRows - y % kBandRows, size_t(h) - y), rowBytes, bpp, scratch));
        png_write_row(png, (*st.rows)[y]);
    }
    png_write_end(png, info);
    return true;
}

void Write(TStream& stream, const TIEBitmap& bitmap, TIOParams& params)
{
    std::vector<std::string> texts;
    std::vector<int> itxt;
    for (int i = 0; i < params.PNG_TextKeys.Count(); ++i) {
        std::string key;
        if (!IEUtf8ToLatin1(params.PNG_TextKeys[i], key) || key.empty() || key.size() > 79) continue;
        AnsiString value = i < params.PNG_TextValues.Count() ? params.PNG_TextValues[i] : AnsiString();
        std::string latin;
        bool isLatin = IEUtf8ToLatin1(value, latin);
        texts.push_back(key);
        texts.push_back(isLatin ? latin : value.str());
        itxt.push_back(isLatin ? 0 : 1);
    }
    IoContext ctx{&stream};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, ErrorFn, WarningFn);
    if (!png) IEFail("PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &ctx, WriteFn, FlushFn);
    std::vector<png_bytep> rows;
    std::vector<uint8_t> buffer;
    WriteState st{&bitmap, &params, &rows, &buffer, &texts, &itxt};
    bool ok = info && WritePng(png, info, st);
    png_destroy_write_struct(&png, &info);
    if (!ok) IEFail("PNG: %s", ctx.message[0] ? ctx.message : "cannot write");
}

bool Detect(const uint8_t* h, size_t n) { return n >= 8 && png_sig_cmp(h, 0, 8) == 0; }

}  // namespace

const IECodec kPNGCodec{ioPNG, Detect, Read, Write, nullptr};
