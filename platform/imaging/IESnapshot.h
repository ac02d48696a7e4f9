#pragma once
// Internal to the image layer: the compact snapshots behind the processor's undo and redo
// lists. Pixels are kept deflated (level 1) in bands of rows, so that a hundred steps of a
// large screenshot, whose flat areas shrink to a few percent, fit in memory; a band that
// would not shrink is kept as it is. A restore gives back every byte that was stored.

#include "platform/core/AnsiString.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IEMask.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class TImageEnView;

// rows rows of rowBytes bytes each, pixels of pixelBytes bytes.
class IEPackedRows {
public:
    void Pack(int rowBytes, int rows, int pixelBytes, const std::function<const uint8_t*(int y)>& row);
    // Writes every row back; false (rows partly written) when the packed data is damaged.
    bool Unpack(const std::function<uint8_t*(int y)>& row) const;
    size_t Bytes() const { return data_.size() + ends_.size() * sizeof(uint32_t); }

private:
    int rowBytes_ = 0, rows_ = 0, pixelBytes_ = 1;
    std::vector<uint8_t> data_;
    std::vector<uint32_t> ends_;  // where each band's bytes end in data_
};

// A bitmap with its format and alpha channel.
class IEPackedBitmap {
public:
    explicit IEPackedBitmap(const TIEBitmap& source);
    // dest becomes what was stored: size, format, pixels and alpha channel (or none).
    void Restore(TIEBitmap& dest) const;
    size_t Bytes() const { return colour_.Bytes() + alpha_.Bytes(); }

private:
    int width_ = 0, height_ = 0;
    TIEPixelFormat format_ = ienull;
    enum AlphaKind : uint8_t { noAlpha, opaqueAlpha, storedAlpha } alphaKind_ = noAlpha;
    IEPackedRows colour_, alpha_;
};

// Every layer of a view with its place, size, look and bitmap, and the current layer.
class IEPackedLayers {
public:
    explicit IEPackedLayers(TImageEnView& view);
    // The view gets exactly these layers back; its selection is dropped.
    void Restore(TImageEnView& view) const;
    size_t Bytes() const;

private:
    struct Layer {
        int posX, posY, width, height;  // width and height -1 when the bitmap's
        bool visible, selectable, locked;
        int transparency;
        TIERenderOperation operation;
        TResampleFilter resampleFilter;
        AnsiString name;
        int userData;
        IEPackedBitmap bitmap;
    };
    std::vector<Layer> layers_;
    int current_ = 0;
};

// A selection mask.
class IEPackedMask {
public:
    explicit IEPackedMask(const TIEMask& source);
    void Restore(TIEMask& dest) const;
    size_t Bytes() const { return rows_.Bytes(); }

private:
    int width_ = 0, height_ = 0, bitsPerPixel_ = 1;
    IEPackedRows rows_;
};
