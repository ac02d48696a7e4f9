#pragma once
// What a save would write: a copy of an image encoded with given parameters on a worker
// thread, the encoded size, and the encoded data decoded again (so lossy settings show).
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

struct TIEEncodeResult {
    TIOFileType FileType = ioUnknown;
    int64_t Bytes = 0;                  // the encoded size; 0 when encoding failed
    std::shared_ptr<TIEBitmap> Decoded;  // null when the format is not read back (PDF, PS)
    AnsiString Error;                   // why encoding failed
};

// "812 bytes", "44.2 KB", "3.1 MB" (units of 1024, one decimal).
AnsiString IEByteSizeText(int64_t bytes);

// "File size: 44.2 KB", or why there is none.
AnsiString IEEncodeResultText(const TIEEncodeResult& result);

class TIEEncodePreview : public TObject {
public:
    using TReady = std::function<void(const TIEEncodeResult& result)>;
    explicit TIEEncodePreview(TReady ready);
    ~TIEEncodePreview() override;

    // Copies image and params now; type ioUnknown answers with an empty result.
    void Request(const TIEBitmap& image, const TIOParams& params, TIOFileType type);
    // A request is encoding or waiting.
    bool Busy() const;

    // The work itself, on the calling thread.
    static TIEEncodeResult Encode(const TIEBitmap& image, const TIOParams& params, TIOFileType type);

private:
    struct TState;
    std::shared_ptr<TState> state_;
};
