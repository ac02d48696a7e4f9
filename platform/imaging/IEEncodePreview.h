#pragma once
// What a save would write: a copy of an image encoded with given parameters on a worker
// thread, the encoded size, and the encoded data decoded again (so lossy settings show).
// A picture larger than kIEPreviewPixels is encoded as a reduced copy, made on the worker, and
// its size estimated from that copy's: a preview costs about the same at any size, so the
// calling thread never waits long for one (a request shares the pixels, it copies none).
// Requests coalesce: while one encodes, only the newest waiting one runs next. The answer
// reaches the main thread through TThread's queue; none arrives once the object is gone
// (its destructor waits for the encoding under way).

#include "platform/core/AnsiString.h"
#include "platform/core/TObject.h"
#include "platform/imaging/IOParams.h"

#include <cstdint>
#include <functional>
#include <memory>

class TIEBitmap;

// Pictures with more pixels than this are previewed from a reduced copy; JPEG 2000, whose
// encoder is about twenty times slower than the others, from one of at most
// kIEPreviewPixelsJpeg2000.
inline constexpr int64_t kIEPreviewPixels = 2560 * 1440;
inline constexpr int64_t kIEPreviewPixelsJpeg2000 = 512 * 512;
int64_t IEPreviewPixelsFor(TIOFileType type);

struct TIEEncodeResult {
    TIOFileType FileType = ioUnknown;
    int64_t Bytes = 0;                  // the encoded size (estimated when Reduced); 0 when encoding failed
    std::shared_ptr<TIEBitmap> Decoded;  // null when the format is not read back (PDF, PS)
    std::shared_ptr<TIEBitmap> Encoded;  // the picture that was encoded: the reduced copy when Reduced
    bool Reduced = false;               // a reduced copy was encoded: Bytes is an estimate
    AnsiString Error;                   // why encoding failed
    bool OutOfMemory = false;           // the preview's own memory ran short, not the format's limits
};

// "812 bytes", "44.2 KB", "3.1 MB" (units of 1024, one decimal).
AnsiString IEByteSizeText(int64_t bytes);

// "File size: 44.2 KB" ("File size: about 44.2 MB (estimated)" from a reduced copy), or why
// there is none.
AnsiString IEEncodeResultText(const TIEEncodeResult& result);
// A copy of image with at most most pixels, its aspect kept: sampled at twice that size, then
// filtered down, so the work grows with most, not with the picture.
void IEReduceForPreview(const TIEBitmap& image, TIEBitmap& reduced, int64_t most = kIEPreviewPixels);

class TIEEncodePreview : public TObject {
public:
    using TReady = std::function<void(const TIEEncodeResult& result)>;
    explicit TIEEncodePreview(TReady ready);
    ~TIEEncodePreview() override;

    // Copies image and params now; type ioUnknown answers with an empty result.
    // standsFor: the pixels of the picture image is a reduced copy of (0: image itself); the
    // size is then estimated for that picture.
    void Request(const TIEBitmap& image, const TIOParams& params, TIOFileType type, int64_t standsFor = 0);
    // A request is encoding or waiting.
    bool Busy() const;

    // The work itself, on the calling thread; most: the pixels encoded at most (a larger
    // picture is reduced first), 0 for IEPreviewPixelsFor(type).
    static TIEEncodeResult Encode(const TIEBitmap& image, const TIOParams& params, TIOFileType type,
                                  int64_t most = 0, int64_t standsFor = 0);

private:
    struct TState;
    std::shared_ptr<TState> state_;
};
