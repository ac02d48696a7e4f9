#pragma once
// Qt forms of the graphics types, for the layer's own .cpp files (the UI and imaging
// libraries); program code never includes this header.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Region.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <chrono>

inline QColor ToQColor(TColor c) {
    const TColorRef rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
inline TColor FromQColor(const QColor& c) { return TColor(RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()))); }
// Qt's rectangles include their right and bottom edges; ours exclude them.
inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
inline TRect FromQRect(const QRect& r) { return Bounds(r.x(), r.y(), r.width(), r.height()); }

// A font at pixel size (never point size), through the font-name substitution table.
QFont ToQFont(const TFont& font);

const QRegion& ToQRegion(const TRegion& rgn);
void SetQRegion(TRegion& rgn, const QRegion& q);

// Qt's format that shares the bitmap's memory layout, or Format_Invalid (pf1bit, pf4bit).
QImage::Format QtFormatOf(TPixelFormat format);
// A view of the bitmap's own pixels for the span of one call: keep it no longer, and do not
// resize the bitmap meanwhile. A null image for formats without a Qt twin and for empty
// bitmaps. pf32bit is RGB32, so readers treat every pixel as opaque.
QImage BitmapView(TBitmap& bitmap);
QImage BitmapView(const TBitmap& bitmap);  // read-only view
// A view of image's pixels (detached first) to paint on for one call. Qt keeps a painter's
// engine (over a kilobyte) with the image it painted on until that image goes; painted
// through the view, the engine goes with the view.
QImage PaintView(QImage& image);
// Puts image (its alpha decides what is covered) into dest on the canvas, stretched without
// smoothing, with a raster operation (the canvas's brush is the pattern).
void DrawQImage(TCanvas* canvas, const TRect& dest, const QImage& image, uint32_t rop = 0x00CC0020);

// A new image of undefined pixels. Screen-sized ones take their memory from the buffers
// that freed bitmaps and images leave for the next ones, and leave it there when their last
// copy goes: no fresh memory to fault in for every new window image.
QImage KeptImage(int width, int height, QImage::Format format);
// The bytes such buffers hold now, waiting for a taker; each goes back to the system once it
// waited the idle period (2 seconds; tests change it).
size_t KeptSpareBytes();
void SetSpareIdlePeriod(std::chrono::milliseconds idle);
// While one lives, pixels freed on this thread go straight back to the system: for memory
// let go because it sat idle, which no next bitmap is waiting for.
class TPixelsToSystem {
public:
    TPixelsToSystem();
    ~TPixelsToSystem();
    TPixelsToSystem(const TPixelsToSystem&) = delete;
    TPixelsToSystem& operator=(const TPixelsToSystem&) = delete;
};

// A PNG that ships inside the program (its own resources or Qt's), read with libpng rather
// than Qt's image reader, whose first use loads every image-format plugin there is. ARGB32,
// with the file's text entries (QImage::text); null for a missing or broken file.
QImage ReadBuiltInPng(const QString& path);

// A new image of undefined pixels for a picture: EPictureMemory (PictureMemory.h) when its
// memory cannot be had, never a null image.
QImage NewPictureImage(int width, int height, QImage::Format format);
// The result of a Qt step that makes a picture of width x height (a conversion, a scaling, a
// copy), which answers a null image when it could not get the memory: EPictureMemory then.
QImage CheckedPictureImage(QImage image, int width, int height);

// A copy in RGB32 (opaque) of any bitmap.
QImage BitmapToQImage(const TBitmap& bitmap);
// Replaces the bitmap's pixels with image's in format; pf32bit keeps the alpha of images
// that have one in the fourth byte (colours not premultiplied).
void QImageToBitmap(const QImage& image, TBitmap* bitmap, TPixelFormat format = pf32bit);
