// PNG. Reads go through libpng and stop right behind the IEND chunk's CRC (libpng asks the
// stream for exactly the bytes of each chunk); writes filter and deflate here.

#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEResampleWorkers.h"
#include "platform/imaging/codecs/ByteIO.h"
#include "platform/imaging/codecs/Codec.h"
#include "platform/imaging/codecs/DeflateBlocks.h"
#include "platform/imaging/codecs/DeflateLibrary.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

struct IoContext {
    TStream* stream;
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

struct ReadState {
    TIEBitmap* bitmap;
    TIOParams* params;
    std::vector<uint8_t>* rgba;  // whole image when there is alpha
    std::vector<png_bytep>* rows;
    int64_t width = 0, height = 0;  // set when the size is refused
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
    if (int64_t(w) * h > IEMaxImagePixels()) {
        st.width = w, st.height = h;
        png_error(png, "image too large");
    }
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
    // The pixel limit decides which sizes are refused, not libpng's own (a million a side).
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    ReadState st{&bitmap, &params, &rgba, &rows};
    bool ok = false;
    try {
        ok = info && endInfo && ReadPng(png, info, endInfo, st);
    } catch (...) {  // memory for the picture: the library's state goes all the same
        png_destroy_read_struct(&png, &info, &endInfo);
        throw;
    }
    png_destroy_read_struct(&png, &info, &endInfo);
    if (st.width) throw EPictureTooLarge(st.width, st.height, IEMaxImagePixels());
    if (!ok) IEFail("PNG: %s", ctx.message[0] ? ctx.message : "damaged file");
}

// Writing. The rows are filtered here and the whole image is deflated by libdeflate in one
// call: it is several times faster than zlib at an equal or better ratio, and as it wants
// all of its input at once, the chunks around the data are written here too.

const TDeflateApi& Deflate() { return IELibrary<TDeflateApi>(); }

constexpr size_t kBandRows = 16;                  // rows made at a time
constexpr size_t kRowPad = 8;                     // zeros left of each row: "a" and "c" of its first pixel
constexpr size_t kIdatBytes = size_t(1) << 20;    // compressed bytes per IDAT chunk
constexpr size_t kKeepBytes = size_t(64) << 20;   // the largest buffer a thread keeps between saves

// libdeflate's level for each zlib level 0..9: files no larger than zlib's at that level up
// to 5 (within a few percent above), in less time; 9 buys the smallest files with time.
// Pictures that stay noisy after filtering (photographs) need the near-optimal parser to
// beat zlib's filtered strategy; on flat interface pixels that parser is slow and the lazy
// ones already win. Noisy means more bits per filtered byte than kNoisyBits.
constexpr int kFlatLevels[10] = {0, 2, 3, 4, 6, 7, 8, 9, 9, 11};
constexpr int kNoisyLevels[10] = {0, 2, 3, 4, 10, 10, 10, 10, 10, 11};
constexpr double kNoisyBits = 3.0;

void Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
}

void WriteChunk(TStream& stream, const char* type, const uint8_t* data, size_t size)
{
    uint8_t head[8], tail[4];
    Put32(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    uint32_t crc = Deflate().crc32(0, head + 4, 4);
    if (size) crc = Deflate().crc32(crc, data, size);
    Put32(tail, crc);
    stream.WriteBuffer(head, 8);
    if (size) stream.WriteBuffer(data, int32_t(size));
    stream.WriteBuffer(tail, 4);
}

void WriteChunk(TStream& stream, const char* type, const IEBytes& data)
{
    WriteChunk(stream, type, data.data.data(), data.data.size());
}

// Without branches, so that the loops around it vectorise.
inline int Paeth(int a, int b, int c)
{
    int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    int nearer = pa <= pb ? a : b;
    return std::min(pa, pb) <= pc ? nearer : c;
}

// One row with filter type 0..4. row[-kRowPad..-1] and prev[-kRowPad..-1] are zero, and so
// is all of prev for the first row.
void FilterRow(int type, const uint8_t* __restrict row, const uint8_t* __restrict prev, size_t n, size_t bpp,
               uint8_t* __restrict out)
{
    // The left neighbours through pointers into the padding: an index i - bpp would wrap
    // as an unsigned offset for the first pixel.
    const uint8_t* left = row - bpp;
    const uint8_t* upLeft = prev - bpp;
    switch (type) {
    case 1: for (size_t i = 0; i < n; ++i) out[i] = uint8_t(row[i] - left[i]); break;
    case 2: for (size_t i = 0; i < n; ++i) out[i] = uint8_t(row[i] - prev[i]); break;
    case 3: for (size_t i = 0; i < n; ++i) out[i] = uint8_t(row[i] - ((left[i] + prev[i]) >> 1)); break;
    case 4:
        for (size_t i = 0; i < n; ++i) out[i] = uint8_t(row[i] - Paeth(left[i], prev[i], upLeft[i]));
        break;
    default: std::memcpy(out, row, n); break;
    }
}

// Adds each filter's cost on one row: bytes that are not zero, then their spread. Flat
// interface pixels filter to long runs of zeros that deflate finds at once; libpng's sum of
// absolute values prefers filters that scatter small non-zero values over such runs.
void AddCosts(const uint8_t* row, const uint8_t* prev, size_t n, size_t bpp, int64_t cost[5])
{
    auto weigh = [](int v) {
        int s = int8_t(uint8_t(v));
        return (s != 0) * 8 + std::abs(s);
    };
    const uint8_t* left = row - bpp;
    const uint8_t* upLeft = prev - bpp;
    // 32-bit sums vectorise twice as wide; a byte weighs 136 at most, so a chunk's sums fit.
    constexpr size_t kChunk = size_t(1) << 20;
    for (size_t at = 0; at < n; at += kChunk) {
        const size_t end = std::min(n, at + kChunk);
        int32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0;
        for (size_t i = at; i < end; ++i) {
            int x = row[i], a = left[i], b = prev[i], c = upLeft[i];
            c0 += weigh(x);
            c1 += weigh(x - a);
            c2 += weigh(x - b);
            c3 += weigh(x - ((a + b) >> 1));
            c4 += weigh(x - Paeth(a, b, c));
        }
        cost[0] += c0; cost[1] += c1; cost[2] += c2; cost[3] += c3; cost[4] += c4;
    }
}

// Counts of the byte values: four tables taken in turn, so that a run of equal bytes (the
// zeros of filtered flat pixels) does not wait on one counter over and over.
struct ByteCounts {
    uint32_t table[4][256] = {};
    void Add(const uint8_t* p, size_t n)
    {
        size_t k = 0;
        for (; k + 4 <= n; k += 4) {
            ++table[0][p[k]];
            ++table[1][p[k + 1]];
            ++table[2][p[k + 2]];
            ++table[3][p[k + 3]];
        }
        for (; k < n; ++k) ++table[0][p[k]];
    }
    uint32_t Of(int v) const { return table[0][v] + table[1][v] + table[2][v] + table[3][v]; }
};

// Rows as the file stores them: RGB or grey, alpha interleaved, or one bit per pixel.
struct RowMaker {
    const TIERowSource& source;
    bool alpha;  // alpha values are written
    bool grey, bilevel;
    size_t channels;
    std::vector<uint8_t> greyRow;

    void Make(int y, uint8_t* d)
    {
        const int w = source.Width();
        const uint8_t* s = source.Row(y);
        const uint8_t* a = alpha ? source.AlphaRow(y) : nullptr;
        const bool g8 = source.PixelFormat() == ie8g;
        if (grey) {
            if (bilevel) {
                greyRow.resize(size_t(w));
                IEGreyRow(s, source.PixelFormat(), w, greyRow.data());
                for (int x = 0; x < w; x += 8) {
                    uint8_t bits = 0;
                    for (int i = 0; i < 8 && x + i < w; ++i)
                        if (greyRow[size_t(x + i)] >= 128) bits |= uint8_t(0x80 >> i);
                    d[x >> 3] = bits;
                }
                return;
            }
            if (!g8) {
                IEGreyRow(s, source.PixelFormat(), w, d);
                s = d;
            }
            if (a) {
                for (int x = w - 1; x >= 0; --x) {  // backwards: s may be d
                    d[2 * x + 1] = a[x];
                    d[2 * x] = s[x];
                }
            } else if (s != d) {
                std::memcpy(d, s, size_t(w));
            }
            return;
        }
        if (g8) {
            for (int x = 0; x < w; ++x, d += channels) {
                d[0] = d[1] = d[2] = s[x];
                if (a) d[3] = a[x];
            }
        } else if (a) {
            for (int x = 0; x < w; ++x, d += 4, s += 3) {
                d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = a[x];
            }
        } else {
            for (int x = 0; x < w; ++x, d += 3, s += 3) {
                d[0] = s[2]; d[1] = s[1]; d[2] = s[0];
            }
        }
    }
};

// Fills rows [y0, y1) of out (whose first row is row outTop), the data that the IDAT chunks
// compress: each row behind its filter type byte, the filter that suits the row best by AddCosts. Returns the bits per byte
// of all the filtered rows (order 0), which tells noisy pictures from flat ones (a sample of
// rows a fixed distance apart can meet only the blank rows between lines of text).
double FilterRows(RowMaker& maker, size_t rowBytes, bool chooseFilters, std::vector<uint8_t>& band, uint8_t* out,
                  size_t y0, size_t y1, size_t outTop = 0, const uint8_t* above = nullptr)
{
    const size_t bpp = maker.bilevel ? 1 : maker.channels;
    const size_t stride = kRowPad + rowBytes;
    // Slot 0 holds the row above the band: zeros above the first row.
    band.assign((kBandRows + 1) * stride, 0);
    auto row = [&](size_t slot) { return band.data() + slot * stride + kRowPad; };
    // The row above: made here, or as the caller kept it.
    if (y0 && above) std::memcpy(row(kBandRows), above, rowBytes);
    else if (y0) maker.Make(int(y0 - 1), row(kBandRows));
    ByteCounts counts;
    for (size_t b0 = y0; b0 < y1; b0 += kBandRows) {
        const size_t n = std::min(kBandRows, y1 - b0);
        if (b0) std::memcpy(row(0), row(kBandRows), rowBytes);
        for (size_t i = 0; i < n; ++i) maker.Make(int(b0 + i), row(i + 1));
        for (size_t i = 0; i < n; ++i) {
            int type = 0;
            if (chooseFilters) {
                int64_t cost[5] = {0, 0, 0, 0, 0};
                AddCosts(row(i + 1), row(i), rowBytes, bpp, cost);
                type = int(std::min_element(cost, cost + 5) - cost);
            }
            uint8_t* o = out + (b0 + i - outTop) * (rowBytes + 1);
            o[0] = uint8_t(type);
            FilterRow(type, row(i + 1), row(i), rowBytes, bpp, o + 1);
            counts.Add(o + 1, rowBytes);
        }
    }
    double total = 0, sum = 0;
    for (int v = 0; v < 256; ++v)
        if (const uint32_t c = counts.Of(v)) {
            total += c;
            sum += c * std::log2(double(c));
        }
    return total > 0 ? std::log2(total) - sum / total : 0;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { Deflate().free_compressor(c); }
};

// Buffers and a compressor that each thread keeps between saves. A screenshot program saves
// pictures of one size again and again; fresh pages for a whole image cost more than
// deflating it, and a new compressor clears its tables on fresh pages too.
struct Scratch {
    std::unique_ptr<uint8_t[]> rows, packed;  // uninitialised: clearing costs as much as filling
    size_t rowsSize = 0, packedSize = 0;
    std::vector<uint8_t> band;                // the rows of one band, see FilterRows
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    int level = -1;

    static uint8_t* Grow(std::unique_ptr<uint8_t[]>& buffer, size_t& size, size_t need, int width, int height)
    {
        if (size < need) {
            buffer.reset();
            size = 0;
            PictureMemoryClaim(need, width, height);
            buffer = std::make_unique_for_overwrite<uint8_t[]>(need);
            size = need;
        }
        return buffer.get();
    }
    libdeflate_compressor* Compressor(int wanted)
    {
        if (level != wanted) {
            compressor.reset(Deflate().alloc_compressor(wanted));
            level = compressor ? wanted : -1;
            if (!compressor) throw std::bad_alloc();
        }
        return compressor.get();
    }
    void Trim()
    {
        if (rowsSize <= kKeepBytes && packedSize <= kKeepBytes) return;
        rows.reset(); packed.reset();
        rowsSize = packedSize = 0;
        band = {};
    }
};
thread_local Scratch tScratch;

// A keyword as PNG allows it: printable Latin-1 with single spaces inside, none outside.
std::string Keyword(const std::string& latin1)
{
    std::string out;
    bool space = true;
    for (unsigned char ch : latin1) {
        if ((ch > 32 && ch < 127) || ch >= 161) {
            out += char(ch);
            space = false;
        } else if (!space) {
            out += ' ';
            space = true;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void WriteHeader(TStream& stream, const TIERowSource& source, const TIOParams& params, int depth, int colorType)
{
    static const uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    stream.WriteBuffer(kSignature, 8);
    IEBytes ihdr;
    ihdr.u32be(uint32_t(source.Width()));
    ihdr.u32be(uint32_t(source.Height()));
    ihdr.u8(unsigned(depth));
    ihdr.u8(unsigned(colorType));
    ihdr.u8(0);  // deflate
    ihdr.u8(0);  // adaptive filters
    ihdr.u8(0);  // not interlaced
    WriteChunk(stream, "IHDR", ihdr);
    if (params.DPIX > 0 && params.DPIY > 0) {
        IEBytes phys;
        phys.u32be(uint32_t(std::lround(params.DPIX / 0.0254)));
        phys.u32be(uint32_t(std::lround(params.DPIY / 0.0254)));
        phys.u8(1);  // per metre
        WriteChunk(stream, "pHYs", phys);
    }
    // tEXt holds Latin-1; texts that it cannot hold go to iTXt as UTF-8.
    for (int i = 0; i < params.PNG_TextKeys.Count(); ++i) {
        std::string key;
        if (!IEUtf8ToLatin1(params.PNG_TextKeys[i], key)) continue;
        key = Keyword(key);
        if (key.empty() || key.size() > 79) continue;
        AnsiString value = i < params.PNG_TextValues.Count() ? params.PNG_TextValues[i] : AnsiString();
        std::string latin;
        IEBytes text;
        text.str(key);
        text.u8(0);
        if (IEUtf8ToLatin1(value, latin)) {
            text.str(latin);
            WriteChunk(stream, "tEXt", text);
        } else {
            for (int z = 0; z < 4; ++z) text.u8(0);  // not compressed, no language, no translated keyword
            text.str(value.str());
            WriteChunk(stream, "iTXt", text);
        }
    }
}

// Large pictures are filtered and deflated in pieces of rows on the image layer's kept
// threads. Every piece is a raw deflate stream of its own; all but the last are turned into
// the front part of one zlib stream: their final block loses its final flag and an empty
// stored block brings the next piece to a byte boundary, as a sync flush does. Matches do not
// reach across a piece's start, which costs a few bytes a piece.
constexpr size_t kPieceBytes = size_t(1) << 19;   // filtered bytes per piece, at least
// A piece starts without its neighbour's matches and statistics; on noisy pictures the most
// thorough parser wins that back, so that the file is no larger than in one piece.
constexpr int kNoisyPieceLevels[10] = {0, 2, 3, 4, 12, 12, 12, 12, 12, 12};
// The slowest piece ends the save: on a photograph that parser goes through about 6 MB a
// second, so a 1080p screen (6 MB filtered) goes in up to eight pieces when there are cores.
constexpr unsigned kMostPieces = 8;
// On noisy rows the near-optimal parsers do three times the work of the lazy ones for files
// a few percent smaller at most. Past this many filtered bytes (above a 4K screen) the time
// counts for more: a photograph of 64 megapixels kept a save busy for seconds on two cores,
// and with it an end of the session that waits for the save. Below the top level such
// pictures take the lazy parsers too.
constexpr size_t kThoroughBytes = size_t(32) << 20;
// The pieces are made a stripe of rows at a time, and a stripe's compressed bytes are written
// before the next stripe's rows are asked for: a picture of any size needs two buffers of a
// stripe, not two more of the picture. A 4K screen is one stripe.
constexpr size_t kStripeBytes = size_t(32) << 20;

// libdeflate's level for a zlib level: by how noisy the filtered rows are (their bits per
// byte), how many there are in all, and whether they go in pieces.
int DeflateLevel(int level, double bits, size_t rawSize, bool piece)
{
    if (bits <= kNoisyBits || (rawSize > kThoroughBytes && level < 9)) return kFlatLevels[level];
    return (piece ? kNoisyPieceLevels : kNoisyLevels)[level];
}

struct Piece {
    size_t y0 = 0, y1 = 0;          // its rows
    size_t at = 0, bound = 0;       // its place in the packed buffer
    size_t size = 0;                // its deflated bytes
    size_t finalBit = 0, endBit = 0;
    std::exception_ptr failure;
};

// raw holds the stripe whose first row is stripeTop; above, the row above the stripe as
// RowMaker made it.
void PackPiece(const RowMaker& shape, size_t rowBytes, bool chooseFilters, int level, size_t rawSize, uint8_t* raw,
               size_t stripeTop, const uint8_t* above, uint8_t* packed, Piece& piece, bool last)
{
    piece.size = 0;
    try {
        RowMaker maker = shape;
        std::vector<uint8_t> band;
        const double bits = FilterRows(maker, rowBytes, chooseFilters, band, raw, piece.y0, piece.y1, stripeTop,
                                       piece.y0 == stripeTop ? above : nullptr);
        std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
            Deflate().alloc_compressor(DeflateLevel(level, bits, rawSize, true)));
        if (!compressor) throw std::bad_alloc();
        const uint8_t* in = raw + (piece.y0 - stripeTop) * (rowBytes + 1);
        const size_t n = (piece.y1 - piece.y0) * (rowBytes + 1);
        const size_t size = Deflate().deflate_compress(compressor.get(), in, n, packed + piece.at, piece.bound);
        if (!size || (!last && !deflateblocks::FindFinalBlock(packed + piece.at, size, piece.finalBit, piece.endBit)))
            IEFail("PNG: cannot compress the image");
        piece.size = size;
    } catch (...) {
        piece.failure = std::current_exception();
    }
}

// The IDAT chunks of the zlib stream, a megabyte each, written as their bytes come.
class IdatWriter {
public:
    explicit IdatWriter(TStream& stream) : stream_(stream), buffer_(kIdatBytes) {}
    void Add(const uint8_t* data, size_t size)
    {
        while (size > 0) {
            const size_t n = std::min(size, kIdatBytes - used_);
            std::memcpy(buffer_.data() + used_, data, n);
            used_ += n, data += n, size -= n;
            if (used_ == kIdatBytes) Flush();
        }
    }
    void Flush()
    {
        if (used_) WriteChunk(stream_, "IDAT", buffer_.data(), used_);
        used_ = 0;
    }

private:
    TStream& stream_;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
};

// The zlib stream of the filtered rows in pieces, a stripe of rows at a time, each stripe a
// band of the source.
void WriteStripes(TStream& stream, TIERowSource& source, TIOParams& params, const RowMaker& maker, size_t rowBytes,
                  int level, int depth, int colorType)
{
    const size_t w = size_t(source.Width()), h = size_t(source.Height());
    const size_t rawRow = rowBytes + 1, rawSize = h * rawRow;
    const size_t stripeRows =
        std::min(std::clamp<size_t>(kStripeBytes / rawRow, 1, h), size_t(std::max(source.BandRows(), 1)));
    const unsigned cores = std::clamp(unsigned(IECoreCount()), 1u, kMostPieces);
    // A stripe's filtered rows, and its pieces deflated behind each other (made as large as a
    // stripe's pieces need).
    std::shared_ptr<uint8_t[]> raw = KeptBuffer(stripeRows * rawRow, int(w), int(h)), packed;
    size_t packedSize = 0;

    WriteHeader(stream, source, params, depth, colorType);
    IdatWriter idat(stream);
    uint8_t head[2] = {0x78, 0};
    const int flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    head[1] = uint8_t(flevel << 6);
    if (const int r = (head[0] * 256 + head[1]) % 31) head[1] = uint8_t(head[1] + 31 - r);
    idat.Add(head, 2);

    const bool chooseFilters = !maker.bilevel && level > 0;
    uint32_t adler = 1;
    // The last row of the stripe before, made as the file stores it: the filters of the
    // stripe's first row look up to it.
    std::vector<uint8_t> above(rowBytes + kRowPad);
    RowMaker aboveMaker = maker;
    for (size_t top = 0; top < h; top += stripeRows) {
        const size_t bottom = std::min(h, top + stripeRows), rows = bottom - top;
        source.Band(int(top), int(bottom));
        const unsigned count =
            std::max(1u, std::min({cores, unsigned(rows * rawRow / kPieceBytes), unsigned(rows)}));
        std::vector<Piece> pieces(count);
        size_t at = 0;
        for (unsigned i = 0; i < count; ++i) {
            Piece& p = pieces[i];
            p.y0 = top + rows * i / count;
            p.y1 = top + rows * (i + 1) / count;
            p.at = at;
            p.bound = Deflate().deflate_compress_bound(nullptr, (p.y1 - p.y0) * rawRow);
            at += p.bound + 8;  // room for the empty stored block that follows it
        }
        if (at > packedSize) {
            packed.reset();
            packed = KeptBuffer(at, int(w), int(h));
            packedSize = at;
        }
        const bool lastStripe = bottom == h;
        IERunInParts(int(count), int(count), int(count), [&](int begin, int end) {
            for (int i = begin; i < end; ++i)
                PackPiece(maker, rowBytes, chooseFilters, level, rawSize, raw.get(), top, above.data(), packed.get(),
                          pieces[size_t(i)], lastStripe && unsigned(i) + 1 == count);
        });
        for (const Piece& p : pieces)
            if (p.failure) std::rethrow_exception(p.failure);
        if (!lastStripe) aboveMaker.Make(int(bottom - 1), above.data());
        adler = Deflate().adler32(adler, raw.get(), rows * rawRow);

        for (unsigned i = 0; i < count; ++i) {
            Piece& p = pieces[i];
            uint8_t* z = packed.get() + p.at;
            if (lastStripe && i + 1 == count) {
                idat.Add(z, p.size);
                break;
            }
            auto clear = [&](size_t bit) { z[bit / 8] &= uint8_t(~(1u << (bit % 8))); };
            clear(p.finalBit);
            // A stored block header behind the end: not final, type 0, then the byte boundary.
            const size_t bytes = (p.endBit + 3 + 7) / 8;
            if (bytes > p.size) z[p.size] = 0;
            for (size_t bit = p.endBit; bit < p.endBit + 3; ++bit) clear(bit);
            idat.Add(z, bytes);
            const uint8_t empty[4] = {0, 0, 0xff, 0xff};
            idat.Add(empty, 4);
        }
    }
    uint8_t tail[4];
    Put32(tail, adler);
    idat.Add(tail, 4);
    idat.Flush();
    WriteChunk(stream, "IEND", nullptr, 0);
}

void WriteRows(TStream& stream, TIERowSource& source, TIOParams& params)
{
    const bool alpha = source.Transparent();
    const bool grey = IEWantsGrey(params);
    const bool bilevel = IEWantsBilevel(params) && !alpha;
    const int level = std::clamp(params.PNG_Compression, 0, 9);
    RowMaker maker{source, alpha, grey, bilevel, size_t((grey ? 1 : 3) + (alpha ? 1 : 0)), {}};
    const size_t rowBytes = bilevel ? (size_t(source.Width()) + 7) / 8 : size_t(source.Width()) * maker.channels;
    const size_t h = size_t(source.Height());
    const size_t rawSize = h * (rowBytes + 1);
    const int depth = bilevel ? 1 : 8, colorType = grey ? (alpha ? 4 : 0) : (alpha ? 6 : 2);

    // A picture in one band whose rows fit one stripe and that would go in one piece is
    // deflated whole: a small picture, or a machine of one core.
    const unsigned count = std::min({std::clamp(unsigned(IECoreCount()), 1u, kMostPieces),
                                     unsigned(std::min<size_t>(rawSize / kPieceBytes, kMostPieces)), unsigned(h)});
    const bool whole = size_t(source.BandRows()) >= h && rawSize <= kStripeBytes && (level == 0 || count <= 1);
    if (!whole) {
        WriteStripes(stream, source, params, maker, rowBytes, level, depth, colorType);
        return;
    }

    source.Band(0, int(h));
    Scratch& scratch = tScratch;
    struct Trim {
        Scratch& s;
        ~Trim() { s.Trim(); }
    } trim{scratch};
    uint8_t* raw = Scratch::Grow(scratch.rows, scratch.rowsSize, rawSize, source.Width(), source.Height());
    // Stored blocks keep every byte as it is: no filter makes them smaller.
    double bits = FilterRows(maker, rowBytes, !bilevel && level > 0, scratch.band, raw, 0, h);
    libdeflate_compressor* compressor = scratch.Compressor(DeflateLevel(level, bits, rawSize, false));
    size_t bound = Deflate().zlib_compress_bound(compressor, rawSize);
    uint8_t* packed = Scratch::Grow(scratch.packed, scratch.packedSize, bound, source.Width(), source.Height());
    size_t packedSize = Deflate().zlib_compress(compressor, raw, rawSize, packed, bound);
    if (!packedSize) IEFail("PNG: cannot compress the image");

    WriteHeader(stream, source, params, depth, colorType);
    for (size_t at = 0; at < packedSize; at += kIdatBytes)
        WriteChunk(stream, "IDAT", packed + at, std::min(kIdatBytes, packedSize - at));
    WriteChunk(stream, "IEND", nullptr, 0);
}

void Write(TStream& stream, const TIEBitmap& bitmap, TIOParams& params)
{
    TIEBitmapRows rows(bitmap);
    WriteRows(stream, rows, params);
}

bool Detect(const uint8_t* h, size_t n) { return n >= 8 && png_sig_cmp(h, 0, 8) == 0; }

}  // namespace

const IECodec kPNGCodec{ioPNG, Detect, Read, Write, nullptr, WriteRows};
