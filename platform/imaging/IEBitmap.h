#pragma once
// The image layer's bitmap: 24-bit colour (B, G, R bytes, the main format) or 8-bit grey rows,
// top-down, each row padded to four bytes, with an optional alpha channel that is itself an
// 8-bit grey TIEBitmap of the same size. The pixels live in a class-library TBitmap (pf24bit
// or pf8bit), so the bitmap's TBitmap is a view of the same pixels, never a copy: what is
// drawn on its canvas is in the image. Switching that TBitmap's format (as drawing code does
// with an alpha channel, to 24 bits and back) switches this bitmap's format with it.

#include "platform/core/TObject.h"
#include "platform/imaging/IERender.h"

#include <cstdint>
#include <memory>

class TBitmap;

enum TIEPixelFormat : uint8_t { ienull, ie8g, ie24RGB };
// Where the pixels live. Every location keeps the rows in memory; ieTBitmap also guarantees
// that VclBitmap() is a class-library bitmap over those same rows.
enum TIEDataLocation : uint8_t { ieMemory, ieFile, ieTBitmap };

struct TRGB {
    uint8_t b, g, r;
    friend bool operator==(const TRGB&, const TRGB&) = default;
};

class TIEBitmap : public TObject {
public:
    TIEBitmap();
    TIEBitmap(int width, int height, TIEPixelFormat pixelFormat = ie24RGB);
    ~TIEBitmap() override;

    int Width() const;
    int Height() const;
    TIEPixelFormat PixelFormat() const;
    int BitCount() const;
    int RowLen() const;
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }

    // New size and format with pixels set to 0; an alpha channel follows the size and turns
    // fully opaque. False (and an empty bitmap) when the size is refused; EPictureMemory
    // (PictureMemory.h, and an empty bitmap) when memory runs out.
    bool Allocate(int width, int height, TIEPixelFormat pixelFormat = ie24RGB);
    void FreeImage();
    // Converts the pixels in place (colour to grey by luminance, grey to equal channels).
    void SetPixelFormat(TIEPixelFormat pixelFormat);
    // Keeps the pixels of the overlapping area; new pixels are filled with fill.
    void Resize(int width, int height, int32_t fill = 0);

    TIEDataLocation Location() const { return location_; }
    void SetLocation(TIEDataLocation location);
    // The class-library bitmap that holds the pixels (pf24bit for ie24RGB, pf8bit for ie8g).
    // Switches the location to ieTBitmap.
    TBitmap* VclBitmap();

    uint8_t* Scanline(int row);
    const uint8_t* Scanline(int row) const;
    uint8_t* ScanLine(int row) { return Scanline(row); }

    // ie8g pixels read as equal channels; writes to ie8g store the luminance.
    TRGB GetPixels(int x, int y) const;
    void SetPixels(int x, int y, TRGB value);
    uint8_t GetAlpha(int x, int y) const;        // 255 without an alpha channel
    void SetAlpha(int x, int y, uint8_t value);  // creates the alpha channel

    // Colour in the class library's encoding (0x00BBGGRR); an ie8g bitmap stores the low byte.
    void Fill(int32_t color);
    void FillRect(int x1, int y1, int x2, int y2, int32_t color);  // inclusive corners, clipped
    // True when every colour byte of every pixel is zero (the alpha channel is not looked at).
    bool IsAllBlack() const;

    // The alpha channel: created on first use, fully opaque and marked Full.
    TIEBitmap* AlphaChannel();
    const TIEBitmap* AlphaChannelOrNull() const { return alpha_.get(); }
    bool HasAlphaChannel() const { return alpha_ != nullptr; }
    // merge: the colours are first blended onto background where the alpha is below 255.
    void RemoveAlphaChannel(bool merge = false, int32_t background = 0xFFFFFF);
    // Sets Full from the alpha pixels (true when every value is 255).
    void SyncFull();
    // Set on an alpha channel whose every value is known to be 255; drawing code clears it.
    bool Full = false;

    // Copies size, format, pixels and alpha channel. Memory for them that cannot be had raises
    // EPictureMemory, the bitmap then empty: a step that replaces a picture by one it made
    // moves it over with TakeOver, which needs none.
    void Assign(const TIEBitmap* source);
    // Copies size, format and pixels; the own alpha channel stays when the size is unchanged.
    void AssignImage(const TIEBitmap* source);
    // As Assign, but the pixels (and alpha values) move over instead of being copied, and
    // source is left empty. The class-library bitmap and an own alpha channel stay the same
    // objects.
    void TakeOver(TIEBitmap& source);
    // As Assign, but the pixels are shared until either bitmap writes (no copy now). Not for a
    // bitmap whose rows several threads will write at once.
    void Share(const TIEBitmap* source);
    // The pixels of a pf24bit or pf8bit source are shared as Share does; others are converted
    // (EPictureMemory when that cannot be had, this bitmap then as it was).
    void CopyFromTBitmap(TBitmap* source);
    void CopyToTBitmap(TBitmap* dest) const;

    // Stretches the source rectangle into the destination rectangle, replacing the pixels
    // there; transparency below 255 mixes with what was there. The alpha values travel too
    // (scaled by transparency) when this bitmap or dest has an alpha channel.
    void StretchRectTo(TIEBitmap* dest, int xDst, int yDst, int dxDst, int dyDst, int xSrc, int ySrc,
                       int dxSrc, int dySrc, TResampleFilter filter = rfNone, int transparency = 255) const;
    // Composites the source rectangle onto dest's rectangle: this bitmap's alpha (when
    // enableAlpha) times opacity/255 decides how much of the blended colour covers dest; with
    // solidBackground the source is first laid on background. dest's alpha becomes the union.
    void RenderToTIEBitmap(TIEBitmap* dest, int xDst, int yDst, int dxDst, int dyDst, int xSrc, int ySrc,
                           int dxSrc, int dySrc, bool enableAlpha = true, bool solidBackground = false,
                           int32_t background = 0, int opacity = 255, TResampleFilter filter = rfNone,
                           TIERenderOperation operation = ielNormal) const;
    // The same onto a class-library bitmap (24- or 32-bit; the fourth byte is left alone).
    void RenderToTBitmap(TBitmap* dest, int xDst, int yDst, int dxDst, int dyDst, int xSrc, int ySrc,
                         int dxSrc, int dySrc, bool enableAlpha = true, bool solidBackground = false,
                         int32_t background = 0, int opacity = 255, TResampleFilter filter = rfNone,
                         TIERenderOperation operation = ielNormal) const;
    // RenderToTIEBitmap with this bitmap's alpha, times transparency / 255.
    void RenderToTIEBitmapEx(TIEBitmap* dest, int xDst, int yDst, int dxDst, int dyDst, int xSrc, int ySrc,
                             int dxSrc, int dySrc, int transparency = 255, TResampleFilter filter = rfNone,
                             TIERenderOperation operation = ielNormal) const;
    // Copies the width x height pixels at (xSrc, ySrc) to (xDst, yDst) of dest (which may be
    // this bitmap; overlapping rectangles copy as if through a buffer), clipped to both. With
    // copyAlpha the alpha values travel too (255 where this bitmap has none), dest getting an
    // alpha channel when this one has one.
    void CopyRectTo(TIEBitmap* dest, int xSrc, int ySrc, int xDst, int yDst, int width, int height,
                    bool copyAlpha = true) const;
    // Renders the whole bitmap (a negative size means the source size) into dest at (x, y)
    // with its alpha channel, as RenderToTIEBitmap.
    void MergeWithAlpha(TIEBitmap* dest, int x = 0, int y = 0, int width = -1, int height = -1,
                        int opacity = 255, TResampleFilter filter = rfNone,
                        TIERenderOperation operation = ielNormal) const;

    // New size and format; the pixels are set to 0 only with clear (without it, for a caller
    // that writes every byte). False (and an empty bitmap) when the size is refused;
    // EPictureMemory (and an empty bitmap) when memory runs out.
    bool Reshape(int width, int height, TIEPixelFormat pixelFormat, bool clear);

private:
    void Release();
    TIEDataLocation location_ = ieMemory;
    std::unique_ptr<TBitmap> bmp_;
    std::unique_ptr<TIEBitmap> alpha_;
};

// Equal size, format and pixels (padding bytes are not compared); with checkAlpha the alpha
// values must match too, a missing channel counting as fully opaque.
bool BitmapCompareXEx(const TIEBitmap* a, const TIEBitmap* b, bool checkAlpha = true);

// The largest number of pixels a bitmap may hold; larger allocations and images are refused.
int64_t IEMaxImagePixels();
void IESetMaxImagePixels(int64_t pixels);
