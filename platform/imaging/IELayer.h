#pragma once
// One layer of an image view: its own bitmap, placed at (PosX, PosY) in the coordinates of
// layer 0's bitmap and shown Width x Height pixels large (its bitmap size unless resized),
// combined with the layers below by Operation at Transparency.

#include "platform/core/AnsiString.h"
#include "platform/core/TObject.h"
#include "platform/graphics/Geometry.h"
#include "platform/imaging/IEBitmap.h"

#include <memory>

class TImageEnView;

class TIELayer : public TObject {
public:
    explicit TIELayer(TImageEnView* owner);
    // The layer owns bitmap (null: a new empty bitmap).
    TIELayer(TImageEnView* owner, TIEBitmap* bitmap);
    // The layer shares bitmap with its other owners (null: a new empty bitmap).
    TIELayer(TImageEnView* owner, std::shared_ptr<TIEBitmap> bitmap);
    ~TIELayer() override;

    TIEBitmap* Bitmap() const { return bitmap_.get(); }
    // The bitmap as a shared reference: it lives on while a holder keeps it, even after the
    // layer replaced or lost it.
    const std::shared_ptr<TIEBitmap>& SharedBitmap() const { return bitmap_; }
    // Replaces the bitmap; the layer takes ownership.
    void SetBitmap(TIEBitmap* bitmap);

    int PosX = 0, PosY = 0;
    bool Visible = true;
    bool Selectable = true;
    bool Locked = false;
    int Transparency = 255;              // 0 invisible .. 255 opaque
    TIERenderOperation Operation = ielNormal;
    // The filter LayersFixSizes resamples the bitmap with when resampling is on.
    TResampleFilter ResampleFilter = rfNone;
    AnsiString Name;
    int UserData = 0;

    // Shown size; -1 (the default) means the bitmap's size.
    int Width() const;
    int Height() const;
    void SetWidth(int v) { width_ = v; }
    void SetHeight(int v) { height_ = v; }
    bool IsResized() const { return width_ >= 0 || height_ >= 0; }

    // Between this layer's bitmap pixels and the owner view's client pixels. A bitmap pixel
    // maps to the screen pixel of its top-left corner; a screen pixel to the bitmap pixel it
    // shows, so ConvXScr2Bmp(ConvXBmp2Scr(x)) == x whenever a pixel is at least one screen
    // pixel wide.
    int ConvXBmp2Scr(int x) const;
    int ConvYBmp2Scr(int y) const;
    int ConvXScr2Bmp(int x) const;
    int ConvYScr2Bmp(int y) const;
    // The same for count screen columns (rows) from x (y) on, into out: what painting loops use.
    void ConvXScr2BmpRun(int x, int count, int* out) const;
    void ConvYScr2BmpRun(int y, int count, int* out) const;
    // The layer's rectangle on screen (right and bottom outside), not clipped to the view.
    TRect ClientAreaBox() const;

    TImageEnView* Owner() const { return owner_; }

private:
    double ScaleX() const;
    double ScaleY() const;
    TImageEnView* owner_;
    std::shared_ptr<TIEBitmap> bitmap_;
    int width_ = -1, height_ = -1;
};
