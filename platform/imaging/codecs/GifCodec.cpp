// GIF through giflib: frames composed with their disposal, delays and comments read; writes
// one frame (quantized), rewrites a file with a frame inserted, keeping the other frames'
// indices and palettes exactly, or builds an animation frame by frame in one pass.

#include "platform/imaging/IEResampleWorkers.h"
#include "platform/imaging/codecs/Codec.h"
#include "platform/imaging/codecs/Quantize.h"

#include <gif_lib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Loaded with the first GIF read or written, not at start-up.
struct GiflibApi {
    TLazyLibrary lib{"giflib", {"libgif.so.7"}};
    PICTAVO_LAZY_FUNCTION(lib, DGifCloseFile, DGifCloseFile);
    PICTAVO_LAZY_FUNCTION(lib, DGifExtensionToGCB, DGifExtensionToGCB);
    PICTAVO_LAZY_FUNCTION(lib, DGifGetExtension, DGifGetExtension);
    PICTAVO_LAZY_FUNCTION(lib, DGifGetExtensionNext, DGifGetExtensionNext);
    PICTAVO_LAZY_FUNCTION(lib, DGifGetImageDesc, DGifGetImageDesc);
    PICTAVO_LAZY_FUNCTION(lib, DGifGetLine, DGifGetLine);
    PICTAVO_LAZY_FUNCTION(lib, DGifGetRecordType, DGifGetRecordType);
    PICTAVO_LAZY_FUNCTION(lib, DGifOpen, DGifOpen);
    PICTAVO_LAZY_FUNCTION(lib, EGifCloseFile, EGifCloseFile);
    PICTAVO_LAZY_FUNCTION(lib, EGifGCBToExtension, EGifGCBToExtension);
    PICTAVO_LAZY_FUNCTION(lib, EGifOpen, EGifOpen);
    PICTAVO_LAZY_FUNCTION(lib, EGifPutComment, EGifPutComment);
    PICTAVO_LAZY_FUNCTION(lib, EGifPutExtension, EGifPutExtension);
    PICTAVO_LAZY_FUNCTION(lib, EGifPutExtensionBlock, EGifPutExtensionBlock);
    PICTAVO_LAZY_FUNCTION(lib, EGifPutExtensionLeader, EGifPutExtensionLeader);
    PICTAVO_LAZY_FUNCTION(lib, EGifPutExtensionTrailer, EGifPutExtensionTrailer);
    PICTAVO_LAZY_FUNCTION(lib, EGifPutImageDesc, EGifPutImageDesc);
    PICTAVO_LAZY_FUNCTION(lib, EGifPutLine, EGifPutLine);
    PICTAVO_LAZY_FUNCTION(lib, EGifPutScreenDesc, EGifPutScreenDesc);
    PICTAVO_LAZY_FUNCTION(lib, EGifSetGifVersion, EGifSetGifVersion);
    PICTAVO_LAZY_FUNCTION(lib, ErrorString, GifErrorString);
    PICTAVO_LAZY_FUNCTION(lib, FreeMapObject, GifFreeMapObject);
    PICTAVO_LAZY_FUNCTION(lib, MakeMapObject, GifMakeMapObject);
};

const GiflibApi& Gif() { return IELibrary<GiflibApi>(); }

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    std::vector<uint8_t> palette;  // local colour table, RGB triples (empty: global)
    std::vector<uint8_t> indices;
    int delay = 0, disposal = 0, transparent = -1;
};

struct GifFile {
    int width = 0, height = 0, background = 0;
    std::string version = "GIF89a";
    std::vector<uint8_t> palette;  // global
    std::vector<Frame> frames;
    std::vector<std::string> comments;
};

int InputFn(GifFileType* gif, GifByteType* buf, int n) noexcept
{
    try {
        auto* s = static_cast<TStream*>(gif->UserData);
        int got = 0;
        while (got < n) {
            int32_t r = s->Read(buf + got, n - got);
            if (r <= 0) break;
            got += r;
        }
        return got;
    } catch (...) {
        return 0;
    }
}

int OutputFn(GifFileType* gif, const GifByteType* buf, int n) noexcept
{
    try {
        static_cast<TStream*>(gif->UserData)->WriteBuffer(buf, n);
        return n;
    } catch (...) {
        return 0;
    }
}

[[noreturn]] void Fail(int code)
{
    const char* text = Gif().ErrorString(code);
    IEFail("GIF: %s", text ? text : "damaged file");
}

struct Reader {
    GifFileType* gif = nullptr;
    ~Reader() { if (gif) { int e; Gif().DGifCloseFile(gif, &e); } }
};

void CopyMap(const ColorMapObject* map, std::vector<uint8_t>& out)
{
    out.clear();
    if (!map || !map->Colors) return;
    for (int i = 0; i < map->ColorCount; ++i) out.insert(out.end(), {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
}

GifFile Decode(TStream& stream)
{
    uint8_t sig[6];
    int64_t start = stream.Position();
    IEReadExact(stream, sig, 6);
    stream.SetPosition(start);
    GifFile f;
    f.version.assign(reinterpret_cast<char*>(sig), 6);
    int err = 0;
    Reader r;
    r.gif = Gif().DGifOpen(&stream, InputFn, &err);
    if (!r.gif) Fail(err);
    GifFileType* gif = r.gif;
    f.width = gif->SWidth;
    f.height = gif->SHeight;
    f.background = gif->SBackGroundColor;
    CopyMap(gif->SColorMap, f.palette);
    int64_t pixels = 0;
    Frame pending;  // carries the graphic control of the next image
    for (;;) {
        GifRecordType type;
        if (Gif().DGifGetRecordType(gif, &type) == GIF_ERROR) Fail(gif->Error);
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (Gif().DGifGetImageDesc(gif) == GIF_ERROR) Fail(gif->Error);
            Frame fr = pending;
            pending = Frame();
            fr.left = gif->Image.Left; fr.top = gif->Image.Top;
            fr.width = gif->Image.Width; fr.height = gif->Image.Height;
            fr.interlace = gif->Image.Interlace;
            if (fr.width <= 0 || fr.height <= 0) IEFail("GIF: bad frame size");
            pixels += int64_t(fr.width) * fr.height;
            if (int64_t(fr.width) * fr.height > IEMaxImagePixels())
                throw EPictureTooLarge(fr.width, fr.height, IEMaxImagePixels());
            if (pixels > IEMaxImagePixels()) IEFail("GIF: image too large");
            CopyMap(gif->Image.ColorMap, fr.palette);
            fr.indices.resize(size_t(fr.width) * size_t(fr.height));
            if (fr.interlace) {
                static const int offs[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
                for (int pass = 0; pass < 4; ++pass)
                    for (int y = offs[pass]; y < fr.height; y += steps[pass])
                        if (Gif().DGifGetLine(gif, &fr.indices[size_t(y) * size_t(fr.width)], fr.width) == GIF_ERROR) Fail(gif->Error);
            } else {
                for (int y = 0; y < fr.height; ++y)
                    if (Gif().DGifGetLine(gif, &fr.indices[size_t(y) * size_t(fr.width)], fr.width) == GIF_ERROR) Fail(gif->Error);
            }
            f.frames.push_back(std::move(fr));
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (Gif().DGifGetExtension(gif, &code, &ext) == GIF_ERROR) Fail(gif->Error);
            std::string comment;
            bool first = true;
            while (ext) {
                if (code == GRAPHICS_EXT_FUNC_CODE && first && ext[0] >= 4) {
                    GraphicsControlBlock gcb;
                    Gif().DGifExtensionToGCB(ext[0], ext + 1, &gcb);
                    pending.delay = gcb.DelayTime;
                    pending.disposal = gcb.DisposalMode;
                    pending.transparent = gcb.TransparentColor;
                } else if (code == COMMENT_EXT_FUNC_CODE) {
                    comment.append(reinterpret_cast<char*>(ext + 1), ext[0]);
                }
                first = false;
                if (Gif().DGifGetExtensionNext(gif, &ext) == GIF_ERROR) Fail(gif->Error);
            }
            if (code == COMMENT_EXT_FUNC_CODE) f.comments.push_back(comment);
        }
    }
    if (f.frames.empty()) IEFail("GIF: no image in the file");
    if (f.width <= 0 || f.height <= 0) { f.width = f.frames[0].width; f.height = f.frames[0].height; }
    if (int64_t(f.width) * f.height > IEMaxImagePixels()) throw EPictureTooLarge(f.width, f.height, IEMaxImagePixels());
    return f;
}

// Composes frames one after the other, each onto what the frame before left after its
// disposal, as a viewer shows them. The canvas's alpha stays here, not in the bitmap, so a
// fully opaque frame costs no alpha channel made and dropped at every step.
struct Composer {
    explicit Composer(const GifFile& file) : f(file) {}
    const GifFile& f;
    int shown = -1;
    std::vector<uint8_t> alpha;          // of the canvas, width x height, unless opaque
    bool opaque = false;                 // every pixel of the canvas is set: alpha not kept
    std::vector<uint8_t> saved, savedA;  // under a frame disposed to the previous picture

    // The part of the canvas a frame covers; empty (x0 == x1 or y0 == y1) for a frame that
    // lies wholly outside, which a file may place anywhere up to 65535.
    struct Area { int x0, y0, x1, y1; };
    Area AreaOf(const Frame& fr) const {
        const int x0 = std::clamp(fr.left, 0, f.width), y0 = std::clamp(fr.top, 0, f.height);
        return {x0, y0, std::clamp(fr.left + fr.width, x0, f.width), std::clamp(fr.top + fr.height, y0, f.height)};
    }
    uint8_t* AlphaRow(int y) { return alpha.data() + size_t(y) * size_t(f.width); }

    void Reset(TIEBitmap& bmp) {
        IEAllocate(bmp, f.width, f.height);
        alpha.assign(size_t(f.width) * size_t(f.height), 0);
        opaque = false;
        shown = -1;
    }
    void KeepAlpha() {
        if (opaque) std::fill(alpha.begin(), alpha.end(), uint8_t(255));
        opaque = false;
    }

    void Next(TIEBitmap& bmp) {
        if (shown >= 0) Dispose(f.frames[size_t(shown)], bmp);
        const Frame& fr = f.frames[size_t(++shown)];
        const Area r = AreaOf(fr);
        const bool solid = fr.transparent < 0 || fr.transparent > 255;
        // A solid frame over the whole canvas needs no alpha: the common full-frame animation.
        if (solid && r.x0 == 0 && r.y0 == 0 && r.x1 == f.width && r.y1 == f.height && fr.disposal != DISPOSE_PREVIOUS)
            opaque = true;
        else
            KeepAlpha();
        if (fr.disposal == DISPOSE_PREVIOUS) {
            saved.clear();
            savedA.clear();
            for (int y = r.y0; y < r.y1; ++y) {
                const uint8_t* row = bmp.Scanline(y);
                saved.insert(saved.end(), row + 3 * r.x0, row + 3 * r.x1);
                savedA.insert(savedA.end(), AlphaRow(y) + r.x0, AlphaRow(y) + r.x1);
            }
        }
        // Indices past the palette show black. Without transparency each entry is written as
        // four bytes whose fourth the next pixel overwrites: much faster than three-byte copies.
        static_assert(std::endian::native == std::endian::little);
        uint32_t lut[256] = {};
        const std::vector<uint8_t>& pal = fr.palette.empty() ? f.palette : fr.palette;
        for (size_t i = 0; i < 256 && i * 3 + 2 < pal.size(); ++i)
            lut[i] = uint32_t(pal[i * 3 + 2]) | uint32_t(pal[i * 3 + 1]) << 8 | uint32_t(pal[i * 3]) << 16;
        if (r.x1 <= r.x0 || r.y1 <= r.y0) return;
        // Row addresses taken here: the bitmap is not touched from the helper threads.
        uint8_t* const base = bmp.Scanline(r.y0);
        const ptrdiff_t stride = r.y1 - r.y0 > 1 ? bmp.Scanline(r.y0 + 1) - base : 0;
        auto rows = [&, base, stride](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const uint8_t* s = &fr.indices[size_t(y - fr.top) * size_t(fr.width) + size_t(r.x0 - fr.left)];
                uint8_t* d = base + (y - r.y0) * stride + 3 * r.x0;
                uint8_t* ad = AlphaRow(y) + r.x0;
                const int last = r.x1 - 1;  // written with three bytes: the row may end there
                if (solid) {
                    int x = r.x0;
                    // Four pixels packed into twelve bytes: two stores instead of four.
                    for (; x + 4 <= r.x1; x += 4, s += 4, d += 12) {
                        const uint64_t lo =
                            uint64_t(lut[s[0]]) | uint64_t(lut[s[1]]) << 24 | uint64_t(lut[s[2]]) << 48;
                        const uint32_t hi = lut[s[2]] >> 16 | lut[s[3]] << 8;
                        std::memcpy(d, &lo, 8);
                        std::memcpy(d + 8, &hi, 4);
                    }
                    for (; x < last; ++x, ++s, d += 3) std::memcpy(d, &lut[*s], 4);
                    if (x == last) std::memcpy(d, &lut[*s], 3);
                    if (!opaque) std::memset(ad, 255, size_t(r.x1 - r.x0));
                    continue;
                }
                for (int x = r.x0; x <= last; ++x, ++s, d += 3, ++ad) {
                    if (*s == fr.transparent) continue;
                    std::memcpy(d, &lut[*s], 3);  // the next pixel may be transparent
                    *ad = 255;
                }
            }
        };
        // A large frame is shared out in bands of rows, so a playing full-screen GIF keeps up
        // with its delays.
        IERunPixelRows(r.x1 - r.x0, r.y1 - r.y0, [&](int begin, int end) { rows(r.y0 + begin, r.y0 + end); });
    }

    void Dispose(const Frame& fr, TIEBitmap& bmp) {
        const Area r = AreaOf(fr);
        if (fr.disposal == DISPOSE_BACKGROUND || fr.disposal == DISPOSE_PREVIOUS) KeepAlpha();
        if (fr.disposal == DISPOSE_BACKGROUND) {
            for (int y = r.y0; y < r.y1; ++y) {
                std::memset(bmp.Scanline(y) + 3 * r.x0, 0, size_t(3 * (r.x1 - r.x0)));
                std::memset(AlphaRow(y) + r.x0, 0, size_t(r.x1 - r.x0));
            }
        } else if (fr.disposal == DISPOSE_PREVIOUS && !saved.empty()) {
            const size_t width = size_t(r.x1 - r.x0);
            for (int y = r.y0; y < r.y1; ++y) {
                const size_t k = size_t(y - r.y0) * width;
                std::memcpy(bmp.Scanline(y) + 3 * r.x0, &saved[k * 3], width * 3);
                std::memcpy(AlphaRow(y) + r.x0, &savedA[k], width);
            }
        }
    }

    // The canvas's alpha goes into the bitmap only where a pixel is not fully opaque.
    void Finish(TIEBitmap& bmp) const {
        if (opaque) {
            if (bmp.HasAlphaChannel()) bmp.RemoveAlphaChannel();
            return;
        }
        uint64_t all = ~uint64_t(0);
        size_t i = 0;
        for (; i + 8 <= alpha.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, &alpha[i], 8);
            all &= word;
        }
        for (; i < alpha.size(); ++i) all &= alpha[i] | ~uint64_t(0xFF);
        if (all == ~uint64_t(0)) {
            if (bmp.HasAlphaChannel()) bmp.RemoveAlphaChannel();
            return;
        }
        TIEBitmap* a = bmp.AlphaChannel();
        for (int y = 0; y < f.height; ++y)
            std::memcpy(a->Scanline(y), alpha.data() + size_t(y) * size_t(f.width), size_t(f.width));
        a->Full = false;
    }
};

void Compose(const GifFile& f, int index, TIEBitmap& bmp)
{
    Composer c(f);
    c.Reset(bmp);
    for (int i = 0; i <= index; ++i) c.Next(bmp);
    c.Finish(bmp);
}

void Read(TStream& stream, TIEBitmap& bitmap, TIOParams& params)
{
    GifFile f = Decode(stream);
    params.ImageCount = int(f.frames.size());
    int index = std::clamp(params.ImageIndex, 0, params.ImageCount - 1);
    Compose(f, index, bitmap);
    params.GIF_DelayTime = f.frames[size_t(index)].delay;
    params.GIF_Version = AnsiString(f.version);
    for (const std::string& c : f.comments) params.GIF_Comments.Add(AnsiString(c));
    params.BitsPerSample = 8;
    params.SamplesPerPixel = 3;
}

Frame MakeFrame(const TIEBitmap& bmp, const TIOParams& p)
{
    Frame fr;
    fr.width = bmp.Width();
    fr.height = bmp.Height();
    bool alpha = IEHasTransparency(bmp);
    TIEBitmap rgb;
    rgb.Assign(&bmp);
    if (IEWantsGrey(p)) { rgb.SetPixelFormat(ie8g); rgb.SetPixelFormat(ie24RGB); }
    IEPalettized q = IEQuantize(rgb, alpha ? 255 : 256);
    fr.palette = q.palette;
    fr.indices = std::move(q.indices);
    if (alpha) {
        fr.transparent = int(fr.palette.size() / 3);
        fr.palette.insert(fr.palette.end(), {0, 0, 0});
        const TIEBitmap* a = bmp.AlphaChannelOrNull();
        for (int y = 0; y < fr.height; ++y)
            for (int x = 0; x < fr.width; ++x)
                if (a->Scanline(y)[x] < 128) fr.indices[size_t(y) * size_t(fr.width) + size_t(x)] = uint8_t(fr.transparent);
    }
    fr.delay = std::clamp(p.GIF_DelayTime, 0, 65535);
    fr.disposal = alpha ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    return fr;
}

struct Writer {
    GifFileType* gif = nullptr;
    ~Writer() { if (gif) { int e; Gif().EGifCloseFile(gif, &e); } }
};

ColorMapObject* MakeMap(const std::vector<uint8_t>& pal)
{
    int n = int(pal.size() / 3), size = 2;
    while (size < n) size *= 2;
    std::vector<GifColorType> colors(static_cast<size_t>(size));
    for (int i = 0; i < n; ++i) colors[size_t(i)] = {pal[size_t(i) * 3], pal[size_t(i) * 3 + 1], pal[size_t(i) * 3 + 2]};
    return Gif().MakeMapObject(size, colors.data());
}

// One frame: its graphic control (GIF89a only), its descriptor with its own palette, and its
// rows.
void PutFrame(GifFileType* gif, const Frame& fr, bool v89)
{
    if (v89) {
        GraphicsControlBlock gcb{fr.disposal, false, fr.delay, fr.transparent};
        GifByteType ext[4];
        size_t n = Gif().EGifGCBToExtension(&gcb, ext);
        if (Gif().EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext) == GIF_ERROR) Fail(gif->Error);
    }
    ColorMapObject* local = fr.palette.empty() ? nullptr : MakeMap(fr.palette);
    const int rc = Gif().EGifPutImageDesc(gif, fr.left, fr.top, fr.width, fr.height, false, local);
    Gif().FreeMapObject(local);
    if (rc == GIF_ERROR) Fail(gif->Error);
    for (int y = 0; y < fr.height; ++y)
        if (Gif().EGifPutLine(gif, const_cast<GifPixelType*>(&fr.indices[size_t(y) * size_t(fr.width)]), fr.width) == GIF_ERROR)
            Fail(gif->Error);
}

// The screen, the comments and, for an animation, the endless loop.
void PutHead(GifFileType* gif, const GifFile& f, bool v89, bool loop)
{
    Gif().EGifSetGifVersion(gif, v89);
    ColorMapObject* global = f.palette.empty() ? nullptr : MakeMap(f.palette);
    int rc = Gif().EGifPutScreenDesc(gif, f.width, f.height, 8, f.background, global);
    Gif().FreeMapObject(global);
    if (rc == GIF_ERROR) Fail(gif->Error);
    for (const std::string& c : f.comments)
        if (Gif().EGifPutComment(gif, c.c_str()) == GIF_ERROR) Fail(gif->Error);
    if (loop) {
        static const char app[] = "NETSCAPE2.0";
        static const unsigned char loop[3] = {1, 0, 0};  // repeat forever
        if (Gif().EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            Gif().EGifPutExtensionBlock(gif, 11, app) == GIF_ERROR || Gif().EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR ||
            Gif().EGifPutExtensionTrailer(gif) == GIF_ERROR)
            Fail(gif->Error);
    }
}

void Encode(TStream& out, const GifFile& f)
{
    int err = 0;
    Writer w;
    w.gif = Gif().EGifOpen(&out, OutputFn, &err);
    if (!w.gif) Fail(err);
    GifFileType* gif = w.gif;
    bool v89 = f.version != "GIF87a" || !f.comments.empty() || f.frames.size() > 1 ||
               std::any_of(f.frames.begin(), f.frames.end(), [](const Frame& fr) { return fr.delay || fr.transparent >= 0 || fr.disposal; });
    PutHead(gif, f, v89, f.frames.size() > 1);
    for (const Frame& fr : f.frames) PutFrame(gif, fr, v89);
    int e = 0;
    GifFileType* g = w.gif;
    w.gif = nullptr;
    if (Gif().EGifCloseFile(g, &e) == GIF_ERROR) Fail(e);
}

std::vector<std::string> CommentsOf(const TIOParams& p)
{
    std::vector<std::string> out;
    for (int i = 0; i < p.GIF_Comments.Count(); ++i) {
        std::string c = p.GIF_Comments[i].str();
        if (c.size() > 255) c.resize(255);  // one sub-block per comment line
        out.push_back(c);
    }
    return out;
}

void Write(TStream& stream, const TIEBitmap& bitmap, TIOParams& params)
{
    if (bitmap.Width() > 65535 || bitmap.Height() > 65535) throw EIEException("GIF: image too large for GIF");
    GifFile f;
    f.width = bitmap.Width();
    f.height = bitmap.Height();
    f.version = params.GIF_Version.str();
    f.comments = CommentsOf(params);
    f.frames.push_back(MakeFrame(bitmap, params));
    Encode(stream, f);
}

void Insert(const std::vector<uint8_t>& existing, TStream& out, const TIEBitmap& bitmap, TIOParams& params)
{
    if (existing.empty()) { Write(out, bitmap, params); return; }
    if (bitmap.Width() > 65535 || bitmap.Height() > 65535) throw EIEException("GIF: image too large for GIF");
    TMemoryStream mem;
    mem.WriteBuffer(existing.data(), int32_t(existing.size()));
    mem.SetPosition(0);
    GifFile f = Decode(mem);
    // Frames without their own palette keep the global one, which stays.
    int at = std::clamp(params.ImageIndex, 0, int(f.frames.size()));
    f.frames.insert(f.frames.begin() + at, MakeFrame(bitmap, params));
    f.width = std::max(f.width, bitmap.Width());
    f.height = std::max(f.height, bitmap.Height());
    if (f.version == "GIF87a") f.version = "GIF89a";
    Encode(out, f);
}

bool Detect(const uint8_t* h, size_t n) { return n >= 6 && (std::memcmp(h, "GIF87a", 6) == 0 || std::memcmp(h, "GIF89a", 6) == 0); }

}  // namespace

const IECodec kGIFCodec{ioGIF, Detect, Read, Write, Insert};

struct IEGifAnimation::Impl {
    GifFile file;
    Composer composer{file};
    explicit Impl(GifFile f) : file(std::move(f)) {}
};

IEGifAnimation::IEGifAnimation(TStream& stream) : impl_(std::make_unique<Impl>(Decode(stream))) {}
IEGifAnimation::~IEGifAnimation() = default;

int IEGifAnimation::FrameCount() const { return int(impl_->file.frames.size()); }
int IEGifAnimation::Delay(int frame) const { return impl_->file.frames[size_t(std::clamp(frame, 0, FrameCount() - 1))].delay; }
int IEGifAnimation::Shown() const { return impl_->composer.shown; }
void IEGifAnimation::Forget() { impl_->composer.shown = -1; }

void IEGifAnimation::Show(int frame, TIEBitmap& bitmap) {
    frame = std::clamp(frame, 0, FrameCount() - 1);
    Composer& c = impl_->composer;
    const bool follows = c.shown >= 0 && frame == c.shown + 1 && bitmap.Width() == impl_->file.width &&
                         bitmap.Height() == impl_->file.height && bitmap.PixelFormat() == ie24RGB;
    if (!follows) c.Reset(bitmap);
    while (c.shown < frame) c.Next(bitmap);
    c.Finish(bitmap);
}

// The frames go out as they come, into memory: the first is held until a second one says
// that the file is an animation (its loop block comes before the first frame), and the
// screen's size, written with the first two frames, is set to the largest frame at the end.
// The bytes are those of a file written with one frame and the others inserted one by one.
struct IEGifFrames::Impl {
    GifFile head;  // screen, version and comments of the first frame; its frame until the second
    TMemoryStream body;
    GifFileType* gif = nullptr;
    int count = 0;
    bool closed = false;
    ~Impl() {
        if (gif) {
            int e = 0;
            Gif().EGifCloseFile(gif, &e);
        }
    }
    void Close() {
        if (!gif) return;
        int e = 0;
        GifFileType* g = gif;
        gif = nullptr;
        if (Gif().EGifCloseFile(g, &e) == GIF_ERROR) Fail(e);
    }
};

IEGifFrames::IEGifFrames() : impl_(std::make_unique<Impl>()) {}
IEGifFrames::~IEGifFrames() = default;

int IEGifFrames::Count() const { return impl_->count; }

void IEGifFrames::Add(const TIEBitmap& bitmap, TIOParams& params)
{
    if (bitmap.Width() > 65535 || bitmap.Height() > 65535) throw EIEException("GIF: image too large for GIF");
    Impl& m = *impl_;
    if (m.closed) IEFail("GIF: the animation is already written");
    Frame fr = MakeFrame(bitmap, params);
    GifFile& f = m.head;
    if (m.count == 0) {
        f.width = bitmap.Width();
        f.height = bitmap.Height();
        f.version = params.GIF_Version.str();
        f.comments = CommentsOf(params);
        f.frames.push_back(std::move(fr));
        m.count = 1;
        return;
    }
    f.width = std::max(f.width, bitmap.Width());
    f.height = std::max(f.height, bitmap.Height());
    if (m.count == 1) {
        int err = 0;
        m.gif = Gif().EGifOpen(&m.body, OutputFn, &err);
        if (!m.gif) Fail(err);
        PutHead(m.gif, f, true, true);
        PutFrame(m.gif, f.frames.front(), true);
        f.frames.clear();
    }
    m.gif->SWidth = f.width;
    m.gif->SHeight = f.height;
    PutFrame(m.gif, fr, true);
    ++m.count;
}

void IEGifFrames::Write(TStream& out)
{
    Impl& m = *impl_;
    if (m.count == 0) IEFail("GIF: the animation has no frame");
    if (m.count == 1) {
        Encode(out, m.head);
        return;
    }
    m.Close();
    m.closed = true;
    // The logical screen's width and height, little-endian, behind the six bytes of the
    // signature.
    auto* bytes = static_cast<uint8_t*>(m.body.Memory());
    const int64_t size = m.body.Size();
    if (size < 10) IEFail("GIF: damaged animation");
    bytes[6] = uint8_t(m.head.width), bytes[7] = uint8_t(m.head.width >> 8);
    bytes[8] = uint8_t(m.head.height), bytes[9] = uint8_t(m.head.height >> 8);
    constexpr int64_t kChunk = 1 << 20;
    for (int64_t at = 0; at < size; at += kChunk) out.WriteBuffer(bytes + at, int32_t(std::min(kChunk, size - at)));
}
