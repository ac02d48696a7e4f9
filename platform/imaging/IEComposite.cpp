#include "platform/imaging/IEComposite.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <vector>

namespace {
inline uint8_t Div255(int v) { return uint8_t((v + 128 + ((v + 128) >> 8)) >> 8); }
inline uint8_t Luma(const uint8_t* p) { return uint8_t((p[2] * 77 + p[1] * 150 + p[0] * 29 + 128) >> 8); }
}  // namespace

void IERender(const TIEBitmap& src, IERenderTarget& t, IERenderRequest r)
{
    if (src.IsEmpty() || r.dxDst <= 0 || r.dyDst <= 0 || r.dxSrc <= 0 || r.dySrc <= 0) return;
    // Keep the source rectangle inside the bitmap, moving the destination edges with it.
    {
        double fx = double(r.dxDst) / r.dxSrc, fy = double(r.dyDst) / r.dySrc;
        int x0 = std::max(r.xSrc, 0), y0 = std::max(r.ySrc, 0);
        int x1 = std::min(r.xSrc + r.dxSrc, src.Width()), y1 = std::min(r.ySrc + r.dySrc, src.Height());
        if (x0 >= x1 || y0 >= y1) return;
        int nx = r.xDst + int((x0 - r.xSrc) * fx), ny = r.yDst + int((y0 - r.ySrc) * fy);
        int nx1 = r.xDst + int((x1 - r.xSrc) * fx + 0.5), ny1 = r.yDst + int((y1 - r.ySrc) * fy + 0.5);
        if (x0 != r.xSrc || x1 != r.xSrc + r.dxSrc) { r.xDst = nx; r.dxDst = std::max(nx1 - nx, 1); }
        if (y0 != r.ySrc || y1 != r.ySrc + r.dySrc) { r.yDst = ny; r.dyDst = std::max(ny1 - ny, 1); }
        r.xSrc = x0; r.ySrc = y0; r.dxSrc = x1 - x0; r.dySrc = y1 - y0;
    }
    int cx0 = std::max(r.xDst, 0), cy0 = std::max(r.yDst, 0);
    int cx1 = std::min(r.xDst + r.dxDst, t.width), cy1 = std::min(r.yDst + r.dyDst, t.height);
    if (cx0 >= cx1 || cy0 >= cy1) return;

    const bool srcGrey = src.PixelFormat() == ie8g;
    const TIEBitmap* srcAlpha = src.AlphaChannelOrNull();
    const bool useAlpha = srcAlpha && (r.enableAlpha || r.replace);
    // Source pixel for a destination pixel: straight from the bitmap when no filter is
    // wanted (or the block would be huge), else from a resampled block of the visible part.
    std::vector<uint8_t> block, blockA;
    int bw = cx1 - cx0, bh = cy1 - cy0;
    bool resampled = false;
    bool sameSize = r.dxDst == r.dxSrc && r.dyDst == r.dySrc;
    if (r.filter != rfNone && r.filter != rfNearest && !sameSize &&
        int64_t(r.dxDst) * r.dyDst <= int64_t(1) << 26) {
        // Resample the whole rectangle once, straight from the bitmap's rows, then use its
        // visible part. Memory for that which cannot be had leaves the nearest pixels: a
        // picture shown unsmoothed rather than not at all.
        try {
            const int channels = srcGrey ? 1 : 3;
            std::vector<uint8_t> full(size_t(r.dxDst) * size_t(r.dyDst) * size_t(channels));
            IEResampleBlock(src.Scanline(r.ySrc) + size_t(r.xSrc) * size_t(channels), src.RowLen(), r.dxSrc, r.dySrc,
                            channels, full.data(), r.dxDst * channels, r.dxDst, r.dyDst, r.filter);
            std::vector<uint8_t> fullA;
            if (useAlpha) {
                fullA.resize(size_t(r.dxDst) * size_t(r.dyDst));
                IEResampleBlock(srcAlpha->Scanline(r.ySrc) + r.xSrc, srcAlpha->RowLen(), r.dxSrc, r.dySrc, 1,
                                fullA.data(), r.dxDst, r.dxDst, r.dyDst, r.filter);
            }
            block.resize(size_t(bw) * size_t(bh) * 3);
            if (useAlpha) blockA.resize(size_t(bw) * size_t(bh));
            for (int y = 0; y < bh; ++y) {
                const size_t fy = size_t(cy0 - r.yDst + y) * size_t(r.dxDst) + size_t(cx0 - r.xDst);
                uint8_t* to = &block[size_t(y) * size_t(bw) * 3];
                if (srcGrey)
                    for (size_t x = 0; x < size_t(bw); ++x) to[3 * x] = to[3 * x + 1] = to[3 * x + 2] = full[fy + x];
                else
                    std::copy_n(&full[fy * 3], size_t(bw) * 3, to);
                if (useAlpha) std::copy_n(&fullA[fy], size_t(bw), &blockA[size_t(y) * size_t(bw)]);
            }
            resampled = true;
        } catch (const std::bad_alloc&) {
            block = {};
            blockA = {};
        }
    }
    std::vector<int> xs(static_cast<size_t>(bw));
    for (int x = 0; x < bw; ++x)
        xs[size_t(x)] = r.xSrc + int(int64_t(cx0 - r.xDst + x) * r.dxSrc / r.dxDst);

    const int opacity = std::clamp(r.opacity, 0, 255);
    const uint8_t bg[3] = {uint8_t(r.background >> 16), uint8_t(r.background >> 8), uint8_t(r.background)};
    const int bpp = t.bytesPerPixel;
    for (int y = 0; y < bh; ++y) {
        int dy = cy0 + y;
        uint8_t* drow = t.row(dy) + size_t(cx0) * size_t(bpp);
        uint8_t* darow = t.alpha ? t.alpha->Scanline(dy) + cx0 : nullptr;
        int sy = r.ySrc + int(int64_t(dy - r.yDst) * r.dySrc / r.dyDst);
        const uint8_t* srow = resampled ? nullptr : src.Scanline(sy);
        const uint8_t* sarow = (!resampled && useAlpha) ? srcAlpha->Scanline(sy) : nullptr;
        for (int x = 0; x < bw; ++x) {
            uint8_t s[3];
            int sa;
            if (resampled) {
                const uint8_t* p = &block[(size_t(y) * size_t(bw) + size_t(x)) * 3];
                s[0] = p[0]; s[1] = p[1]; s[2] = p[2];
                sa = useAlpha ? blockA[size_t(y) * size_t(bw) + size_t(x)] : 255;
            } else {
                int sx = xs[size_t(x)];
                if (srcGrey) s[0] = s[1] = s[2] = srow[sx];
                else { s[0] = srow[3 * sx]; s[1] = srow[3 * sx + 1]; s[2] = srow[3 * sx + 2]; }
                sa = sarow ? sarow[sx] : 255;
            }
            uint8_t* d = drow + size_t(x) * size_t(bpp);
            uint8_t dc[3];
            if (bpp == 1) dc[0] = dc[1] = dc[2] = d[0];
            else { dc[0] = d[0]; dc[1] = d[1]; dc[2] = d[2]; }
            uint8_t out[3];
            int outA = darow ? darow[x] : 255;
            if (r.replace) {
                if (opacity == 255) { out[0] = s[0]; out[1] = s[1]; out[2] = s[2]; }
                else for (int c = 0; c < 3; ++c) out[c] = Div255(s[c] * opacity + dc[c] * (255 - opacity));
                if (darow) outA = useAlpha ? Div255(sa * opacity) : std::max(outA, opacity);
            } else {
                if (r.solidBackground) {
                    for (int c = 0; c < 3; ++c) s[c] = Div255(s[c] * sa + bg[c] * (255 - sa));
                    sa = 255;
                }
                int a = Div255(sa * opacity);
                if (a == 0) continue;
                uint8_t b[3];
                if (r.operation == ielNormal) { b[0] = s[0]; b[1] = s[1]; b[2] = s[2]; }
                else IEBlendPixel(r.operation, s, dc, b);
                if (!darow || darow[x] == 255) {
                    for (int c = 0; c < 3; ++c) out[c] = Div255(b[c] * a + dc[c] * (255 - a));
                } else {
                    // Source over a partly transparent destination: the blend applies only
                    // where the destination is there.
                    int da = darow[x];
                    int oa = a + Div255(da * (255 - a));
                    for (int c = 0; c < 3; ++c) {
                        int num = a * Div255(da * b[c] + (255 - da) * s[c]) + (255 - a) * Div255(da * dc[c]);
                        out[c] = oa ? uint8_t(std::min(255, (num + oa / 2) / oa)) : 0;
                    }
                    outA = oa;
                }
            }
            if (bpp == 1) d[0] = Luma(out);
            else { d[0] = out[0]; d[1] = out[1]; d[2] = out[2]; }
            if (darow) {
                darow[x] = uint8_t(outA);
                if (outA != 255) t.alpha->Full = false;
            }
        }
    }
}

namespace {
IERenderRequest RequestOf(int xDst, int yDst, int dxDst, int dyDst, int xSrc, int ySrc, int dxSrc, int dySrc,
                          bool enableAlpha, bool solidBackground, int32_t background, int opacity,
                          TResampleFilter filter, TIERenderOperation operation)
{
    IERenderRequest r{xDst, yDst, dxDst, dyDst, xSrc, ySrc, dxSrc, dySrc};
    r.enableAlpha = enableAlpha;
    r.solidBackground = solidBackground;
    r.background = background;
    r.opacity = opacity;
    r.filter = filter;
    r.operation = operation;
    return r;
}

IERenderTarget TargetOf(TIEBitmap* dest)
{
    IERenderTarget t;
    t.width = dest->Width();
    t.height = dest->Height();
    t.bytesPerPixel = dest->PixelFormat() == ie8g ? 1 : 3;
    t.row = [dest](int y) { return dest->Scanline(y); };
    t.alpha = dest->HasAlphaChannel() ? dest->AlphaChannel() : nullptr;
    return t;
}
}  // namespace

void TIEBitmap::StretchRectTo(TIEBitmap* dest, int xDst, int yDst, int dxDst, int dyDst, int xSrc, int ySrc,
                              int dxSrc, int dySrc, TResampleFilter filter, int transparency) const
{
    if (!dest || dest->IsEmpty()) return;
    // A source with alpha gives the destination an alpha channel to receive it.
    if (HasAlphaChannel()) dest->AlphaChannel();
    IERenderTarget t = TargetOf(dest);
    IERenderRequest r{xDst, yDst, dxDst, dyDst, xSrc, ySrc, dxSrc, dySrc};
    r.filter = filter;
    r.opacity = transparency;
    r.replace = true;
    IERender(*this, t, r);
}

void TIEBitmap::RenderToTIEBitmap(TIEBitmap* dest, int xDst, int yDst, int dxDst, int dyDst, int xSrc, int ySrc,
                                  int dxSrc, int dySrc, bool enableAlpha, bool solidBackground, int32_t background,
                                  int opacity, TResampleFilter filter, TIERenderOperation operation) const
{
    if (!dest || dest->IsEmpty()) return;
    IERenderTarget t = TargetOf(dest);
    IERender(*this, t, RequestOf(xDst, yDst, dxDst, dyDst, xSrc, ySrc, dxSrc, dySrc, enableAlpha, solidBackground,
                                 background, opacity, filter, operation));
}

void TIEBitmap::MergeWithAlpha(TIEBitmap* dest, int x, int y, int width, int height, int opacity,
                               TResampleFilter filter, TIERenderOperation operation) const
{
    if (width < 0) width = Width();
    if (height < 0) height = Height();
    RenderToTIEBitmap(dest, x, y, width, height, 0, 0, Width(), Height(), true, false, 0, opacity, filter, operation);
}

void TIEBitmap::RenderToTBitmap(TBitmap* dest, int xDst, int yDst, int dxDst, int dyDst, int xSrc, int ySrc,
                                int dxSrc, int dySrc, bool enableAlpha, bool solidBackground, int32_t background,
                                int opacity, TResampleFilter filter, TIERenderOperation operation) const
{
    if (!dest || dest->Empty()) return;
    TPixelFormat original = dest->PixelFormat();
    // Rows this routine can write: grey, 24 and 32 bits; other formats pass through 24 bits.
    bool convert = original != pf8bit && original != pf24bit && original != pf32bit && original != pfDevice;
    if (convert) dest->SetPixelFormat(pf24bit);
    IERenderTarget t;
    t.width = dest->Width();
    t.height = dest->Height();
    TPixelFormat pf = dest->PixelFormat();
    t.bytesPerPixel = pf == pf8bit ? 1 : (pf == pf24bit ? 3 : 4);
    t.row = [dest](int y) { return dest->Bits() + size_t(y) * size_t(dest->Stride()); };
    IERender(*this, t, RequestOf(xDst, yDst, dxDst, dyDst, xSrc, ySrc, dxSrc, dySrc, enableAlpha, solidBackground,
                                 background, opacity, filter, operation));
    if (convert) dest->SetPixelFormat(original);
    dest->PixelsChanged();
}
