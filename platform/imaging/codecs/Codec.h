#pragma once
// Internal: one codec per file format behind one registry. A reader starts at the stream's
// position, decodes params.ImageIndex into the bitmap (24-bit, with an alpha channel when
// the file has one), fills what it learns into params, and leaves the position right behind
// the image's last byte where the format makes that possible. Damaged data raises
// EIEException, a size above the pixel limit EPictureTooLarge, memory that cannot be had
// EPictureMemory (or std::bad_alloc from a codec's own rows); nothing of a library's error
// handling leaves the codec's file.

#include "platform/core/Exceptions.h"
#include "platform/core/LazyLibrary.h"
#include "platform/core/Streams.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IERowSource.h"
#include "platform/imaging/IOParams.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

PICTAVO_EXCEPTION(EIEException, Exception);

struct IECodec {
    TIOFileType type;
    bool (*detect)(const uint8_t* head, size_t size);   // null: never chosen by content
    void (*read)(TStream& stream, TIEBitmap& bitmap, TIOParams& params);  // null: write only
    void (*write)(TStream& stream, const TIEBitmap& bitmap, TIOParams& params);  // null: read only
    // Multi-image formats: writes the file held in existing (empty: none yet) with the bitmap
    // inserted as image params.ImageIndex.
    void (*insert)(const std::vector<uint8_t>& existing, TStream& out, const TIEBitmap& bitmap, TIOParams& params);
    // Writers that take the rows a band at a time and so need no whole picture (write then
    // writes a bitmap's own rows through it); null: the writer needs the whole bitmap.
    void (*writeRows)(TStream& stream, TIERowSource& rows, TIOParams& params) = nullptr;
};

// PDF documents built page by page (codecs/PdfCodec.cpp).
struct IEPdfPages {
    struct Page {
        std::vector<uint8_t> data;  // the image samples, encoded
        const char* filter;         // "DCTDecode", "FlateDecode" or "" (raw)
        int pixelWidth, pixelHeight, components;
        double width, height;       // page size in points
    };
    std::vector<Page> pages;
};
void IEPdfAddPage(IEPdfPages& pages, const TIEBitmap& bitmap, const TIOParams& params);
void IEPdfWrite(TStream& out, const IEPdfPages& pages, const TIOParams& params);

// A JPEG read at the smallest DCT scale (1/8 to 1) whose picture still covers the image
// fitted into boxWidth x boxHeight (aspect kept): the reduced read behind thumbnails.
void IEReadJpegReduced(TStream& stream, TIEBitmap& bitmap, TIOParams& params, int boxWidth, int boxHeight);

// An animated GIF decoded once and shown frame by frame (the view's playback). Show composes
// the frame right after the one shown last onto the bitmap's picture; any other frame is
// composed from the first. Decoding raises EIEException as the reader does.
class IEGifAnimation {
public:
    explicit IEGifAnimation(TStream& stream);
    ~IEGifAnimation();
    int FrameCount() const;
    int Delay(int frame) const;  // hundredths of a second, as stored
    int Shown() const;           // -1 before the first Show
    void Show(int frame, TIEBitmap& bitmap);
    // The next Show composes from the first frame (the bitmap was changed meanwhile).
    void Forget();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// An animated GIF written frame by frame in one pass: every frame is quantized and encoded
// as it is added, and nothing written is read back. Write gives the whole file, whose screen
// is as large as the largest frame; one frame makes the file the GIF writer makes of it.
// Raises EIEException as the writer does.
class IEGifFrames {
public:
    IEGifFrames();
    ~IEGifFrames();
    void Add(const TIEBitmap& bitmap, TIOParams& params);
    int Count() const;
    void Write(TStream& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

const IECodec* IEFindCodec(TIOFileType type);
// The codec whose signature the first bytes carry; null when none.
const IECodec* IEDetectCodec(const uint8_t* head, size_t size);
inline constexpr size_t ieDetectBytes = 64;

// Helpers shared by the codecs.
[[noreturn]] void IEFail(const char* format, const char* detail = "");
// The function table of a codec's library, loaded by its first use; a library that cannot be
// loaded fails the codec as damaged data does, with a message that names the library.
template <class Api>
const Api& IELibrary() {
    try {
        return LazyTable<Api>();
    } catch (const ELibraryMissing& e) {
        throw EIEException(e.Message);
    }
}
// Raises EPictureTooLarge for a size above the pixel limit: a header's size is checked
// before its data, so that a picture too large is named so, not as a file cut short.
void IECheckSize(int64_t width, int64_t height);
// Allocates the bitmap after checking the size against the pixel limit (IECheckSize).
void IEAllocate(TIEBitmap& bitmap, int64_t width, int64_t height, TIEPixelFormat pf = ie24RGB);
// Whether a save should write grey (1 sample) and whether bilevel (1 bit).
inline bool IEWantsGrey(const TIOParams& p) { return p.SamplesPerPixel == 1; }
inline bool IEWantsBilevel(const TIOParams& p) { return p.SamplesPerPixel == 1 && p.BitsPerSample == 1; }
// True when the bitmap has an alpha channel with a value below 255.
bool IEHasTransparency(const TIEBitmap& bitmap);
// Reads exactly count bytes or raises EIEException "unexpected end of data".
void IEReadExact(TStream& stream, void* buffer, size_t count);
std::vector<uint8_t> IEReadRest(TStream& stream);
// Samples of a document image (R, G, B or grey, top-down rows without padding), with the
// alpha channel laid on white; and the same as a JPEG stream without metadata.
std::vector<uint8_t> IEDocumentSamples(const TIEBitmap& bitmap, bool grey);
std::vector<uint8_t> IEDocumentJpeg(const TIEBitmap& bitmap, const TIOParams& params, bool grey);
// Page size in points: from the pixels and the DPI (72 when unknown).
void IEPageSize(const TIEBitmap& bitmap, const TIOParams& params, double& width, double& height);
// Rows of 8-bit grey taken from a 24-bit or grey bitmap, or from a row of such a bitmap.
void IEGreyRow(const TIEBitmap& bitmap, int y, uint8_t* out);
void IEGreyRow(const uint8_t* row, TIEPixelFormat format, int width, uint8_t* out);

// The rows of a source read one after another in one direction: the band that holds a row
// asked for is made when the band made last does not hold it. Bands are at most a few
// megabytes, so that a writer's stop is asked for often.
class IERowReader {
public:
    explicit IERowReader(TIERowSource& rows, bool bottomUp = false);
    const uint8_t* Row(int y);
    // Null unless the source is Transparent.
    const uint8_t* AlphaRow(int y);

private:
    void Reach(int y);
    TIERowSource& rows_;
    bool bottomUp_;
    int bandRows_;
    int top_ = 0, bottom_ = 0;  // the band made last
};
// Text helpers for comment fields.
AnsiString IELatin1ToUtf8(const std::string& latin1);
bool IEUtf8ToLatin1(const AnsiString& utf8, std::string& latin1);  // false: not representable
std::vector<AnsiString> IESplitLines(const AnsiString& text);

extern const IECodec kJPEGCodec, kPNGCodec, kTIFFCodec, kGIFCodec, kBMPCodec, kPCXCodec, kDCXCodec,
    kTGACodec, kPXMCodec, kWBMPCodec, kJP2Codec, kJ2KCodec, kPDFCodec, kPSCodec, kEMFCodec, kICOCodec,
    kCURCodec, kWMFCodec;
