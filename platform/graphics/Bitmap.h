#pragma once
// Device-independent bitmaps in plain memory. Rows run top-down, each
// ((Width x bits + 31) / 32) x 4 bytes long; pixels are B,G,R for pf24bit and B,G,R,X for
// pf32bit (the fourth byte is data, not alpha: drawing treats every pixel as opaque).
// pf8bit holds grey levels, pf1bit black (0) and white (1), pf4bit the 16 standard
// colours, pf15bit and pf16bit 5-5-5 and 5-6-5 words. New pixels are black (0).
//
// Copies share their pixels until one of them writes (Assign costs no copy of the pixels):
// the writing accessors (ScanLine, Bits, SetPixel, Canvas drawing) give the bitmap pixels
// of its own first. A pointer they gave is good for writing until the bitmap is next
// assigned to another one or resized.

#include "platform/graphics/Color.h"
#include "platform/graphics/Graphic.h"

#include <cstdint>
#include <memory>

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
PICTAVO_ENUM_INFO(TPixelFormat, "pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit",
                  "pf32bit", "pfCustom")

enum TBitmapHandleType { bmDIB, bmDDB };
PICTAVO_ENUM_INFO(TBitmapHandleType, "bmDIB", "bmDDB")

// tmAuto: the transparent colour is the bottom-left pixel; tmFixed: TransparentColor.
enum TTransparentMode { tmAuto, tmFixed };
PICTAVO_ENUM_INFO(TTransparentMode, "tmAuto", "tmFixed")
// afDefined: the fourth byte of a pf32bit bitmap is its alpha (not premultiplied). Only
// the pictures that know it (button glyphs, image lists) read it; drawing stays opaque.
enum TAlphaFormat { afIgnored, afDefined };
PICTAVO_ENUM_INFO(TAlphaFormat, "afIgnored", "afDefined")

class TBitmap : public TGraphic {
    PICTAVO_CLASS(TBitmap)
public:
    TBitmap();
    TBitmap(int width, int height, TPixelFormat format = pf32bit);
    ~TBitmap() override;

    // Copy of another bitmap (pixels, format, transparency, alpha format); nullptr empties it.
    void Assign(TPersistent* Source) override;
    // Takes the size, format and pixels of source, which is left empty, without copying the
    // pixels; this bitmap keeps its transparency, alpha format and canvas.
    void AdoptPixels(TBitmap& source);

    bool Empty() const override { return width_ == 0 || height_ == 0; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int v) override;
    void SetHeight(int v) override;
    // Keeps the pixels of the overlapping top-left part; new pixels are black. Negative
    // sizes count as 0; a size whose buffer cannot be had raises EPictureMemory
    // (PictureMemory.h) and leaves the bitmap as it was.
    void SetSize(int width, int height) override;
    // For a caller that writes every pixel itself (a screen grab): the old pixels are not
    // kept and new ones are not cleared, so they hold whatever a reused buffer held.
    void SetSizeUncleared(int width, int height);

    // pfDevice means pf32bit here. Changing the format converts the pixels (colours to pf8bit
    // become grey levels; to pf32bit the fourth byte becomes 0). pfCustom raises
    // EInvalidGraphicOperation.
    TPixelFormat PixelFormat() const { return format_; }
    void SetPixelFormat(TPixelFormat v);
    static int BitsPerPixel(TPixelFormat format);
    static int BytesPerScanline(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }
    int Stride() const { return stride_; }

    // Row y (0 = top); raises EInvalidGraphicOperation "Scan line index out of range".
    uint8_t* ScanLine(int y);
    const uint8_t* ScanLine(int y) const;
    // The whole pixel buffer (Stride() x Height() bytes), null when empty.
    uint8_t* Bits() {
        Unshare();
        return bits_.get();
    }
    const uint8_t* Bits() const { return bits_.get(); }
    // Tells the bitmap that its pixels were changed through ScanLine or Bits.
    void PixelsChanged() { Changed(); }

    // The canvas that draws on this bitmap; created on first use, owned by the bitmap.
    TCanvas* Canvas();

    // Pixel as a colour (-1 outside); works in every format.
    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    TColor TransparentColor() const;  // tmAuto: the bottom-left pixel (clDefault when empty)
    void SetTransparentColor(TColor v);  // clDefault returns to tmAuto
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode v);
    TAlphaFormat AlphaFormat() const { return alphaFormat_; }
    void SetAlphaFormat(TAlphaFormat v) { alphaFormat_ = v; }

    TBitmapHandleType HandleType() const { return bmDIB; }
    void SetHandleType(TBitmapHandleType) {}
    void Dormant() {}
    void FreeImage() {}
    bool Monochrome() const { return format_ == pf1bit; }

    // BMP files and streams (the imaging layer reads and writes the other formats).
    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;

    void Draw(TCanvas* canvas, const TRect& rect) override;

    // Pixels as 0x00RRGGBB (Qt's RGB32 order): convenient for comparing and copying.
    uint32_t PixelRGB(int x, int y) const;

private:
    struct CanvasTarget;
    // Hands large buffers back to a small process-wide store for the next bitmap of about
    // that size.
    struct PixelRelease {
        PixelRelease() noexcept : bytes(0) {}
        explicit PixelRelease(size_t size) noexcept : bytes(size) {}
        void operator()(uint8_t* p) const;
        size_t bytes;
    };
    // For a picture of width x height; EPictureMemory when the memory cannot be had.
    static std::shared_ptr<uint8_t[]> TakePixels(size_t bytes, int width, int height);
    friend std::shared_ptr<uint8_t[]> KeptBuffer(size_t bytes, int width, int height);
    // Pixels of its own before a write: a copy when another bitmap shares them.
    void Unshare();
    // Keep: the overlapping old pixels stay and new ones are black; None: neither.
    enum class Fill { Keep, None };
    void Allocate(int width, int height, TPixelFormat format, Fill fill);
    void CanvasChanged(TObject* Sender);

    int width_ = 0;
    int height_ = 0;
    TPixelFormat format_ = pfDevice;
    int stride_ = 0;
    std::shared_ptr<uint8_t[]> bits_;
    std::unique_ptr<CanvasTarget> target_;
    TCanvas* canvas_ = nullptr;
    TColor transparentColor_ = clDefault;
    TTransparentMode transparentMode_ = tmAuto;
    TAlphaFormat alphaFormat_ = afIgnored;
};

// A scratch buffer of at least bytes, for a picture of width x height, from the store that
// keeps freed screen-sized buffers for a while; back to it once the last owner lets go. Raises
// EPictureMemory (PictureMemory.h) when memory is short.
std::shared_ptr<uint8_t[]> KeptBuffer(size_t bytes, int width, int height);
