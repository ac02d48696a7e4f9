#pragma once
// The rows of a picture as a file writer takes them: a band of rows at a time, so that a
// picture made while it is written (an image with its objects drawn in) needs a band's memory
// and not a second whole picture. Rows are 24-bit (B, G, R) or 8-bit grey as TIEBitmap lays
// them out, with 8-bit alpha rows beside them when the picture is Transparent.
//
// A writer asks for the bands it needs in the order it needs them (top down, or bottom up for
// BMP); a band holds at most BandRows rows, and its rows stay readable until the next Band.
// Band runs on the writer's thread; Row and AlphaRow may be read from several threads at once
// while no Band runs. What making a band raises (EPictureMemory, a stop) goes to the writer's
// caller.

#include "platform/core/Exceptions.h"
#include "platform/imaging/IEBitmap.h"

#include <cstdint>
#include <functional>

// A write given up because its caller asked it to stop.
PICTAVO_EXCEPTION(EIEWriteStopped, Exception);

class TIERowSource {
public:
    virtual ~TIERowSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual TIEPixelFormat PixelFormat() const = 0;
    // Some alpha value is below 255: known before any row is made.
    virtual bool Transparent() const = 0;
    virtual int BandRows() const = 0;
    // Makes rows [y0, y1) readable; 0 <= y0 < y1 <= Height(), y1 - y0 <= BandRows().
    virtual void Band(int y0, int y1) = 0;
    virtual const uint8_t* Row(int y) const = 0;
    // Null unless Transparent().
    virtual const uint8_t* AlphaRow(int y) const = 0;
};

// A bitmap's own rows: nothing is copied.
class TIEBitmapRows : public TIERowSource {
public:
    explicit TIEBitmapRows(const TIEBitmap& bitmap);
    int Width() const override { return bitmap_.Width(); }
    int Height() const override { return bitmap_.Height(); }
    TIEPixelFormat PixelFormat() const override { return bitmap_.PixelFormat(); }
    bool Transparent() const override { return transparent_; }
    int BandRows() const override { return bitmap_.Height(); }
    void Band(int, int) override {}
    const uint8_t* Row(int y) const override { return bitmap_.Scanline(y); }
    const uint8_t* AlphaRow(int y) const override
    {
        return transparent_ ? bitmap_.AlphaChannelOrNull()->Scanline(y) : nullptr;
    }

private:
    const TIEBitmap& bitmap_;
    bool transparent_;
};

// Another source whose bands are asked for only between checks of stop: a write that stop
// answers true for is given up (EIEWriteStopped) before its next band.
class TIEStoppableRows : public TIERowSource {
public:
    TIEStoppableRows(TIERowSource& rows, std::function<bool()> stop) : rows_(rows), stop_(std::move(stop)) {}
    int Width() const override { return rows_.Width(); }
    int Height() const override { return rows_.Height(); }
    TIEPixelFormat PixelFormat() const override { return rows_.PixelFormat(); }
    bool Transparent() const override { return rows_.Transparent(); }
    int BandRows() const override { return rows_.BandRows(); }
    void Band(int y0, int y1) override;
    const uint8_t* Row(int y) const override { return rows_.Row(y); }
    const uint8_t* AlphaRow(int y) const override { return rows_.AlphaRow(y); }

private:
    TIERowSource& rows_;
    std::function<bool()> stop_;
};

// Rows [0, Height) of a source made into one bitmap, for writers that need the whole picture.
void IERowsToBitmap(TIERowSource& rows, TIEBitmap& bitmap);
